/*
 * Turns sprite configuration text into sets registered with the manager, and unregisters them by
 * reading the same text again. Parsing has two states: outside a block only a "set" line matters,
 * while inside one each line updates a single SpriteConfigRecord until "end" passes it to
 * CloseBlock. CloseBlock adds the set first and then puts the atlas settings on the manager's last
 * set. The record outlives its block, so the Reset at each named "set" line is what keeps blocks
 * apart. Both functions that take a path own the memory file they read and destroy it before
 * returning.
 */
#include "engine/graphics/SpriteConfig.h"

#include "engine/base/AppServices.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/io/MemoryFile.h"

namespace {

constexpr int kMaxParts = 3;

// An absent or unknown word falls back to a strip, so a misspelt kind is not reported as an error.
int KindOfWord(const ShortString& word) {
  if (word.Equals("multi")) return SpriteKindMulti;
  if (word.Equals("multi_optional")) return SpriteKindMultiOptional;
  if (word.Equals("common_alpha")) return SpriteKindCommonAlpha;
  return SpriteKindStrip;
}

bool UsesColumns(int kind) { return kind != SpriteKindMulti && kind != SpriteKindMultiOptional; }

// "file" and "afile": the name, then the frame count and the third number.
void ReadPictureLine(const ShortString& value, SpriteConfigRecord& record, ShortString& name) {
  ShortString parts[kMaxParts];
  int count = 0;
  SplitValues(value, kMaxParts, parts, &count);
  name = StripQuotes(parts[0]);
  // "file" and "afile" share these numbers, so the later line that gives them wins. For a strip,
  // "a, 8, 4" means 8 frames in 4 columns and "a, 8" means 8 columns; for a multi set, "a, 8, 4"
  // means 8 files numbered from 4.
  if (count >= 2) record.n = ParseInt(parts[1]);
  const bool columns = UsesColumns(record.kind);
  if (count >= 3) {
    (columns ? record.columns : record.start) = ParseInt(parts[2]);
  } else if (count == 2 && columns) {
    record.columns = record.n;  // one row
  }
}

// The flag's name alone turns it on; "= v" sets it by v.
bool ReadFlagLine(const char* flag, const ShortString& line, const ShortString& key,
                  const ShortString& value, bool& target) {
  if (line.Equals(flag)) {
    target = true;
    return true;
  }
  // The result tells whether the line was this flag, not whether the flag is on, so the caller can
  // try the next name.
  if (!key.Equals(flag)) return false;
  target = ParseInt(value) >= 1;
  return true;
}

// The fifth argument depends on the kind: the first file number for the two multi kinds, the
// column count for the others.
bool AddRecord(SpriteSetManager& manager, const SpriteConfigRecord& r) {
  const char* name = r.name.CStr();
  const char* file = r.file.CStr();
  const char* afile = r.afile.CStr();
  const int remove = r.removeRgbaIn3d ? 1 : 0;
  const int force = r.force8888Texture ? 1 : 0;
  switch (r.kind) {
    case SpriteKindMulti:
      return manager.AddMulti(name, file, afile, r.n, r.start, remove, force);
    case SpriteKindMultiOptional:
      return manager.AddMultiOptional(name, file, afile, r.n, r.start, remove, force);
    case SpriteKindCommonAlpha:
      return manager.AddCommonAlpha(name, file, afile, r.n, r.columns, remove, force);
    default:
      return manager.AddStrip(name, file, afile, r.n, r.columns, remove, force);
  }
}

bool CloseBlock(SpriteSetManager& manager, const SpriteConfigRecord& r) {
  if (!AddRecord(manager, r)) return false;
  const bool hasData = !r.atlasDataName.IsEmpty();
  // The texture name carries over between blocks but the pattern does not, so a block without
  // "atlas_indexes" gets no reference even while a texture name is remembered.
  const bool hasReference = !r.atlasTextureName.IsEmpty() && !r.atlasNamePattern.IsEmpty();
  if (!hasData && !hasReference && !r.forceAtlas) return true;
  // Taken to be the set AddRecord has just added, so nothing else may be added between the two
  // calls.
  SpriteSet* set = manager.Last();
  if (!set) return false;
  if (hasData) set->SetAtlasData(r.atlasDataName.CStr());
  if (hasReference) {
    set->SetAtlasReference(r.atlasTextureName.CStr(), r.atlasNamePattern.CStr(), r.atlasStart,
                           r.atlasCount);
  }
  if (r.forceAtlas) set->forceAtlas = 1;
  return true;
}

// One line inside a block; false ends the whole parse.
bool ReadBlockLine(const ShortString& line, const ShortString& key, const ShortString& value,
                   SpriteConfigRecord& record) {
  // Keys that match no branch are ignored and parsing goes on. The flag branch is empty because
  // ReadFlagLine has already stored the value.
  if (key.Equals("file")) {
    ReadPictureLine(value, record, record.file);
  } else if (key.Equals("afile")) {
    ReadPictureLine(value, record, record.afile);
  } else if (ReadFlagLine("remove_rgba_in3d", line, key, value, record.removeRgbaIn3d) ||
             ReadFlagLine("force_8888_texture", line, key, value, record.force8888Texture) ||
             ReadFlagLine("force_atlas", line, key, value, record.forceAtlas)) {
  } else if (key.Equals("atlas_data")) {
    record.atlasDataName = StripQuotes(value);
  } else if (key.Equals("atlas_texture")) {
    record.atlasTextureName = StripQuotes(value);
  } else if (key.Equals("atlas_indexes")) {
    // One part more than allowed shows that there were too many.
    ShortString parts[kMaxParts + 1];
    int count = 0;
    SplitValues(value, kMaxParts + 1, parts, &count);
    if (count != kMaxParts) return false;
    record.atlasNamePattern = StripQuotes(parts[0]);
    record.atlasStart = ParseInt(parts[1]);
    record.atlasCount = ParseInt(parts[2]);
  }
  return true;
}

// The "set" line's name: its value's first part, quotes removed; false when
// the value has none.
bool SetLineName(const ShortString& value, ShortString& name, ShortString* kindWord) {
  // With no second part, parts[1] stays empty and KindOfWord turns it into a strip.
  ShortString parts[2];
  int count = 0;
  SplitValues(value, 2, parts, &count);
  if (count < 1) return false;
  name = StripQuotes(parts[0]);
  if (kindWord) *kindWord = parts[1];
  return true;
}

// The caller owns the returned file and must destroy it; a file that cannot be opened or rewound
// is destroyed here.
MemoryFile* OpenConfig(AppServices* app, const String& path) {
  MemoryFile* memory = app->NewMemoryFile();
  if (!memory) return nullptr;
  if (memory->Open(app, path, kFileRead) && memory->Seek(0, kSeekBegin)) return memory;
  // DestroyFileObject takes a File**, and a MemoryFile** does not convert to that, hence the extra
  // pointer.
  File* file = memory;
  DestroyFileObject(&file);
  return nullptr;
}

}  // namespace

void SpriteConfigRecord::Reset() {
  name = ShortString();
  kind = SpriteKindStrip;
  file = ShortString();
  afile = ShortString();
  // With one frame, one column and start 0, a "file" line holding only a name describes a single
  // whole picture.
  n = 1;
  columns = 1;
  start = 0;
  removeRgbaIn3d = false;
  force8888Texture = false;
  atlasDataName = ShortString();
  atlasNamePattern = ShortString();
  atlasStart = 0;
  atlasCount = 0;
  forceAtlas = false;
}

bool ParseSpriteConfigFile(SpriteSetManager& manager, File& file) {
  SpriteConfigRecord record;
  bool inBlock = false;
  ShortString line, key, value;
  while (ReadToken(file, &line)) {
    // Only "end" closes a block. A "set" line before it reaches ReadBlockLine, which ignores it,
    // so the lines that follow still change the current record.
    if (inBlock && line.Equals("end")) {
      if (!CloseBlock(manager, record)) return false;
      inBlock = false;
      continue;
    }
    SplitKeyValue(line, &key, &value);
    if (inBlock) {
      if (!ReadBlockLine(line, key, value, record)) return false;
    } else if (key.Equals("set")) {
      ShortString name, kindWord;
      // A "set" line without a name opens no block, so its lines are passed over until the next
      // "set".
      if (!SetLineName(value, name, &kindWord)) continue;
      // Must come before the name and kind are stored, since it clears both.
      record.Reset();
      record.name = name;
      record.kind = KindOfWord(kindWord);
      inBlock = true;
    }
  }
  // A block still open at the end of the file is dropped without being added.
  return true;
}

bool ParseSpriteConfig(AppServices* app, const String& path) {
  if (!app) return false;
  SpriteSetManager* manager = app->GetSpriteSetManager();
  if (!manager) return false;
  MemoryFile* memory = OpenConfig(app, path);
  if (!memory) return false;
  // The result is kept so that the file is destroyed on failure as well as on success.
  const bool ok = ParseSpriteConfigFile(*manager, *memory);
  File* file = memory;
  DestroyFileObject(&file);
  return ok;
}

bool UnloadSpriteSetsFromFile(AppServices* app, const String& path) {
  if (!app) return false;
  SpriteSetManager* manager = app->GetSpriteSetManager();
  if (!manager) return false;
  MemoryFile* memory = OpenConfig(app, path);
  if (!memory) return false;
  ShortString line, key, value, name;
  while (ReadToken(*memory, &line)) {
    SplitKeyValue(line, &key, &value);
    // Blocks are not tracked here, so a "set" line counts wherever it stands. What RemoveByName
    // answers does not affect the result.
    if (key.Equals("set") && SetLineName(value, name, nullptr)) manager->RemoveByName(name.CStr());
  }
  File* file = memory;
  DestroyFileObject(&file);
  return true;
}
