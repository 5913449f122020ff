// Cutting strip pictures into frames. The frames are built in arrays of this
// call's own and only given to the owner's state once every step worked, so
// a failure leaves the counts as they were and the arrays cleared.
#include "engine/graphics/ImageStrip.h"

#include <cstring>

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"

namespace {

// No accepted picture holds more cells of at least one pixel.
constexpr long long kMaxFrames = static_cast<long long>(kMaxImageSide) * kMaxImageSide;

// Named cuts a known ending off the name and tries both formats; Jpeg and Png hand the name
// unchanged to one decoder.
enum class StripKind { Named, Jpeg, Png };

// Sizes in the picture's own, unturned terms; CellOffset does the turning.
struct Grid {
  int columns = 1;
  int cellWidth = 0;
  int cellHeight = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;
};

// False when a cell would be under one pixel.
bool MakeGrid(const Surface* picture, int n, int columns, Grid& grid) {
  // 10 frames in 4 columns take 3 rows, so a 130 x 90 picture gives cells of 32 x 30. The division
  // rounds down, and the 2 pixel columns left over at the right belong to no frame.
  const long long rows = StripRows(n, columns);
  grid.columns = columns;
  grid.pictureWidth = picture->Width();
  grid.pictureHeight = picture->Height();
  grid.cellWidth = grid.pictureWidth / columns;
  grid.cellHeight = rows > grid.pictureHeight ? 0 : static_cast<int>(grid.pictureHeight / rows);
  return grid.cellWidth >= 1 && grid.cellHeight >= 1;
}

// The source's buffer offset that brings frame i's cell to a frame's origin.
void CellOffset(const Grid& grid, int orientation, int i, int& x, int& y) {
  // The corner is worked out in the stored buffer, where a turned picture has its axes swapped and
  // one of them reversed. For a 100 x 60 picture in cells of 50 x 30, frame 0 turned by 90 starts
  // at buffer row 100 - 50 = 50 and frame 1 at row 0.
  const int column = i % grid.columns, row = i / grid.columns;
  const int cw = grid.cellWidth, ch = grid.cellHeight;
  int cornerX, cornerY;
  if (orientation == OrientationTurned90) {
    cornerX = row * ch;
    cornerY = grid.pictureWidth - (column + 1) * cw;
  } else if (orientation == OrientationTurned270) {
    cornerX = grid.pictureHeight - (row + 1) * ch;
    cornerY = column * cw;
  } else {
    cornerX = column * cw;
    cornerY = row * ch;
  }
  // Negated because the copy shifts the whole source: a cell at (50, 30) needs (-50, -30) to land
  // on the frame's (0, 0).
  x = -cornerX;
  y = -cornerY;
}

// Owns the work picture, the frames and both arrays until Give, so every step can simply return
// false and leave the freeing to the destructor. LoadColour comes before LoadAlpha, which adds to
// the frames it finds; then Finish, then Give.
class StripBuild {
 public:
  StripBuild(AppServices* app, StripKind kind, int n, int columns, bool wantOffsets)
      : app_(app), kind_(kind), n_(n), columns_(columns), wantOffsets_(wantOffsets) {}
  ~StripBuild() {
    delete work_;
    if (frames_) {
      for (int i = 0; i < n_; ++i) delete frames_[i];
    }
    EngineFree(frames_);
    EngineFree(offsets_);
  }
  StripBuild(const StripBuild&) = delete;
  StripBuild& operator=(const StripBuild&) = delete;

  // Both passes call this. The second finds the array in place and keeps the frames of the first.
  bool Arrays() {
    if (frames_) return true;
    frames_ = static_cast<Surface**>(EngineAlloc(sizeof(Surface*) * static_cast<size_t>(n_)));
    if (!frames_) return false;
    // Nulled before anything else can fail, since the destructor deletes all n_ entries however
    // few were made.
    for (int i = 0; i < n_; ++i) frames_[i] = nullptr;
    if (wantOffsets_) {
      offsets_ =
          static_cast<FrameOffset*>(EngineAlloc(sizeof(FrameOffset) * static_cast<size_t>(n_)));
      if (!offsets_) return false;
      for (int i = 0; i < n_; ++i) offsets_[i] = FrameOffset{};
    }
    return true;
  }

  Surface* NewFrame(const Grid& grid) {
    Surface* frame = app_->NewSurface();
    if (!frame) return nullptr;
    // The sides are swapped to match a turned picture's buffer, so a 32 x 30 cell gives Create(30,
    // 32). This goes by the application's mode and CellOffset by the work picture's orientation;
    // the two must agree for a cell to fit its frame.
    const bool turned = app_->orientationMode == OrientationTurned90 ||
                        app_->orientationMode == OrientationTurned270;
    const bool made = turned ? frame->Create(grid.cellHeight, grid.cellWidth)
                             : frame->Create(grid.cellWidth, grid.cellHeight);
    if (!made) {
      delete frame;
      return nullptr;
    }
    return frame;
  }

  bool LoadColour(const String& name, bool alphaNamed, bool copyOwnAlpha) {
    // The decoder gets a surface it did not make and so never deletes it; after a failure it is
    // still work_, for the destructor.
    work_ = app_->NewSurface();
    if (!work_) return false;
    Surface* loaded = kind_ == StripKind::Jpeg  ? DecodeJpeg(app_, name, work_)
                      : kind_ == StripKind::Png ? DecodePng(app_, name, work_)
                                                : LoadImage(app_, name, work_);
    Grid grid;
    // The grid is checked before the arrays are allocated.
    if (!loaded || !MakeGrid(work_, n_, columns_, grid) || !Arrays()) return false;
    for (int i = 0; i < n_; ++i) {
      // Stored at once, so that a failure on a later frame still frees this one.
      Surface* frame = frames_[i] = NewFrame(grid);
      if (!frame) return false;
      // Create made an opaque plane; without an alpha name nothing needs it.
      if (!alphaNamed) frame->FreeAlpha();
      int x, y;
      CellOffset(grid, work_->Orientation(), i, x, y);
      work_->CopyPixelsTo(frame, x, y, 0, 0);
      if (!copyOwnAlpha) continue;
      if (work_->Alpha()) {
        work_->CopyAlphaTo(frame, x, y, 0, 0);
      } else if (kind_ != StripKind::Png) {
        // Cutting a named picture without alpha leaves the frames no alpha plane. A PNG's frames
        // keep the opaque one from Create if an alpha name was given.
        frame->FreeAlpha();
      }
    }
    // The colour picture must go before LoadAlpha puts its own into work_, or it would leak.
    DropWork();
    return true;
  }

  bool LoadAlpha(const String& name) {
    work_ = app_->NewSurface();
    if (!work_) return false;
    Surface* loaded = kind_ == StripKind::Jpeg  ? DecodeJpegAlpha(app_, name, work_)
                      : kind_ == StripKind::Png ? DecodePngAlpha(app_, name, work_)
                                                : LoadAlphaImage(app_, name, work_);
    // Measured from the alpha picture itself, whose size may differ from the colour picture's;
    // frames that already exist keep the size of their colour cell.
    Grid grid;
    if (!loaded || !MakeGrid(work_, n_, columns_, grid) || !Arrays()) return false;
    for (int i = 0; i < n_; ++i) {
      if (!frames_[i]) {
        // No colour picture: the frame is an alpha plane only.
        if (!(frames_[i] = NewFrame(grid))) return false;
        frames_[i]->FreePixels();
      }
      int x, y;
      CellOffset(grid, work_->Orientation(), i, x, y);
      work_->CopyAlphaTo(frames_[i], x, y, 0, 0);
      frames_[i]->OnAlphaChanged();
    }
    DropWork();
    return true;
  }

  // Must run before Give, which empties frames_. Entries are null when neither picture was named,
  // hence the tests.
  void Finish(bool keepAlpha) {
    if (!frames_) return;
    for (int i = 0; i < n_; ++i) {
      if (frames_[i]) frames_[i]->OnLoaded();
    }
    if (keepAlpha) return;
    for (int i = 0; i < n_; ++i) {
      if (frames_[i]) frames_[i]->AlphaToColourKey();
    }
  }

  // Hands the frames to the owner.
  void Give(Surface**& frames, FrameOffset*& offsets) {
    frames = frames_;
    // When no offsets were asked for, the owner's pointer stays as it was.
    if (wantOffsets_) offsets = offsets_;
    // Ends the ownership; otherwise the destructor would delete the frames just handed over.
    frames_ = nullptr;
    offsets_ = nullptr;
  }

 private:
  void DropWork() {
    delete work_;
    work_ = nullptr;
  }

  AppServices* app_;
  StripKind kind_;
  int n_;
  int columns_;
  bool wantOffsets_;
  // The picture being cut, null between the passes.
  Surface* work_ = nullptr;
  // Null until Arrays; then n_ entries, each null until its frame is made.
  Surface** frames_ = nullptr;
  FrameOffset* offsets_ = nullptr;
};

bool LoadStrip(StripKind kind, int n, int columns, const char* colourName, const char* alphaName,
               int& referenceCount, int& frameCount, Surface**& frames, FrameOffset*& offsets,
               bool keepAlpha, AppServices* app, bool wantOffsets) {
  // The names are compared as text. "icons" and "icons.jpg" count as different, though a Named
  // load finds the same files for both, and the alpha then comes from the JPEG's first sample.
  const bool sameAlpha = !alphaName || (colourName && std::strcmp(alphaName, colourName) == 0);
  if (columns < 1 || !app) return false;
  const String folder = app->GetImagesFolder();
  const int referencesBefore = referenceCount;
  ++referenceCount;
  // A set already loaded is only counted: with counts of 1 and 6 frames the call leaves 2 and 6.
  // The names, n and columns of this call are not looked at.
  if (frameCount != 0) return true;
  // From here a failure leaves the owner no arrays, as a new load would.
  auto fail = [&]() {
    // The frame count needs no restoring, as it is 0 on every path that gets here.
    referenceCount = referencesBefore;
    frames = nullptr;
    offsets = nullptr;
    return false;
  };
  // Tested before the arrays are sized by n or any picture is read; the limit is 4096 * 4096 =
  // 16777216.
  if (n < 1 || n > kMaxFrames) return fail();

  StripBuild build(app, kind, n, columns, wantOffsets);
  // The JPEG loader reads a named alpha picture even when it is the colour one.
  const bool alphaPass = alphaName && (kind == StripKind::Jpeg || !sameAlpha);
  // With the same name for both, Named and Png copy the alpha while cutting the colour and skip
  // the second pass; Jpeg does the reverse. With two different names all three kinds take the
  // second pass.
  const bool copyOwnAlpha = sameAlpha && kind != StripKind::Jpeg;
  bool ok = true;
  if (colourName) {
    // Folder and name are joined directly, with no separator put between them.
    ok = build.LoadColour(folder + String(colourName), alphaName != nullptr, copyOwnAlpha);
  }
  if (ok && alphaPass) ok = build.LoadAlpha(folder + String(alphaName));
  // With neither name the strip still counts as loaded, with n null frames.
  if (ok && !colourName && !alphaPass) ok = build.Arrays();
  if (!ok) return fail();
  build.Finish(keepAlpha);
  build.Give(frames, offsets);
  // Set last, because a count other than 0 is what marks the strip as loaded for later calls.
  frameCount = n;
  return true;
}

}  // namespace

bool LoadImageStrip(int n, int columns, const char* colourName, const char* alphaName,
                    int& referenceCount, int& frameCount, Surface**& frames, FrameOffset*& offsets,
                    bool keepAlpha, AppServices* app, bool wantOffsets) {
  return LoadStrip(StripKind::Named, n, columns, colourName, alphaName, referenceCount, frameCount,
                   frames, offsets, keepAlpha, app, wantOffsets);
}

bool LoadImageStripJpeg(int n, int columns, const char* colourName, const char* alphaName,
                        int& referenceCount, int& frameCount, Surface**& frames,
                        FrameOffset*& offsets, bool keepAlpha, AppServices* app, bool wantOffsets) {
  return LoadStrip(StripKind::Jpeg, n, columns, colourName, alphaName, referenceCount, frameCount,
                   frames, offsets, keepAlpha, app, wantOffsets);
}

bool LoadImageStripPng(int n, int columns, const char* colourName, const char* alphaName,
                       int& referenceCount, int& frameCount, Surface**& frames,
                       FrameOffset*& offsets, bool keepAlpha, AppServices* app, bool wantOffsets) {
  return LoadStrip(StripKind::Png, n, columns, colourName, alphaName, referenceCount, frameCount,
                   frames, offsets, keepAlpha, app, wantOffsets);
}

bool LoadImageStrip(ImageStripState& state, int n, int columns, const char* colourName,
                    const char* alphaName, bool keepAlpha, AppServices* app, bool wantOffsets) {
  // The record's fields go in by reference, so the counts and arrays are updated in place.
  return LoadImageStrip(n, columns, colourName, alphaName, state.referenceCount, state.frameCount,
                        state.frames, state.offsets, keepAlpha, app, wantOffsets);
}

bool LoadImageStripJpeg(ImageStripState& state, int n, int columns, const char* colourName,
                        const char* alphaName, bool keepAlpha, AppServices* app, bool wantOffsets) {
  return LoadImageStripJpeg(n, columns, colourName, alphaName, state.referenceCount,
                            state.frameCount, state.frames, state.offsets, keepAlpha, app,
                            wantOffsets);
}

bool LoadImageStripPng(ImageStripState& state, int n, int columns, const char* colourName,
                       const char* alphaName, bool keepAlpha, AppServices* app, bool wantOffsets) {
  return LoadImageStripPng(n, columns, colourName, alphaName, state.referenceCount,
                           state.frameCount, state.frames, state.offsets, keepAlpha, app,
                           wantOffsets);
}

void FreeImageStrip(int& frameCount, Surface**& frames, FrameOffset*& offsets) {
  if (frames) {
    // Relies on frameCount still matching the array, so the count is cleared only at the end. A
    // null entry is fine to delete.
    for (int i = 0; i < frameCount; ++i) delete frames[i];
  }
  EngineFree(frames);
  EngineFree(offsets);
  frames = nullptr;
  offsets = nullptr;
  frameCount = 0;
}

void FreeImageStrip(ImageStripState& state) {
  FreeImageStrip(state.frameCount, state.frames, state.offsets);
}
