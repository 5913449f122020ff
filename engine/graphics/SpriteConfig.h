// "Settings\sprites_obj.txt": every sprite set of the game, declared block by
// block and added unloaded to the application's SpriteSetManager.
//
//   set = name [, multi | multi_optional | common_alpha]
//   file = picture [, n [, columns or first number]]
//   afile = alpha picture [, n [, columns or first number]]
//   remove_rgba_in3d | force_8888_texture | force_atlas   [= 0 or 1]
//   atlas_data = rectangles file
//   atlas_texture = set holding the atlas picture (kept for later blocks)
//   atlas_indexes = name pattern, first number, count
//   end
#pragma once

#include "engine/base/String.h"
#include "engine/io/TextReader.h"

class AppServices;
class File;
class SpriteSetManager;

// What one block has said so far.
struct SpriteConfigRecord {
  // Everything but the atlas texture name, which carries over to later blocks.
  void Reset();

  ShortString name;
  int kind = 1;
  ShortString file;
  ShortString afile;
  int n = 1;
  int columns = 1;
  int start = 0;
  bool removeRgbaIn3d = false;
  bool force8888Texture = false;
  ShortString atlasDataName;
  ShortString atlasTextureName;
  ShortString atlasNamePattern;
  int atlasStart = 0;
  int atlasCount = 0;
  bool forceAtlas = false;
};

// True once the end of the file is reached. False, at once, without an
// application, a manager or the file, for a set that cannot be added or given
// its atlas settings, and for an "atlas_indexes" line without exactly three
// parts; sets added before stay.
bool ParseSpriteConfig(AppServices* app, const String& path);
// The same over a file that is already open, from its current position.
bool ParseSpriteConfigFile(SpriteSetManager& manager, File& file);

// Removes every set named on a "set" line of such a file.
bool UnloadSpriteSetsFromFile(AppServices* app, const String& path);
