// One tutorial hint on the screen: its text wrapped into a bubble at the top
// or bottom of the play area (or split over both on short screens), typed out
// a character a frame, with a marker on the thing it explains. The front end
// makes it (GameParts::newHintBubble); the gameplay screen decides when it
// opens and closes.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class Surface;

class HintBubble {
 public:
  enum Placement : int { kTop = 0, kBottom = 1, kSplit = 2 };
  static constexpr int kMaxLines = 32;
  // Frames a placed hint stays up before it may close.
  static constexpr int kCloseGuardFrames = 33;

  virtual ~HintBubble() = default;

  virtual uint32_t Kind() const = 0;
  // Wraps the text and aims the marker at (x, y) on the screen; false, and
  // nothing to show, when the point lies outside the play area.
  virtual bool Place(int x, int y, const String& text) = 0;
  // One more character; true once the whole text is out.
  virtual bool Reveal() = 0;
  virtual void RevealAll() = 0;
  // The frames since placing have run out.
  virtual bool MayClose() const = 0;
  // Bubble, marker and the revealed part of the text; each call counts one
  // frame off the close guard.
  virtual void Draw(Surface* target) = 0;
};
