// The base of every tank: cell-to-cell movement one axis at a time, turning
// on the spot, a fire timer, damage and the death sequence. Orders arrive as
// events from the keys or the enemy director.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/WorldObject.h"

class Missile;
class SmokeParticles;
class Surface;

enum TankState : int32_t {
  TankStateIdle = 0,
  TankStateTurnThenGo = 1,
  TankStateTurnThenResume = 2,
  TankStateMoving = 3,
  TankStateStopAtCentre = 4,
  TankStateReturnToCentre = 5,
};

// Headings in eighths of a turn, clockwise from down.
enum Heading : int32_t {
  HeadingDown = 0,
  HeadingRight = 2,
  HeadingUp = 4,
  HeadingLeft = 6,
};

class Tank : public WorldObject {
 public:
  static constexpr int32_t kHeadings = 8;
  static constexpr int32_t kOne = 65536;  // 1.0 in 16.16
  static constexpr int16_t kDyingFrames = 64;
  static constexpr uint8_t kFrozenOverlayMax = 192;
  static constexpr uint8_t kScreenShake = 10;

  explicit Tank(GameApp* owner);
  ~Tank() override;

  // The smoke emitter, the points text and the shared overlay images.
  bool LoadResources() override;
  // The base state, then hit points, heading, animation phase, movement
  // state, remaining move, pending order and wanted heading. A state, heading,
  // phase or wanted heading that no tank can have fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  void Update() override;
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Kill() override;
  // A missile along the heading.
  virtual void Fire();
  // The sprite frame from the heading and the animation phase.
  virtual void UpdateFrame() {}

  // Four groups (down, right, up, left) of the animation frames, each followed
  // by one diagonal frame.
  int FrameForHeading() const;

  // One turn step toward a heading 0..7; true once its whole part is there.
  bool TurnToward(int32_t wanted);
  // Moves the tank's grid entry to the cell of the pixel (x, y).
  void PlaceOnCell(int x, int y);
  void SetX(int32_t x) { rect.x = x; }
  void SetY(int32_t y) { rect.y = y; }
  void TakeSmokeSlot();
  // A big explosion while the level has fewer than five, else a small one.
  void Explode();
  void DrawMarker(Surface* surface, int cameraX, int cameraY);
  void DrawScoreText(Surface* surface, int cameraX, int cameraY);
  void DrawFrozenOverlay(Surface* surface, int cameraX, int cameraY);
  void DrawSmoke(Surface* surface, int cameraX, int cameraY);

  // The images every tank shares; null until a tank loads them.
  static Surface* FrozenOverlay();
  static Surface* TargetMarker();
  static int SharedImageUsers();

  int32_t state = TankStateIdle;
  int32_t remainingMove[2] = {};
  int32_t pendingOrder[2] = {};
  int32_t wantedHeading = -1;
  SmokeParticles* smokeEmitter = nullptr;
  uint8_t smokes = 1;
  uint8_t bigExplosionSlot = 1;
  int32_t smokePoint[2] = {};
  int32_t smokePuffsLeft = 32;
  int32_t smokeInterval = 16;
  int32_t smokeTimer = 16;
  int32_t points = 0;
  String pointsText;
  // A points text of the tank's own that nothing starts.
  int32_t risingTextX = 0, risingTextY = 0, risingStepX = 0, risingStepY = 0;
  int32_t risingAlpha = 0;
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
  int16_t dyingFrames = kDyingFrames;
  int8_t blinkCount = 0;
  uint8_t frozenOverlayAlpha = 0;
  int32_t zeroVector[2] = {};
  int32_t hitPoints = 50;

 protected:
  // Only a heading along an axis has a barrel direction to fire in.
  bool FacesAlongAxis() const;
  // A missile made and loaded; null when either fails.
  Missile* NewMissile();
  // Puts the missile in front of the barrel, gap (16.16) off the hull, and
  // gives the velocity along the heading.
  void AimAhead(WorldObject& missile, int32_t gap, int32_t& velocityX, int32_t& velocityY) const;
  void StartDying();
  // The death common to every tank; enemies score and are counted.
  void Die();

 private:
  void UpdateDying();
  void UpdateMovement();
  void UpdateFireTimer();
  void FinishTurn(bool fromPending);
  void MoveAlongLeg();
  void StopAtCentre();
  void ReturnToCentre();
  void SnapToCentre(int32_t offsetX, int32_t offsetY);
  // One axis step of a leg: velocity, remaining and pending reduced, the
  // tank moved and its grid entry following.
  void Step(int axis, int32_t amount);
  void CellCentre(int32_t& x, int32_t& y) const;
  bool NextCellBlocked(int axis, int32_t delta) const;
  void FollowGrid();

  // Only a tank that took a reference on the shared images gives it back.
  bool holdsSharedImages_ = false;
};

// 0..7 from a move; along an axis the four main headings.
int32_t HeadingFromDelta(int32_t dx, int32_t dy);
int32_t Sign(int32_t v);
// The grid entry of an object moves to the cell of (x, y) pixels; cells
// outside the grid are never written.
void MoveGridEntry(GameApp* app, int x, int y, int32_t& column, int32_t& row, WorldObject* object);
void ClearGridCell(GameApp* app, int32_t column, int32_t row);
// The grid entry (an object, empty, blocked ground) or outside (-1) for any
// cell not in the grid.
intptr_t GridCellAt(const GameApp* app, int32_t column, int32_t row);
// The top-left pixel of a cell from the application's table; the indices
// are kept within the table.
void CellOrigin(const GameApp* app, int32_t column, int32_t row, int32_t& x, int32_t& y);
int32_t PixelsToCells(const GameApp* app, int32_t pixels);
