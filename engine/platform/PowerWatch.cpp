#include "engine/platform/PowerWatch.h"

#include <thread>

#include "engine/framework/EngineApp.h"
#include "engine/platform/OsVersion.h"
#include "engine/platform/PlatformState.h"
#include "engine/sound/SoundManager.h"
#include "host/host.h"

namespace {

constexpr int kResumeCountdownTicks = 500;
constexpr int kSleepProbeMs = 500;
constexpr uint32_t kSleptThresholdMs = 750;
constexpr uint32_t kPowerTransition = 1;

std::thread watcher;

void OnSuspend() {
  BeginGdiRepaint();
  EngineApp* app = g_platform.application;
  if (app && app->soundManager) app->soundManager->PauseOutput(true);
  g_power.resumeCountdown = kResumeCountdownTicks;
  g_power.suspended = true;
  // Once more after the flags: an input handled at this very moment may have
  // ended repainting between the first call and the flags (see EndGdiRepaint).
  BeginGdiRepaint();
}

void PowerNotifyThread() {
  host::System& system = host::Get();
  for (;;) {
    host::PowerNotice notice;
    host::PowerWait result = system.WaitPowerNotice(-1, notice);
    if (result == host::PowerWait::Stopped) break;
    if (result != host::PowerWait::Notice || notice.transition != kPowerTransition) continue;
    if (notice.stateFlags & host::kPowerStateSuspend) {
      OnSuspend();
    } else if (notice.stateFlags & host::kPowerStateOn) {
      g_power.suspended = false;
    }
  }
}

// Older systems send no notifications: a 500 ms wait that took much longer
// means the device slept in between.
void ResumeWatchThread() {
  host::System& system = host::Get();
  for (;;) {
    uint32_t start = system.GetTickCount();
    host::PowerNotice ignored;
    host::PowerWait result = system.WaitPowerNotice(kSleepProbeMs, ignored);
    if (result == host::PowerWait::Stopped) break;
    if (result == host::PowerWait::Timeout && system.GetTickCount() - start >= kSleptThresholdMs) {
      host::Event wake;
      wake.type = host::EventType::Wake;
      system.PostEvent(wake);
    }
  }
}

}  // namespace

void StartPowerWatch() {
  if (watcher.joinable()) return;
  host::System& system = host::Get();
  system.ResetPowerWait();
  if (!IsOs420OrLater()) {
    watcher = std::thread(ResumeWatchThread);
  } else if (system.PowerNotificationsAvailable()) {
    watcher = std::thread(PowerNotifyThread);
  }
}

void StopPowerWatch() {
  host::Get().StopPowerWait();
  if (watcher.joinable()) watcher.join();
}

bool IsPowerWatchRunning() { return watcher.joinable(); }

void BeginGdiRepaint() { g_power.gdiRepaint = true; }

void EndGdiRepaint() {
  if (g_power.suspended || g_power.resumeCountdown > 0) return;
  g_power.gdiRepaint = false;
  // A suspend that came in since the test above wins.
  if (g_power.suspended || g_power.resumeCountdown > 0) g_power.gdiRepaint = true;
}
