// The battlefield effects of the demo data: explosion animations, the spark
// of debris trails, rain drops and snow flakes. Handed out as RGBA pictures
// too, so tests can look at exactly what the archive holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDemoExplosionFrames = 40;
constexpr int kDemoExplosionColumns = 8;
constexpr int kDemoSmallExplosionSide = 40;
constexpr int kDemoBigExplosionSide = 90;
constexpr int kDemoSparkSide = 9;
constexpr int kDemoRainFrames = 4;
constexpr int kDemoSnowFrames = 4;

struct EffectPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

// Frame f (0..39) of an explosion of that side; big ones flash a shock ring.
EffectPicture DemoExplosionFrame(int side, int frame, bool big);
// All frames, kDemoExplosionColumns to a row.
EffectPicture DemoExplosionStrip(int side, bool big);
EffectPicture DemoSpark();
EffectPicture DemoRainStrip();
EffectPicture DemoSnowStrip();

// The "ExplosionSmall", "ExplosionBig", "RainDrops" and "SnowFlakes" blocks
// of the sprite configuration.
std::string DemoEffectSpriteConfig();
