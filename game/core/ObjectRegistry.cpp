/*
 * Keeps world objects in fixed arrays and runs shared work over them: events, the occupancy grid
 * and projectile contacts. Add files an object in one main list, Moving or Static, and in a
 * secondary list for each matching flag; only the main lists delete. So an object has to leave the
 * secondary lists before its main list frees it. Collide reads the application's occupancy grid,
 * whose entries may be marker values rather than pointers.
 */
#include "game/core/ObjectRegistry.h"

#include <algorithm>
#include <initializer_list>
#include <new>

#include "game/core/GameApp.h"
#include "game/core/WorldObject.h"

namespace {

bool Inside(int column, int row, int columns, int rows) {
  return column >= 0 && column < columns && row >= 0 && row < rows;
}

}  // namespace

// For x 0, width 10 against x 10, width 5, left and right are both 10: the overlap is 0 wide but
// still counts. Apart on x alone, out keeps the vertical overlap and the answer is false.
bool RectIntersect(const FixedRect& a, const FixedRect& b, FixedRect& out) {
  // 64 bits: x + width must not wrap for far-off rectangles.
  int64_t left = a.x > b.x ? a.x : b.x;
  int64_t top = a.y > b.y ? a.y : b.y;
  int64_t right = std::min(int64_t{a.x} + a.w, int64_t{b.x} + b.w);
  int64_t bottom = std::min(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
  bool across = right >= left;
  bool down = bottom >= top;
  out.x = across ? static_cast<int32_t>(left) : 0;
  out.w = across ? static_cast<int32_t>(right - left) : 0;
  out.y = down ? static_cast<int32_t>(top) : 0;
  out.h = down ? static_cast<int32_t>(bottom - top) : 0;
  return across && down;
}

constexpr int ObjectRegistry::kCapacity[];

ObjectRegistry::ObjectRegistry() {
  for (int list = 0; list < kListCount; ++list) {
    // A failed allocation leaves null here instead of throwing; IsValid reports it, and the count
    // of such a list stays 0, so loops over it never touch the array.
    lists_[list] = new (std::nothrow) WorldObject*[kCapacity[list]]();
  }
}

ObjectRegistry::~ObjectRegistry() {
  Clear();
  for (WorldObject**& list : lists_) {
    delete[] list;
    list = nullptr;
  }
}

bool ObjectRegistry::IsValid() const {
  for (WorldObject** list : lists_) {
    if (!list) return false;
  }
  return true;
}

WorldObject* ObjectRegistry::At(List list, int index) const {
  if (!lists_[list] || index < 0 || index >= counts_[list]) return nullptr;
  return lists_[list][index];
}

void ObjectRegistry::Append(List list, WorldObject* object) {
  // A full secondary list drops the object quietly; it still lives in its main list.
  if (lists_[list] && counts_[list] < kCapacity[list]) lists_[list][counts_[list]++] = object;
}

bool ObjectRegistry::Add(WorldObject* object) {
  if (!object) return false;
  List main = object->Has(FlagStatic) ? Static : Moving;
  // Checked before any append, so a refused object is never left behind in a secondary list. The
  // caller's pointer is dead after this refusal.
  if (!lists_[main] || counts_[main] >= kCapacity[main]) {
    delete object;
    return false;
  }
  if (object->Has(FlagBuilding)) Append(Buildings, object);
  if (object->Has(FlagSprite)) Append(Sprites, object);
  if (object->Has(FlagProjectile)) Append(Projectiles, object);
  Append(main, object);
  return true;
}

void ObjectRegistry::Unlink(List list, int index) {
  WorldObject** entries = lists_[list];
  // Closes the gap by shifting, which keeps the order; index must be valid, as RemoveAt checks.
  for (int i = index; i + 1 < counts_[list]; ++i) entries[i] = entries[i + 1];
  entries[--counts_[list]] = nullptr;
}

void ObjectRegistry::RemoveAt(List list, int index) {
  if (!lists_[list] || index < 0 || index >= counts_[list]) return;
  WorldObject* object = lists_[list][index];
  Unlink(list, index);
  // Other lists are not searched here; Remove unlinks the secondary entries first.
  if (list == Moving || list == Static) delete object;
}

// Compacts in place: A, removed B, C becomes A, C with the third slot cleared and a count of 2.
// Deletes only when owning, as one object can stand in several lists.
void ObjectRegistry::Purge(List list, bool owning) {
  if (!lists_[list]) return;
  int kept = 0;
  for (int i = 0; i < counts_[list]; ++i) {
    WorldObject* object = lists_[list][i];
    if (object && object->Has(FlagRemoved)) {
      if (owning) delete object;
    } else {
      lists_[list][kept++] = object;
    }
  }
  for (int i = kept; i < counts_[list]; ++i) lists_[list][i] = nullptr;
  counts_[list] = kept;
}

void ObjectRegistry::PurgeRemoved() {
  // Secondary lists first: they must not keep pointers to deleted objects.
  Purge(Buildings, false);
  Purge(Sprites, false);
  Purge(Projectiles, false);
  Purge(Moving, true);
  Purge(Static, true);
}

void ObjectRegistry::Clear() {
  for (List main : {Moving, Static}) {
    if (!lists_[main]) continue;
    for (int i = 0; i < counts_[main]; ++i) {
      delete lists_[main][i];
      lists_[main][i] = nullptr;
    }
  }
  for (int list = 0; list < kListCount; ++list) {
    if (lists_[list]) {
      for (int i = 0; i < counts_[list]; ++i) lists_[list][i] = nullptr;
    }
    counts_[list] = 0;
  }
}

WorldObject** ObjectRegistry::FindSlotByType(int typeId) {
  for (List main : {Moving, Static}) {
    for (int i = 0; i < counts_[main]; ++i) {
      // The address of the entry itself, good until a removal or purge shifts the list.
      if (lists_[main][i] && lists_[main][i]->GetTypeId() == typeId) return &lists_[main][i];
    }
  }
  return nullptr;
}

WorldObject* ObjectRegistry::FindByType(int typeId) const {
  for (List main : {Moving, Static}) {
    for (int i = 0; i < counts_[main]; ++i) {
      if (lists_[main][i] && lists_[main][i]->GetTypeId() == typeId) return lists_[main][i];
    }
  }
  return nullptr;
}

int ObjectRegistry::IndexOf(List list, const WorldObject* object) const {
  for (int i = 0; i < counts_[list]; ++i) {
    if (lists_[list][i] == object) return i;
  }
  return -1;
}

void ObjectRegistry::Remove(WorldObject* object) {
  if (!object) return;
  // The flags must still be those Add saw, or a secondary entry would outlive the object. IndexOf
  // answers -1 for an object not listed, which RemoveAt ignores.
  if (object->Has(FlagBuilding)) RemoveAt(Buildings, IndexOf(Buildings, object));
  if (object->Has(FlagSprite)) RemoveAt(Sprites, IndexOf(Sprites, object));
  if (object->Has(FlagProjectile)) RemoveAt(Projectiles, IndexOf(Projectiles, object));
  int index = IndexOf(Moving, object);
  if (index >= 0) {
    RemoveAt(Moving, index);
  } else {
    RemoveAt(Static, IndexOf(Static, object));
  }
}

void ObjectRegistry::Broadcast(uint32_t event, WorldObject* source, intptr_t arg, bool toMoving,
                               bool toStatic) {
  for (List main : {Moving, Static}) {
    if ((main == Moving && !toMoving) || (main == Static && !toStatic)) continue;
    // The count is read again each round, so an object that a handler appends is also told.
    for (int i = 0; i < counts_[main]; ++i) {
      WorldObject* object = lists_[main][i];
      if (object && object != source) object->OnEvent(event, source, arg);
    }
  }
}

bool ObjectRegistry::IsStaticOccupant(const WorldObject* value) {
  intptr_t raw = reinterpret_cast<intptr_t>(value);
  // The markers are not addresses, so they must be ruled out before Has is called.
  if (raw == kCellEmpty || raw == kCellOutside || raw == kCellBlocked) return false;
  return value->Has(FlagStatic);
}

void ObjectRegistry::FillGrid(WorldObject*** grid, int columns, int rows) const {
  if (!grid) return;
  for (int i = 0; i < counts_[Static]; ++i) {
    WorldObject* object = lists_[Static][i];
    if (!object || !object->IsActive()) continue;
    // An object flagged multi-cell that is not a StaticObject falls back to its single cell.
    auto* multi = object->Has(FlagMultiCell) ? dynamic_cast<StaticObject*>(object) : nullptr;
    if (!multi) {
      if (Inside(object->column, object->row, columns, rows)) {
        grid[object->row][object->column] = object;
      }
      continue;
    }
    for (int dx = 0; dx < multi->widthInCells; ++dx) {
      for (int dy = 0; dy < multi->heightInCells; ++dy) {
        int c = multi->column + dx, r = multi->row + dy;
        if (Inside(c, r, columns, rows) && multi->BlocksCell(c, r)) grid[r][c] = object;
      }
    }
  }
  for (int i = 0; i < counts_[Moving]; ++i) {
    WorldObject* object = lists_[Moving][i];
    if (object && Inside(object->column, object->row, columns, rows)) {
      grid[object->row][object->column] = object;
    }
  }
}

void ObjectRegistry::Collide(GameApp& application) {
  constexpr int32_t kHalfPixel = 0x8000;
  for (int p = 0; p < counts_[Projectiles]; ++p) {
    WorldObject* projectile = lists_[Projectiles][p];
    if (!projectile || !projectile->IsActive()) continue;
    for (int i = 0; i < counts_[Moving]; ++i) {
      WorldObject* object = lists_[Moving][i];
      if (!object || object == projectile || !object->IsActive()) continue;
      FixedRect overlap;
      if (!RectIntersect(projectile->rect, object->rect, overlap)) continue;
      int32_t cell[2];
      // The middle of the overlap in whole pixels: x 10.0 and width 4.0 give 12.
      application.PixelToCell((overlap.x + overlap.w / 2) >> 16, (overlap.y + overlap.h / 2) >> 16,
                              cell[0], cell[1]);
      // Points at a local array, so a handler must copy the cell to keep it past the call.
      auto arg = reinterpret_cast<intptr_t>(cell);
      // A projectile that has died takes no more events; its target still
      // hears of the contact.
      if (projectile->IsActive()) projectile->OnEvent(EventCollide, object, arg);
      object->OnEvent(EventCollide, projectile, arg);
    }
    if (!projectile->IsActive()) continue;
    const FixedRect& r = projectile->rect;
    int32_t cell[2];
    // Half a pixel is added so the centre rounds instead of truncating: 10.5 gives 11.
    application.PixelToCell((r.x + r.w / 2 + kHalfPixel) >> 16, (r.y + r.h / 2 + kHalfPixel) >> 16,
                            cell[0], cell[1]);
    // Stays this marker when there is no grid or the centre lies off it, so no cell hit is sent.
    WorldObject* occupant = reinterpret_cast<WorldObject*>(kCellOutside);
    if (application.occupancyRows &&
        Inside(cell[0], cell[1], application.gridColumns, application.gridRows)) {
      occupant = application.occupancyRows[cell[1]][cell[0]];
    }
    if (IsStaticOccupant(occupant)) {
      projectile->OnEvent(EventCellHit, occupant, reinterpret_cast<intptr_t>(cell));
    }
  }
}
