// A spawn pad: makes enemy tanks during the level from per-class counts of
// the level file, one after another, fading in on its cell.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"

class Tank;

enum PadPhase : uint8_t {
  PadWaiting = 0,
  PadWaitingForCell = 1,
  PadFadingIn = 2,
  PadHolding = 3,
};

class TankCreator : public SpriteObject {
 public:
  static constexpr int kTypeId = 26;
  static constexpr int kKinds = 5;  // Tank1..Tank5

  explicit TankCreator(GameApp* owner);
  ~TankCreator() override;

  // Sprite set "TankCreator"; the player's tank borrows its frames for the
  // respawn pad.
  bool LoadResources() override;
  // The interval, then a count byte n and n counts, of which the first five
  // are kept. Written with n = 5.
  bool ReadDefinition(File& file) override;
  bool WriteDefinition(File& file) override;
  // Fade, wait counter, kind, made, phase and the held tank (its definition
  // with the type tag, then its state) behind a 0/1 byte.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  // The pad cell comes from the pad's centre; the pad itself never occupies
  // a cell the ordinary way.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  // Waits, waits for its cell, fades in, then holds the new tank until it
  // has driven off the cell.
  void Update() override;
  // The held tank, then the pad over it while it fades in or holds.
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  // The next tank to make: more of the current kind, else the first later
  // kind with a count. False once every count is used up.
  bool NextKind();
  // Nothing left to make (only asked while waiting).
  bool IsEmpty();
  // The tank of that kind on the pad cell, steered but not yet in the
  // registry; nothing when it cannot be made.
  void CreateTank(int tankKind);

  uint16_t interval = 165;
  uint16_t waitCounter = 0;
  uint8_t counts[kKinds] = {};
  uint8_t kind = 0;  // kKinds once every count is used up
  uint8_t made = 0;
  uint8_t phase = PadWaiting;
  int32_t padColumn = -1, padRow = -1;
  int32_t fade = 0;
  int32_t animationStep = 19661;  // 16.16
  Tank* heldTank = nullptr;
  int32_t animationPhase = 0;  // 16.16

 private:
  bool ReadHeldTank(File& file);
  void UpdateWaiting();
  void UpdateHolding();
  void ClaimCell();
  // The held tank is gone: the pad's cell is free and the wait begins.
  void EndHolding();
  void DropHeldTank();
};
