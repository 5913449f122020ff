/*
 * Creates the surfaces the application draws into and paints the borders around the picture.
 * CreateBackBuffer makes the main buffer, less any borders, and then the second buffer that only
 * the self-presenting mode uses. The border strips are separate surfaces, drawn and presented by
 * RedrawBorders when fullRedraw is set. Surfaces are kept in their slots and created again in
 * place when a size changes.
 */
#include "engine/framework/EngineApp.h"

#include <initializer_list>

#include "engine/framework/BorderPresenter.h"
#include "engine/graphics/Surface.h"

namespace {

// A surface of the given size, made on first use, without alpha.
bool MakeOpaqueSurface(EngineApp& app, Surface*& slot, int width, int height) {
  // An existing surface is reused, so pointers to it stay valid when only its size changes.
  if (!slot) slot = app.NewSurface();
  if (!slot || !slot->Create(width, height)) return false;
  slot->FreeAlpha();
  return true;
}

}  // namespace

// A border is taken off on both sides: width 320 with borderW 40 leaves a buffer 240 wide. A
// border of 0 leaves that dimension whole.
bool EngineApp::CreateBackBuffer(int width, int height, int borderW, int borderH) {
  if (!backBuffer) backBuffer = NewSurface();
  if (!backBuffer) return false;
  drawTarget = backBuffer;
  if (!MakeOpaqueSurface(*this, backBuffer, borderW > 0 ? width - 2 * borderW : width,
                         borderH > 0 ? height - 2 * borderH : height)) {
    return false;
  }
  if (displayMode == DisplayModeSelfPresenting) {
    backBuffer->PrepareFrame();
  } else {
    backBuffer->Clear(0, 0, 0);
  }
  return CreateSecondBuffer();
}

// Having nothing to create counts as success, so callers need not check the mode first.
bool EngineApp::CreateSecondBuffer() {
  if (displayMode != DisplayModeSelfPresenting || !backBuffer) return true;
  return MakeOpaqueSurface(*this, secondBuffer, backBuffer->BufferWidth(),
                           backBuffer->BufferHeight());
}

bool EngineApp::CreateBorderSurfaces(int width, int height, int borderW, int borderH) {
  if (borderW == 0 && borderH == 0) return true;
  // A side border gives strips as tall as the screen, a top or bottom border gives strips as wide
  // as it: borderW 40 on a height of 240 makes two strips of 40 by 240.
  int w = borderW > 0 ? borderW : width;
  int h = borderH > 0 ? borderH : height;
  for (Surface** slot : {&borderSurfaceA, &borderSurfaceB}) {
    if (!MakeOpaqueSurface(*this, *slot, w, h)) return false;
    (*slot)->Clear(0, 0, 0);
  }
  return true;
}

// May be null until the buffers have been created.
Surface* EngineApp::GetDrawTarget() {
  return displayMode == DisplayModeSelfPresenting ? secondBuffer : backBuffer;
}

void EngineApp::RedrawBorders() {
  if (!fullRedraw) return;
  DrawBorderImages();
  DrawCloseCorner();
  PresentBorderStrips();
  // Cleared last, because DrawCloseCorner still tests it before drawing onto a border strip.
  fullRedraw = 0;
}

void EngineApp::DrawBorderImages() {
  if (borderWidth <= 0 && borderHeight <= 0) return;
  if (Surface* a = borderSurfaceA) {
    // borderPictureB goes to the bottom centre of its strip; borderPictureA is only the fallback,
    // set against the right side here and the left side of the other strip.
    if (borderPictureB) {
      borderPictureB->Draw(a, (a->Width() - borderPictureB->Width()) / 2,
                           a->Height() - borderPictureB->Height(), 0, 0, 0, 0);
    } else if (borderPictureA) {
      borderPictureA->Draw(a, a->Width() - borderPictureA->Width(),
                           (a->Height() - borderPictureA->Height()) / 2, 0, 0, 0, 0);
    }
  }
  if (Surface* b = borderSurfaceB) {
    if (borderPictureC) {
      borderPictureC->Draw(b, (b->Width() - borderPictureC->Width()) / 2, 0, 0, 0, 0, 0);
    } else if (borderPictureA) {
      borderPictureA->Draw(b, 0, (b->Height() - borderPictureA->Height()) / 2, 0, 0, 0, 0);
    }
  }
}

void EngineApp::DrawCloseCorner() {
  Surface* image = closeCornerPressed && closeCornerPressedImage ? closeCornerPressedImage
                                                                 : closeCornerImage;
  if (!image) return;
  Surface* target = backBuffer;
  bool onBorder = false;
  // With side borders the corner lies on strip B. With top and bottom borders the strip depends on
  // which way the screen is turned, and without borders the image goes into the back buffer
  // itself.
  if (borderWidth > 0) {
    target = borderSurfaceB;
    onBorder = true;
  } else if (borderHeight > 0) {
    target = orientationMode == OrientationTurned270 ? borderSurfaceB : borderSurfaceA;
    onBorder = true;
  }
  // Border strips are presented only on a full redraw.
  if (!target || (onBorder && !fullRedraw)) return;
  image->Draw(target, target->Width() - image->Width(), 0, 0, 0, 0, 0);
}
