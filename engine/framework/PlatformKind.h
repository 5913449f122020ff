// Fixed answers about the kind of device the engine was built for: a keypad
// device without touch screen, which switches off the touch, tilt and pad
// controls and picks the square display layouts.
#pragma once

constexpr bool IsTouchPlatform() { return false; }
constexpr int GetPlatformKind() { return 2; }
