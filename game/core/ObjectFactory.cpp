#include "game/core/ObjectFactory.h"

#include "game/core/WorldObject.h"

namespace {
WorldObjectCreator g_creator = nullptr;
}

WorldObject* ObjectFactory::Create(int typeId) const {
  if (typeId < 0 || typeId >= kTypeCount || g_creator == nullptr) return nullptr;
  WorldObject* object = g_creator(app_, typeId);
  // A creator that answers the wrong class would corrupt every file written
  // afterwards; refuse it here rather than trust the table.
  if (object != nullptr && object->GetTypeId() != typeId) {
    delete object;
    return nullptr;
  }
  return object;
}

void ObjectFactory::InstallClasses(WorldObjectCreator creator) { g_creator = creator; }

WorldObjectCreator ObjectFactory::InstalledClasses() { return g_creator; }
