// Stand-in world object classes for tests, fuzz targets and benchmarks of the
// level and resume files, so that they need none of the battlefield's
// classes. One class of every extras shape the files know: tanks (with the
// player's two extra counters), walls and scenery with a frame, buildings
// with their destruction state, the bonus, the tank creator with its counts
// and a held tank, missiles, explosions, burnt ground and the pulse wave.
// Install them with ObjectFactory::InstallClasses(NewStandInObject).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/File.h"
#include "game/core/ObjectFactory.h"
#include "game/core/WorldObject.h"

namespace standin {

constexpr int kPlayerTank = 0;
constexpr int kWall1 = 1;
constexpr int kTank1 = 3;
constexpr int kHill = 8;
constexpr int kTree = 10;
constexpr int kHouse = 12;
constexpr int kBonus = 24;
constexpr int kTankCreator = 26;
constexpr int kMissile = 32;
constexpr int kExplosion = 33;
constexpr int kBurntGround = 34;
constexpr int kPulseWave = 36;
constexpr int kTankPixels = 24;
constexpr int kCreatorCounts = 5;

struct Shape {
  uint32_t flags;
  int pixels;                    // square size
  std::vector<int> definition;   // field widths in bytes after the base
  bool shortDefinitionOk;        // a definition may end before its extras
  std::vector<int> state;        // field widths after the base state
};

inline Shape MakeShape(int type) {
  const std::vector<int> tank = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  const std::vector<int> building = {4, 1, 4, 4, 1};
  if (type == kPlayerTank) {
    std::vector<int> player = tank;
    player.push_back(2);
    player.push_back(2);
    return {FlagTank | FlagPlayer | FlagOccupiesCell | FlagAlive, kTankPixels, {}, false, player};
  }
  if ((type >= 3 && type <= 7) || type == 25) {
    return {FlagTank | FlagEnemy | FlagSolid | FlagOccupiesCell | FlagAlive, kTankPixels, {}, false, tank};
  }
  if (type == 1 || type == 2) return {FlagStatic | FlagOccupiesCell | FlagNoUpdate | FlagAlive, 25, {4}, true, {}};
  if (type == kHill) return {FlagStatic | FlagMultiCell | FlagOccupiesCell | FlagAlive, 50, {}, false, {}};
  if (type == 9 || type == 10 || type == 11 || type == 27) {
    return {FlagStatic | FlagOccupiesCell | FlagNoUpdate | FlagAlive, 25, {4}, false, {}};
  }
  if ((type >= 12 && type <= 23) || (type >= 28 && type <= 31)) {
    return {FlagStatic | FlagBuilding | FlagSolid | FlagMultiCell | FlagOccupiesCell | FlagAlive, 50, {}, false,
            building};
  }
  if (type == kBonus) return {FlagSprite, 25, {1}, false, {4, 4, 4, 4, 4, 4}};
  if (type == kTankCreator) return {FlagSprite | FlagOverlay, 25, {}, false, {}};
  if (type == kMissile) return {FlagProjectile | FlagAlive, 4, {}, false, {1}};
  if (type == kExplosion) return {FlagSprite | FlagOverlay, 25, {}, false, {1, 1}};
  if (type == kBurntGround) return {FlagSprite | FlagDecal, 25, {}, false, {4, 4}};
  if (type == 35) return {FlagSprite | FlagDecal, 25, {}, false, {}};
  return {FlagSprite | FlagOverlay, 25, {4, 4, 4}, true, {}};  // the pulse wave
}

// Made once per type: objects are created by the hundred in benchmarks.
inline const Shape& ShapeOf(int type) {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> all;
    for (int t = 0; t < ObjectFactory::kTypeCount; ++t) all.push_back(MakeShape(t));
    return all;
  }();
  return shapes[static_cast<size_t>(type)];
}

inline int32_t ReadField(File& file, int width, bool& ok) {
  uint8_t b = 0;
  int16_t h = 0;
  int32_t w = 0;
  if (width == 1) ok = ok && file.ReadByte(&b) == 1;
  if (width == 2) ok = ok && file.ReadInt16(&h) == 2;
  if (width == 4) ok = ok && file.ReadInt32(&w) == 4;
  return width == 1 ? b : width == 2 ? h : w;
}

inline bool WriteField(File& file, int width, int32_t value) {
  if (width == 1) return file.WriteByte(value) == 1;
  if (width == 2) return file.WriteInt16(value) == 2;
  return file.WriteInt32(value) == 4;
}

WorldObject* NewStandInObject(GameApp* owner, int typeId);

class StandIn : public WorldObject {
 public:
  StandIn(GameApp* owner, int type) : WorldObject(owner), type_(type), shape_(ShapeOf(type)) {
    flags = shape_.flags;
    rect.w = rect.h = shape_.pixels << 16;
    definition.assign(shape_.definition.size(), 0);
    state.assign(shape_.state.size(), 0);
  }
  ~StandIn() override { delete held; }

  int GetTypeId() const override { return type_; }
  bool LoadResources() override { return !failResources; }

  bool ReadDefinition(File& file) override {
    if (!WorldObject::ReadDefinition(file)) return false;
    bool ok = true;
    for (size_t i = 0; i < definition.size(); ++i) {
      int32_t value = ReadField(file, shape_.definition[i], ok);
      if (!ok) return shape_.shortDefinitionOk;
      definition[i] = value;
    }
    if (type_ != kTankCreator) return true;
    uint8_t n = 0;
    interval = static_cast<uint16_t>(ReadField(file, 2, ok));
    if (!ok || file.ReadByte(&n) != 1) return false;
    for (int i = 0; i < n; ++i) {
      uint8_t count = 0;
      if (file.ReadByte(&count) != 1) return false;
      if (i < kCreatorCounts) counts[i] = count;
    }
    return true;
  }

  bool WriteDefinition(File& file) override {
    if (!WorldObject::WriteDefinition(file)) return false;
    for (size_t i = 0; i < definition.size(); ++i) {
      if (!WriteField(file, shape_.definition[i], definition[i])) return false;
    }
    if (type_ != kTankCreator) return true;
    if (!WriteField(file, 2, interval) || file.WriteByte(kCreatorCounts) != 1) return false;
    for (uint8_t count : counts) {
      if (file.WriteByte(count) != 1) return false;
    }
    return true;
  }

  bool ReadState(File& file) override {
    if (!WorldObject::ReadState(file)) return false;
    bool ok = true;
    for (size_t i = 0; i < state.size() && ok; ++i) state[i] = ReadField(file, shape_.state[i], ok);
    if (!ok) return false;
    if (type_ != kTankCreator) return true;
    uint8_t holds = 0;
    if (file.ReadByte(&holds) != 1) return false;
    delete held;
    held = nullptr;
    if (holds == 0) return true;
    uint8_t heldType = 0;
    if (file.ReadByte(&heldType) != 1) return false;
    bool tank = heldType == kPlayerTank || (heldType >= 3 && heldType <= 7) || heldType == 25;
    if (!tank) return false;  // a creator only ever holds a tank
    held = ObjectFactory(owner).Create(heldType);
    return held && held->ReadDefinition(file) && held->ReadState(file);
  }

  bool WriteState(File& file) override {
    if (!WorldObject::WriteState(file)) return false;
    for (size_t i = 0; i < state.size(); ++i) {
      if (!WriteField(file, shape_.state[i], state[i])) return false;
    }
    if (type_ != kTankCreator) return true;
    if (file.WriteByte(held ? 1 : 0) != 1) return false;
    return !held || (held->WriteDefinition(file) && held->WriteState(file));
  }

  std::vector<int32_t> definition;  // the extras as read
  std::vector<int32_t> state;
  uint16_t interval = 0;  // the tank creator's
  uint8_t counts[kCreatorCounts] = {};
  WorldObject* held = nullptr;
  bool failResources = false;

 private:
  int type_;
  const Shape& shape_;
};

inline WorldObject* NewStandInObject(GameApp* owner, int typeId) {
  if (typeId < 0 || typeId >= ObjectFactory::kTypeCount) return nullptr;
  return new StandIn(owner, typeId);
}

// Installs the stand-ins for one scope and puts back what was there.
class ScopedStandIns {
 public:
  ScopedStandIns() : previous_(ObjectFactory::InstalledClasses()) {
    ObjectFactory::InstallClasses(NewStandInObject);
  }
  ~ScopedStandIns() { ObjectFactory::InstallClasses(previous_); }
  ScopedStandIns(const ScopedStandIns&) = delete;
  ScopedStandIns& operator=(const ScopedStandIns&) = delete;

 private:
  WorldObjectCreator previous_;
};

}  // namespace standin
