/*
 * Answers each call with a constant and keeps no state, so repeated or unpaired calls change
 * nothing.
 */
#include "engine/platform/Gapi.h"

bool GapiOpenDisplay() { return false; }
void GapiCloseDisplay() {}
void GapiSuspend() {}
void GapiResume() {}
bool OpenInput() { return true; }
bool CloseInput() { return true; }
