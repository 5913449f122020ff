/*
 * Holds the platform layer's shared state and the small functions that change it: start-up reset,
 * hook installation, frame timer, quit and delayed requests. Requests only set countdowns in
 * g_power; FrameTick carries them out.
 */
#include "engine/platform/PlatformState.h"

#include "engine/base/UserMessage.h"
#include "engine/framework/BorderPresenter.h"
#include "engine/platform/Display.h"
#include "engine/platform/MessageBoxes.h"
#include "host/host.h"

PlatformState g_platform;
PowerState g_power;

namespace {
constexpr uint32_t kFrameTimerId = 1;
constexpr uint32_t kFrameTimerPeriodMs = 1;
}  // namespace

void ResetPlatformState() {
  g_platform = PlatformState();
  InstallPlatformHooks();
  // PowerState cannot be assigned whole because its atomics are not copyable, so a new field there
  // needs its own line here.
  g_power.suspended = false;
  g_power.resumeCountdown = 0;
  g_power.gdiRepaint = false;
  g_power.pauseCountdown = -1;
  g_power.redrawCountdown = -1;
}

void InstallPlatformHooks() {
  InstallAllocFailureBox();
  SetUserMessageShower(&ShowMessage);
  SetBorderPresenter(&PresentBorders);
}

bool StartFrameTimer() {
  // False also means that the timer was already running, not just that it failed; timerRunning is
  // set only once the host has accepted the timer.
  if (!g_platform.mainWindow || g_platform.timerRunning) return false;
  if (!host::Get().SetTimer(kFrameTimerId, kFrameTimerPeriodMs)) return false;
  g_platform.timerRunning = true;
  return true;
}

void StopFrameTimer() {
  if (!g_platform.mainWindow || !g_platform.timerRunning) return;
  host::Get().KillTimer(kFrameTimerId);
  g_platform.timerRunning = false;
}

// Only posts the message: WinMain deletes the application after its event loop has ended.
void QuitApplication() {
  StopFrameTimer();
  host::Get().PostQuit(0);
}

// A new request while one is pending starts the 30 frames again.
void RequestRedraw() { g_power.redrawCountdown = 30; }

void RequestPause() { g_power.pauseCountdown = 1; }
