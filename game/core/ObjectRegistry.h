// Owns the world objects of a level (or the prototypes) in five bounded
// lists chosen by their flags. Moving and static objects are owned by their
// main list; the building, sprite and projectile lists only point into them.
// Fixed arrays, so nothing is allocated while a level runs.
#pragma once

#include <cstdint>

class WorldObject;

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
  void Purge(List list, bool owning);

  WorldObject** lists_[kListCount] = {};
  int counts_[kListCount] = {};
};
