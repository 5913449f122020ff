/*
 * Translates SDL key events into the two things the device expects from a keyboard: a virtual-key
 * code and, for a few keys, a character. The two functions are independent and keep no state, so
 * one press of Escape, Backspace or Enter gives a result from both. A result of 0 means there is
 * nothing to send.
 */
#include "host/sdl/SdlKeys.h"

#include "host/keys.h"

namespace host {

uint32_t DeviceKeyOf(const SDL_Keysym& key) {
  const SDL_Keycode code = key.sym;
  // Shift matters just for the star and pound tests, which must come before the digit range:
  // Shift+8 arrives with sym SDLK_8 and would otherwise return kVk0 + 8.
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  // '*' and '#' of the phone pad, wherever the desktop keyboard has them.
  if (code == SDLK_ASTERISK || code == SDLK_KP_MULTIPLY || (shift && code == SDLK_8)) {
    return kVkStar;
  }
  if (code == SDLK_HASH || (shift && code == SDLK_3)) return kVkPound;
  // The unshifted equals key counts as plus, so layouts that have both on one key need no Shift.
  if (code == SDLK_PLUS || code == SDLK_EQUALS || code == SDLK_KP_PLUS) return kVkF6;
  if (code == SDLK_MINUS || code == SDLK_KP_MINUS) return kVkF7;
  if (code >= SDLK_a && code <= SDLK_z) return kVkA + static_cast<uint32_t>(code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return kVk0 + static_cast<uint32_t>(code - SDLK_0);
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so KP_5 gives kVk0 + 1 + 4 and KP_0 needs
  // its own case below.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    return kVk0 + 1 + static_cast<uint32_t>(code - SDLK_KP_1);
  }
  switch (code) {
    case SDLK_KP_0: return kVk0;
    case SDLK_LEFT: return kVkLeft;
    case SDLK_RIGHT: return kVkRight;
    case SDLK_UP: return kVkUp;
    case SDLK_DOWN: return kVkDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kVkReturn;
    case SDLK_ESCAPE: return kVkEscape;
    case SDLK_BACKSPACE: return kVkBackspace;
    case SDLK_SPACE: return kVkSpace;
    case SDLK_F1: return kVkF1;
    case SDLK_F2: return kVkF2;
    case SDLK_F3: return kVkF3;
    case SDLK_F4: return kVkF4;
    case SDLK_F6: return kVkF6;
    case SDLK_F7: return kVkF7;
    case SDLK_HOME: return kVkLeftWin;
    default: return 0;
  }
}

uint32_t ControlCharacterOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    default: return 0;
  }
}

}  // namespace host
