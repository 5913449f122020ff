/*
 * Moves a block of text lines by one step per Update and paints it in Draw, in one of three
 * motions. Init stores the surface, font and mode before Reset derives the layout from them, and
 * AddLine then places each line from that layout, so an anchor has to be set before the first
 * line. The motions shift all lines together through MoveUp. The end shows only in the finished
 * flag, after which Update does nothing and the owner decides whether to delete the block.
 */
#include "game/battlefield/FloatingText.h"

#include <cstdlib>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"

namespace {

int TextWidth(const BitmapFont* font, const String& text) {
  return font && text.CStr() ? font->TextWidth(text) : 0;
}

int16_t Word(int value) { return static_cast<int16_t>(value); }

}  // namespace

void FloatingText::Init(GameApp* app, Surface* target, BitmapFont* textFont, int textMode) {
  Clear();
  anchorX = 0;
  anchorY = 0;
  application = app;
  surface = target;
  font = textFont;
  mode = textMode;
  Reset();
}

int FloatingText::PlayHeight() const {
  int height = surface ? surface->Height() : 0;
  int bar = application ? application->metrics.Entry(Metric::kBottomBar) : 0;
  return height - bar;
}

int FloatingText::ScrollStep() const {
  return application ? application->metrics.Entry(Metric::kTextScrollStep) : 4;
}

// Drops blocking, fast fade and hold forever, so callers set these afterwards. Old strings stay in
// their slots until AddLine overwrites them or Clear empties them.
void FloatingText::Reset() {
  blocking = 0;
  finished = 0;
  fastFade = 0;
  holdForever = 0;
  lineCount = 0;
  // The sum must fit a signed byte, so the font's line height may be at most 123.
  lineHeight = static_cast<int8_t>((font ? font->LineHeight() : 0) + 4);
  centreY = PlayHeight() / 2;
  if (mode == ScrollAndHold) {
    hold = 0;
    // Provisional: AddLine recomputes it with each line added in this mode.
    stopY = centreY + PlayHeight() / 4;
  } else if (mode == RiseAndFade) {
    anchorX = (surface ? surface->Width() : 0) / 2;
    anchorY = centreY / 2;
    fadeStep = kFadeInStep;
  }
}

void FloatingText::AddLine(const String& text, uint8_t red, uint8_t green, uint8_t blue,
                           int effect) {
  if (lineCount >= kMaxLines) return;
  int n = lineCount;
  int h = lineHeight;
  Line& line = lines[n];
  line.text = text;
  line.r = red;
  line.g = green;
  line.b = blue;
  line.effect = effect;
  int width = TextWidth(font, text);
  if (mode == RiseAndFade) {
    if (n == 0) {
      line.y = Word(anchorY - h / 2);
    } else {
      line.y = Word(lines[n - 1].y + h);
      for (int i = 0; i < n; ++i) lines[i].y = Word(lines[i].y - h / 2);
    }
    line.x = Word(anchorX - width / 2);
    line.alpha = 0;
  } else {
    int surfaceWidth = surface ? surface->Width() : 0;
    line.x = Word((surfaceWidth - width) / 2);
    line.y = Word(h * n + PlayHeight() + ScrollStep());
    line.alpha = 255;
    // Rests the last line where the block as a whole is centred: with a play height of 400 and
    // lines of 20, the third line gives (40 + 400) / 2 = 220, so the lines stand near 180, 200 and
    // 220.
    if (mode == ScrollAndHold) stopY = (h * n + PlayHeight()) / 2;
  }
  ++lineCount;
}

void FloatingText::SetAnchor(int x, int y) {
  anchorX = x;
  anchorY = y;
}

void FloatingText::FastFade() {
  fastFade = 1;
  fadeStep = kFastFadeInStep;
}

void FloatingText::MoveUp(int pixels) {
  for (int i = 0; i < lineCount; ++i) lines[i].y = Word(lines[i].y - pixels);
}

void FloatingText::ApplyFade(int step) {
  for (int i = 0; i < lineCount; ++i) lines[i].alpha = static_cast<uint8_t>(lines[i].alpha + step);
  MoveUp(kRiseStep);
}

void FloatingText::Update() {
  if (lineCount <= 0 || finished) return;
  const Line& last = lines[lineCount - 1];
  int step = ScrollStep();
  switch (mode) {
    case Scroll:
      MoveUp(step / 2);
      if (lines[lineCount - 1].y <= -lineHeight) finished = 1;
      return;
    case ScrollAndHold: {
      if (hold > 0) {
        // With hold forever the count sticks at 1 until ReleaseHold zeroes it.
        if (!holdForever || hold > 1) --hold;
        return;
      }
      // The window is as tall as one step, so the block cannot jump over it. The extra pixel
      // leaves the last line at stopY - 1, outside the window, so the hold does not start again.
      int below = last.y - stopY;
      if (below >= 0 && below <= step) {
        MoveUp(below + 1);
        hold = kHoldFrames;
        return;
      }
      MoveUp(step);
      if (lines[lineCount - 1].y <= -lineHeight) finished = 1;
      return;
    }
    case RiseAndFade: {
      int alpha = lines[0].alpha + fadeStep;
      // The normal fade climbs 25, 50 up to 250; the next sum, 275, is not stored but turns the
      // fade round, giving 246. It then falls by 4 to 2 and ends.
      if (alpha >= 255) {
        fadeStep = fastFade ? kFastFadeOutStep : kFadeOutStep;
        ApplyFade(fadeStep);
      } else if (alpha <= 0) {
        finished = 1;
      } else {
        ApplyFade(fadeStep);
      }
      return;
    }
    default: return;
  }
}

void FloatingText::Draw() const {
  if (!font || !surface || lineCount <= 0) return;
  if (mode == RiseAndFade) {
    GameplayScreen* screen = application ? application->gameScreen : nullptr;
    if (!screen) return;
    int cameraX = screen->CameraX(), cameraY = screen->CameraY();
    for (int i = 0; i < lineCount; ++i) {
      const Line& line = lines[i];
      font->DrawText(surface, line.x - cameraX, line.y - cameraY, line.text.CStr(), line.r, line.g,
                     line.b, line.effect, line.alpha, nullptr);
    }
    return;
  }
  for (int i = 0; i < lineCount; ++i) {
    const Line& line = lines[i];
    if (line.y < -lineHeight || line.y > 2 * centreY) continue;
    // Opacity follows the distance from the middle: 140 pixels away gives 115, and from 255 pixels
    // on the line is invisible.
    int alpha = 255 - std::abs(line.y - centreY);
    if (alpha < 0) alpha = 0;
    font->DrawText(surface, line.x, line.y, line.text.CStr(), line.r, line.g, line.b, line.effect,
                   alpha, nullptr);
  }
}

void FloatingText::Clear() {
  for (Line& line : lines) line.text = String();
  lineCount = 0;
}
