/*
 * Ties the host's full-screen mode to activation: OnActivate enters full screen before it opens
 * input, and OnDeactivate closes input before it leaves full screen.
 */
#include "engine/platform/FullScreen.h"

#include "engine/platform/Gapi.h"
#include "engine/platform/PlatformState.h"
#include "host/host.h"

// The desktop has no input panel to hide.
void HideInputPanel() {}

void EnterFullScreen() {
  // Until CreateMainWindow has set mainWindow there is no window to switch.
  if (!g_platform.mainWindow) return;
  HideInputPanel();
  host::Get().SetFullScreen(true);
}

void LeaveFullScreen() {
  if (!g_platform.mainWindow) return;
  host::Get().SetFullScreen(false);
}

void OnActivate() {
  EnterFullScreen();
  if (g_platform.gapiReady && !g_platform.rawFrameBuffer) GapiResume();
  OpenInput();
}

void OnDeactivate() {
  if (g_platform.gapiReady && !g_platform.rawFrameBuffer) GapiSuspend();
  CloseInput();
  LeaveFullScreen();
}
