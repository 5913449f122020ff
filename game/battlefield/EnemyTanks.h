// The five enemy tank classes and the friendly bonus tank, which is steered
// and fires like an enemy but gives the player a life when destroyed.
#pragma once

#include <cstdint>

#include "game/battlefield/Tank.h"

class StarParticles;
class Surface;

// What sets one tank class apart.
struct TankClass {
  int typeId;
  int32_t hitPoints;
  int32_t points;
  int speedIndex;  // into the layout's tank speeds
  bool enemy;
  const char* spriteSet;
};

class ComputerTank : public Tank {
 public:
  ComputerTank(GameApp* owner, const TankClass& kind);
  ~ComputerTank() override;

  // The tank's part, then the class's sprite set, which bears its name
  // ("Tank1".."Tank5", "GoodTankBonus").
  bool LoadResources() override;
  int GetTypeId() const override { return kind_.typeId; }
  // The tank's update, then the frame it shows.
  void Update() override;
  // Two pixels up, with the fade; the smoke while dying, else the frozen
  // overlay and the target marker.
  void Draw(Surface* surface, int cameraX, int cameraY) override;
  void UpdateFrame() override { spriteFrame = FrameForHeading() << 16; }

  int32_t spriteFrame = 0;  // 16.16

 protected:
  // The tutorial hint about this kind of tank, once the start hint has been
  // seen, when the tank is well in view and no other hint or box is up.
  void ShowHintOnce(uint32_t hint);

 private:
  const TankClass& kind_;
};

class Tank1 : public ComputerTank {
 public:
  static constexpr int kTypeId = 3;
  explicit Tank1(GameApp* owner);
  // The enemy-tank hint first.
  void Update() override;
};

class Tank2 : public ComputerTank {
 public:
  static constexpr int kTypeId = 4;
  explicit Tank2(GameApp* owner);
};

class Tank3 : public ComputerTank {
 public:
  static constexpr int kTypeId = 5;
  explicit Tank3(GameApp* owner);
};

class Tank4 : public ComputerTank {
 public:
  static constexpr int kTypeId = 6;
  explicit Tank4(GameApp* owner);
};

class Tank5 : public ComputerTank {
 public:
  static constexpr int kTypeId = 7;
  explicit Tank5(GameApp* owner);
};

class GoodTankBonus : public ComputerTank {
 public:
  static constexpr int kTypeId = 25;
  static constexpr int kLifeTextId = 67;
  explicit GoodTankBonus(GameApp* owner);
  ~GoodTankBonus() override;

  // Also the star emitter that trails it.
  bool LoadResources() override;
  // Destroyed, it gives the player a life, when the player is still there;
  // alive, it leaves stars behind.
  void Update() override;
  // One pixel up; never a target marker; the stars last.
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  StarParticles* starEmitter = nullptr;

 private:
  void GiveLife();
};
