// World objects drawn from sprite sets (bonuses, burnt patches, wall rubble,
// explosions, pulse waves, spawn pads). They stay in the registry's sprite
// list and take no part in collisions.
#pragma once

#include "game/core/WorldObject.h"

class SpriteObject : public WorldObject {
 public:
  explicit SpriteObject(GameApp* owner) : WorldObject(owner) {
    flags = (flags | FlagSprite) & ~static_cast<uint32_t>(FlagAlive);
  }
};
