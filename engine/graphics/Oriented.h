// Copies and new surfaces whose buffers are turned for a rotated screen
// (AppServices::orientationMode 1 or 2). Positions and sizes are logical.
#pragma once

class AppServices;
class Surface;

// The source's pixels into the destination at logical (x, y); w or h 0 mean
// the source's logical width or height. Nothing is copied for an unknown
// orientation or a null argument.
void BlitOriented(AppServices* app, Surface* source, Surface* destination, int x, int y, int w,
                  int h);
// The same for the alpha plane.
void BlitAlphaOriented(AppServices* app, Surface* source, Surface* destination, int x, int y, int w,
                       int h);
// Surface::Create with (w, h), or (h, w) on a turned screen; false for null
// arguments.
bool CreateOriented(AppServices* app, Surface* surface, int w, int h);
// A new surface of logical size w x h, or null. Unless keepAlpha its alpha
// plane is freed and SurfaceBase::OnLoaded is called.
Surface* CreateOrientedSurface(AppServices* app, int w, int h, bool keepAlpha);
