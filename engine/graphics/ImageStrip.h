// Animation frames and icon sets stored as one picture holding a grid of
// equal cells: frame 0 top-left, then left to right and top to bottom. The
// loaders cut such a picture, and optionally a separate alpha picture cut by
// its own grid of the same shape, into one Surface per frame.
//
// The strip state belongs to whoever owns the frames; a shared set of frames
// is loaded once and only counted on every further call. The owner deletes
// the frames (FreeImageStrip) and sets the frame count back to 0 before a
// new load.
#pragma once

class AppServices;
class Surface;

// One a frame, all {0, 0}; made only when the caller asks for them.
struct FrameOffset {
  int x = 0;
  int y = 0;
};

// Rows of the grid of n frames in `columns` cells a row: the last row may be
// short. Every cutter of strips uses this rule.
inline int StripRows(int n, int columns) {
  if (n < 1 || columns < 1) return 1;
  return static_cast<int>((static_cast<long long>(n) + columns - 1) / columns);
}

// The owner's part of a strip, as the loaders update it.
struct ImageStripState {
  int referenceCount = 0;
  int frameCount = 0;              // 0 = not loaded
  Surface** frames = nullptr;      // frameCount entries, EngineAlloc'd
  FrameOffset* offsets = nullptr;  // frameCount entries or null, EngineAlloc'd
};

// n frames in a grid of `columns` cells a row (rows = (n + columns - 1) /
// columns); names are relative to the images folder and either may be null.
// Answers true when the frames are there (loaded now or before). Columns < 1
// fails with nothing changed; n < 1, a grid beyond the picture (a cell under
// 1 pixel) or any load failure fails with both counts as before the call and
// both array pointers null.
// Without keepAlpha every frame's alpha plane becomes the colour key.
//
// LoadImageStrip: colour by LoadImage, alpha by LoadAlphaImage; the alpha
// picture is read only when its name differs from the colour name (equal
// names take the colour picture's own alpha, no alpha name gives opaque
// frames).
bool LoadImageStrip(int n, int columns, const char* colourName, const char* alphaName,
                    int& referenceCount, int& frameCount, Surface**& frames, FrameOffset*& offsets,
                    bool keepAlpha, AppServices* app, bool wantOffsets);
// JPEG only: colour by DecodeJpeg (no alpha), alpha by DecodeJpegAlpha,
// which is read whenever an alpha name is given, even the colour name itself.
bool LoadImageStripJpeg(int n, int columns, const char* colourName, const char* alphaName,
                        int& referenceCount, int& frameCount, Surface**& frames,
                        FrameOffset*& offsets, bool keepAlpha, AppServices* app, bool wantOffsets);
// PNG only: colour by DecodePng, alpha by DecodePngAlpha, names as LoadImageStrip.
bool LoadImageStripPng(int n, int columns, const char* colourName, const char* alphaName,
                       int& referenceCount, int& frameCount, Surface**& frames,
                       FrameOffset*& offsets, bool keepAlpha, AppServices* app, bool wantOffsets);

// The same over one state record.
bool LoadImageStrip(ImageStripState& state, int n, int columns, const char* colourName,
                    const char* alphaName, bool keepAlpha, AppServices* app,
                    bool wantOffsets = false);
bool LoadImageStripJpeg(ImageStripState& state, int n, int columns, const char* colourName,
                        const char* alphaName, bool keepAlpha, AppServices* app,
                        bool wantOffsets = false);
bool LoadImageStripPng(ImageStripState& state, int n, int columns, const char* colourName,
                       const char* alphaName, bool keepAlpha, AppServices* app,
                       bool wantOffsets = false);

// Deletes the frames, frees both arrays and sets the frame count to 0; the
// reference count is the owner's business and is left alone.
void FreeImageStrip(int& frameCount, Surface**& frames, FrameOffset*& offsets);
void FreeImageStrip(ImageStripState& state);
