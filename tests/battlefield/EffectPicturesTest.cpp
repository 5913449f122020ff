// The effect pictures of the demo data as the game loads and draws them: the
// explosion animations flare up and die away, the spark glows over grass,
// rain and snow show white.
// With BRASTLE_EFFECT_SHEET set, a contact sheet of them drawn through the
// game's own routines is written to that path to look at.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/ParticleSparks.h"
#include "tests/battlefield/BattlefieldFixture.h"
#include "tools/pakgen/DemoEffects.h"
#include "tools/pakgen/ImageWriters.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(Surface& s, int x, int y) {
  uint16_t p = s.View().WordRow(y)[x];
  return {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
}

int Brightness(Rgb c) { return c.r + c.g + c.b; }

// Grass in two shades, as the battlefield looks under an effect.
std::unique_ptr<Surface> Ground(GameApp& game, int w, int h) {
  auto s = std::make_unique<Surface>(&game, kPixelFormat565, 16);
  EXPECT_TRUE(s->Create(w, h));
  for (int y = 0; y < h; y += 30)
    for (int x = 0; x < w; x += 30) {
      bool dark = ((x / 30) + (y / 30)) & 1;
      s->FillRect(x, y, 30, 30, dark ? 58 : 88, dark ? 92 : 128, dark ? 40 : 56);
    }
  return s;
}

// Twice the size, to look at the edges.
void WritePng(Surface& s, const char* path) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 2 * s.Height(); ++y)
    for (int x = 0; x < 2 * s.Width(); ++x) {
      Rgb c = At(s, x / 2, y / 2);
      rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
    }
  std::vector<uint8_t> png = EncodePng(2 * s.Width(), 2 * s.Height(), PngColour::Rgb, rgb);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
}

using EffectPicturesTest = BattlefieldTest;

TEST_F(EffectPicturesTest, ExplosionsFlareUpOverTheGroundAndDieAway) {
  GameApp& game = StartedGame();
  SpriteSetManager* sets = game.GetSpriteSetManager();
  ASSERT_NE(sets, nullptr);
  struct Kind {
    const char* set;
    int side;
  } kinds[] = {{"ExplosionSmall", kDemoSmallExplosionSide}, {"ExplosionBig", kDemoBigExplosionSide}};
  for (const Kind& k : kinds) {
    SpriteSet* set = sets->Find(k.set);
    ASSERT_NE(set, nullptr) << k.set;
    ASSERT_TRUE(set->Acquire()) << k.set;
    EXPECT_EQ(set->frameCount, 40) << k.set;
    for (int i = 0; i < set->frameCount; ++i) {
      ASSERT_NE(set->Frame(i), nullptr) << k.set << i;
      EXPECT_EQ(set->Frame(i)->Width(), k.side) << k.set << i;
    }
    set->Release();
  }

  // Drawn as the battlefield draws them: frames in rows, big ones below.
  const int columns = 10;
  auto sheet = Ground(game, columns * 90, 8 * 50 + 4 * 95);
  std::vector<int> centreGain;
  for (int kind : {1, 3, 2}) {
    for (int f = 0; f < 40; ++f) {
      Explosion e(&game);
      ASSERT_TRUE(e.LoadResources());
      const int side = kind == 2 ? 95 : 50;
      const int top = kind == 1 ? 0 : kind == 3 ? 4 * 50 : 8 * 50;
      const int x = (f % columns) * 90 + 45, y = top + (f / columns) * side + side / 2;
      if (kind == 2 && f >= 20) continue;  // two rows of the big one are enough to see
      game.bigExplosionCount = 0;
      const int before = Brightness(At(*sheet, x, y));
      e.StartAt(x, y, kind, false);
      e.frame = f << 16;
      e.debrisCount = 0;
      e.Draw(sheet.get(), 0, 0);
      if (kind == 1) centreGain.push_back(Brightness(At(*sheet, x, y)) - before);
    }
  }
  // Early frames glow well over the grass at the centre; the last has faded.
  EXPECT_GT(centreGain[3], 300);
  EXPECT_LT(std::abs(centreGain[39]), 40);

  // A big explosion with its debris trails, a few frames in.
  Explosion big(&game);
  ASSERT_TRUE(big.LoadResources());
  game.bigExplosionCount = 0;
  big.StartAt(450, 8 * 50 + 2 * 95 + 95, 2, false);
  for (int i = 0; i < 14; ++i) big.Update();
  big.Draw(sheet.get(), 0, 0);

  // Rain and snow as the weather draws them: white masks, four frames each.
  int column = 0;
  for (const char* name : {"RainDrops", "SnowFlakes"}) {
    SpriteSet* set = sets->Find(name);
    ASSERT_NE(set, nullptr) << name;
    ASSERT_TRUE(set->Acquire()) << name;
    EXPECT_EQ(set->frameCount, 4) << name;
    for (int i = 0; i < set->frameCount; ++i) {
      Surface* frame = set->Frame(i);
      ASSERT_NE(frame, nullptr);
      const int x = 20 + 24 * column++, y = 8 * 50 + 2 * 95 + 20;
      const int before = Brightness(At(*sheet, x + frame->Width() / 2, y + frame->Height() / 2));
      frame->DrawMask(sheet.get(), 255, 255, 255, x, y, frame->Width(), frame->Height(), 0, 0);
      EXPECT_GT(Brightness(At(*sheet, x + frame->Width() / 2, y + frame->Height() / 2)), before + 60)
          << name << i;
    }
    set->Release();
  }
  if (const char* path = std::getenv("BRASTLE_EFFECT_SHEET")) WritePng(*sheet, path);
}

TEST_F(EffectPicturesTest, TheSparkIsASoftHotDot) {
  GameApp& game = StartedGame();
  SparkParticles sparks(&game);
  ASSERT_TRUE(sparks.Init());
  Surface* spark = SparkParticles::SharedImage();
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->Width(), kDemoSparkSide);
  const SurfaceView v = spark->View();
  ASSERT_NE(v.alpha, nullptr);
  const int c = kDemoSparkSide / 2;
  EXPECT_GT(v.alpha[c * kDemoSparkSide + c], 200);
  EXPECT_LT(v.alpha[0], 30);
  EXPECT_GT(v.alpha[c * kDemoSparkSide + 1], v.alpha[0]);
  Rgb core = At(*spark, c, c);
  EXPECT_GT(core.r, 200);
  EXPECT_GT(core.g, 150);
  EXPECT_LT(core.b, core.g);
}

}  // namespace
