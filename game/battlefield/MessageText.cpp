/*
 * Shows a block of centred lines for a limited time and fades it out at the end, and splits long
 * text into lines that fit a given width. Update counts the frames down unless the message is
 * held, and Draw derives the opacity from the frames left.
 */
#include "game/battlefield/MessageText.h"

#include <algorithm>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"

void MessageText::AddLine(const String& text, int r, int g, int b, int style) {
  lines_.push_back({text, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                    static_cast<uint8_t>(b), style});
}

void MessageText::Update() {
  if (!holdForever_ && framesLeft_ > 0) --framesLeft_;
}

// Cuts the remaining time to the fade-out at most; a message already closer to its end is not
// prolonged.
void MessageText::ReleaseHold() {
  holdForever_ = false;
  framesLeft_ = std::min(framesLeft_, kLeaveFrames);
}

void MessageText::Draw(Surface* surface) const {
  if (!surface || !font_ || lines_.empty()) return;
  int lineHeight = font_->LineHeight();
  int y = (surface->Height() - lineHeight * static_cast<int>(lines_.size())) / 2;
  // Opaque until the last kLeaveFrames frames, then falling evenly to 0. A held message stays
  // opaque whatever its count.
  int alpha = framesLeft_ >= kLeaveFrames || holdForever_ ? 255 : framesLeft_ * 255 / kLeaveFrames;
  for (const Line& line : lines_) {
    int x = (surface->Width() - font_->TextWidth(line.text)) / 2;
    font_->DrawText(surface, x, y, line.text.CStr(), line.r, line.g, line.b, line.style, alpha,
                    nullptr);
    y += lineHeight;
  }
}

namespace {

int Width(const TextMeasure& measure, const std::string& text) {
  return measure ? measure(text.c_str()) : 0;
}

}  // namespace

std::vector<String> WrapBannerText(const TextMeasure& measure, const char* text, int width) {
  std::vector<String> lines;
  if (!text) return lines;
  // Without a measure function all widths are 0, so for widths above 20 only hard breaks end a
  // line.
  int blank = std::clamp(Width(measure, " "), 0, 10);
  int limit = width - 20;
  std::string line, word;
  bool open = false;  // the line holds something the text has not closed yet
  auto close = [&](const std::string& what) {
    lines.push_back(String(what.c_str()));
    open = false;
  };
  for (const char* c = text;; ++c) {
    bool end = *c == 0;
    // The closing zero counts as a hard break, which brings the last word out too. A backslash in
    // the text also breaks the line.
    bool hard = end || *c == '\\' || *c == '\n';
    if (!hard && *c != ' ' && *c != '\r') {
      word += *c;
      continue;
    }
    if (*c == '\r') continue;
    // With 8 pixels per character and a width of 100 the limit is 80. In "HOLD THE BASE", THE
    // needs 40 + 24 + 8 = 72 and fits; BASE needs 72 + 32 + 8 = 112 and starts a new line.
    if (Width(measure, line) + Width(measure, word) + blank < limit) {
      line += " " + word;
      open = true;
      if (hard) {
        close(line);
        line.clear();
      }
    } else {
      if (open) close(line);
      // A word wider than the limit is not split; it gets a line of its own.
      line = word;
      open = true;
      if (hard) {
        close(line);
        line.clear();
      }
    }
    word.clear();
    if (end) break;
  }
  if (open) close(line);
  return lines;
}
