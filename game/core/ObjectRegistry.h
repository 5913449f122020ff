// Owns the world objects of a level (or the prototypes) in five bounded
// lists chosen by their flags. Moving and static objects are owned by their
// main list; the building, sprite and projectile lists only point into them.
// Fixed arrays, so nothing is allocated while a level runs.
#pragma once

#include <cstdint>

class GameApp;
class WorldObject;
struct FixedRect;

// Occupancy grid entries besides object pointers.
constexpr intptr_t kCellEmpty = 0;
constexpr intptr_t kCellOutside = -1;
constexpr intptr_t kCellBlocked = -2;

// Rectangles that only touch intersect; out is the overlap, 0 on an axis
// where they are apart.
bool RectIntersect(const FixedRect& a, const FixedRect& b, FixedRect& out);

class ObjectRegistry {
 public:
  enum List { Moving, Static, Buildings, Sprites, Projectiles, kListCount };
  static constexpr int kCapacity[kListCount] = {200, 600, 20, 150, 50};

  ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;
  virtual ~ObjectRegistry();

  // Every array exists (an allocation could have failed).
  bool IsValid() const;
  // Appends to the lists its flags name, each only while it has room. An
  // object that no main list takes is deleted, so nothing is left unowned;
  // the answer says whether a main list took it.
  bool Add(WorldObject* object);
  // Deletes from a main list, or only unlinks from a secondary one; indices
  // outside the list do nothing.
  void RemoveAt(List list, int index);
  // Unlinks it from the secondary lists its flags name and deletes it from
  // its main list; an object the registry does not hold is left alone.
  void Remove(WorldObject* object);
  // The event to every object of the chosen main lists but the source.
  void Broadcast(uint32_t event, WorldObject* source, intptr_t arg, bool toMoving, bool toStatic);
  // Active static objects first (a multi-cell one on each cell it blocks),
  // then moving objects over them; cells outside the grid are skipped.
  void FillGrid(WorldObject*** grid, int columns, int rows) const;
  // Once per frame: projectiles against moving objects, then against the
  // static occupant of their centre cell.
  void Collide(GameApp& application);
  // An entry holding a static object (not empty, outside or blocked ground).
  static bool IsStaticOccupant(const WorldObject* value);
  // Drops every object flagged as removed from all lists, deleting it once.
  void PurgeRemoved();
  // Deletes every object; all lists empty.
  void Clear();
  // The first object of the moving, then the static list with that type id.
  WorldObject* FindByType(int typeId) const;
  WorldObject** FindSlotByType(int typeId);

  int Count(List list) const { return counts_[list]; }
  WorldObject* At(List list, int index) const;

 private:
  void Append(List list, WorldObject* object);
  void Unlink(List list, int index);
  int IndexOf(List list, const WorldObject* object) const;
  void Purge(List list, bool owning);

  WorldObject** lists_[kListCount] = {};
  int counts_[kListCount] = {};
};
