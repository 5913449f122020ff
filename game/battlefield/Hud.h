// The head-up display of the gameplay screen: the bottom bar with lives,
// health, the six-digit score and the weapon level, an upper strip, and the
// panel counting the enemies still to destroy. Texts are rendered only when
// their value changes; the shown score counts up to the real one.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class BitmapFont;
class GameApp;
class Surface;
class Widget;

class Hud {
 public:
  static constexpr int32_t kUnit = 65536;
  static constexpr int32_t kHeartStep = 6554;      // 0.1
  static constexpr int32_t kHeartLargest = 91750;  // 1.4
  static constexpr int32_t kHeartSmallest = 39322; // 0.6
  static constexpr int kScoreDigits = 6;
  static constexpr int kScoreCountStep = 2;

  Hud(GameApp* application, Widget* screen);
  Hud(const Hud&) = delete;
  Hud& operator=(const Hud&) = delete;
  ~Hud();

  // The six pictures by display type and the small font; false when any is
  // missing.
  bool LoadImages();
  void Update();
  void RefreshValues();
  void StepHeart();
  void Draw(Surface* surface);

  // The heart's scale for this frame (16.16): swelling first, else shrinking.
  int32_t HeartScale() const;

  bool loaded = false;
  int32_t barLengthFull = 0, barHeight = 0;
  int32_t barY = 0;
  int32_t digitWidth = 0;
  String scoreText, zerosText;
  int32_t shownScore = -1, scoreWidth = 0, zerosWidth = 0;
  String livesText;
  int32_t shownLives = -1;
  String enemiesText;
  int32_t shownEnemies = -1;
  String weaponText;
  int32_t shownWeapon = -1;
  int32_t shownHealth = -1;
  int32_t barRed = 0, barGreen = 0, barBlue = 0;
  int32_t barLength = 0;
  int32_t growStep = 0, shrinkStep = 0;
  int32_t growScale = kUnit, shrinkScale = kUnit;

  Surface* bottomBar = nullptr;
  Surface* upperStrip = nullptr;
  Surface* livesPanel = nullptr;
  Surface* heart = nullptr;
  Surface* weaponPanel = nullptr;
  Surface* enemiesPanel = nullptr;

 private:
  void SetHealth(int health);
  Surface* Load(const char* name);

  GameApp* app_;
  Widget* screen_;
  BitmapFont* font_ = nullptr;
};
