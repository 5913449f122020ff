// What the structures tell the player: a line of text in the middle of the
// view and a sound of the game's list. Each step is skipped when the screen,
// its texts or the sound are not there.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class GameApp;

struct TextColour {
  uint8_t red, green, blue;
};

// One line in a free rising text, anchored at the middle of the view (above
// the bottom bar). False when no text could be had.
bool ShowCentredLine(GameApp* owner, const String& text, TextColour colour, bool fastFade);
// The sound of that slot of the game's sound list, once.
void PlayListedSound(GameApp* owner, int slot);
