/*
 * Copies planes and creates surfaces in logical coordinates for a screen whose buffers may be
 * turned. Both plane copies share one routine that fills in missing sizes, maps the position by
 * the application's orientation mode and hands the result to the source surface's copy method. New
 * surfaces get their sides swapped under the same mode, so it must not change between creating a
 * surface and copying it.
 */
#include "engine/graphics/Oriented.h"

#include "engine/base/AppServices.h"
#include "engine/graphics/Surface.h"

namespace {

enum class Plane { Pixels, Alpha };

void CopyPlane(Surface* source, Surface* destination, int x, int y, int w, int h, Plane plane) {
  if (plane == Plane::Pixels) {
    source->CopyPixelsTo(destination, x, y, w, h);
  } else {
    source->CopyAlphaTo(destination, x, y, w, h);
  }
}

// Logical (x, y, w, h) become buffer coordinates of the turned screen.
void BlitPlaneOriented(AppServices* app, Surface* source, Surface* destination, int x, int y, int w,
                       int h, Plane plane) {
  if (!app || !source || !destination) return;
  // These defaults are logical sizes, so they must be filled in before the turned cases swap w and
  // h.
  if (w == 0) w = source->Width();
  if (h == 0) h = source->Height();
  switch (app->orientationMode) {
    case OrientationNormal:
      CopyPlane(source, destination, x, y, w, h, plane);
      break;
    case OrientationTurned90:
      // With buffer heights of 640 and 100, logical x 10 becomes buffer y 530.
      CopyPlane(source, destination, y, destination->BufferHeight() - source->BufferHeight() - x, h,
                w, plane);
      break;
    case OrientationTurned270:
      CopyPlane(source, destination, destination->BufferWidth() - source->BufferWidth() - y, x, h,
                w, plane);
      break;
    default:
      break;
  }
}

}  // namespace

void BlitOriented(AppServices* app, Surface* source, Surface* destination, int x, int y, int w,
                  int h) {
  BlitPlaneOriented(app, source, destination, x, y, w, h, Plane::Pixels);
}

void BlitAlphaOriented(AppServices* app, Surface* source, Surface* destination, int x, int y, int w,
                       int h) {
  BlitPlaneOriented(app, source, destination, x, y, w, h, Plane::Alpha);
}

bool CreateOriented(AppServices* app, Surface* surface, int w, int h) {
  if (!app || !surface) return false;
  return app->orientationMode != OrientationNormal ? surface->Create(h, w) : surface->Create(w, h);
}

Surface* CreateOrientedSurface(AppServices* app, int w, int h, bool keepAlpha) {
  if (!app) return nullptr;
  Surface* surface = app->NewSurface();
  if (!surface) return nullptr;
  if (!CreateOriented(app, surface, w, h)) {
    // The surface belongs to this function until it is returned, so a failed Create must delete
    // it; on success the caller gets the pointer.
    delete surface;
    return nullptr;
  }
  if (!keepAlpha) {
    // The alpha plane goes first, so OnLoaded runs after it has been freed.
    surface->FreeAlpha();
    surface->OnLoaded();
  }
  return surface;
}
