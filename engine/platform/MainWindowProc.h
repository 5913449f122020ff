// The main window's event handling and the frame tick.
#pragma once

#include <cstdint>

#include "host/host.h"

// Handles one event of the main window; answers the window procedure's result.
intptr_t MainWindowProc(const host::Event& event);

// What the window system does with an event nobody handles.
intptr_t DefaultWindowProc(const host::Event& event);

// One timer message: pacing, countdowns, the application's frame and present.
void FrameTick();

// Arrow keys turned with the picture in orientation modes 1 and 2.
uint32_t RemapArrowKeys(uint32_t virtualKey);

// Stylus words as the device reports them: sign-extended, negatives clamped to 0.
int StylusCoordinate(uint16_t word);
