// The start-up screen's pictures: the two logos (the driving tank is the
// player's own sprite set, see DemoTanks.h).
#pragma once

#include <string>

extern const char kDemoPublisherLogoPicture[];  // under the images folder; JPEG
constexpr int kDemoLogoWidth = 192;
constexpr int kDemoLogoHeight = 64;
