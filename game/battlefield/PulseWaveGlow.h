// The pulse wave's state and its orange glow, painted straight into the back
// buffer: a dithered square, clear at its centre and strongest toward its
// corners, over every second pixel of every second row.
#pragma once

#include <cstdint>

class GameApp;
class Surface;

class PulseWaveGlow {
 public:
  PulseWaveGlow() = default;
  PulseWaveGlow(const PulseWaveGlow&) = delete;
  PulseWaveGlow& operator=(const PulseWaveGlow&) = delete;
  virtual ~PulseWaveGlow() = default;

  // The back buffer's logical size, taken from the application.
  void SetScreen(GameApp* owner);
  void SetCentre(int32_t x, int32_t y, int32_t startRadius);
  // Nothing for a radius of 0 or less, or one beyond four screen widths.
  void Draw(Surface* surface, int cameraX, int cameraY) const;

  // The weight (0..about 2u) a pixel at distance d (|dx| + |dy|) from the
  // centre moves toward the glow colour by, for radius r; 0 when r < 1.
  static int32_t Weight(int32_t d, int32_t radius, int32_t fadeRadius);

  int32_t screenWidth = 0, screenHeight = 0;
  GameApp* app = nullptr;
  int32_t radius = 0;  // whole pixels, half the side of the square
  int32_t centreX = 0, centreY = 0;
  int32_t red = 255, green = 128, blue = 0;
  int32_t fadeRadius = 100;
};
