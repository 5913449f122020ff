// The start-up screen's pictures: the two logos and the player's tank.
#pragma once

#include <string>

extern const char kDemoPublisherLogoPicture[];  // under the images folder; JPEG
extern const char kDemoPlayerTankPicture[];     // under the images folder; RGBA PNG
constexpr int kDemoLogoWidth = 192;
constexpr int kDemoLogoHeight = 64;
constexpr int kDemoTankFrameSize = 32;
constexpr int kDemoTankFrames = 20;

// The "GoodTank" block of the sprite configuration.
std::string DemoPlayerTankSpriteConfig();
