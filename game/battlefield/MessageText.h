// The block of coloured lines shown in the middle of the battlefield: the
// level banner and the result box. It holds for a while, then it is done; a
// key or tap releases a hold early. The scrolling floating text replaces its
// body; the gameplay screen only uses what is declared here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/String.h"

class BitmapFont;
class Surface;

class MessageText {
 public:
  static constexpr int kHoldFrames = 60;
  static constexpr int kLeaveFrames = 12;

  explicit MessageText(BitmapFont* font) : font_(font) {}

  void AddLine(const String& text, int r, int g, int b, int style);
  void Update();
  bool Finished() const { return !holdForever_ && framesLeft_ <= 0; }
  void HoldForever() { holdForever_ = true; }
  // A held text moves on: it leaves within a few frames.
  void ReleaseHold();
  void Draw(Surface* surface) const;

  struct Line {
    String text;
    uint8_t r, g, b;
    int style;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  // The world stands still while a blocking text shows.
  bool blocking = false;

 private:
  BitmapFont* font_;
  std::vector<Line> lines_;
  int framesLeft_ = kHoldFrames + kLeaveFrames;
  bool holdForever_ = false;
};

// The goal text of the level banner broken into lines that fit width - 20:
// words part at blanks, line breaks and backslashes; a backslash or a line
// break always ends a line. A line that the text itself opens starts with a
// blank; a line opened by a wrap does not.
using TextMeasure = std::function<int(const char* text)>;
std::vector<String> WrapBannerText(const TextMeasure& measure, const char* text, int width);
