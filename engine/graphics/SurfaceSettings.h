// What a surface reads from its application. A surface made without one
// behaves as under the game's own settings: RGB565, upright, magenta key.
#pragma once

#include "engine/graphics/PixelFormat.h"

class AppServices;
class Surface;

struct SurfaceFormatSettings {
  int bitsPerPixel = 16;
  PixelFormat pixelFormat = kPixelFormat565;
  int orientation = 0;
};

struct ColourKeySettings {
  int threshold = 128;
  int red = 255;
  int green = 0;
  int blue = 255;
};

SurfaceFormatSettings ReadSurfaceFormat(AppServices* app);
ColourKeySettings ReadColourKeySettings(AppServices* app);
bool IsBackBuffer(AppServices* app, const Surface* surface);
