#include "game/battlefield/ObjectClasses.h"

#include <new>

#include "game/core/WorldObject.h"

WorldObject* NewBattlefieldObject(GameApp* owner, int typeId) {
  (void)owner;
  switch (typeId) {
    default:
      return nullptr;
  }
}
