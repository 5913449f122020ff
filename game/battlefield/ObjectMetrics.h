// Sizes and speeds of the battlefield objects. They are the same on every
// layout, so an object made without an application (tools, fuzzing) takes
// the value every layout has.
#pragma once

#include <cstdint>

#include "game/core/GameApp.h"
#include "game/core/WorldObject.h"

inline int32_t MetricOf(const GameApp* owner, int index, int32_t fallback) {
  int32_t value = owner ? owner->metrics.Entry(index) : 0;
  return value != 0 ? value : fallback;
}

inline int32_t SpeedOf(const GameApp* owner, int index, int32_t fallback) {
  int32_t value = owner ? owner->metrics.Speed(index) : 0;
  return value != 0 ? value : fallback;
}

// Width and height in whole pixels; the position stays.
inline void SetPixelSize(WorldObject& object, int32_t width, int32_t height) {
  object.rect.w = width << 16;
  object.rect.h = height << 16;
}

// The set goes back to the manager; the pointer is cleared.
inline void ReleaseSpriteSet(GameApp* owner, SpriteSet*& set) {
  if (owner) owner->DropSpriteSet(set);
  set = nullptr;
}
