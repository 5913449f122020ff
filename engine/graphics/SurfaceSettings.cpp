/*
 * Copies the display and colour-key settings out of the application into small structs, so that
 * surfaces need not read its fields themselves. Without an application the struct defaults are
 * returned, and no surface counts as the back buffer.
 */
#include "engine/graphics/SurfaceSettings.h"

#include "engine/base/AppServices.h"
#include "engine/base/DisplayProperties.h"

SurfaceFormatSettings ReadSurfaceFormat(AppServices* app) {
  SurfaceFormatSettings settings;
  if (!app) return settings;
  DisplayProperties properties;
  app->GetDisplayProperties(properties);
  settings.bitsPerPixel = properties.bitsPerPixel;
  // Only the five known layouts have routines; anything else draws as 565.
  settings.pixelFormat =
      properties.pixelFormat >= kPixelFormat444 && properties.pixelFormat <= kPixelFormat32
          ? properties.pixelFormat
          : kPixelFormat565;
  // Orientation comes from the application itself, not from the display properties that give depth
  // and format.
  settings.orientation = app->orientationMode;
  return settings;
}

ColourKeySettings ReadColourKeySettings(AppServices* app) {
  ColourKeySettings settings;
  if (!app) return settings;
  settings.threshold = app->colourKeyThreshold;
  settings.red = app->colourKeyRed;
  settings.green = app->colourKeyGreen;
  settings.blue = app->colourKeyBlue;
  return settings;
}

bool IsBackBuffer(AppServices* app, const Surface* surface) {
  return app && app->backBuffer == surface;
}
