// What the file layer, the sound manager and the picture loaders ask of the
// application object. They sit beneath it, so they see only this: the
// factories, the folders and managers, and the few settings they read.
// EngineApp implements it; every field keeps its EngineApp name, so code that
// holds an EngineApp reads them the same way. The types named here live in the
// libraries above base and are only declared.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class DiskFile;
class MemoryFile;
class PakArchive;
class SpriteSetManager;
class Surface;
struct DisplayProperties;

// How far the logical picture is turned against the panel.
enum OrientationMode : int {
  OrientationNormal = 0,
  OrientationTurned90 = 1,
  OrientationTurned270 = 2,
};

class AppServices {
 public:
  virtual ~AppServices() = default;

  // --- factories; null when memory runs out
  virtual Surface* NewSurface() = 0;
  virtual DiskFile* NewDiskFile() = 0;
  virtual MemoryFile* NewMemoryFile() = 0;

  // Ends with a backslash.
  virtual String GetImagesFolder() = 0;
  // Null when the application keeps no sprite sets.
  virtual SpriteSetManager* GetSpriteSetManager() = 0;
  // Fills in the pixel layout every surface is made in.
  virtual int GetDisplayProperties(DisplayProperties& out) const = 0;

  // --- archives: members are looked up in the main archive, then (unless
  // singleArchive) the second, then the extra one; with archivesOn clear every
  // name goes to the disk.
  PakArchive* mainArchive = nullptr;
  PakArchive* secondArchive = nullptr;
  PakArchive* extraArchive = nullptr;
  uint8_t singleArchive = 1;
  uint8_t archivesOn = 1;

  // --- what the surfaces and loaders read
  Surface* backBuffer = nullptr;
  OrientationMode orientationMode = OrientationNormal;
  // Raised while a sprite set that asks for full-colour textures loads.
  uint8_t forceTexture8888 = 0;
  uint8_t atlasMode = 1;
  int colourKeyThreshold = 128;
  int colourKeyRed = 255;
  int colourKeyGreen = 0;
  int colourKeyBlue = 255;
};
