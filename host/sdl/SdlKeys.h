// Desktop keys to the device's virtual-key codes (host/keys.h).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace host {

// 0 for a key the device does not have.
uint32_t DeviceKeyOf(const SDL_Keysym& key);

// The character a key makes itself (Escape, Backspace, Enter), which text
// input does not deliver; 0 for none.
uint32_t ControlCharacterOf(const SDL_Keysym& key);

}  // namespace host
