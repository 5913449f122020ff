/*
 * Places a hint away from its target, breaks its text into lines and shows it letter by letter.
 * Place chooses the position and fills the lines through WrapText and AddLine; each Reveal then
 * raises a character count, and Draw shows the text up to that count. Draw also counts down the
 * guard that MayClose checks, so a hint that is not drawn does not become closable.
 */
#include "game/frontend/TutorialHint.h"

#include <algorithm>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/HintKinds.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/Localization.h"

namespace {

constexpr char kMarkerPicture[] = "img_final\\_pak_tutorial_target.jpg";
constexpr int kTextAlpha = 200;
// The second language's letters carry accents above and below.
constexpr int kAccentedLanguage = 1;
constexpr int kNarrowScreen = 208;
constexpr int kMaxBlank = 10;

int TextWidth(const BitmapFont* font, const std::string& text) {
  return font ? font->TextWidth(text.c_str()) : 0;
}

}  // namespace

TutorialHint::TutorialHint(GameApp* app, uint32_t kind)
    : app_(app), font_(app ? app->GetSmallFont() : nullptr), kind_(kind) {
  if (font_) lineHeight_ = font_->LineHeight();
  // Set before the text is wrapped, because AddLine sums this height into textHeight_.
  if (app_ && app_->language && app_->language->GetCurrentLanguage() == kAccentedLanguage) {
    lineHeight_ += 2;
  }
}

TutorialHint::~TutorialHint() { delete marker_; }

int TutorialHint::MetricValue(int entry) const { return app_ ? app_->metrics.Entry(entry) : 0; }

// Uses the application and its back buffer without a test; Place checks both before calling it.
int TutorialHint::PlayAreaHeight() const {
  return app_->backBuffer->Height() - MetricValue(Metric::kBottomBar);
}

bool TutorialHint::Place(int x, int y, const String& text) {
  closeGuard_ = kCloseGuardFrames;
  // Cleared before the checks, so after a refused position a fresh hint's first Reveal already
  // reports the end.
  textLength_ = 0;
  if (!app_ || !app_->backBuffer) return false;
  const int width = app_->backBuffer->Width(), height = app_->backBuffer->Height();
  const int playHeight = PlayAreaHeight();
  if (x < 0 || x >= width || y < 0 || y >= playHeight) return false;
  targetX_ = x;
  targetY_ = y;
  // The box goes where the target is not. With a play area 300 high, y below 100 puts it at the
  // bottom, y above 200 at the top, and anything between splits it.
  if (y < playHeight / 3) {
    placement_ = kBottom;
  } else if (y > 2 * playHeight / 3) {
    placement_ = kTop;
  } else {
    placement_ = kSplit;
  }
  // Taller screens have room to keep the bubble in one piece.
  if (placement_ == kSplit && height > 240) placement_ = y < playHeight / 2 ? kBottom : kTop;
  WrapText(text);
  marker_ = app_->NewSurface();
  // The marker is optional: without its picture the hint still works, and Draw leaves it out.
  if (marker_ && !DecodeJpegAlpha(app_, app_->GetImagesFolder() + String(kMarkerPicture), marker_)) {
    delete marker_;
    marker_ = nullptr;
  }
  // Comes after WrapText, so textHeight_ keeps the taller lines while boxes and text are drawn
  // with the tighter ones.
  if (kind_ == Hint::kHedgehog && width <= kNarrowScreen) lineHeight_ -= 2;
  return true;
}

// Greedy wrapping: words join the line while they fit, and a line feed ends it early. Empty lines
// vanish because AddLine drops them, so an empty text gives no lines.
void TutorialHint::WrapText(const String& text) {
  if (!app_ || !app_->backBuffer) return;
  const int limit = app_->backBuffer->Width() - 2 * MetricValue(Metric::kHintBoxMargin);
  const int blank = std::clamp(TextWidth(font_, " "), 0, kMaxBlank);
  const std::string all = text.CStr() ? text.CStr() : "";
  std::string line = " ";
  size_t start = 0;
  for (;;) {
    size_t end = all.find_first_of(" \n", start);
    if (end == std::string::npos) end = all.size();
    const std::string word = all.substr(start, end - start);
    const bool newline = end < all.size() && all[end] == '\n';
    const bool last = end >= all.size();
    // The sum must stay below the limit: with a limit of 100, a line of 60 and a blank of 4, a
    // word of 35 fits and one of 36 does not.
    if (TextWidth(font_, line) + TextWidth(font_, word) + blank < limit) {
      line += " " + word;
      if (newline || last) {
        AddLine(line.c_str());
        line = " ";
      }
    } else {
      AddLine(line.c_str());
      // The word that did not fit opens the next line. If a line feed or the end of the text
      // follows, it has to be stored at once, as no later word will push it out.
      line = word;
      if (newline) {
        AddLine(word.c_str());
        line = " ";
      } else if (last) {
        AddLine(word.c_str());
      }
    }
    if (last) break;
    start = end + 1;
  }
}

void TutorialHint::AddLine(const String& line) {
  const char* text = line.CStr();
  if (!text || std::string(text).find_first_not_of(' ') == std::string::npos) return;
  textLength_ += line.Length();
  if (lineCount_ >= kMaxLines) return;
  lines_[lineCount_++] = line;
  textHeight_ += lineHeight_;
}

bool TutorialHint::Reveal() {
  ++revealed_;
  // True only one step past the last character: a text of 40 is complete on the 41st call.
  return revealed_ > textLength_;
}

void TutorialHint::DrawBox(Surface* target, int y, int lines) const {
  const int margin = MetricValue(Metric::kHintBoxMargin);
  const int w = target->Width() - margin, h = margin + lineHeight_ * lines;
  target->FillRect(margin / 2, y, w, h, 255, 255, 255);
  target->DrawRect(margin / 2, y, w, h, 0, 0, 0);
}

// shown carries the characters of earlier lines, also from the upper box to the lower. With lines
// of 10 and 8 and 14 revealed, the first is drawn whole, the second gets 4, and the result is
// false.
bool TutorialHint::DrawLines(Surface* target, int first, int end, int y, int& shown) const {
  const int margin = MetricValue(Metric::kHintBoxMargin);
  for (int i = first; i < end; ++i, y += lineHeight_) {
    const int length = lines_[i].Length();
    const int left = revealed_ - shown;
    if (left <= 0) return false;
    std::string part(lines_[i].CStr(), std::min(length, left));
    font_->DrawText(target, margin, y, part.c_str(), 0, 0, 0, EffectPlain, kTextAlpha, nullptr);
    shown += length;
    if (left < length) return false;
  }
  return true;
}

void TutorialHint::Draw(Surface* target) {
  if (!target || !app_) return;
  const int height = target->Height();
  const int margin = MetricValue(Metric::kHintBoxMargin), bar = MetricValue(Metric::kBottomBar);
  const int n = lineCount_;
  // An odd line goes to the upper box: 5 lines split into 3 and 2.
  const int topLines = placement_ == kSplit ? (n + 1) / 2 : n;
  const int rest = n - topLines;
  // The box ends exactly on the bottom bar: with height 240, bar 20, margin 8 and three lines of
  // 12 it starts at 176 and is 44 high, ending at 220. Its text starts half a margin lower, at
  // 180.
  auto bottomBoxY = [&](int lines) { return height - lineHeight_ * lines - bar - margin; };
  auto bottomTextY = [&](int lines) { return height - (lineHeight_ * lines + margin / 2) - bar; };
  if (placement_ == kBottom) {
    DrawBox(target, bottomBoxY(n), n);
  } else {
    DrawBox(target, margin / 2, topLines);
    if (placement_ == kSplit && rest > 0) DrawBox(target, bottomBoxY(rest), rest);
  }
  // Drawn between boxes and text, so the marker may cover a box but not the words.
  if (marker_ && kind_ != Hint::kTarget) {
    const int offset = MetricValue(Metric::kHintMargins);
    marker_->DrawMask(target, 255, 0, 0, targetX_ - offset, targetY_ - offset, 0, 0, 0, 0);
  }
  if (font_) {
    int shown = 0;
    if (placement_ == kBottom) {
      DrawLines(target, 0, n, bottomTextY(n), shown);
    } else if (DrawLines(target, 0, topLines, margin, shown) && rest > 0) {
      DrawLines(target, topLines, n, bottomTextY(rest), shown);
    }
  }
  if (closeGuard_ > 0) --closeGuard_;
}
