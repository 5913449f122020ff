/*
 * Loads, shares and frees the frame surfaces of a sprite set. The first Acquire chooses between
 * the set's own files, by kind, and rectangles of another set's picture, then reads the atlas
 * data; further calls only count. Loaders work on referenceCount and the frame array directly and
 * may return false half done, because Acquire then calls FreeFrames and puts the count back. Sets
 * whose frames are cut from a larger picture hold on to that picture's set, either by a reference
 * or by owning it, and FreeFrames lets go of it only after the frames are deleted.
 */
#include "engine/graphics/SpriteSet.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/ImageStrip.h"
#include "engine/graphics/NamePattern.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "engine/io/PjwHash.h"

namespace {

// Raised for the length of one load, then put back as it was.
class Texture8888Scope {
 public:
  // The flag is only ever raised here: a set that does not ask for it loads with whatever the
  // application has, including a value raised by an enclosing load.
  Texture8888Scope(AppServices* app, uint8_t wanted) : app_(app) {
    if (!app_) return;
    saved_ = app_->forceTexture8888;
    if (wanted) app_->forceTexture8888 = 1;
  }
  ~Texture8888Scope() {
    if (app_) app_->forceTexture8888 = saved_;
  }

 private:
  AppServices* app_;
  uint8_t saved_ = 0;
};

// Also applied to the column count of strips, which rules out a zero divisor when cells are cut.
bool FrameCountFits(int count) { return count >= 1 && count <= kMaxSpriteFrames; }

// Frame numbers first + 0 .. first + count - 1 must all be ints.
bool NumbersFit(int first, int count) { return first >= 0 && first <= INT_MAX - count; }

// The plane of a picture as a new one-byte-a-pixel buffer of its buffer size.
uint8_t* CopyAlphaPlane(const Surface& picture) {
  SurfaceView view = picture.View();
  if (!view.alpha) return nullptr;
  // Widening the first factor makes the whole product a size_t, so large pictures do not overflow
  // int.
  const size_t size = static_cast<size_t>(view.width) * view.height;
  auto* plane = static_cast<uint8_t*>(EngineAlloc(size));
  if (!plane) return nullptr;
  // Packs the plane: with a stride of 4 it reads bytes 0, 4, 8 and so on into 0, 1, 2.
  for (size_t i = 0; i < size; ++i) plane[i] = view.alpha[i * view.alphaStride];
  return plane;
}

}  // namespace

int NameHash(const char* text) { return PjwHash(text); }

SpriteSet::SpriteSet() = default;

// Frees the frames whatever the reference count says, so holders must be done with them.
SpriteSet::~SpriteSet() { Unload(); }

bool SpriteSet::Configure(int newKind, AppServices* application, const char* fileName,
                          const char* alphaName, int frames, int second) {
  app = application;
  if (!app) return false;
  kind = newKind;
  file = String(fileName);
  afile = String(alphaName);
  // The parameter hides the member array of the same name; this stores the frame count, and no
  // surface is touched until Acquire.
  n = frames;
  m = second;
  return true;
}

bool SpriteSet::ConfigureStrip(AppServices* application, const char* fileName, const char* alphaName,
                               int frames, int columns) {
  return Configure(SpriteKindStrip, application, fileName, alphaName, frames, columns);
}

bool SpriteSet::ConfigureMulti(AppServices* application, const char* fileName, const char* alphaName,
                               int frames, int start) {
  return Configure(SpriteKindMulti, application, fileName, alphaName, frames, start);
}

bool SpriteSet::ConfigureMultiOptional(AppServices* application, const char* fileName,
                                       const char* alphaName, int frames, int start) {
  return Configure(SpriteKindMultiOptional, application, fileName, alphaName, frames, start);
}

bool SpriteSet::ConfigureCommonAlpha(AppServices* application, const char* fileName,
                                     const char* alphaName, int frames, int columns) {
  return Configure(SpriteKindCommonAlpha, application, fileName, alphaName, frames, columns);
}

void SpriteSet::SetName(const char* text) {
  name = String(text);
  // Kept in step with the name, so the two are to be changed only together.
  nameHash = NameHash(text);
}

int SpriteSet::SetAtlasData(const char* dataName) {
  atlasDataName = String(dataName);
  if (!atlasDataName.IsEmpty()) hasAtlasData = 1;
  return atlasDataName.Length();
}

void SpriteSet::SetAtlasReference(const char* textureName, const char* pattern, int start,
                                  int count) {
  atlasTextureName = String(textureName);
  atlasNamePattern = String(pattern);
  atlasStart = start;
  atlasCount = count;
  if (!atlasTextureName.IsEmpty() && !atlasNamePattern.IsEmpty() && count > 0) usesAtlas = 1;
}

bool SpriteSet::Acquire() {
  if (kind < SpriteKindStrip || kind > SpriteKindCommonAlpha || !app) return false;
  // A positive count means the frames are already there, so nothing is loaded again.
  if (referenceCount > 0) {
    ++referenceCount;
    return true;
  }
  // Two sets naming each other as their atlas would otherwise recurse forever.
  if (loading_) return false;
  loading_ = true;
  // Loaders can raise the count and fail afterwards, so the old value is kept for the rollback.
  const int countBefore = referenceCount;
  bool ok;
  // Outside atlas mode a set with an atlas reference loads its own files. On the atlas path no
  // 8888 scope is opened, because the texture set's own Acquire opens one from its own flag.
  if (app->atlasMode && usesAtlas) {
    ok = AcquireFromAtlas();
  } else {
    Texture8888Scope scope(app, force8888Texture);
    ok = LoadByKind();
  }
  // Comes after the frames, and a failure here undoes them too, so a set is not left with frames
  // but without its rectangles.
  if (ok && hasAtlasData) ok = LoadAtlasData();
  if (!ok) {
    FreeFrames();
    referenceCount = countBefore;
  }
  loading_ = false;
  return ok;
}

void SpriteSet::Release() {
  // A Release too many takes the count to -1, and Unload brings it back to 0.
  --referenceCount;
  if (referenceCount <= 0) Unload();
}

void SpriteSet::Unload() {
  referenceCount = 0;
  FreeFrames();
}

void SpriteSet::FreeFrames() {
  if (frames) {
    for (int i = 0; i < frameCount; ++i) {
      // Gaps are normal: optional pictures may be absent, and a load that failed midway leaves the
      // rest of the array null.
      if (!frames[i]) continue;
      frames[i]->Release();
      delete frames[i];
    }
    EngineFree(frames);
    frames = nullptr;
  }
  if (holdsAtlasTexture_) {
    // Cleared before the release, so the hold is given back once even if releasing leads back
    // here.
    holdsAtlasTexture_ = false;
    // The texture set is looked up by name again instead of being remembered by pointer, so if the
    // manager no longer has it there is simply nothing to release.
    if (SpriteSet* texture = FindTextureSet()) texture->Release();
  }
  // Must follow the deletion of the frames, which were cut from this set's picture.
  DestroySpriteSet(&sourceSet);
  EngineFree(frameOffsets);
  frameOffsets = nullptr;
  // Loaders take a nonzero count as proof that the frames exist, so it has to fall together with
  // the array.
  frameCount = 0;
}

SpriteSet* SpriteSet::FindTextureSet() const {
  SpriteSetManager* manager = app ? app->GetSpriteSetManager() : nullptr;
  return manager ? manager->Find(atlasTextureName.CStr()) : nullptr;
}

AtlasRect* SpriteSet::FindAtlasRect(const char* rectName) const {
  if (!rectName) return nullptr;
  const int hash = NameHash(rectName);
  for (int i = 0; i < atlasRects.Count(); ++i) {
    AtlasRect* rect = atlasRects.At(i);
    // The hash only filters out mismatches cheaply; equal hashes are confirmed by comparing the
    // text.
    if (!rect || rect->nameHash != hash) continue;
    const char* own = rect->name.CStr();
    // A rectangle whose name has no text matches the empty name.
    if (own ? std::strcmp(own, rectName) == 0 : rectName[0] == '\0') return rect;
  }
  return nullptr;
}

bool SpriteSet::MakeFrameArray(int count) {
  const size_t size = static_cast<size_t>(count) * sizeof(Surface*);
  frames = static_cast<Surface**>(EngineAlloc(size));
  if (!frames) return false;
  // Null entries let FreeFrames walk an array that was only partly filled.
  std::memset(frames, 0, size);
  frameCount = count;
  return true;
}

bool SpriteSet::LoadByKind() {
  switch (kind) {
    case SpriteKindStrip:
      return LoadStrip();
    case SpriteKindMulti:
      return LoadMulti();
    case SpriteKindMultiOptional:
      return LoadMultiOptional();
    case SpriteKindCommonAlpha:
      return LoadCommonAlpha();
    default:
      return false;
  }
}

bool SpriteSet::LoadStrip() {
  if (kind != SpriteKindStrip || !FrameCountFits(n) || !FrameCountFits(m)) return false;
  if (file.IsEmpty() && afile.IsEmpty()) return false;
  // A single frame needs no cutting, so even a forced atlas goes through the ordinary strip loader
  // when n is 1.
  if (app->atlasMode && n > 1 && forceAtlas) return LoadStripAsAtlas();
  return LoadImageStrip(n, m, file.CStr(), afile.CStr(), referenceCount, frameCount, frames,
                        frameOffsets, true, app, false);
}

bool SpriteSet::LoadCommonAlpha() {
  if (kind != SpriteKindCommonAlpha || !FrameCountFits(n) || !FrameCountFits(m)) return false;
  if (file.IsEmpty() && afile.IsEmpty()) return false;
  // Read before LoadImageStrip, which fills frameCount; afterwards a first load could not be told
  // from a repeated one.
  const bool loadedBefore = frameCount != 0;
  // The strip is loaded without its alpha name, since here that picture covers one cell and not
  // the whole strip.
  if (!LoadImageStrip(n, m, file.CStr(), nullptr, referenceCount, frameCount, frames, frameOffsets,
                      true, app, false)) {
    return false;
  }
  if (loadedBefore) return true;

  Surface* plane = LoadAlphaImage(app, app->GetImagesFolder() + afile);
  if (!plane) return false;
  // The one plane is attached whole to every frame, so it must be one cell.
  bool ok = true;
  for (int i = 0; ok && i < frameCount; ++i) {
    Surface* frame = frames[i];
    if (!frame) continue;
    // Buffer sizes must agree as well as picture sizes, because CopyAlphaPlane copies the entire
    // buffer.
    if (frame->Width() != plane->Width() || frame->Height() != plane->Height() ||
        frame->BufferWidth() != plane->BufferWidth() ||
        frame->BufferHeight() != plane->BufferHeight()) {
      ok = false;
      break;
    }
    // Each frame gets its own copy. A successful AttachAlpha hands the buffer over to the frame; a
    // refused one leaves it to be freed here.
    uint8_t* copy = CopyAlphaPlane(*plane);
    if (!copy) {
      ok = false;
    } else if (!frame->AttachAlpha(copy, plane->Width(), plane->Height())) {
      EngineFree(copy);
      ok = false;
    } else {
      frame->OnLoaded();
    }
  }
  delete plane;
  return ok;
}

bool SpriteSet::LoadMulti() { return kind == SpriteKindMulti && LoadPerFile(false); }

bool SpriteSet::LoadMultiOptional() { return kind == SpriteKindMultiOptional && LoadPerFile(true); }

bool SpriteSet::LoadPerFile(bool optional) {
  if (!FrameCountFits(n) || !NumbersFit(m, n)) return false;
  if (file.IsEmpty() && afile.IsEmpty()) return false;
  // A refused pattern is the configuration's fault, never one missing picture.
  if (!file.IsEmpty() && !IsNamePatternValid(file.CStr())) return false;
  if (!afile.IsEmpty() && !IsNamePatternValid(afile.CStr())) return false;
  ++referenceCount;
  if (frameCount != 0) return true;
  if (!MakeFrameArray(n)) return false;

  const String folder = app->GetImagesFolder();
  // When both names are equal the picture is expected to bring its own alpha, so the file is not
  // loaded a second time.
  const bool separateAlpha = !afile.IsEmpty() && afile != file;
  for (int i = 0; i < n; ++i) {
    Surface* frame = app->NewSurface();
    // Running out of surfaces fails even an optional set; only a picture that does not load is
    // forgiven.
    if (!frame) return false;
    const int number = i + m;
    bool ok = true;
    String picture;
    if (!file.IsEmpty()) {
      ok = FormatNamePattern(file.CStr(), number, m, picture) &&
           LoadImage(app, folder + picture, frame) != nullptr;
    }
    // The separate alpha file is read only if the picture came without alpha. With no "file" name
    // at all, the frame is made from alpha alone.
    if (ok && !frame->Alpha() && separateAlpha) {
      ok = FormatNamePattern(afile.CStr(), number, m, picture) &&
           LoadAlphaImage(app, folder + picture, frame) != nullptr;
    }
    if (ok && !frame->Pixels() && !frame->Alpha()) ok = false;
    if (!ok) {
      delete frame;
      // The slot stays null, so index i keeps meaning file i + m: with m 5 and file 6 absent,
      // frame 1 is null and frame 2 is still file 7.
      if (optional) continue;
      return false;
    }
    frames[i] = frame;
  }
  return true;
}

bool SpriteSet::AcquireFromAtlas() {
  SpriteSet* texture = FindTextureSet();
  // The texture is acquired while this set's own count is still 0, so a chain of sets leading back
  // here meets the loading_ check and fails instead of counting up.
  if (!texture || texture == this || !texture->Acquire()) return false;
  // Set before the frames are built, so that a failure in LoadFromAtlas still gives the reference
  // back through FreeFrames.
  holdsAtlasTexture_ = true;
  return LoadFromAtlas(texture);
}

bool SpriteSet::LoadFromAtlas(SpriteSet* texture) {
  if (atlasNamePattern.IsEmpty() || !FrameCountFits(atlasCount) ||
      !NumbersFit(atlasStart, atlasCount) || !IsNamePatternValid(atlasNamePattern.CStr())) {
    return false;
  }
  // Only the texture set's first frame serves as the atlas picture.
  Surface* picture = texture ? texture->Frame(0) : nullptr;
  if (!picture) return false;
  ++referenceCount;
  if (frameCount != 0) return true;
  if (!MakeFrameArray(atlasCount)) return false;

  const int pictureW = picture->Width(), pictureH = picture->Height();
  for (int i = 0; i < atlasCount; ++i) {
    String rectName;
    if (!FormatNamePattern(atlasNamePattern.CStr(), i + atlasStart, atlasStart, rectName)) {
      return false;
    }
    // Names are looked up in the texture set's table, not this set's. With atlasStart 3 and
    // atlasCount 2, the patterns for 3 and 4 must both be there.
    const AtlasRect* rect = texture->FindAtlasRect(rectName.CStr());
    if (!rect) return false;
    // A data file may name more than the picture holds; take the part that is there.
    const long x0 = rect->x < 0 ? 0 : rect->x, y0 = rect->y < 0 ? 0 : rect->y;
    // Right and bottom edges are exclusive and come from the unclamped origin: x -4 with width 20
    // becomes columns 0 to 15, and x 250 with width 10 in a 256-wide picture keeps 6 columns.
    long x1 = static_cast<long>(rect->x) + rect->w, y1 = static_cast<long>(rect->y) + rect->h;
    if (x1 > pictureW) x1 = pictureW;
    if (y1 > pictureH) y1 = pictureH;
    // A rectangle wholly outside the picture fails the entire load rather than leaving a gap.
    if (x0 >= x1 || y0 >= y1) return false;
    // Stored before AttachSubImage is tried, so a surface that refuses the rectangle is still
    // freed by FreeFrames.
    frames[i] = app->NewSurface();
    if (!frames[i] ||
        !frames[i]->AttachSubImage(picture, static_cast<int>(x0), static_cast<int>(y0),
                                   static_cast<int>(x1 - x0), static_cast<int>(y1 - y0))) {
      return false;
    }
  }
  return true;
}

bool SpriteSet::LoadStripAsAtlas() {
  auto* source = new (std::nothrow) SpriteSet;
  if (!source) return false;
  // The whole strip becomes a one-frame multi set numbered from 1, so its names also have to pass
  // the name pattern check.
  source->ConfigureMulti(app, file.CStr(), afile.CStr(), 1, 1);
  // The source set loads under its own flags, so both are passed on before Acquire.
  if (removeRgbaIn3d) source->removeRgbaIn3d = 1;
  if (force8888Texture) source->force8888Texture = 1;
  if (!source->Acquire()) {
    DestroySpriteSet(&source);
    return false;
  }
  // Ownership moves here before anything else can fail, which leaves the cleanup to FreeFrames.
  sourceSet = source;
  Surface* picture = source->Frame(0);
  if (!picture || m < 1 || n < 1) return false;
  const int columns = m, rows = StripRows(n, m);
  // Whole-number division drops the remainder: a picture 130 wide with 4 columns gives cells of
  // 32, and the last 2 pixels belong to no frame.
  const int cellW = picture->Width() / columns, cellH = picture->Height() / rows;
  ++referenceCount;
  if (!MakeFrameArray(n)) return false;
  for (int i = 0; i < n; ++i) {
    frames[i] = app->NewSurface();
    // Cells are numbered row by row: with 4 columns, frame 5 is column 1 of row 1.
    if (!frames[i] || !frames[i]->AttachSubImage(picture, (i % columns) * cellW,
                                                 (i / columns) * cellH, cellW, cellH)) {
      return false;
    }
  }
  return true;
}

void DestroySpriteSet(SpriteSet** set) {
  if (!set) return;
  // The pointer inside may be null, as it is whenever FreeFrames runs on a set without a source
  // set; deleting null does nothing.
  delete *set;
  *set = nullptr;
}

void DestroyFileObject(File** file) {
  if (!file) return;
  delete *file;
  *file = nullptr;
}
