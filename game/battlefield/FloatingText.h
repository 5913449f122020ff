// A block of up to 15 coloured text lines that moves by itself and says when
// it is done. Mode 1 (level banner, result box) scrolls up from below the
// play area, holds in its middle and scrolls away; mode 2 (points and bonus
// names) rises and fades at a map point; mode 0 only scrolls through.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/GameplayScreen.h"

class BitmapFont;
class GameApp;
class Surface;

// Final: the screen deletes its texts as FloatingText, never through a base.
class FloatingText final : public ScoreText {
 public:
  enum Mode : int32_t { Scroll = 0, ScrollAndHold = 1, RiseAndFade = 2 };
  static constexpr int kMaxLines = 15;
  static constexpr int kHoldFrames = 60;
  static constexpr int kFadeInStep = 25;
  static constexpr int kFastFadeInStep = 10;
  static constexpr int kFadeOutStep = -4;
  static constexpr int kFastFadeOutStep = -12;
  static constexpr int kRiseStep = 2;

  struct Line {
    int32_t effect = 0;
    int16_t x = 0, y = 0;  // screen pixels in modes 0 and 1, map pixels in mode 2
    uint8_t r = 0, g = 0, b = 0, alpha = 0;
    String text;
  };

  FloatingText() = default;
  FloatingText(GameApp* application, Surface* surface, BitmapFont* font, int mode) {
    Init(application, surface, font, mode);
  }

  void Init(GameApp* application, Surface* surface, BitmapFont* font, int mode);
  void Reset();
  // Ignored once 15 lines are there.
  void AddLine(const String& text, uint8_t red, uint8_t green, uint8_t blue, int effect) override;
  // Mode 2, before the lines: the map point they centre on.
  void SetAnchor(int x, int y) override;
  void FastFade() override;
  void HoldForever() { holdForever = 1; }
  // Ends a running hold; a hold forever still stops the block later on.
  void ReleaseHold() { hold = 0; }
  void Update();
  void Draw() const;
  void Clear();

  bool Finished() const { return finished != 0; }
  int LineCount() const { return lineCount; }
  const Line& LineAt(int i) const { return lines[i]; }
  int LineHeight() const { return lineHeight; }

  GameApp* application = nullptr;
  Surface* surface = nullptr;
  BitmapFont* font = nullptr;
  int32_t mode = Scroll;
  uint8_t finished = 0;
  Line lines[kMaxLines];
  int8_t lineCount = 0;
  int8_t lineHeight = 0;
  int32_t centreY = 0;
  int32_t stopY = 0;
  int32_t hold = 0;
  int32_t anchorX = 0, anchorY = 0;
  int32_t fadeStep = kFadeInStep;
  uint8_t fastFade = 0;
  uint8_t holdForever = 0;
  // The gameplay screen runs nothing else while a blocking text shows.
  uint8_t blocking = 0;

 private:
  int PlayHeight() const;
  int ScrollStep() const;
  void MoveUp(int pixels);
  void ApplyFade(int step);
};
