/*
 * Runs a spawn pad that produces tanks one at a time, cycling through four phases on each Update.
 * A finished wait picks the next kind, the pad claims its grid cell once that is free, fades in,
 * then creates the tank and updates it itself until its centre leaves the cell. While the pad
 * holds the tank it owns it; driving off passes ownership to the level's registry. The occupancy
 * grid is shared with other objects, so entries are cleared only while they still point to this
 * pad.
 */
#include "game/battlefield/TankCreator.h"

#include "engine/io/File.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/Tank.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectFactory.h"

namespace {

constexpr int kFirstEnemyType = 3;  // Tank1
constexpr int kLastEnemyType = 7;   // Tank5
// Four animation frames in 16.16, so the integer part of the phase stays 0 to 3.
constexpr int32_t kFrameCount = 4 << 16;
// Fade runs from -255, fully faded, to 0, opaque. Fading in by 2 takes 128 updates, the last one
// clamped from 1 to 0; fading out by 16 takes 16.
constexpr int32_t kFullFade = -255;
constexpr int kFadeInStep = 2;
constexpr int kFadeOutStep = 16;
constexpr int kFirstInterval = 160, kIntervalStep = 32, kIntervalSteps = 11;

WorldObject* AsObject(intptr_t cell) { return reinterpret_cast<WorldObject*>(cell); }

}  // namespace

TankCreator::TankCreator(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay;
  int size = MetricOf(owner, Metric::kPadSize, 25);
  SetPixelSize(*this, size, size);
}

TankCreator::~TankCreator() {
  ReleaseSpriteSet(owner, spriteSet);
  DropHeldTank();
}

void TankCreator::DropHeldTank() {
  if (!heldTank) return;
  // The director must not steer a tank that no longer exists.
  if (owner && owner->enemyDirector) owner->enemyDirector->Forget(heldTank);
  delete heldTank;
  heldTank = nullptr;
}

bool TankCreator::LoadResources() {
  // Without an application (tools, fuzzing) there is nothing to load.
  if (!owner || spriteSet) return true;
  if (owner->LookUpSpriteSet(spriteSet, "TankCreator")) return true;
  // Back to null, so that a later call tries the lookup again instead of returning early.
  spriteSet = nullptr;
  return false;
}

bool TankCreator::ReadDefinition(File& file) {
  uint16_t wait = 0;
  uint8_t n = 0;
  if (!WorldObject::ReadDefinition(file) || file.ReadInt16(&wait) != 2 || file.ReadByte(&n) != 1) {
    return false;
  }
  // Zeroed first, so a file with fewer than five counts leaves the other kinds at none. With n = 7
  // all seven bytes are still consumed, which keeps the file position right for whatever follows.
  uint8_t read[kKinds] = {};
  for (int i = 0; i < n; ++i) {
    uint8_t count = 0;
    if (file.ReadByte(&count) != 1) return false;
    if (i < kKinds) read[i] = count;
  }
  // The members change only after every read has succeeded.
  interval = wait;
  for (int i = 0; i < kKinds; ++i) counts[i] = read[i];
  return true;
}

bool TankCreator::WriteDefinition(File& file) {
  if (!WorldObject::WriteDefinition(file) || file.WriteInt16(interval) != 2 ||
      file.WriteByte(kKinds) != 1) {
    return false;
  }
  for (uint8_t count : counts) {
    if (file.WriteByte(count) != 1) return false;
  }
  return true;
}

bool TankCreator::ReadState(File& file) {
  int32_t f = 0;
  uint16_t wait = 0;
  uint8_t k = 0, m = 0, p = 0, held = 0;
  if (!WorldObject::ReadState(file) || file.ReadInt32(&f) != 4 || file.ReadInt16(&wait) != 2 ||
      file.ReadByte(&k) != 1 || file.ReadByte(&m) != 1 || file.ReadByte(&p) != 1 ||
      file.ReadByte(&held) != 1) {
    return false;
  }
  // Only the holding phase has a tank on the pad.
  if (k > kKinds || p > PadHolding || held > 1 || (held && p != PadHolding)) return false;
  // A held tank is read before the pad's own fields are assigned, so a failure here leaves phase,
  // kind and counters as they were.
  if (held && !ReadHeldTank(file)) return false;
  if (!held) DropHeldTank();
  // The fade only ever runs between fully faded and opaque.
  fade = f < kFullFade ? kFullFade : f > 0 ? 0 : f;
  waitCounter = wait;
  kind = k;
  made = m;
  phase = p;
  return true;
}

bool TankCreator::ReadHeldTank(File& file) {
  uint8_t type = 0;
  if (file.ReadByte(&type) != 1 || type < kFirstEnemyType || type > kLastEnemyType) return false;
  WorldObject* made = ObjectFactory(owner).Create(type);
  auto* tank = dynamic_cast<Tank*>(made);
  if (!tank) {
    delete made;
    return false;
  }
  // The type byte is already consumed, so the definition continues right after it. The old held
  // tank is replaced only once the new one has been read completely.
  if (!tank->ReadDefinition(file) || !tank->LoadResources() || !tank->ReadState(file)) {
    delete tank;
    return false;
  }
  tank->OnEvent(EventPlaced, this, 0);
  DropHeldTank();
  heldTank = tank;
  return true;
}

bool TankCreator::WriteState(File& file) {
  if (!WorldObject::WriteState(file) || file.WriteInt32(fade) != 4 ||
      file.WriteInt16(waitCounter) != 2 || file.WriteByte(kind) != 1 ||
      file.WriteByte(made) != 1 || file.WriteByte(phase) != 1 ||
      file.WriteByte(heldTank ? 1 : 0) != 1) {
    return false;
  }
  return !heldTank || (heldTank->WriteDefinition(file) && heldTank->WriteState(file));
}

void TankCreator::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  if (event & EventPlaced) {
    if (owner) {
      owner->PixelToCell((rect.x + rect.w / 2) >> 16, (rect.y + rect.h / 2) >> 16, padColumn,
                         padRow);
    }
    // No ordinary grid entry is kept; the pad's cell lives in padColumn and padRow and is written
    // by ClaimCell alone.
    column = -1;
    row = -1;
    return;
  }
  WorldObject::OnEvent(event, other, arg);
}

// Counts a tank as made before it exists, so one that later fails to load still uses up its place.
// With counts 2, 0, 1, 0, 0 successive calls give kind 0, 0, 2 and then false, leaving kind at
// kKinds.
bool TankCreator::NextKind() {
  if (kind < kKinds && made < counts[kind]) {
    ++made;
    return true;
  }
  made = 0;
  while (kind < kKinds) {
    ++kind;
    if (kind < kKinds && counts[kind] != 0) {
      made = 1;
      return true;
    }
  }
  return false;
}

bool TankCreator::IsEmpty() {
  if (phase != PadWaiting) return false;
  // NextKind changes kind and made, so this trial call is undone afterwards.
  uint8_t keptKind = kind, keptMade = made;
  bool empty = !NextKind();
  kind = keptKind;
  made = keptMade;
  return empty;
}

void TankCreator::CreateTank(int tankKind) {
  if (!owner || tankKind < 0 || tankKind >= kKinds) return;
  WorldObject* made = ObjectFactory(owner).Create(kFirstEnemyType + tankKind);
  auto* tank = dynamic_cast<Tank*>(made);
  if (!tank || !tank->LoadResources()) {
    delete made;
    return;
  }
  int x = 0, y = 0;
  owner->CellCenter(padColumn, padRow, x, y);
  // The cell centre is in whole pixels and the size in 16.16; shifting first lets half the size be
  // subtracted to get the top-left corner.
  tank->SetX((x << 16) - tank->rect.w / 2);
  tank->SetY((y << 16) - tank->rect.h / 2);
  tank->previousRect = tank->rect;
  if (owner->enemyDirector) owner->enemyDirector->Add(tank);
  tank->OnEvent(EventPlaced, this, 0);
  DropHeldTank();
  heldTank = tank;
}

void TankCreator::ClaimCell() {
  if (!owner || !owner->occupancyRows || padColumn < 0 || padRow < 0 ||
      padColumn >= owner->gridColumns || padRow >= owner->gridRows) {
    return;
  }
  owner->occupancyRows[padRow][padColumn] = this;
}

void TankCreator::UpdateWaiting() {
  // The first interval comes from the definition; each later one is 160 plus a multiple of 32, so
  // 3 steps give 256 updates.
  if (++waitCounter < interval) return;
  waitCounter = 0;
  int steps = owner ? owner->Random(kIntervalSteps) : 0;
  interval = static_cast<uint16_t>(kFirstInterval + kIntervalStep * steps);
  if (NextKind()) {
    phase = PadWaitingForCell;
  } else {
    Kill();
  }
}

void TankCreator::EndHolding() {
  if (GridCellAt(owner, padColumn, padRow) == reinterpret_cast<intptr_t>(this)) {
    ClearGridCell(owner, padColumn, padRow);
  }
  phase = PadWaiting;
}

void TankCreator::UpdateHolding() {
  // Claimed again on every update, before the tank moves, because the grid entry may have been
  // changed since the last one.
  ClaimCell();
  if (!heldTank || heldTank->Has(FlagRemoved)) {
    // Nothing was made, or what was made is gone: wait for the next one.
    DropHeldTank();
    EndHolding();
  } else {
    heldTank->Update();
    int32_t tankColumn = -1, tankRow = -1;
    owner->PixelToCell((heldTank->rect.x + heldTank->rect.w / 2) >> 16,
                       (heldTank->rect.y + heldTank->rect.h / 2) >> 16, tankColumn, tankRow);
    ObjectRegistry& registry = owner->levelObjects;
    // A full registry would delete the tank; it stays on the pad and tries
    // again next frame.
    bool room = registry.Count(ObjectRegistry::Moving) <
                ObjectRegistry::kCapacity[ObjectRegistry::Moving];
    if ((tankColumn != padColumn || tankRow != padRow) && room) {
      Tank* tank = heldTank;
      // The pad lets go before the registry takes over, so the tank never has two owners.
      heldTank = nullptr;
      registry.Add(tank);
      // The tank's own grid entry is on its new cell by now.
      if (GridCellAt(owner, padColumn, padRow) == reinterpret_cast<intptr_t>(this)) {
        ClearGridCell(owner, padColumn, padRow);
      }
      phase = PadWaiting;
    }
  }
  fade = fade - kFadeOutStep < kFullFade ? kFullFade : fade - kFadeOutStep;
}

void TankCreator::Update() {
  if (Has(FlagRemoved) || !owner) return;
  // Taken before the switch, so the update that changes the phase still follows the phase it began
  // with.
  bool animated = phase == PadFadingIn || phase == PadHolding;
  switch (phase) {
    case PadWaiting:
      UpdateWaiting();
      break;
    case PadWaitingForCell: {
      intptr_t cell = GridCellAt(owner, padColumn, padRow);
      // Anything else in the cell, blocked ground included, keeps the pad waiting here with its
      // chosen kind unchanged.
      if (cell == kCellEmpty || AsObject(cell) == this) {
        ClaimCell();
        phase = PadFadingIn;
        fade = kFullFade;
      }
      break;
    }
    case PadFadingIn:
      ClaimCell();
      fade += kFadeInStep;
      if (fade >= 0) {
        fade = 0;
        CreateTank(kind);
        phase = PadHolding;
      }
      break;
    default:
      UpdateHolding();
      break;
  }
  if (animated) {
    animationPhase += animationStep;
    // Wraps to exactly 0 and drops the excess. At the default step of 19661, about 0.3 frame, the
    // loop restarts on the 14th update.
    if (animationPhase >= kFrameCount) animationPhase = 0;
  }
}

void TankCreator::Draw(Surface* surface, int cameraX, int cameraY) {
  if (heldTank && !heldTank->Has(FlagRemoved)) heldTank->Draw(surface, cameraX, cameraY);
  if (phase == PadFadingIn || phase == PadHolding) {
    DrawSpriteFrame(surface, spriteSet, animationPhase >> 16, cameraX, cameraY, fade);
  }
}
