#include "game/core/ObjectRegistry.h"

#include <initializer_list>
#include <new>

#include "game/core/WorldObject.h"

constexpr int ObjectRegistry::kCapacity[];

ObjectRegistry::ObjectRegistry() {
  for (int list = 0; list < kListCount; ++list) {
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
  if (lists_[list] && counts_[list] < kCapacity[list]) lists_[list][counts_[list]++] = object;
}

bool ObjectRegistry::Add(WorldObject* object) {
  if (!object) return false;
  List main = object->Has(FlagStatic) ? Static : Moving;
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
  for (int i = index; i + 1 < counts_[list]; ++i) entries[i] = entries[i + 1];
  entries[--counts_[list]] = nullptr;
}

void ObjectRegistry::RemoveAt(List list, int index) {
  if (!lists_[list] || index < 0 || index >= counts_[list]) return;
  WorldObject* object = lists_[list][index];
  Unlink(list, index);
  if (list == Moving || list == Static) delete object;
}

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
