// A named, reference-counted set of frame surfaces shared by world objects and
// screens: the first Acquire loads the frames, later ones only count, and the
// last Release frees them. The sprite configuration declares every set,
// unloaded; frames come from a strip picture cut into a grid, one picture per
// frame, a strip with one shared alpha picture, or named rectangles of another
// set's picture (an atlas), whose rectangle table a set may carry.
//
// A load that fails leaves the set exactly as unloaded as it was: no frames, the
// reference count unchanged, and any texture set acquired for it released.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/graphics/AtlasRect.h"

class AppServices;
class File;
class Surface;
struct FrameOffset;

enum SpriteSetKind : int {
  SpriteKindUnset = 0,
  SpriteKindStrip = 1,
  SpriteKindMulti = 2,
  SpriteKindMultiOptional = 3,
  SpriteKindCommonAlpha = 4,
};

// More frames than this in one set can only come from a broken configuration.
constexpr int kMaxSpriteFrames = 1024;

// PJW hash of the name's bytes taken as signed; 0 for null or empty.
int NameHash(const char* text);

class SpriteSet {
 public:
  SpriteSet();
  virtual ~SpriteSet();
  SpriteSet(const SpriteSet&) = delete;
  SpriteSet& operator=(const SpriteSet&) = delete;

  // (application, file, afile, n, m): m is the columns of kinds 1 and 4 and the
  // first file number of kinds 2 and 3. False with a null application, which is
  // then the only thing stored.
  bool ConfigureStrip(AppServices* app, const char* file, const char* afile, int n, int m);
  bool ConfigureMulti(AppServices* app, const char* file, const char* afile, int n, int m);
  bool ConfigureMultiOptional(AppServices* app, const char* file, const char* afile, int n, int m);
  bool ConfigureCommonAlpha(AppServices* app, const char* file, const char* afile, int n, int m);

  void SetName(const char* text);
  // Sets the has-atlas-data flag for a non-empty name; answers its length.
  int SetAtlasData(const char* dataName);
  // The uses-atlas flag is raised once texture and pattern are given and
  // count > 0, and never lowered.
  void SetAtlasReference(const char* textureName, const char* pattern, int start, int count);

  bool Acquire();
  void Release();
  void Unload();

  // The first rectangle of that name, or null.
  AtlasRect* FindAtlasRect(const char* rectName) const;
  // Reads the atlas data file (images folder + atlas data name); true at once
  // when the set has none.
  bool LoadAtlasData();
  // Replaces the rectangles with those of an atlas data file that is already
  // open; false, with no rectangles, when one cannot be kept.
  bool ReadAtlasRects(File& file);

  Surface* Frame(int index) const {
    return index >= 0 && index < frameCount && frames ? frames[index] : nullptr;
  }

  AppServices* app = nullptr;
  Surface** frames = nullptr;  // entries may be null (multi_optional)
  int frameCount = 0;
  int referenceCount = 0;
  FrameOffset* frameOffsets = nullptr;  // never asked for by sprite sets
  String name;
  int nameHash = 0;
  String file;
  String afile;
  int n = 0;
  int m = 0;
  int kind = SpriteKindUnset;
  uint8_t removeRgbaIn3d = 0;
  uint8_t force8888Texture = 0;
  uint8_t hasAtlasData = 0;
  String atlasDataName;
  AtlasRectList atlasRects;
  uint8_t usesAtlas = 0;
  String atlasTextureName;
  String atlasNamePattern;
  int atlasStart = 0;
  int atlasCount = 0;
  SpriteSet* sourceSet = nullptr;  // owned: a forced atlas's whole strip picture
  uint8_t forceAtlas = 0;

 private:
  bool Configure(int newKind, AppServices* application, const char* fileName, const char* alphaName,
                 int frames, int second);
  bool LoadByKind();
  bool LoadStrip();
  bool LoadCommonAlpha();
  bool LoadMulti();
  bool LoadMultiOptional();
  bool LoadPerFile(bool optional);
  bool LoadFromAtlas(SpriteSet* texture);
  bool LoadStripAsAtlas();
  bool AcquireFromAtlas();
  // Makes the empty frame array of count entries; false when it cannot be had.
  bool MakeFrameArray(int count);
  // Deletes frames, the source set and the texture hold; counts left alone.
  void FreeFrames();
  SpriteSet* FindTextureSet() const;

  // The texture set was acquired for the frames held now.
  bool holdsAtlasTexture_ = false;
  bool loading_ = false;
};

// Deletes the set through its virtual destructor and clears the pointer.
void DestroySpriteSet(SpriteSet** set);
// The same for file objects; the sprite readers close their memory files with it.
void DestroyFileObject(File** file);
