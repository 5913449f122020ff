// The base of every tank: cell-to-cell movement one axis at a time, turning
// on the spot, a fire timer, damage and the death sequence. Orders arrive as
// events from the keys or the enemy director.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/WorldObject.h"

enum TankState : int32_t {
  TankStateIdle = 0,
  TankStateTurnThenGo = 1,
  TankStateTurnThenResume = 2,
  TankStateMoving = 3,
  TankStateStopAtCentre = 4,
  TankStateReturnToCentre = 5,
};

class Tank : public WorldObject {
 public:
  static constexpr int32_t kHeadings = 8;

  explicit Tank(GameApp* owner);

  // The base state, then hit points, heading, animation phase, movement
  // state, remaining move, pending order and wanted heading. A state, heading,
  // phase or wanted heading that no tank can have fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  // The sprite frame from the heading and the animation phase.
  virtual void UpdateFrame() {}

  // Four groups (down, right, up, left) of the animation frames, each followed
  // by one diagonal frame.
  int FrameForHeading() const;

  int32_t state = TankStateIdle;
  int32_t remainingMove[2] = {};
  int32_t pendingOrder[2] = {};
  int32_t wantedHeading = -1;
  uint8_t smokes = 1;
  uint8_t bigExplosionSlot = 1;
  int32_t smokePoint[2] = {};
  int32_t smokePuffsLeft = 32;
  int32_t smokeInterval = 16;
  int32_t smokeTimer = 16;
  int32_t points = 0;
  String pointsText;
  int32_t markerAlpha = 0;
  int32_t markerStep = 12;
  int32_t fireTimer = 0;     // 16.16
  int32_t fireSwitch = 0;
  int32_t fireStep = 328;    // 16.16
  int32_t missileSpeed = 0;  // 16.16
  int32_t turnSpeed = 65536;
  int32_t animationStep = 26214;
  int32_t animationFrames = 65536;
  int32_t moveSpeed = 19661;
  int32_t missilePower = 65536;
  int32_t heading = 0;         // 16.16, [0, 8)
  int32_t animationPhase = 0;  // 16.16, [0, animation frames)
  int16_t fadeAlpha = 0, fadeStep = 0;
  int16_t dyingFrames = 64;
  int8_t blinkCount = 0;
  uint8_t frozenOverlayAlpha = 0;
  int32_t hitPoints = 50;
};
