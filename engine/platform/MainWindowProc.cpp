/*
 * Turns host events into application calls and runs the frame tick. MainWindowProc leaves events
 * to DefaultWindowProc during a suspend; otherwise keys, characters and stylus events go to their
 * handlers and timer events to FrameTick. The two sides meet in g_platform and g_power: event
 * cases set countdowns there, and FrameTick counts them down before it runs a frame. The
 * application pointer may be null, so each path tests it before use.
 */
#include "engine/platform/MainWindowProc.h"

#include <algorithm>

#include "engine/framework/EngineApp.h"
#include "engine/framework/Widget.h"
#include "engine/platform/Display.h"
#include "engine/platform/FullScreen.h"
#include "engine/platform/Gapi.h"
#include "engine/platform/KeyClick.h"
#include "engine/platform/PlatformState.h"
#include "engine/platform/PowerWatch.h"
#include "engine/sound/SoundManager.h"
#include "host/keys.h"

namespace {

constexpr int kPointerDown = 1;
constexpr int kPointerUp = 2;
constexpr int kPointerMove = 3;
constexpr int kActionKey = 5;

// The arrow is turned first and MapKey sees the turned code. lastVirtualKey is stored before OnKey
// runs, so a handler that reads it finds the key being handled.
void KeyPath(uint32_t virtualKey, bool down) {
  EngineApp* app = g_platform.application;
  if (!app) return;
  uint32_t key = RemapArrowKeys(virtualKey);
  app->lastVirtualKey = static_cast<int>(key);
  app->OnKey(app->MapKey(static_cast<int>(key)), down ? 1 : 0);
}

// Keys the system keeps for itself or that mean nothing to the program.
bool IsIgnoredKey(uint32_t key) {
  switch (key) {
    case host::kVkRightWin:
    case host::kVkF23:
    case host::kVkF21:
    case host::kVkPageUp:
    case host::kVkPageDown:
    case host::kVkShift:
    case host::kVkF20:
    case host::kVkEscape:
      return true;
    default:
      return false;
  }
}

// These go to DefaultWindowProc on both press and release and, like the ignored keys, never reach
// KeyPath.
bool IsSystemKey(uint32_t key) {
  return key == host::kVkAppLaunch1 || key == host::kVkAppLaunch2 || key == host::kVkRecord;
}

void StepVolumes(int direction) {
  EngineApp* app = g_platform.application;
  if (!app) return;
  int step = app->GetVolumeStep() * direction;
  // Each volume is clamped by itself, so the gap between them can shrink at the limits: with a
  // step of 10, effects 95 and music 50 become 100 and 60.
  app->SetEffectVolume(std::clamp(app->GetEffectVolume() + step, 0, 100));
  app->SetMusicVolume(std::clamp(app->GetMusicVolume() + step, 0, 100));
}

intptr_t OnKeyDown(const host::Event& event) {
  // Runs before the key is looked at, so even an ignored key ends repaint mode. During a suspend
  // or the resume countdown the call leaves the mode on.
  EndGdiRepaint();
  switch (event.key) {
    case host::kVkF3:
    case host::kVkF4:
      // Only claimed here; the release in OnKeyUp closes input and quits.
      return 1;
    case host::kVkF6:
      StepVolumes(+1);
      return 0;
    case host::kVkF7:
      StepVolumes(-1);
      return 0;
    case host::kVkLeftWin:
      QuitApplication();
      return 0;
    default:
      break;
  }
  if (IsSystemKey(event.key)) return DefaultWindowProc(event);
  if (IsIgnoredKey(event.key)) return 0;
  KeyPath(event.key, true);
  return 0;
}

intptr_t OnKeyUp(const host::Event& event) {
  EndGdiRepaint();
  switch (event.key) {
    case host::kVkF6:
    case host::kVkF7:
    case host::kVkLeftWin:
      // The press has already done the work, so the release is swallowed before it can reach
      // KeyPath.
      return 0;
    case host::kVkF3:
      CloseInput();
      // Puts the key click back and sends F3 on to the system before the quit message is posted.
      LeaveForPhone();
      QuitApplication();
      return 1;
    case host::kVkF4:
      CloseInput();
      QuitApplication();
      return 1;
    default:
      break;
  }
  if (IsSystemKey(event.key)) return DefaultWindowProc(event);
  if (IsIgnoredKey(event.key)) return 0;
  KeyPath(event.key, false);
  return 0;
}

// Letters, space, apostrophe and backspace (8) pass; digits and other punctuation are dropped.
bool IsAcceptedCharacter(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '\'' || c == 8;
}

intptr_t OnCharacter(const host::Event& event) {
  EndGdiRepaint();
  uint32_t c = event.character & 0xFFFF;
  EngineApp* app = g_platform.application;
  if (c == 0x1B) {
    // Back erases a character where text is typed and ends the program elsewhere.
    if (!app || !app->OnChar(8)) QuitApplication();
    return 0;
  }
  if (IsAcceptedCharacter(c) && app) app->OnChar(static_cast<int>(c));
  return 0;
}

intptr_t OnStylus(const host::Event& event, int kind) {
  EngineApp* app = g_platform.application;
  if (!app) return 0;
  // A move alone does not count as the user's tap, so repaint mode outlasts it.
  if (kind != kPointerMove) EndGdiRepaint();
  // Clamping comes before the shift, so the result is never negative. With pointerShift 1, a word
  // of 200 gives 100, and 0xFFFB (-5) gives 0.
  int x = StylusCoordinate(event.xWord) >> g_platform.pointerShift;
  int y = StylusCoordinate(event.yWord) >> g_platform.pointerShift;
  app->OnPointer(x, y, kind);
  return 0;
}

}  // namespace

int StylusCoordinate(uint16_t word) { return std::max(0, static_cast<int>(static_cast<int16_t>(word))); }

// Relies on the four arrow codes being consecutive from Left to Down. Mode 1 steps one code up and
// wraps Down to Left; mode 2 steps one down and wraps Left to Down, so the modes are inverse
// turns. Other keys and other modes pass unchanged.
uint32_t RemapArrowKeys(uint32_t key) {
  EngineApp* app = g_platform.application;
  if (!app || key < host::kVkLeft || key > host::kVkDown) return key;
  switch (app->orientationMode) {
    case 1:
      return key == host::kVkDown ? host::kVkLeft : key + 1;
    case 2:
      return key == host::kVkLeft ? host::kVkDown : key - 1;
    default:
      return key;
  }
}

intptr_t DefaultWindowProc(const host::Event& event) {
  // A window that is gone cannot be shown again: end the loop.
  if (event.type == host::EventType::Destroy) host::Get().PostQuit(0);
  return 0;
}

intptr_t MainWindowProc(const host::Event& event) {
  // Input, timer and paint events are dropped while the device sleeps, but a Destroy still ends
  // the loop through DefaultWindowProc.
  if (g_power.suspended) return DefaultWindowProc(event);
  // Screens may destroy themselves while handling this event; they go only
  // once it has been handled.
  DispatchGuard guard;
  EngineApp* app = g_platform.application;
  switch (event.type) {
    case host::EventType::Create:
      return 0;
    case host::EventType::Destroy:
      host::Get().PostQuit(0);
      return 0;
    case host::EventType::Activate:
    case host::EventType::Deactivate:
      if (event.type == host::EventType::Activate) {
        OnActivate();
      } else {
        OnDeactivate();
      }
      if (app) app->BlockKey(kActionKey);
      return 0;
    case host::EventType::FocusGained:
      ForcePortrait();
      if (g_platform.gapiReady) GapiResume();
      StartFrameTimer();
      if (app) app->fullRedraw = 1;
      return 0;
    case host::EventType::FocusLost:
      if (g_platform.gapiReady) GapiSuspend();
      if (app) app->Pause();
      StopFrameTimer();
      return 0;
    case host::EventType::Paint:
      // Outside repaint mode the frame tick presents the picture, so a paint event draws nothing.
      if (g_power.gdiRepaint) PaintDib();
      return 0;
    case host::EventType::SettingChange:
      if (event.setting == host::kSettingChangeReset) RequestRedraw();
      return 0;
    case host::EventType::Timer:
      FrameTick();
      return 0;
    case host::EventType::KeyDown:
      return OnKeyDown(event);
    case host::EventType::KeyUp:
      return OnKeyUp(event);
    case host::EventType::Char:
      return OnCharacter(event);
    case host::EventType::StylusMove:
      return OnStylus(event, kPointerMove);
    case host::EventType::StylusDown:
      return OnStylus(event, kPointerDown);
    case host::EventType::StylusUp:
      return OnStylus(event, kPointerUp);
    // Posted by the watcher for older systems after a long sleep. The pause comes with the next
    // frame and the redraw with orientation check 30 frames later, unless the application is
    // already quitting.
    case host::EventType::Wake:
      if (app && !app->quitRequest) {
        RequestPause();
        RequestRedraw();
        app->fullRedraw = 1;
      }
      return 1;
    default:
      return DefaultWindowProc(event);
  }
}

void FrameTick() {
  EngineApp* app = g_platform.application;
  if (!app || g_power.suspended) return;

  // Counts every timer tick, ahead of pacing, and holds back all frames until it reaches 0. The
  // local copy is needed because the watcher thread may write the atomic between this read and the
  // exchange.
  int countdown = g_power.resumeCountdown;
  if (countdown > 0) {
    // A suspend noticed meanwhile has set the countdown afresh: it stays.
    if (g_power.resumeCountdown.compare_exchange_strong(countdown, countdown - 1) &&
        countdown == 1) {
      if (app->soundManager) app->soundManager->PauseOutput(false);
      app->Pause();
      RequestRedraw();
      app->fullRedraw = 1;
    }
    return;
  }

  if (app->pacingOn) {
    uint32_t now = host::Get().GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ms.
    // Ticks that come too early also skip the countdowns below, which therefore count frames and
    // not timer messages.
    if (now - g_platform.lastFrameTime < static_cast<uint32_t>(app->frameInterval)) return;
    g_platform.lastFrameTime = now;
  }

  // A value of -1 means idle. RequestPause sets 1, so the first frame to get here brings it to 0
  // and pauses.
  if (g_power.pauseCountdown > 0 && --g_power.pauseCountdown == 0) {
    g_power.pauseCountdown = -1;
    app->Pause();
  }
  if (g_power.redrawCountdown > 0 && --g_power.redrawCountdown == 0) {
    g_power.redrawCountdown = -1;
    ForcePortrait();
    app->fullRedraw = 1;
  }

  if (app->quitRequest) {
    QuitApplication();
    return;
  }
  // A tick can still arrive after the timer was stopped, for example by a Pause that ends in a
  // message box; no frame runs then.
  if (g_platform.timerRunning) {
    app->RunFrame();
    PresentFrame();
  }
}
