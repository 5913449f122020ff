// The engine's software picture: a pixel buffer in one PixelFormat, an
// optional 8-bit alpha plane, an optional colour key and the five per-format
// routines picked when the surface is made. Every picture the game shows,
// including the back buffer, is one of these; all drawing is done by the
// processor into them.
//
// Image draws are called on the source and name the destination first.
// Ownership: buffers are owned (EngineAlloc/EngineFree) unless borrowed.
// Both planes always have the buffer size recorded here: an attach whose size
// differs from the other plane that already exists is refused, so no draw can
// read past either buffer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/SurfaceBase.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "engine/graphics/SurfaceView.h"

class AppServices;
struct RotatedTexelCache;

class Surface : public SurfaceBase {
 public:
  // Takes the pixel format from the application (RGB565 without one).
  explicit Surface(AppServices* app);
  // A surface in a layout of its own choosing (tools and tests); bitsPerPixel
  // as an application would report it for that layout.
  Surface(AppServices* app, PixelFormat format, int bitsPerPixel);
  ~Surface() override;

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void SetOrientation(int mode) override { orientation = mode; }
  int Orientation() const override { return orientation; }
  // New owned planes of w x h; a 2- or 3-byte surface gets an opaque alpha plane.
  bool Create(int w, int h) override;
  // Takes ownership of an EngineAlloc'd buffer; w, h are the logical size.
  // Refused (false, the buffer stays the caller's) when the alpha plane
  // exists with another size.
  bool AttachPixels(void* buffer, int w, int h) override;
  // As AttachPixels for the alpha plane, checked against the pixels.
  bool AttachAlpha(uint8_t* buffer, int w, int h) override;
  void Clear(int r, int g, int b) override;
  bool Release() override;
  bool FreeAlpha() override;
  bool FreePixels() override;
  int Width() const override { return orientation != 0 ? bufferHeight : bufferWidth; }
  int Height() const override { return orientation != 0 ? bufferWidth : bufferHeight; }
  int BufferWidth() const override { return bufferWidth; }
  int BufferHeight() const override { return bufferHeight; }
  // Writable pointers: handing one out counts as a change (see Generation).
  void* Pixels() const override {
    MarkChanged();
    return pixels;
  }
  uint8_t* Alpha() const override {
    MarkChanged();
    return alpha;
  }
  void Draw(Surface* dst, int x, int y, int w, int h, int flip, int alphaOffset) override;
  void BlendTo(Surface* dst, int x, int y) override;
  // 1 when something was copied, 0 when dst has no alpha plane.
  int CopyAlphaTo(Surface* dst, int x, int y, int w, int h) override;
  void CopyPixelsTo(Surface* dst, int x, int y, int w, int h) override;
  // Uses a plane that stays someone else's; it must cover the buffer size.
  void SetAlphaBuffer(uint8_t* buffer) override;
  void CopyRowTo(Surface* dst, int srcIndex, int dstIndex, int n) override;
  void DrawScaled(Surface* dst, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  int flip, int alphaOffset) override;
  void DrawMask(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                int alphaOffset) override;
  void Present() override {}
  void SetBitsPerPixel(int bits) override;
  int BitsPerPixel() const override { return bitsPerPixel; }
  void DrawVLine(int x, int y0, int y1, int r, int g, int b, int alpha) override;
  void DrawHLine(int x0, int x1, int y, int r, int g, int b, int alpha) override;
  void DrawRect(int x, int y, int w, int h, int r, int g, int b) override;
  void FillRect(int x, int y, int w, int h, int r, int g, int b) override;
  void DrawAdditive(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                    int alphaOffset) override;
  void DrawSubRect(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int alphaOffset) override;
  void DrawSubRectAdditive(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                           int alphaOffset) override;
  void DrawSubRectTinted(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int sx,
                         int sy, int alphaOffset) override;
  void ReservedHookA() override {}
  void WritePixels(int x, int y, const uint16_t* data, int n) override;
  void WriteAlpha(int x, int y, const uint8_t* data, int n) override;
  // Pixels whose alpha is below the application's threshold become the key.
  void AlphaToColourKey() override;
  void ShiftColour(int dh, int ds, int dl) override;
  void SetBrightness(int amount) override;
  // A clipped copy of src's rectangle (pixels, alpha and key); false when the
  // rectangle is empty or lies outside src.
  bool AttachSubImage(Surface* src, int x, int y, int w, int h) override;

  virtual void Blit(Surface* dst, int x, int y, int w, int h, int flip);
  virtual void ReservedHookF() {}

  // Points at memory that stays the caller's (the display's frame memory).
  bool BorrowPixels(void* buffer, int w, int h);
  // Lets go of borrowed pixels (the memory stays the lender's), leaving the
  // surface without pixels; owned pixels are kept.
  void ReturnBorrowedPixels();

  AppServices* App() const { return app; }
  PixelFormat Format() const { return pixelFormat; }
  int BytesPerPixel() const { return bytesPerPixel; }
  bool IsColourKeyed() const { return colourKeyOn; }
  uint16_t ColourKey() const { return colourKey; }
  bool PixelsBorrowed() const { return pixelsBorrowed; }
  bool AlphaBorrowed() const { return alphaBorrowed; }
  // A snapshot for reading; through a non-const surface, for writing too.
  SurfaceView View() const;
  SurfaceView View() {
    MarkChanged();
    return static_cast<const Surface*>(this)->View();
  }

  // Moves on with every change that may reach the pixels or the alpha plane:
  // each operation that writes, replaces or frees them, each draw into this
  // surface, and each hand-out of a writable pointer (Pixels, Alpha, a View
  // of a non-const surface). Copies made from the picture, such as the
  // rotated draws' texels, are rebuilt once it has moved. Code that keeps a
  // pointer and writes through it after later draws calls MarkChanged.
  uint64_t Generation() const { return generation.load(std::memory_order_relaxed); }
  void MarkChanged() const { generation.fetch_add(1, std::memory_order_relaxed); }
  // Planes that belong to someone else can change behind this surface's back.
  bool TracksChanges() const { return !pixelsBorrowed && !alphaBorrowed && !sharedBufferBorrowed; }
  // The rotated draws' copy of this picture, made on first use; null when
  // memory runs out.
  RotatedTexelCache* RotatedTexels() const;

 private:
  void ChooseRoutines();
  // Frees what is owned, forgets what is borrowed, records no size.
  void DropPlanes();
  bool PlaneSizeFits(int bufferW, int bufferH, const void* otherPlane) const;
  // Reads alpha byte i, wherever the plane keeps it.
  uint8_t AlphaAt(long i) const;
  // The pixels, unless SetBitsPerPixel widened the pixel past what the buffer
  // was made with: walking it then would run off its end.
  uint8_t* UsablePixels() const { return bytesPerPixel <= pixelBytes ? pixels : nullptr; }

  ScaledRoutine scaledRoutine = nullptr;
  BlitRoutine blitRoutine = nullptr;
  MaskRoutine maskRoutine = nullptr;
  AdditiveRoutine additiveRoutine = nullptr;
  FillRoutine fillRoutine = nullptr;
  int bufferWidth = 0;
  int bufferHeight = 0;
  uint8_t* pixels = nullptr;
  uint8_t* alpha = nullptr;
  int bitsPerPixel = 16;
  int bytesPerPixel = 2;
  PixelFormat pixelFormat = kPixelFormat565;
  int orientation = 0;
  AppServices* app = nullptr;
  bool alphaBorrowed = false;
  bool pixelsBorrowed = false;
  bool colourKeyOn = false;
  uint16_t colourKey = 0;
  // The alpha pointer shares the 32-bit pixel buffer (its fourth bytes).
  bool alphaInPixels = false;
  // That shared buffer came from BorrowPixels, so it is never freed here.
  bool sharedBufferBorrowed = false;
  // Bytes per pixel of the pixel buffer as it was made or handed over.
  int pixelBytes = 2;
  mutable std::atomic<uint64_t> generation{0};
  mutable std::unique_ptr<RotatedTexelCache> rotatedTexels;
};
