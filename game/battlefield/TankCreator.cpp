#include "game/battlefield/TankCreator.h"

#include "engine/io/File.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/Tank.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectFactory.h"

namespace {

constexpr int kFirstEnemyType = 3;  // Tank1
constexpr int kLastEnemyType = 7;   // Tank5

}  // namespace

TankCreator::TankCreator(GameApp* application) : SpriteObject(application) {
  flags |= FlagOverlay;
  int size = MetricOf(owner, Metric::kPadSize, 25);
  SetPixelSize(*this, size, size);
}

TankCreator::~TankCreator() {
  ReleaseSpriteSet(owner, spriteSet);
  delete heldTank;
  heldTank = nullptr;
}

bool TankCreator::LoadResources() {
  // Without an application (tools, fuzzing) there is nothing to load.
  if (!owner || spriteSet) return true;
  if (owner->LookUpSpriteSet(spriteSet, "TankCreator")) return true;
  spriteSet = nullptr;
  return false;
}

bool TankCreator::ReadDefinition(File& file) {
  uint16_t wait = 0;
  uint8_t n = 0;
  if (!WorldObject::ReadDefinition(file) || file.ReadInt16(&wait) != 2 || file.ReadByte(&n) != 1) {
    return false;
  }
  uint8_t read[kKinds] = {};
  for (int i = 0; i < n; ++i) {
    uint8_t count = 0;
    if (file.ReadByte(&count) != 1) return false;
    if (i < kKinds) read[i] = count;
  }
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
  if (held && !ReadHeldTank(file)) return false;
  if (!held) {
    delete heldTank;
    heldTank = nullptr;
  }
  fade = f;
  waitCounter = wait;
  kind = k;
  made = m;
  phase = p;
  return true;
}

bool TankCreator::ReadHeldTank(File& file) {
  uint8_t type = 0;
  if (file.ReadByte(&type) != 1 || type < kFirstEnemyType || type > kLastEnemyType) return false;
  auto* tank = static_cast<Tank*>(ObjectFactory(owner).Create(type));
  if (!tank) return false;
  if (!tank->ReadDefinition(file) || !tank->LoadResources() || !tank->ReadState(file)) {
    delete tank;
    return false;
  }
  tank->OnEvent(EventPlaced, this, 0);
  delete heldTank;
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
    column = -1;
    row = -1;
    return;
  }
  WorldObject::OnEvent(event, other, arg);
}
