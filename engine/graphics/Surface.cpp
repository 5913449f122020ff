// Construction, the planes and who owns them.
#include "engine/graphics/Surface.h"

#include <climits>
#include <cstring>
#include <new>

#include "engine/graphics/RotatedLanes.h"
#include "engine/graphics/SurfaceSettings.h"
#include "engine/base/EngineAlloc.h"

namespace {

// RoutinesFor fills these by position, so the order of the fields must match its lists.
struct RoutineSet {
  BlitRoutine blit;
  FillRoutine fill;
  ScaledRoutine scaled;
  MaskRoutine mask;
  AdditiveRoutine additive;
};

RoutineSet RoutinesFor(PixelFormat format) {
  switch (format) {
    case kPixelFormat444:
      return {Blit444, Fill444, BlitScaled444, BlitMask444, BlitAdditiveNone};
    case kPixelFormat555:
      return {Blit555, Fill555, BlitScaled555, BlitMask555, BlitAdditiveNone};
    case kPixelFormat24:
      return {Blit24, Fill24, BlitScaled24, BlitMask24, BlitAdditiveNone};
    case kPixelFormat32:
      return {Blit32, Fill32, BlitScaled32, BlitMask32, BlitAdditiveNone};
    // RGB565 and unknown formats share this row, the only one with an additive routine other than
    // BlitAdditiveNone.
    default:
      return {Blit565, Fill565, BlitScaled565, BlitMask565, BlitAdditive565};
  }
}

// Indices into a plane are ints; larger pictures are refused.
bool PlaneSizeValid(int w, int h) { return w >= 0 && h >= 0 && (h == 0 || w <= INT_MAX / 4 / h); }

}  // namespace

Surface::Surface(AppServices* owner) : app(owner) {
  SurfaceFormatSettings settings = ReadSurfaceFormat(owner);
  bitsPerPixel = settings.bitsPerPixel;
  pixelFormat = settings.pixelFormat;
  orientation = settings.orientation;
  // Has to come after pixelFormat is set, since the routines and the bytes per pixel both follow
  // from it.
  ChooseRoutines();
}

Surface::Surface(AppServices* owner, PixelFormat format, int bits) : app(owner) {
  bitsPerPixel = bits;
  // A format outside the known range becomes RGB565, while the bit count is kept as given.
  pixelFormat = format >= kPixelFormat444 && format <= kPixelFormat32 ? format : kPixelFormat565;
  orientation = ReadSurfaceFormat(owner).orientation;
  ChooseRoutines();
}

void Surface::ChooseRoutines() {
  bytesPerPixel = BytesPerPixelOf(pixelFormat);
  RoutineSet routines = RoutinesFor(pixelFormat);
  scaledRoutine = routines.scaled;
  blitRoutine = routines.blit;
  maskRoutine = routines.mask;
  additiveRoutine = routines.additive;
  fillRoutine = routines.fill;
}

Surface::~Surface() { Surface::Release(); }

// Const because the cache is mutable. A failed allocation is tried again on the next call, and
// Release destroys the cache, so the pointer must not be kept past it.
RotatedTexelCache* Surface::RotatedTexels() const {
  if (!rotatedTexels) rotatedTexels.reset(new (std::nothrow) RotatedTexelCache);
  return rotatedTexels.get();
}

void Surface::DropPlanes() {
  Release();
  pixels = nullptr;  // a borrowed buffer outlives Release
  pixelsBorrowed = false;
  bufferWidth = bufferHeight = 0;
}

// w and h are buffer sizes; the orientation is not applied as it is in AttachPixels. The old
// planes go first, so a failure leaves an empty surface, not the former picture.
bool Surface::Create(int w, int h) {
  MarkChanged();
  Release();
  if (!PlaneSizeValid(w, h)) {
    DropPlanes();
    return false;
  }
  size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  uint8_t* newPixels = static_cast<uint8_t*>(EngineAlloc(count * bytesPerPixel));
  uint8_t* newAlpha = nullptr;
  if (newPixels && bytesPerPixel < 4) {
    newAlpha = static_cast<uint8_t*>(EngineAlloc(count));
  }
  if (!newPixels || (bytesPerPixel < 4 && !newAlpha)) {
    // A half-made surface would draw with a plane of the wrong size.
    EngineFree(newPixels);
    EngineFree(newAlpha);
    DropPlanes();
    return false;
  }
  // The planes freed by Release may have been borrowed; these are our own.
  pixels = newPixels;
  pixelBytes = bytesPerPixel;
  pixelsBorrowed = false;
  sharedBufferBorrowed = false;
  if (bytesPerPixel < 4) {
    std::memset(newAlpha, 255, count);
    alpha = newAlpha;
    alphaInPixels = false;
  } else {
    // A 32-bit surface starts with its alpha bytes at 0, unlike the opaque separate plane above.
    std::memset(newPixels, 0, count * bytesPerPixel);
    alpha = newPixels;
    alphaInPixels = true;
  }
  alphaBorrowed = false;
  bufferWidth = w;
  bufferHeight = h;
  return true;
}

// The two planes must agree in size, but with no other plane present a new size is accepted.
bool Surface::PlaneSizeFits(int bufferW, int bufferH, const void* otherPlane) const {
  if (!PlaneSizeValid(bufferW, bufferH)) return false;
  return !otherPlane || (bufferW == bufferWidth && bufferH == bufferHeight);
}

bool Surface::AttachPixels(void* buffer, int w, int h) {
  MarkChanged();
  // A non-zero orientation swaps the sides: a logical 320 x 240 is stored as 240 x 320.
  int bw = orientation != 0 ? h : w;
  int bh = orientation != 0 ? w : h;
  // The alpha plane that shares a 32-bit buffer goes with the pixels.
  const void* other = alphaInPixels ? nullptr : alpha;
  if (!PlaneSizeFits(bw, bh, other)) return false;
  FreePixels();
  // For a shared buffer FreePixels only clears the pixel pointer, so this second call is what
  // frees it; otherwise the old alpha would stay beside the new pixels.
  if (alphaInPixels) FreeAlpha();
  pixels = static_cast<uint8_t*>(buffer);
  pixelBytes = bytesPerPixel;
  pixelsBorrowed = false;
  bufferWidth = bw;
  bufferHeight = bh;
  return true;
}

bool Surface::AttachAlpha(uint8_t* buffer, int w, int h) {
  MarkChanged();
  int bw = orientation != 0 ? h : w;
  int bh = orientation != 0 ? w : h;
  if (!PlaneSizeFits(bw, bh, pixels)) return false;
  FreeAlpha();
  alpha = buffer;
  alphaBorrowed = false;
  alphaInPixels = false;
  bufferWidth = bw;
  bufferHeight = bh;
  return true;
}

// Takes the size as the buffer has it, without the swap AttachPixels makes for the orientation.
bool Surface::BorrowPixels(void* buffer, int w, int h) {
  MarkChanged();
  const void* other = alphaInPixels ? nullptr : alpha;
  if (!PlaneSizeFits(w, h, other)) return false;
  FreePixels();
  if (alphaInPixels) FreeAlpha();
  pixels = static_cast<uint8_t*>(buffer);
  pixelBytes = bytesPerPixel;
  pixelsBorrowed = true;
  bufferWidth = w;
  bufferHeight = h;
  return true;
}

void Surface::ReturnBorrowedPixels() {
  if (!pixelsBorrowed) return;
  // Runs while pixels is still set, because that is what stops FreeAlpha from freeing the lender's
  // buffer.
  if (alphaInPixels && alpha == pixels) FreeAlpha();
  pixels = nullptr;
  pixelsBorrowed = false;
}

void Surface::SetAlphaBuffer(uint8_t* buffer) {
  MarkChanged();
  if (bytesPerPixel < 4) {
    FreeAlpha();
    alpha = buffer;
    alphaInPixels = false;
  } else {
    // An alpha pointer that already shares the pixels is kept; only a separate plane is let go.
    if (!alphaInPixels) FreeAlpha();
    if (pixels && buffer) {
      long count = static_cast<long>(bufferWidth) * bufferHeight;
      // For 4-byte pixels the given buffer is read with the same layout, one alpha in every fourth
      // byte, and its values are copied; the buffer itself is not kept.
      for (long i = 0; i < count; ++i) pixels[i * 4 + 3] = buffer[i * 4 + 3];
    }
    alpha = pixels;
    alphaInPixels = pixels != nullptr;
    sharedBufferBorrowed = pixelsBorrowed;
  }
  // Set on both paths, so TracksChanges reports false from here on.
  alphaBorrowed = true;
}

// After this a borrowed 2- or 3-byte buffer is still pointed at; DropPlanes or
// ReturnBorrowedPixels clears it.
bool Surface::FreePixels() {
  MarkChanged();
  if (!pixels) return true;
  if (alphaInPixels && alpha == pixels) {
    // The alpha pointer keeps the shared buffer; it is freed with the alpha.
    sharedBufferBorrowed = pixelsBorrowed;
    pixels = nullptr;
    pixelsBorrowed = false;
    return true;
  }
  if (pixelsBorrowed) {
    // Borrowed memory is never freed here; a 4-byte surface lets go of it.
    if (bytesPerPixel == 4) {
      pixels = nullptr;
      pixelsBorrowed = false;
    }
    return true;
  }
  EngineFree(pixels);
  pixels = nullptr;
  return true;
}

bool Surface::FreeAlpha() {
  MarkChanged();
  if (alpha) {
    if (alphaInPixels) {
      // While pixels is set it still holds the shared buffer, so the buffer is freed only after
      // FreePixels has given it up, and not if it was borrowed.
      if (!pixels && !sharedBufferBorrowed) EngineFree(alpha);
    } else if (!alphaBorrowed) {
      EngineFree(alpha);
    }
  }
  alpha = nullptr;
  alphaBorrowed = false;
  alphaInPixels = false;
  return true;
}

// The recorded buffer size survives; DropPlanes is the one that zeroes it.
bool Surface::Release() {
  FreePixels();
  FreeAlpha();
  rotatedTexels.reset();
  return true;
}

void Surface::Clear(int r, int g, int b) {
  MarkChanged();
  if (pixels && fillRoutine) fillRoutine(this, r, g, b);
}

// Leaves the pixel format, the routines and the buffer alone. Going from 16 to 24 bits over a
// 2-byte buffer makes UsablePixels return null, since 3 exceeds 2, and View then has no pixels.
void Surface::SetBitsPerPixel(int bits) {
  MarkChanged();
  bitsPerPixel = bits;
  bytesPerPixel = bits > 23 ? 3 : 2;
}

SurfaceView Surface::View() const {
  SurfaceView view;
  view.pixels = UsablePixels();
  view.width = bufferWidth;
  view.height = bufferHeight;
  view.bytesPerPixel = bytesPerPixel;
  view.format = pixelFormat;
  view.orientation = orientation;
  view.keyed = colourKeyOn;
  view.key = colourKey;
  if (alpha) {
    if (alphaInPixels) {
      // Starting at the first alpha byte lets readers step by the stride alone: pixel 2 is at 3 +
      // 2 * 4 = byte 11 of the buffer.
      view.alpha = alpha + 3;
      view.alphaStride = 4;
    } else {
      view.alpha = alpha;
      view.alphaStride = 1;
    }
  }
  return view;
}
