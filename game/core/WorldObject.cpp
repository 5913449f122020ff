#include "game/core/WorldObject.h"

WorldObject::WorldObject(GameApp* application) : owner(application) {}

WorldObject::~WorldObject() = default;
