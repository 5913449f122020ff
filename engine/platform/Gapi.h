// The game-API display and input wrappers. This host has no such library: the
// display never opens (so set-up takes the raw frame buffer or fails, as on a
// device without one), and input capture always succeeds.
#pragma once

bool GapiOpenDisplay();
void GapiCloseDisplay();
void GapiSuspend();
void GapiResume();
bool OpenInput();
bool CloseInput();
