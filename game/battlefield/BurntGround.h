// The burnt patch a big explosion leaves; fades out over 128 frames.
#pragma once

#include <cstdint>

#include "game/battlefield/SpriteObject.h"

class BurntGround : public SpriteObject {
 public:
  static constexpr int kTypeId = 34;
  static constexpr int kFrames = 4;

  explicit BurntGround(GameApp* owner);
  ~BurntGround() override;

  // Sprite set "BurntGround".
  bool LoadResources() override;
  // The frame and the transparency offset, both 16.16; a negative frame
  // fails the read.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  int GetTypeId() const override { return kTypeId; }
  // Fades; gone (and off the level's count of patches) once invisible.
  void Update() override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  // The next patch's frame: 0, 1, 2, 3, 0, ... over all patches.
  static int NextFrame();

  int32_t offset = 0;             // 16.16
  int32_t fadeStep = -2 * 65536;  // 16.16
  int32_t frame = 0;              // 16.16
};
