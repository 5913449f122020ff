// The atlas data file: the rectangle count, then name, x, y, w and h of each
// rectangle, one value a line.
#include <new>

#include "engine/base/AppServices.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/TextReader.h"

namespace {

constexpr int kLinesPerRect = 5;

}  // namespace

bool SpriteSet::LoadAtlasData() {
  if (!hasAtlasData || atlasDataName.IsEmpty()) return true;
  if (!app) return false;
  MemoryFile* memory = app->NewMemoryFile();
  if (!memory) return false;
  bool ok = memory->Open(app, app->GetImagesFolder() + atlasDataName, kFileRead) &&
            memory->Seek(0, kSeekBegin) && ReadAtlasRects(*memory);
  File* file = memory;
  DestroyFileObject(&file);
  return ok;
}

bool SpriteSet::ReadAtlasRects(File& file) {
  // A load appends nothing to what an earlier load read.
  atlasRects.DeleteAll();
  ShortString line;
  if (!ReadToken(file, &line)) return true;
  const int count = ParseInt(line);
  int read = 0;
  ShortString values[kLinesPerRect];
  for (;;) {
    int got = 0;
    while (got < kLinesPerRect && ReadToken(file, &values[got])) ++got;
    if (got < kLinesPerRect) return true;  // a short file is no error
    auto* rect = new (std::nothrow) AtlasRect;
    if (!rect) {
      atlasRects.DeleteAll();
      return false;
    }
    rect->name = String(values[0].CStr());
    rect->nameHash = NameHash(values[0].CStr());
    rect->x = ParseInt(values[1]);
    rect->y = ParseInt(values[2]);
    rect->w = ParseInt(values[3]);
    rect->h = ParseInt(values[4]);
    if (!atlasRects.Append(rect)) {
      DestroyAtlasRect(&rect);
      atlasRects.DeleteAll();
      return false;
    }
    // Tested only after a rectangle, so a count of 0 or less still takes one.
    if (++read >= count) return true;
  }
}
