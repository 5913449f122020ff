// The front end's tutorial hint: white boxes framed in black at the top or
// bottom of the play area (split over both on screens at most 240 high), the
// text in the small font, and the red target marker.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/HintBubble.h"

class BitmapFont;
class GameApp;

class TutorialHint : public HintBubble {
 public:
  TutorialHint(GameApp* app, uint32_t kind);
  ~TutorialHint() override;

  uint32_t Kind() const override { return kind_; }
  bool Place(int x, int y, const String& text) override;
  bool Reveal() override;
  void RevealAll() override { revealed_ = textLength_ + 1; }
  bool MayClose() const override { return closeGuard_ <= 0; }
  void Draw(Surface* target) override;

  // Into at most kMaxLines lines no wider than the screen less both margins.
  void WrapText(const String& text);
  // Stores a line that is not all blanks; past the cap only its length counts.
  void AddLine(const String& line);

  int LineCount() const { return lineCount_; }
  const String& Line(int index) const { return lines_[index]; }
  int LineHeight() const { return lineHeight_; }
  int TextHeight() const { return textHeight_; }
  int TextLength() const { return textLength_; }
  int Placement() const { return placement_; }
  int TargetX() const { return targetX_; }
  int TargetY() const { return targetY_; }
  int CloseGuard() const { return closeGuard_; }
  bool HasMarker() const { return marker_ != nullptr; }

 private:
  int MetricValue(int entry) const;
  int PlayAreaHeight() const;
  void DrawBox(Surface* target, int y, int lines) const;
  // Lines [first, end) from y down; false once the revealed count ran out.
  bool DrawLines(Surface* target, int first, int end, int y, int& shown) const;

  GameApp* app_;
  BitmapFont* font_;
  uint32_t kind_;
  int32_t targetX_ = -1, targetY_ = -1;
  String lines_[kMaxLines];
  int32_t lineCount_ = 0;
  int32_t textHeight_ = 0;
  int32_t placement_ = kTop;
  Surface* marker_ = nullptr;
  int32_t lineHeight_ = 0;
  int32_t closeGuard_ = 0;
  int32_t revealed_ = 0;
  int32_t textLength_ = 0;
};
