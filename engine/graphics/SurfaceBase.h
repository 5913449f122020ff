// The abstract picture interface. Surface fills every pure operation; the
// defaults at the end are hooks that a picture class may take over.
#pragma once

#include <cstdint>

class Surface;

class SurfaceBase {
 public:
  virtual ~SurfaceBase() = default;

  virtual void SetOrientation(int mode) = 0;
  virtual int Orientation() const = 0;
  virtual bool Create(int w, int h) = 0;
  virtual bool AttachPixels(void* buffer, int w, int h) = 0;
  virtual bool AttachAlpha(uint8_t* buffer, int w, int h) = 0;
  virtual void Clear(int r, int g, int b) = 0;
  virtual bool Release() = 0;
  virtual bool FreeAlpha() = 0;
  virtual bool FreePixels() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int BufferWidth() const = 0;
  virtual int BufferHeight() const = 0;
  virtual void* Pixels() const = 0;
  virtual uint8_t* Alpha() const = 0;
  virtual void Draw(Surface* dst, int x, int y, int w, int h, int flip, int alphaOffset) = 0;
  virtual void BlendTo(Surface* dst, int x, int y) = 0;
  virtual int CopyAlphaTo(Surface* dst, int x, int y, int w, int h) = 0;
  virtual void CopyPixelsTo(Surface* dst, int x, int y, int w, int h) = 0;
  virtual void SetAlphaBuffer(uint8_t* buffer) = 0;
  virtual void CopyRowTo(Surface* dst, int srcIndex, int dstIndex, int n) = 0;
  virtual void DrawScaled(Surface* dst, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                          int flip, int alphaOffset) = 0;
  virtual void DrawMask(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                        int alphaOffset) = 0;
  virtual void Present() = 0;
  virtual void SetBitsPerPixel(int bits) = 0;
  virtual int BitsPerPixel() const = 0;
  virtual void DrawVLine(int x, int y0, int y1, int r, int g, int b, int alpha) = 0;
  virtual void DrawHLine(int x0, int x1, int y, int r, int g, int b, int alpha) = 0;
  virtual void DrawRect(int x, int y, int w, int h, int r, int g, int b) = 0;
  virtual void FillRect(int x, int y, int w, int h, int r, int g, int b) = 0;
  virtual void DrawAdditive(Surface* dst, int r, int g, int b, int x, int y, int w, int h, int flip,
                            int alphaOffset) = 0;
  virtual void DrawSubRect(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                           int alphaOffset) = 0;
  virtual void DrawSubRectAdditive(Surface* dst, int x, int y, int w, int h, int sx, int sy,
                                   int alphaOffset) = 0;
  virtual void DrawSubRectTinted(Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                                 int sx, int sy, int alphaOffset) = 0;
  virtual void ReservedHookA() = 0;
  virtual void WritePixels(int x, int y, const uint16_t* data, int n) = 0;
  virtual void WriteAlpha(int x, int y, const uint8_t* data, int n) = 0;
  virtual void AlphaToColourKey() = 0;
  virtual void ShiftColour(int dh, int ds, int dl) = 0;
  virtual void SetBrightness(int amount) = 0;

  virtual void ReservedHookB() {}
  // Called after a decoder attached pixels; false makes the decoder give up.
  virtual bool OnLoaded() { return true; }
  virtual void ReservedHookC() {}
  // Stands in for Clear on a back buffer that presents itself.
  virtual void PrepareFrame() {}
  // Called on each strip frame after a separate alpha picture was copied in.
  virtual bool OnAlphaChanged() { return false; }
  virtual int ReservedHookD() { return 0; }
  // Makes this picture a part of src; the base copies nothing.
  virtual bool AttachSubImage(Surface* src, int x, int y, int w, int h) { return true; }
  virtual void ReservedHookE() {}
};
