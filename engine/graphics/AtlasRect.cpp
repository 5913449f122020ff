/*
 * Deletes atlas rectangles singly or by the whole list; Append rejects null, and DeleteAll nulls
 * each slot before Clear runs.
 */
#include "engine/graphics/AtlasRect.h"

void DestroyAtlasRect(AtlasRect** rect) {
  if (!rect) return;
  delete *rect;
  *rect = nullptr;
}

bool AtlasRectList::Append(AtlasRect* rect) { return rect && AtlasRectListBase::Append(rect); }

void AtlasRectList::DeleteAll() {
  for (int i = 0; i < count; ++i) {
    auto* rect = static_cast<AtlasRect*>(data[i]);
    DestroyAtlasRect(&rect);
    data[i] = nullptr;
  }
  Clear();
}
