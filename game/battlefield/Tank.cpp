/*
 * Drives a tank from its orders to its end: turning, moving from cell to cell, firing, freezing,
 * dying and drawing its overlays. OnEvent only records orders and hits; Update acts on them,
 * running the movement state, then the fire timer, then the check for death. The tank's place in
 * the occupancy grid follows its rectangle through FollowGrid, and other cells are tested there
 * before it enters them. Positions, speeds and headings are 16.16. Two overlay pictures are shared
 * between tanks and freed with the last tank that holds them.
 */
#include "game/battlefield/Tank.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/ParticleSparks.h"
#include "game/battlefield/ParticleStars.h"
#include "game/core/GameApp.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObjectHooks.h"

namespace {

constexpr int32_t kMissileSpeedFallback = 4 << 16;
constexpr int32_t kFullTurn = Tank::kHeadings << 16;
constexpr int kBonusTankTypeId = 25;
constexpr int kTank4TypeId = 6;
constexpr int kTank5TypeId = 7;
constexpr int kSmokeSlots = 5;
constexpr int kBigExplosionSlots = 5;
constexpr int kSmokePuffSize = 16;
constexpr int kTargetMarkerMargin = 30;

// Shared by every tank that loaded its resources; one count for the three.
struct SharedTankImages {
  Surface* frozenOverlay = nullptr;
  Surface* targetMarker = nullptr;
  Surface* wreck = nullptr;  // nothing loads it; drawing skips it
  int users = 0;
};
SharedTankImages shared;

void DeleteSharedImages() {
  delete shared.frozenOverlay;
  delete shared.targetMarker;
  delete shared.wreck;
  // Resetting the pointers lets a later tank load the pictures again and not use deleted ones.
  shared = SharedTankImages();
}

// An alpha-only picture of the images folder; null when it cannot be had.
Surface* LoadAlphaPicture(GameApp* app, const char* name, bool& created) {
  // Tells the caller which failure a null means: false when no surface could be had, true when the
  // picture could not be decoded.
  created = false;
  Surface* surface = app ? app->NewSurface() : nullptr;
  if (!surface) return nullptr;
  created = true;
  if (!DecodeJpegAlpha(app, app->GetImagesFolder() + String(name), surface)) {
    delete surface;
    return nullptr;
  }
  return surface;
}

bool ReadPair(File& file, int32_t (&pair)[2]) {
  return file.ReadInt32(&pair[0]) == 4 && file.ReadInt32(&pair[1]) == 4;
}

bool WritePair(File& file, const int32_t (&pair)[2]) {
  return file.WriteInt32(pair[0]) == 4 && file.WriteInt32(pair[1]) == 4;
}

// The amount is taken as a size and gets the sign of the direction; a direction of 0 counts as
// positive.
int32_t Toward(int32_t amount, int32_t direction) { return direction < 0 ? -amount : amount; }

}  // namespace

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Rows grow downward, so a negative dy is up. Only the signs matter: (5, -3) gives 3, the diagonal
// between right and up. A delta of (0, 0) answers HeadingDown, so callers that may have no order
// test for that themselves.
int32_t HeadingFromDelta(int32_t dx, int32_t dy) {
  if (dx == 0) return dy < 0 ? HeadingUp : HeadingDown;
  if (dy == 0) return dx < 0 ? HeadingLeft : HeadingRight;
  if (dx > 0) return dy < 0 ? 3 : 1;
  return dy < 0 ? 5 : 7;
}

// The answer is either a marker value or the address of the object in the cell, and is compared as
// a number. Everything off the map answers kCellOutside, so callers need no range check of their
// own.
intptr_t GridCellAt(const GameApp* app, int32_t column, int32_t row) {
  if (!app || !app->occupancyRows || column < 0 || row < 0 || column >= app->gridColumns ||
      row >= app->gridRows) {
    return kCellOutside;
  }
  return reinterpret_cast<intptr_t>(app->occupancyRows[row][column]);
}

void ClearGridCell(GameApp* app, int32_t column, int32_t row) {
  if (GridCellAt(app, column, row) == kCellOutside) return;
  app->occupancyRows[row][column] = nullptr;
}

// Column and row go in as the old cell and come out as the new one. The old entry is cleared
// first; in the other order a tank that stays in its cell would erase itself. A place off the map
// leaves the object without an entry.
void MoveGridEntry(GameApp* app, int x, int y, int32_t& column, int32_t& row, WorldObject* object) {
  if (!app) return;
  ClearGridCell(app, column, row);
  app->PixelToCell(x, y, column, row);
  if (GridCellAt(app, column, row) != kCellOutside) app->occupancyRows[row][column] = object;
}

void CellOrigin(const GameApp* app, int32_t column, int32_t row, int32_t& x, int32_t& y) {
  // The table has one entry per cell of the largest map; a cell past it
  // takes the last entry.
  auto clamp = [](int32_t v) { return std::clamp<int32_t>(v, 0, GameApp::kCellOrigins - 1); };
  x = app ? app->cellOrigins[clamp(column)] : 0;
  y = app ? app->cellOrigins[clamp(row)] : 0;
}

// Multiplies by the cell size's 16.16 reciprocal in place of a division, in 64 bits because the
// product can pass 32.
int32_t PixelsToCells(const GameApp* app, int32_t pixels) {
  return app ? static_cast<int32_t>((static_cast<int64_t>(pixels) * app->inverseCellSize) >> 16) : 0;
}

// A tank begins as a live enemy that is not the player. The fire timer starts at a random part of
// its period: a draw of 50 gives 32768, half of 1.0 in 16.16.
Tank::Tank(GameApp* application) : WorldObject(application) {
  flags = (flags & ~static_cast<uint32_t>(FlagPlayer)) | FlagTank | FlagAlive | FlagEnemy;
  // A random start so that the tanks of a level do not all fire together.
  fireTimer = owner ? (owner->Random(100) << 16) / 100 : 0;
  missileSpeed = SpeedOf(owner, SpeedMetric::kMissileSpeed, kMissileSpeedFallback);
  // A failed allocation leaves null here and is reported by LoadResources; the other users of the
  // emitter test for null.
  smokeEmitter = new (std::nothrow) SmokeParticles(owner);
}

Tank::~Tank() {
  // The count drops only for a tank that raised it, so one whose load failed cannot free pictures
  // others still use.
  if (holdsSharedImages_ && --shared.users <= 0) DeleteSharedImages();
  delete smokeEmitter;
}

Surface* Tank::FrozenOverlay() { return shared.frozenOverlay; }
Surface* Tank::TargetMarker() { return shared.targetMarker; }
int Tank::SharedImageUsers() { return shared.users; }

bool Tank::LoadResources() {
  // The text is made once from the points held now, so the points must be set before loading.
  pointsText.Format("+%d", points);
  risingAlpha = 0;
  // Tools and fuzzers read records without an application: nothing to load.
  if (!owner) return true;
  if (!smokeEmitter || !smokeEmitter->Init()) return false;
  // A repeated load must not count the same tank twice, or the pictures would never be freed.
  if (holdsSharedImages_) return true;
  bool madeOverlay = false;
  if (!shared.frozenOverlay) {
    bool created = false;
    shared.frozenOverlay = LoadAlphaPicture(owner, "img_final\\_pak_frozentank_a.jpg", created);
    if (!shared.frozenOverlay) return false;
    madeOverlay = true;
  }
  if (!shared.targetMarker) {
    bool created = false;
    shared.targetMarker = LoadAlphaPicture(owner, "img_final\\_pak_tutorial_target.jpg", created);
    // Without even a surface the marker is simply not drawn.
    if (!shared.targetMarker && created) {
      // The overlay loaded in this call has no holder yet, so it is dropped again. With users
      // above zero it stays, as other tanks count on the shared set.
      if (madeOverlay && shared.users == 0) DeleteSharedImages();
      return false;
    }
  }
  ++shared.users;
  holdsSharedImages_ = true;
  return true;
}

// Frames lie in groups, one for each straight heading: its animation frames, then a single frame
// for the diagonal after it. With four animation frames a group has five, so heading 2 at phase 1
// shows 1 x 5 + 1 = 6 and heading 3 shows 5 + 4 = 9.
int Tank::FrameForHeading() const {
  int frames = animationFrames >> 16;
  int whole = heading >> 16;
  return (whole / 2) * (frames + 1) + ((whole & 1) ? frames : (animationPhase >> 16));
}

bool Tank::ReadState(File& file) {
  int32_t hp = 0, h = 0, phase = 0, s = 0, wanted = 0;
  int32_t remaining[2] = {}, pending[2] = {};
  // All values go into locals and are checked before one is stored, so a short or bad record
  // leaves this class's fields alone. The order must match WriteState.
  if (!WorldObject::ReadState(file) || file.ReadInt32(&hp) != 4 || file.ReadInt32(&h) != 4 ||
      file.ReadInt32(&phase) != 4 || file.ReadInt32(&s) != 4 || !ReadPair(file, remaining) ||
      !ReadPair(file, pending) || file.ReadInt32(&wanted) != 4) {
    return false;
  }
  // The heading and the phase pick sprite frames; the state drives a switch.
  if (s < TankStateIdle || s > TankStateReturnToCentre) return false;
  if (h < 0 || h >= kFullTurn) return false;
  // The phase is measured against animationFrames, which must be set before a state is read; at 0
  // no phase would pass.
  if (phase < 0 || phase >= animationFrames) return false;
  if (wanted < -1 || wanted >= kHeadings) return false;
  // A turning state turns toward the wanted heading; without one it would
  // turn for ever.
  if ((s == TankStateTurnThenGo || s == TankStateTurnThenResume) && wanted < 0) return false;
  hitPoints = hp;
  heading = h;
  animationPhase = phase;
  state = s;
  remainingMove[0] = remaining[0], remainingMove[1] = remaining[1];
  pendingOrder[0] = pending[0], pendingOrder[1] = pending[1];
  wantedHeading = wanted;
  // Comes last because the shown frame depends on the heading and phase just stored.
  UpdateFrame();
  return true;
}

bool Tank::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteInt32(hitPoints) == 4 &&
         file.WriteInt32(heading) == 4 && file.WriteInt32(animationPhase) == 4 &&
         file.WriteInt32(state) == 4 && WritePair(file, remainingMove) &&
         WritePair(file, pendingOrder) && file.WriteInt32(wantedHeading) == 4;
}

// --- events

void Tank::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  // Freezing is handled alone: the return drops any other bits that came in the same event. A
  // dying or removed tank skips this branch.
  if ((event & EventFreeze) && !Has(FlagDying) && !Has(FlagRemoved)) {
    if (arg) {
      // Only a fresh freeze restarts the overlay's fade-in; a second one while frozen lets it go
      // on.
      if (!Has(FlagFrozen)) frozenOverlayAlpha = 0;
      flags |= FlagFrozen;
    } else {
      flags &= ~static_cast<uint32_t>(FlagFrozen);
    }
    return;
  }
  // Running into something that stands in the same cell sends the tank back to the cell's centre.
  // Projectiles are left out, so a missile does not push it off its way.
  if ((event & EventCollide) && other && !other->Has(FlagProjectile) &&
      (state == TankStateMoving || state == TankStateStopAtCentre) && other->column == column &&
      other->row == row) {
    state = TankStateReturnToCentre;
  }
  // Only the hit points fall here. Update notices when they reach 0 and starts the death, so
  // several hits before one update still cause one death.
  if ((event & EventHit) && !Has(FlagDying)) hitPoints -= HitDamageOf(other);
  if ((event & EventPlaced) && owner) {
    owner->PixelToCell((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, column, row);
  }
  if (event & EventSetFire) fireSwitch = static_cast<int32_t>(arg);
  if (event & EventMoveOrder) {
    // The argument carries the address of two values, the x and y distance to go in 16.16. They
    // are copied, so the order need not outlive the call.
    const auto* order = reinterpret_cast<const int32_t*>(arg);
    if (!order) return;
    pendingOrder[0] = order[0];
    pendingOrder[1] = order[1];
    wantedHeading = HeadingFromDelta(order[0], order[1]);
    switch (state) {
      case TankStateMoving: {
        bool sameX = (order[0] > 0 && remainingMove[0] > 0) || (order[0] < 0 && remainingMove[0] < 0);
        bool sameY = (order[1] > 0 && remainingMove[1] > 0) || (order[1] < 0 && remainingMove[1] < 0);
        // An order equal to the leg under way changes nothing. One in the same direction replaces
        // the leg without a stop: with (10, 0) left, an order of (20, 0) makes it (20, 0). Any
        // other must wait for a cell centre, so the tank stops there first and the order stays
        // pending.
        if (remainingMove[0] == order[0] && remainingMove[1] == order[1]) {
          pendingOrder[0] = zeroVector[0], pendingOrder[1] = zeroVector[1];
        } else if (sameX || sameY) {
          remainingMove[0] = order[0], remainingMove[1] = order[1];
          pendingOrder[0] = zeroVector[0], pendingOrder[1] = zeroVector[1];
        } else {
          state = TankStateStopAtCentre;
        }
        break;
      }
      // The tank is already heading for a centre; the order waits until SnapToCentre picks it up.
      case TankStateStopAtCentre:
      case TankStateReturnToCentre:
        break;
      default:
        state = TankStateTurnThenGo;
        break;
    }
  } else if (event & EventStop) {
    // A stop drops the waiting order but does not halt the tank between cells. A moving tank goes
    // on to a cell centre, and a turning one completes its turn.
    pendingOrder[0] = zeroVector[0], pendingOrder[1] = zeroVector[1];
    switch (state) {
      case TankStateTurnThenGo: state = TankStateTurnThenResume; break;
      case TankStateMoving: state = TankStateStopAtCentre; break;
      case TankStateIdle:
        remainingMove[0] = zeroVector[0], remainingMove[1] = zeroVector[1];
        wantedHeading = -1;
        break;
      default: break;
    }
  } else {
    // The base class sees the event only when it held neither a move order nor a stop.
    WorldObject::OnEvent(event, other, arg);
  }
}

void Tank::Kill() {
  // Its entry in the steering list is cleared, never reused.
  if (owner && owner->enemyDirector) owner->enemyDirector->Forget(this);
  WorldObject::Kill();
}

// --- turning and the grid

bool Tank::TurnToward(int32_t wanted) {
  // Nothing to turn to: the turn is over.
  if (wanted < 0 || wanted >= kHeadings) return true;
  int32_t whole = heading >> 16;
  if (whole == wanted) return true;
  vx = vy = 0;
  // Counts the headings upward from the present one, round the circle. With eight headings, from 7
  // to 1 is two steps and the turn goes up; from 1 to 6 is five, so it goes down. Exactly half a
  // circle goes up.
  int32_t steps = (wanted - whole + kHeadings) % kHeadings;
  if (steps >= 1 && steps <= 4) {
    heading += turnSpeed;
    // Passing the top with 0 as the target lands exactly on 0; for other targets the part beyond
    // the full turn is kept.
    if (heading >= kFullTurn) heading = wanted == 0 ? 0 : heading - kFullTurn;
  } else {
    heading -= turnSpeed;
    if (heading < 0) heading += kFullTurn;
  }
  return false;
}

void Tank::PlaceOnCell(int x, int y) { MoveGridEntry(owner, x, y, column, row, this); }

void Tank::FollowGrid() {
  // The middle of the tank decides its cell, so it changes cells when its centre crosses the
  // border.
  PlaceOnCell((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16);
}

void Tank::CellCentre(int32_t& x, int32_t& y) const {
  int32_t originX = 0, originY = 0;
  CellOrigin(owner, column, row, originX, originY);
  // Shifting by 15 gives half the cell in 16.16: 25 pixels become 12.5.
  int32_t half = MetricOf(owner, Metric::kCellSize, 25) << 15;
  x = (originX << 16) + half;
  y = (originY << 16) + half;
}

bool Tank::NextCellBlocked(int axis, int32_t delta) const {
  int32_t c = column + (axis == 0 ? Sign(delta) : 0);
  int32_t r = row + (axis == 1 ? Sign(delta) : 0);
  // A cell off the map is not empty either, so the map's edge blocks like a wall.
  return GridCellAt(owner, c, r) != kCellEmpty;
}

// --- movement

void Tank::Step(int axis, int32_t amount) {
  vx = axis == 0 ? amount : 0;
  vy = axis == 1 ? amount : 0;
  // Both distances are measured from where the tank is, so a step shortens the leg and the waiting
  // order alike. An order of 0 on an axis means no movement there and must stay 0.
  remainingMove[axis] -= amount;
  if (pendingOrder[axis] != 0) pendingOrder[axis] -= amount;
  previousRect = rect;
  (axis == 0 ? rect.x : rect.y) += amount;
  FollowGrid();
}

// Puts the tank exactly on its cell's centre, which removes rounding left by the steps, and ends
// the leg. The offsets are the distance this last move covers and are taken off the waiting order.
// The tank then turns for that order if something is left of it, else it idles.
void Tank::SnapToCentre(int32_t offsetX, int32_t offsetY) {
  int32_t ex = 0, ey = 0;
  CellCentre(ex, ey);
  rect.x = ex - rect.w / 2;
  rect.y = ey - rect.h / 2;
  if (pendingOrder[0] != 0) pendingOrder[0] -= offsetX;
  if (pendingOrder[1] != 0) pendingOrder[1] -= offsetY;
  FollowGrid();
  wantedHeading = -1;
  vx = vy = 0;
  state = TankStateIdle;
  remainingMove[0] = zeroVector[0], remainingMove[1] = zeroVector[1];
  if (pendingOrder[0] != 0 || pendingOrder[1] != 0) {
    wantedHeading = HeadingFromDelta(pendingOrder[0], pendingOrder[1]);
    state = TankStateTurnThenGo;
  }
}

void Tank::FinishTurn(bool resume) {
  // Called once per update; nothing below runs until the heading is reached.
  if (!TurnToward(wantedHeading)) return;
  wantedHeading = -1;
  vx = vy = 0;
  state = TankStateIdle;
  if (!resume && pendingOrder[0] == 0 && pendingOrder[1] == 0) {
    remainingMove[0] = zeroVector[0], remainingMove[1] = zeroVector[1];
    return;
  }
  remainingMove[0] = pendingOrder[0], remainingMove[1] = pendingOrder[1];
  pendingOrder[0] = zeroVector[0], pendingOrder[1] = zeroVector[1];
  // The signs pick the neighbouring cell. With no distance left they pick the tank's own cell,
  // which holds the tank itself and so counts as occupied, and the tank stays idle.
  int32_t c = column + Sign(remainingMove[0]), r = row + Sign(remainingMove[1]);
  if (GridCellAt(owner, c, r) != kCellEmpty) {
    // A blocked order is given up and not retried; the tank is left facing that way.
    remainingMove[0] = zeroVector[0], remainingMove[1] = zeroVector[1];
  } else {
    state = TankStateMoving;
  }
}

void Tank::MoveAlongLeg() {
  int32_t s = moveSpeed;
  // Both axes must be within one step. At speed 2.0 with 1.5 left the tank snaps to the centre and
  // does not overshoot.
  if (std::abs(remainingMove[0]) <= s && std::abs(remainingMove[1]) <= s) {
    SnapToCentre(remainingMove[0], remainingMove[1]);
    return;
  }
  // The x distance is used up before y, so the tank never moves diagonally along a leg.
  int axis = remainingMove[0] != 0 ? 0 : 1;
  int32_t leg = remainingMove[axis];
  if (NextCellBlocked(axis, leg)) {
    int32_t ex = 0, ey = 0;
    CellCentre(ex, ey);
    int32_t centre = axis == 0 ? rect.x + rect.w / 2 : rect.y + rect.h / 2;
    int32_t ahead = (axis == 0 ? ex : ey) - centre;
    // The next cell is taken. If this cell's centre still lies ahead, the tank may step on and
    // will stop there; at or past the centre it must go back and takes no step now.
    if (Sign(ahead) == Sign(leg)) {
      state = TankStateStopAtCentre;
    } else {
      state = TankStateReturnToCentre;
      return;
    }
  }
  Step(axis, Toward(s, leg));
}

void Tank::StopAtCentre() {
  int32_t s = moveSpeed;
  int32_t ex = 0, ey = 0;
  CellCentre(ex, ey);
  int32_t h = ex - (rect.x + rect.w / 2);
  int32_t m = ey - (rect.y + rect.h / 2);
  // The centre has to be within one step in the direction of travel. An axis without a leg passes
  // only when the tank is exactly centred on it, as both signs are then 0.
  bool closeX = Sign(h) == Sign(remainingMove[0]) && std::abs(h) <= s;
  bool closeY = Sign(m) == Sign(remainingMove[1]) && std::abs(m) <= s;
  if ((closeX && closeY) || (h == 0 && m == 0)) {
    SnapToCentre(h, m);
    return;
  }
  for (int axis = 0; axis < 2; ++axis) {
    int32_t leg = remainingMove[axis];
    if (leg == 0) continue;
    int32_t offset = axis == 0 ? h : m;
    bool behind = Sign(offset) == -Sign(leg);
    // The centre has been passed, so the tank would stop in the next cell. If that one is taken,
    // it turns back.
    if (behind && NextCellBlocked(axis, leg)) {
      state = TankStateReturnToCentre;
      return;
    }
    bool ahead = Sign(offset) == Sign(leg);
    // With the centre ahead the step is cut to the distance left. With it behind, the tank keeps
    // full speed into the next cell, whose centre then lies ahead.
    Step(axis, Toward(ahead ? std::min(std::abs(offset), s) : s, leg));
    return;
  }
  // No leg is left but the tank is off centre, so the way to the centre becomes the leg for the
  // following updates.
  remainingMove[0] = h, remainingMove[1] = m;
}

// Unlike a leg, this moves on both axes in the same update. The grid entry is left alone until
// SnapToCentre, so column and row, and with them the centre aimed at, stay fixed on the way back.
void Tank::ReturnToCentre() {
  int32_t s = moveSpeed;
  int32_t ex = 0, ey = 0;
  CellCentre(ex, ey);
  int32_t offset[2] = {ex - (rect.x + rect.w / 2), ey - (rect.y + rect.h / 2)};
  if (std::abs(offset[0]) <= s && std::abs(offset[1]) <= s) {
    SnapToCentre(offset[0], offset[1]);
    return;
  }
  previousRect = rect;
  int32_t move[2];
  for (int axis = 0; axis < 2; ++axis) {
    move[axis] = std::abs(offset[axis]) <= s ? offset[axis] : Toward(s, offset[axis]);
    remainingMove[axis] -= move[axis];
    if (pendingOrder[axis] != 0) pendingOrder[axis] -= move[axis];
  }
  vx = move[0], vy = move[1];
  rect.x += move[0];
  rect.y += move[1];
}

void Tank::UpdateMovement() {
  switch (state) {
    case TankStateTurnThenGo: FinishTurn(false); break;
    case TankStateTurnThenResume: FinishTurn(true); break;
    case TankStateMoving: MoveAlongLeg(); break;
    case TankStateStopAtCentre: StopAtCentre(); break;
    case TankStateReturnToCentre: ReturnToCentre(); break;
    default: break;
  }
}

// --- firing

void Tank::UpdateFireTimer() {
  bool turning = state == TankStateTurnThenGo || state == TankStateTurnThenResume ||
                 state == TankStateReturnToCentre;
  if (!fireSwitch || turning) {
    // While the gun is switched off or the tank turns, the timer still fills but stops once it
    // reaches the limit. A full timer then fires in the first update that allows it.
    if (fireTimer < kOne) fireTimer += fireStep;
    return;
  }
  fireTimer += fireStep;
  if (fireTimer > kOne) {
    fireTimer = 0;
    Fire();
  }
}

bool Tank::FacesAlongAxis() const {
  int32_t whole = heading >> 16;
  return whole == HeadingDown || whole == HeadingRight || whole == HeadingUp ||
         whole == HeadingLeft;
}

// The caller owns the missile returned. Anything made that is not a missile, or whose resources
// fail to load, is deleted here.
Missile* Tank::NewMissile() {
  if (!owner) return nullptr;
  WorldObject* made = ObjectFactory(owner).Create(Missile::kTypeId);
  auto* missile = dynamic_cast<Missile*>(made);
  if (!missile || !missile->LoadResources()) {
    delete made;
    return nullptr;
  }
  return missile;
}

// Centres the missile on the side the tank faces and sets it outside the tank by the gap. A tank
// at y 100 with height 25 and a gap of 1 puts a missile fired downward at y 126. A diagonal
// heading leaves the missile where it is with no velocity.
void Tank::AimAhead(WorldObject& missile, int32_t gap, int32_t& velocityX,
                    int32_t& velocityY) const {
  int32_t w = missile.rect.w, h = missile.rect.h;
  int32_t centreX = rect.x + rect.w / 2, centreY = rect.y + rect.h / 2;
  FixedRect place = missile.rect;
  velocityX = velocityY = 0;
  switch (heading >> 16) {
    case HeadingDown:
      velocityY = missileSpeed;
      place.x = centreX - w / 2;
      place.y = rect.y + rect.h + gap;
      break;
    case HeadingRight:
      velocityX = missileSpeed;
      place.x = rect.x + rect.w + gap;
      place.y = centreY - h / 2;
      break;
    case HeadingUp:
      velocityY = -missileSpeed;
      place.x = centreX - w / 2;
      place.y = rect.y - h - gap;
      break;
    case HeadingLeft:
      velocityX = -missileSpeed;
      place.x = rect.x - w - gap;
      place.y = centreY - h / 2;
      break;
    default:
      return;
  }
  SetObjectRect(missile, place);
  // The old place is set to the new one so that the missile does not seem to have travelled from
  // where it was made.
  missile.previousRect = missile.rect;
}

// The gap is cut to whole pixels: a missile 6 wide has a quarter of 1.5, so it starts 1 pixel from
// the tank.
void Tank::Fire() {
  // A resumed or half-turned tank may face a diagonal: no shot, rather than
  // one that hangs in the air.
  if (!FacesAlongAxis()) return;
  Missile* missile = NewMissile();
  if (!missile) return;
  // A quarter of the missile, whole pixels only.
  int32_t gap = (missile->rect.w / 4) & ~0xFFFF;
  int32_t velocityX = 0, velocityY = 0;
  AimAhead(*missile, gap, velocityX, velocityY);
  int type = GetTypeId();
  // Tanks other than the two types below keep kind 0 and the damage the missile was made with.
  int kind = 0;
  if (type == kTank5TypeId) {
    kind = 4;
    missile->damage = 75;
  } else if (type == kTank4TypeId) {
    kind = 2;
    missile->damage = 50;
  }
  missile->SetKind(kind, velocityX, velocityY);
  // The bonus tank is named apart so that its missiles count as enemy ones even without the enemy
  // flag.
  if (Has(FlagEnemy) || type == kBonusTankTypeId) missile->flags |= FlagEnemyMissile;
  // The level's object list takes the missile over from here. The owner is not null, as NewMissile
  // answers null without one.
  owner->levelObjects.Add(missile);
}

// --- damage and death

void Tank::TakeSmokeSlot() {
  if (owner && owner->smokeCount < kSmokeSlots) {
    ++owner->smokeCount;
    smokes = 1;
  } else {
    smokes = 0;
  }
}

void Tank::Explode() {
  // The larger explosion is limited to five at a time; beyond that, or without an application, the
  // smaller one is used. The field bigExplosionSlot records which it was.
  if (!owner || owner->explosionCount >= kBigExplosionSlots) {
    SpawnExplosion(1);
    bigExplosionSlot = 0;
  } else {
    ++owner->explosionCount;
    SpawnExplosion(2);
    bigExplosionSlot = 1;
  }
}

void Tank::PlaceDeathSmoke() {
  smokePoint[0] = rect.x + (MetricOf(owner, Metric::kDyingSmokeOffset, 0) << 16);
  // The smoke rises from half the tank's height above its top edge.
  smokePoint[1] = rect.y - rect.h / 2;
}

void Tank::StartDying() {
  vx = vy = 0;
  // The dying flag makes Update run UpdateDying alone and keeps further hits from counting.
  flags = (flags & ~static_cast<uint32_t>(FlagAlive)) | FlagDying;
}

// Runs once, from Update, when the hit points are gone. The flags change even without an
// application; score, shake, explosion and texts need one. Only enemies add to the score and take
// a smoke place.
void Tank::Die() {
  GameplayScreen* screen = owner ? owner->gameScreen : nullptr;
  bool enemy = Has(FlagEnemy);
  if (enemy) {
    if (screen) screen->AddScore(points);
    TakeSmokeSlot();
  }
  StartDying();
  if (!owner) return;
  if (enemy) owner->OnEnemyDestroyed();
  owner->screenShake = kScreenShake;
  Explode();
  PlaceDeathSmoke();
  if (screen && GetTypeId() != kBonusTankTypeId && !Has(FlagPlayer)) {
    screen->ShowScoreText(pointsText, (rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16);
  }
}

void Tank::UpdateDying() {
  vx = vy = 0;
  if (smokeEmitter) smokeEmitter->Age();
  // The timer runs only while puffs are left, and a puff comes out when it falls below 0. The
  // value passed with it sinks as they are used up: 32 left gives 0, 12 left gives -40.
  if (smokePuffsLeft >= 0 && --smokeTimer < 0 && smokes && dyingFrames > 0) {
    if (smokeEmitter) {
      smokeEmitter->Emit(smokePoint[0] >> 16, smokePoint[1] >> 16, kSmokePuffSize,
                         (smokePuffsLeft - 32) * 2);
    }
    smokeTimer = smokeInterval;
    --smokePuffsLeft;
  }
  if (dyingFrames > 0) {
    // The wreck stands until this countdown ends; the blinking starts with the next update.
    if (--dyingFrames == 0) {
      fadeAlpha = -10;
      fadeStep = -10;
    }
    return;
  }
  // The fade swings between 0 and -255, and each return to 0 uses up one blink. With a blink count
  // of 2 the tank fades and comes back twice, and the third fade ends it.
  if (blinkCount < 1 && fadeAlpha <= -250) {
    Kill();
    if (owner && smokes && owner->smokeCount > 0) --owner->smokeCount;
    // Another object may have taken the cell in the meantime, so the entry is cleared only if it
    // is still this tank's.
    if (GridCellAt(owner, column, row) == reinterpret_cast<intptr_t>(this)) {
      ClearGridCell(owner, column, row);
    }
  }
  if (fadeAlpha < -249) {
    fadeAlpha = -255;
    fadeStep = static_cast<int16_t>(-fadeStep);
  } else if (fadeAlpha >= 0) {
    fadeAlpha = 0;
    --blinkCount;
    fadeStep = static_cast<int16_t>(-fadeStep);
  }
  fadeAlpha = static_cast<int16_t>(fadeAlpha + fadeStep);
}

void Tank::Update() {
  if (Has(FlagDying)) {
    UpdateDying();
    return;
  }
  if (levelByte & 1) {
    // The marker's strength swings between 0 and 255; at either end it is held to the limit and
    // the step changes sign.
    markerAlpha += markerStep;
    if (markerAlpha > 255) {
      markerAlpha = 255;
      markerStep = -markerStep;
    } else if (markerAlpha < 0) {
      markerAlpha = 0;
      markerStep = -markerStep;
    }
  }
  // A frozen tank neither moves, animates nor loads its gun, but it can still be destroyed, so the
  // hit points are tested here as well.
  if (Has(FlagFrozen)) {
    if (hitPoints > 0) {
      if (frozenOverlayAlpha < kFrozenOverlayMax) frozenOverlayAlpha += 2;
      return;
    }
    Die();
    return;
  }
  UpdateMovement();
  // The animation runs in turning states too, and holds its phase while the tank idles.
  if (state != TankStateIdle && animationFrames > 0) {
    animationPhase += animationStep;
    if (animationPhase >= animationFrames) animationPhase = 0;
  }
  UpdateFireTimer();
  // Tested last, so a tank hit since the last update still moves and may fire once before it dies.
  if (hitPoints <= 0) Die();
}

// --- drawing

void Tank::DrawMarker(Surface* surface, int cameraX, int cameraY) {
  if (!(levelByte & 1) || !shared.targetMarker || !surface) return;
  GameplayScreen* screen = owner ? owner->gameScreen : nullptr;
  int margin = MetricOf(owner, Metric::kHintMargins, kTargetMarkerMargin);
  int x = ((rect.x + rect.w / 2) >> 16) - cameraX - margin;
  int y = ((rect.y + rect.h / 2) >> 16) - cameraY - margin;
  // The picture takes an offset from full strength: a marker value of 128 gives -127. While a hint
  // is showing, the offset is 0 and the marker stays steady.
  int alpha = screen && screen->IsHintShowing() ? 0 : markerAlpha - 255;
  shared.targetMarker->DrawMask(surface, 255, 0, 0, x, y, 0, 0, 0, alpha);
}

void Tank::DrawScoreText(Surface* surface, int cameraX, int cameraY) {
  // The tank's own rising text is never started; the gameplay screen shows
  // the points instead.
  if (risingAlpha <= 0 || !surface) return;
}

void Tank::DrawFrozenOverlay(Surface* surface, int cameraX, int cameraY) {
  if (!Has(FlagFrozen) || !shared.frozenOverlay || !surface) return;
  int offset = MetricOf(owner, Metric::kFrozenOverlayOffset, 12);
  // The overlay starts 12 pixels left of and above the tank unless the metric differs. Its
  // strength is an offset as well, so it begins at -255 and rises as Update adds to it.
  shared.frozenOverlay->DrawMask(surface, 192, 192, 255, (rect.x >> 16) - cameraX - offset,
                                 (rect.y >> 16) - cameraY - offset, 0, 0, 0,
                                 frozenOverlayAlpha - 255);
}

void Tank::DrawSmoke(Surface* surface, int cameraX, int cameraY) {
  if (smokeEmitter) smokeEmitter->Draw(surface, cameraX, cameraY);
}
