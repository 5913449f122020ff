// A short animation over the battlefield: small (missile hits), small tinted
// blue (a player's missile at an own base) or big with flying debris.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"
#include "game/core/WorldObjectHooks.h"

enum ExplosionKind : uint8_t {
  ExplosionSmall = 1,
  ExplosionBig = 2,
  ExplosionSmallBlue = 3,
};

class Explosion : public SpriteObject, public PointEffect {
 public:
  static constexpr int kTypeId = 33;

  explicit Explosion(GameApp* owner);

  // Sprite sets "ExplosionSmall" and "ExplosionBig"; the demo data has
  // neither yet, so nothing is looked up.
  bool LoadResources() override { return true; }
  // The kind and the burnt-patch flag. A restored explosion plays again from
  // its first frame.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }

  // Centred on (x, y), whole pixels; the rectangle takes the kind's size.
  void StartAt(int x, int y, int kind, bool playSound) override;

  uint8_t kind = 0;
  uint8_t burntPatchDone = 0;
  int32_t frame = 0;  // 16.16
};
