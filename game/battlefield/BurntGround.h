// The burnt patch a big explosion leaves; fades out over 128 frames.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"

class BurntGround : public SpriteObject {
 public:
  static constexpr int kTypeId = 34;
  static constexpr int kFrames = 4;

  explicit BurntGround(GameApp* owner);

  // Sprite set "BurntGround"; the demo data has none yet, so nothing is
  // looked up.
  bool LoadResources() override { return true; }
  // The frame and the transparency offset, both 16.16; a negative frame
  // fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }

  // The next patch's frame: 0, 1, 2, 3, 0, ... over all patches.
  static int NextFrame();

  int32_t offset = 0;             // 16.16
  int32_t fadeStep = -2 * 65536;  // 16.16
  int32_t frame = 0;              // 16.16
};
