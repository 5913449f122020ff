/*
 * Settles for the image decoders which 16-bit packing the display wants, whether a surface can
 * take their two-byte pixels, and who deletes the surface: a DecodeTarget deletes one it made
 * unless Keep is called first.
 */
#include "engine/graphics/ImagePlacement.h"

#include "engine/base/AppServices.h"
#include "engine/base/DisplayProperties.h"
#include "engine/graphics/Surface.h"

int DecodePixelFormat(AppServices* app) {
  DisplayProperties properties;
  app->GetDisplayProperties(properties);
  return properties.pixelFormat == kPixelFormat444 ? kPixelFormat444 : kPixelFormat565;
}

DecodeTarget::DecodeTarget(AppServices* app, Surface* given) : surface_(given) {
  if (!surface_ && app) {
    surface_ = app->NewSurface();
    made_ = surface_ != nullptr;
  }
}

DecodeTarget::~DecodeTarget() {
  if (made_) delete surface_;
}

Surface* DecodeTarget::Keep() {
  made_ = false;
  return surface_;
}

bool TakesDecodedPixels(const Surface* surface) { return surface->BytesPerPixel() == 2; }
