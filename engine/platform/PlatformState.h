// State of the platform layer: the one application, the main window's timer,
// the display path and the flags shared with the power watcher thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class EngineApp;

enum KeyClickSetting : int {
  KeyClickNone = -1,
  KeyClickMode = 0,
  KeyClickModeGsm = 1,
  KeyClickModeCdma = 2,
};

struct PlatformState {
  EngineApp* application = nullptr;
  void* instance = nullptr;
  bool mainWindow = false;  // the host's one main window exists
  bool startupFailed = false;  // start-up ended on a failure, not on another instance
  bool timerRunning = false;
  uint32_t lastFrameTime = 0;
  int pointerShift = 0;
  bool gapiReady = false;
  bool rawFrameBuffer = false;
  bool displayReady = false;
  int screenWidth = 0;
  int screenHeight = 0;
  KeyClickSetting keyClickSetting = KeyClickNone;
  std::u16string savedKeyClickAnswer;
  bool hasSavedKeyClickAnswer = false;
};

// Written by the power watcher thread and polled by the main thread, hence
// atomics; the two countdowns in frames belong to the main thread alone.
struct PowerState {
  std::atomic<bool> suspended{false};
  std::atomic<int> resumeCountdown{0};
  std::atomic<bool> gdiRepaint{false};
  int pauseCountdown = -1;
  int redrawCountdown = -1;
};

extern PlatformState g_platform;
extern PowerState g_power;

// Back to the start-up values (tests run many programs in one process).
void ResetPlatformState();
// Hands the message boxes and the border output to the libraries beneath
// the platform layer, which cannot call them directly.
void InstallPlatformHooks();

// Frame timer 1 on the main window, 1 ms period.
bool StartFrameTimer();
void StopFrameTimer();
// Stops the timer and posts the quit message (exit code 0).
void QuitApplication();

// Full redraw and an orientation check in 30 frames.
void RequestRedraw();
// EngineApp::Pause on the next frame.
void RequestPause();
