/*
 * Runs the device's window, input, timers, screen and sound on SDL. SDL events pass through
 * Translate, which queues device events in queue_; GetEvent hands them out one at a time, and
 * makes quit, paint and timer events itself when the queue is empty. Drawing goes into screen_, a
 * 16-bit image of the device screen, and Present scales that into the window. Start must succeed
 * before a window is made, since it picks the screen size and registers the wake and raise events.
 * Other threads reach the loop by queueing under mutex_ and pushing an SDL event.
 */
#include "host/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "host/common/DesktopSystem.h"
#include "host/common/PowerNoticeQueue.h"
#include "host/common/ScreenPlacement.h"
#include "host/common/SingleInstance.h"
#include "host/common/Windows1252.h"
#include "host/keys.h"
#include "host/sdl/SdlKeys.h"
#include "host/sdl/SdlWaveOut.h"

namespace host {
namespace {

// After a window close the program gets this long to end before the host
// ends the loop itself (a suspended program passes the close on unread).
constexpr uint64_t kCloseGraceMs = 2000;
// Activation after a restore waits until the watcher has taken the resume
// notice, at most this long.
constexpr uint64_t kResumeHoldMs = 100;
constexpr uint64_t kResumeHoldLimitMs = 1000;

// Milliseconds since the first call, which itself returns 0. The steady clock keeps timers and
// grace periods unaffected when the wall clock is set.
uint64_t NowMs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

Event MakeEvent(EventType type) {
  Event e;
  e.type = type;
  return e;
}

// Queue items and the quit and paint requests are changed under mutex_. Timers, held keys and
// window state have no lock, so the calls that use them must stay on the thread that runs
// GetEvent.
class SdlHost : public DesktopSystem {
 public:
  explicit SdlHost(const HostSettings& settings) : DesktopSystem(settings), settings_(settings) {}
  ~SdlHost() override;

  bool Start(std::string& error);

  bool CreateMainWindow(const std::string& className, const std::string& title) override;
  bool FindAndRaiseExistingWindow(const std::string& className,
                                  const std::string& title) override;
  bool GetEvent(Event& event) override;
  void PostQuit(int exitCode) override;
  void PostEvent(const Event& event) override;
  void InvalidateWindow() override;
  void SetFullScreen(bool on) override {}  // the window always shows the whole screen
  bool SetTimer(uint32_t id, uint32_t periodMs) override;
  void KillTimer(uint32_t id) override { timers_.erase(id); }
  // The 32-bit count wraps to 0 after about 49.7 days. Deadlines inside this class use the 64-bit
  // NowMs and do not wrap with it.
  uint32_t GetTickCount() override { return static_cast<uint32_t>(NowMs()); }
  void Sleep(uint32_t ms) override;
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
  void GetScreenMetrics(int& width, int& height) override;
  void GetWorkArea(int& x, int& y, int& width, int& height) override;
  bool HasOrientationApi() override { return true; }
  int QueryDisplayOrientation() override { return orientation_; }
  bool SetDisplayOrientation(int orientation) override;
  void SendSystemKey(uint32_t key, bool down) override;
  bool QueryRawFrameBuffer(FrameBufferInfo& info) override;
  void FlushFrameBuffer() override { Present(); }
  WindowBitmap* CreateWindowBitmap(int width, int height) override;
  void DestroyWindowBitmap(WindowBitmap* bitmap) override;
  void PaintWindowBitmap(const WindowBitmap& bitmap, int x, int y, int w, int h, int srcW,
                         int srcH) override;
  void FillWindowBlack(int x, int y, int w, int h) override;
  bool PowerNotificationsAvailable() override { return true; }
  int WaveOutDeviceCount() override;
  std::unique_ptr<WaveOut> OpenWaveOut(int rate, int bitsPerSample, int channels,
                                       WaveDoneCallback done, void* context) override;

 private:
  struct Timer {
    uint32_t period;
    // Absolute time on the NowMs clock, not a time left.
    uint64_t due;
  };
  // A queued item is an event, or a power notice for the watcher that must
  // follow the events before it (a minimise suspends after the focus loss).
  struct Item {
    Event event;
    uint32_t powerState = 0;  // non-zero: push this notice instead
  };

  bool TakeEvent(Event& event);
  void Translate(const SDL_Event& e);
  void OnKey(const SDL_KeyboardEvent& key, bool down);
  void OnWindowEvent(const SDL_WindowEvent& w);
  void Deactivate(bool minimised);
  void Activate(bool restored);
  void Queue(const Event& e);
  void QueueStylus(EventType type, int windowX, int windowY);
  void QueueNotice(uint32_t powerState);
  void Present();
  bool EnsureTexture();
  void ScreenDimensions(int& w, int& h) const;
  bool Claim(const std::string& className, const std::string& title);

  HostSettings settings_;
  int nativeW_ = 240, nativeH_ = 320;  // the device screen in orientation 0
  int scale_ = 1;
  int orientation_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  // Rows follow each other without padding, and the row length is the current width from
  // ScreenDimensions. A quarter turn swaps the sides but keeps the pixel count, so the vector
  // keeps its size.
  std::vector<uint16_t> screen_;  // the device screen, also the raw frame buffer
  Uint32 wakeEvent_ = 0;
  Uint32 raiseEvent_ = 0;

  std::mutex mutex_;  // guards queue_
  std::deque<Item> queue_;
  // Quit and paint are flags rather than queue items: repeated requests merge into one, and both
  // wait until the queued events have been taken.
  bool quitPending_ = false;
  int quitCode_ = 0;
  bool paintPending_ = false;
  std::vector<Event> held_;  // activation waiting for the resume notice to be taken
  uint64_t heldSince_ = 0;
  std::map<uint32_t, Timer> timers_;
  bool active_ = true;
  bool minimised_ = false;
  bool suspended_ = false;     // a minimise sent the watcher a suspend notice
  int queuedNotices_ = 0;      // notices still in queue_ (guarded by mutex_)
  // Set by the first close and not cleared again, so a window close followed by SDL_QUIT gives the
  // program one Destroy.
  bool destroyQueued_ = false;
  // Zero while no Destroy has been handed out.
  uint64_t destroyTakenAt_ = 0;
  bool stylusDown_ = false;
  std::map<SDL_Scancode, uint32_t> heldKeys_;  // the device key each held key sent

  std::unique_ptr<SingleInstance> instance_;
  bool audioStarted_ = false;
  bool audioAvailable_ = false;
};

// Released in reverse order of creation, because the texture belongs to the renderer and the
// renderer to the window. The instance goes before SDL_Quit, as its callback pushes SDL events.
SdlHost::~SdlHost() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  instance_.reset();
  SDL_Quit();
}

bool SdlHost::Start(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start its video: ") + SDL_GetError();
    return false;
  }
  // These numbers stand if SDL can report neither the usable area nor the full bounds of the
  // display.
  SDL_Rect usable = {0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  DeviceScreenChoice choice = ChooseDeviceScreen(usable.w, usable.h, settings_.screenWidth,
                                                 settings_.screenHeight, settings_.scale);
  nativeW_ = choice.width;
  nativeH_ = choice.height;
  scale_ = choice.scale;
  orientation_ = settings_.orientation;
  screen_.assign(static_cast<size_t>(nativeW_) * nativeH_, 0);
  // SDL returns the first of two consecutive event numbers, so the raise event is the next one up.
  // All bits set means that none could be reserved.
  wakeEvent_ = SDL_RegisterEvents(2);
  if (wakeEvent_ == static_cast<Uint32>(-1)) {
    error = "SDL has no user events left";
    return false;
  }
  raiseEvent_ = wakeEvent_ + 1;
  return true;
}

// ---------------------------------------------------------------- window

bool SdlHost::Claim(const std::string& className, const std::string& title) {
  // The instance is made once, so a later call with another class name or title still uses the
  // first name.
  if (!instance_) {
    instance_ = std::make_unique<SingleInstance>(InstanceFolder(), InstanceName(className, title));
  }
  Uint32 raise = raiseEvent_;
  // The callback copies the event number instead of capturing this, and only pushes an event. The
  // window is then raised by Translate in the event loop, not wherever the callback happens to
  // run. The result is true when another instance already holds the claim.
  return instance_->Take([raise] {
    SDL_Event e;
    SDL_zero(e);
    e.type = raise;
    SDL_PushEvent(&e);
  }) == SingleInstance::Claim::Other;
}

bool SdlHost::FindAndRaiseExistingWindow(const std::string& className, const std::string& title) {
  return Claim(className, title);
}

bool SdlHost::CreateMainWindow(const std::string& className, const std::string& title) {
  if (window_) return false;
  Claim(className, title);  // a no-op when the program asked first
  int w = 0, h = 0;
  ScreenDimensions(w, h);
  window_ = SDL_CreateWindow(Utf8FromCp1252(title).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, w * scale_, h * scale_, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    std::fprintf(stderr, "brastle: no window: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // A second try with software rendering lets the window open where no default renderer can be
  // made.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_ || !EnsureTexture()) {
    std::fprintf(stderr, "brastle: no renderer: %s\n", SDL_GetError());
    return false;
  }
  // SDL sends SDL_TEXTINPUT only while text input is on, and printable characters reach the
  // program by that path alone.
  SDL_StartTextInput();
  Present();
  // The program sees creation, activation and focus in this order. The paint request below is a
  // flag, so it is served after all three.
  Queue(MakeEvent(EventType::Create));
  Queue(MakeEvent(EventType::Activate));
  Queue(MakeEvent(EventType::FocusGained));
  InvalidateWindow();
  active_ = true;
  return true;
}

void SdlHost::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  std::string c = Utf8FromUtf16(caption), t = Utf8FromUtf16(text);
  // The text also goes to the error stream, where it can be read even if the box cannot be shown.
  std::fprintf(stderr, "brastle: %s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
  const char* title = c.empty() ? (window_ ? SDL_GetWindowTitle(window_) : "Brastle") : c.c_str();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, t.c_str(), window_);
}

// ---------------------------------------------------------------- events

void SdlHost::Queue(const Event& e) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The false becomes a powerState of 0, which marks the item as an ordinary event.
  queue_.push_back({e, false});
}

void SdlHost::PostEvent(const Event& event) {
  // Queue before waking: a loop woken first could find the queue empty and go back to its wait
  // with the event still to come.
  Queue(event);
  SDL_Event wake;
  SDL_zero(wake);
  wake.type = wakeEvent_;
  SDL_PushEvent(&wake);  // ends a wait of the main thread
}

void SdlHost::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> lock(mutex_);
  quitPending_ = true;
  quitCode_ = exitCode;
}

void SdlHost::InvalidateWindow() {
  std::lock_guard<std::mutex> lock(mutex_);
  paintPending_ = true;
}

bool SdlHost::SetTimer(uint32_t id, uint32_t periodMs) {
  // A period of 0 would be due again on every pass, so it is raised to 1 ms. Setting an id that
  // already runs replaces its period and starts it afresh.
  uint32_t period = std::max<uint32_t>(periodMs, 1);
  timers_[id] = {period, NowMs() + period};
  return true;
}

void SdlHost::Sleep(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

bool SdlHost::GetEvent(Event& event) {
  bool more = TakeEvent(event);
  if (settings_.traceEvents) TraceEvent(event, GetTickCount());
  return more;
}

// Each pass drains SDL, then looks for work in a fixed order: queued items, quit, paint, the close
// deadline, timers. It waits only when none of them has anything. False means the program's loop
// should end.
bool SdlHost::TakeEvent(Event& event) {
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
    const uint64_t now = NowMs();
    // For a restore at 5000, nothing is released before 5100. From then on the events go once the
    // notice has left both queue_ and power_, and at 6000 they go regardless.
    if (!held_.empty() && now - heldSince_ >= kResumeHoldMs &&
        ((queuedNotices_ == 0 && power_.Pending() == 0) ||
         now - heldSince_ >= kResumeHoldLimitMs)) {
      for (const Event& h : held_) Queue(h);
      held_.clear();
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!queue_.empty()) {
        Item item = queue_.front();
        queue_.pop_front();
        if (item.powerState != 0) {
          --queuedNotices_;
          // The lock is dropped before the notice is passed on, so mutex_ is not held during Push.
          // A notice is not an event for the program, so the loop starts another pass.
          lock.unlock();
          PowerNotice notice;
          notice.stateFlags = item.powerState;
          power_.Push(notice);
          continue;
        }
        event = item.event;
        // The grace period runs from the moment the program takes the Destroy, not from the click
        // that closed the window.
        if (event.type == EventType::Destroy) destroyTakenAt_ = now;
        return event.type != EventType::Quit;
      }
      if (quitPending_) {
        quitPending_ = false;
        event = MakeEvent(EventType::Quit);
        event.exitCode = quitCode_;
        return false;
      }
      if (paintPending_) {
        // Cleared before the event is returned, so an invalidation made while painting asks for a
        // further paint.
        paintPending_ = false;
        event = MakeEvent(EventType::Paint);
        return true;
      }
    }
    // Reached only on a pass with no queued event, quit or paint. A Destroy taken at 12000 ends
    // the loop from 14000 on.
    if (destroyTakenAt_ != 0 && now - destroyTakenAt_ >= kCloseGraceMs) {
      std::fprintf(stderr, "brastle: the window was closed; ending\n");
      event = MakeEvent(EventType::Quit);
      return false;
    }
    // The earliest due timer, the lowest id on a tie; one event per expiry
    // however late, as a window system coalesces them.
    uint64_t nextDue = UINT64_MAX;
    uint32_t dueId = 0;
    for (const auto& t : timers_) {
      if (t.second.due < nextDue) {
        nextDue = t.second.due;
        dueId = t.first;
      }
    }
    if (nextDue <= now) {
      Timer& t = timers_[dueId];
      // The next expiry counts from now, not from the missed one. A 100 ms timer due at 1000 but
      // served at 1350 is next due at 1450, and the expiries between are dropped.
      t.due = now + t.period;
      event = MakeEvent(EventType::Timer);
      event.timerId = dueId;
      return true;
    }
    uint64_t wakeAt = nextDue;
    // The watcher taking its notice causes no SDL event, so the held activation is checked again
    // every 10 ms.
    if (!held_.empty()) wakeAt = std::min(wakeAt, now + 10);
    if (destroyTakenAt_ != 0) wakeAt = std::min(wakeAt, destroyTakenAt_ + kCloseGraceMs);
    // Deadlines already reached were dealt with above, so wakeAt - now cannot go below zero here.
    // The cap of 1000 ms keeps the value within an int; a longer wait just takes several passes.
    int got = wakeAt == UINT64_MAX
                  ? SDL_WaitEvent(&e)
                  : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint64_t>(
                                                 wakeAt - now, 1000)));
    // SDL has already removed this event from its own queue, so it must be translated here or it
    // would be lost.
    if (got) Translate(e);
  }
}

void SdlHost::Translate(const SDL_Event& e) {
  // The wake event carries nothing; its work was done when it ended the wait. Both private numbers
  // are known only at run time, so they cannot be case labels below.
  if (e.type == wakeEvent_) return;
  if (e.type == raiseEvent_) {
    std::fprintf(stderr, "brastle: a second start raised this window\n");
    if (window_) {
      SDL_RestoreWindow(window_);
      SDL_RaiseWindow(window_);
    }
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      if (!destroyQueued_) {
        destroyQueued_ = true;
        Queue(MakeEvent(EventType::Destroy));
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Deactivate(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Activate(true);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
      OnKey(e.key, true);
      break;
    case SDL_KEYUP:
      OnKey(e.key, false);
      break;
    case SDL_TEXTINPUT: {
      // Typed characters in the device's code page; control characters come
      // with their keys.
      std::string bytes = Cp1252FromUtf8(e.text.text);
      for (char c : bytes) {
        Event ch = MakeEvent(EventType::Char);
        // Without the cast a byte such as 0xE9 would be negative where char is signed, and would
        // widen to a huge character code.
        ch.character = static_cast<unsigned char>(c);
        Queue(ch);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Mouse moves count only between a press and its release, since a stylus reports nothing
        // while off the screen. A release without a recorded press is dropped too.
        stylusDown_ = true;
        SDL_CaptureMouse(SDL_TRUE);  // moves outside the window still arrive
        QueueStylus(EventType::StylusDown, e.button.x, e.button.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && stylusDown_) {
        stylusDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        QueueStylus(EventType::StylusUp, e.button.x, e.button.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (stylusDown_) QueueStylus(EventType::StylusMove, e.motion.x, e.motion.y);
      break;
    default:
      break;
  }
}

void SdlHost::OnKey(const SDL_KeyboardEvent& key, bool down) {
  uint32_t vk = 0;
  if (down) {
    vk = DeviceKeyOf(key.keysym);
    if (vk == 0) return;
    heldKeys_[key.keysym.scancode] = vk;  // the release sends the same key
  } else {
    auto it = heldKeys_.find(key.keysym.scancode);
    // The modifiers or layout may have changed since the press, so the remembered key wins over a
    // new lookup. The lookup serves only a release whose press was not recorded.
    vk = it != heldKeys_.end() ? it->second : DeviceKeyOf(key.keysym);
    if (it != heldKeys_.end()) heldKeys_.erase(it);
    if (vk == 0) return;
  }
  // A held key repeats as further key-downs, as on the device.
  Event e = MakeEvent(down ? EventType::KeyDown : EventType::KeyUp);
  e.key = vk;
  Queue(e);
  if (down) {
    // The character follows its key-down. Printable characters are left to SDL_TEXTINPUT.
    if (uint32_t c = ControlCharacterOf(key.keysym)) {
      Event ch = MakeEvent(EventType::Char);
      ch.character = c;
      Queue(ch);
    }
  }
}

void SdlHost::OnWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (!destroyQueued_) {
        destroyQueued_ = true;
        Queue(MakeEvent(EventType::Destroy));
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Deactivate(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      Deactivate(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus that comes back before the restore is ignored. Activating here would set active_ and
      // queue the activation ahead of the resume notice.
      if (!minimised_) Activate(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // Leaving the maximised state also reports a restore; minimised_ is then false, so no resume
      // is attempted.
      Activate(minimised_);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The last image is shown at once, so the window is filled before the program gets to its
      // own paint.
      Present();
      InvalidateWindow();
      break;
    default:
      break;
  }
}

// A minimise can bring both a focus loss and a minimise event, in either order. The two flags let
// each half of the work run once.
void SdlHost::Deactivate(bool minimised) {
  if (active_) {
    active_ = false;
    Queue(MakeEvent(EventType::Deactivate));
    Queue(MakeEvent(EventType::FocusLost));
  }
  if (minimised && !minimised_) {
    minimised_ = true;
    // A minimised window is a device switched off: suspend, once the program
    // has taken its focus loss. Only a watcher that waits can hear it.
    if (settings_.suspendOnMinimize && power_.Waiters() > 0) {
      QueueNotice(kPowerStateSuspend);
      // Remembers that a suspend was really sent, so that Activate sends a resume only to match
      // one.
      suspended_ = true;
    }
  }
}

void SdlHost::Activate(bool restored) {
  std::vector<Event> activation;
  if (!active_) {
    active_ = true;
    // Paint is a queued event here instead of paintPending_, so that it can be held back together
    // with the other two.
    activation = {MakeEvent(EventType::Activate), MakeEvent(EventType::FocusGained),
                  MakeEvent(EventType::Paint)};
  }
  if (restored && minimised_) {
    minimised_ = false;
    if (suspended_) {
      suspended_ = false;
      QueueNotice(kPowerStateOn);
      // The program ignores everything while suspended: activate it after the
      // watcher has heard of the resume.
      held_.insert(held_.end(), activation.begin(), activation.end());
      heldSince_ = NowMs();
      activation.clear();
    }
  }
  for (const Event& e : activation) Queue(e);
}

void SdlHost::QueueNotice(uint32_t powerState) {
  std::lock_guard<std::mutex> lock(mutex_);
  Item item;
  item.powerState = powerState;
  queue_.push_back(item);
  // Counted under the same lock as the push. TakeEvent takes one off when it removes the item, so
  // the count matches the notices in queue_.
  ++queuedNotices_;
}

void SdlHost::QueueStylus(EventType type, int windowX, int windowY) {
  int winW = 0, winH = 0, w = 0, h = 0;
  // Mouse positions are in window units, so the placement is worked out from the window size here,
  // while Present uses the renderer's output size in pixels.
  if (window_) SDL_GetWindowSize(window_, &winW, &winH);
  ScreenDimensions(w, h);
  ScreenPlacement p = PlaceScreen(winW, winH, w, h);
  Event e = MakeEvent(type);
  // The event carries 16-bit words, so a coordinate of -1 would travel as 65535.
  e.xWord = static_cast<uint16_t>(p.DeviceX(windowX));
  e.yWord = static_cast<uint16_t>(p.DeviceY(windowY));
  Queue(e);
}

// ---------------------------------------------------------------- display

void SdlHost::ScreenDimensions(int& w, int& h) const {
  // Orientations 1 and 4 are the quarter turns: a 240 by 320 screen becomes 320 by 240.
  // Orientations 0 and 2 keep the native sides.
  bool turned = orientation_ == 1 || orientation_ == 4;
  w = turned ? nativeH_ : nativeW_;
  h = turned ? nativeW_ : nativeH_;
}

void SdlHost::GetScreenMetrics(int& width, int& height) { ScreenDimensions(width, height); }

void SdlHost::GetWorkArea(int& x, int& y, int& width, int& height) {
  x = 0;
  y = 0;
  ScreenDimensions(width, height);
}

bool SdlHost::SetDisplayOrientation(int orientation) {
  if (orientation != 0 && orientation != 1 && orientation != 2 && orientation != 4) return false;
  // Asking for the current orientation succeeds without clearing the screen or sending a setting
  // change.
  if (orientation == orientation_) return true;
  orientation_ = orientation;
  int w = 0, h = 0;
  ScreenDimensions(w, h);
  if (window_) SDL_SetWindowSize(window_, w * scale_, h * scale_);
  // Old pixels were laid out with the old row length and would appear sheared after a quarter
  // turn. The texture must then match the new size before Present fills it.
  std::fill(screen_.begin(), screen_.end(), 0);
  EnsureTexture();
  Present();
  Event e = MakeEvent(EventType::SettingChange);
  e.setting = kSettingChangeReset;
  Queue(e);
  return true;
}

void SdlHost::SendSystemKey(uint32_t key, bool down) {
  std::fprintf(stderr, "brastle: key 0x%02X %s passed on to the system\n", key,
               down ? "down" : "up");
}

bool SdlHost::EnsureTexture() {
  int w = 0, h = 0;
  ScreenDimensions(w, h);
  // A half turn keeps both sides, so the same texture serves on.
  if (texture_ && textureW_ == w && textureH_ == h) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h);
  textureW_ = w;
  textureH_ = h;
  return texture_ != nullptr;
}

void SdlHost::Present() {
  if (!renderer_ || !texture_) return;
  int w = 0, h = 0, winW = 0, winH = 0;
  ScreenDimensions(w, h);
  SDL_GetRendererOutputSize(renderer_, &winW, &winH);
  // The pitch is in bytes: two per pixel, so 480 for a row of 240.
  SDL_UpdateTexture(texture_, nullptr, screen_.data(), w * 2);
  ScreenPlacement p = PlaceScreen(winW, winH, w, h);
  SDL_Rect target = {p.left, p.top, w * p.scale, h * p.scale};
  // Clearing to black first paints the margins that the scaled screen leaves in a window of
  // another shape.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

bool SdlHost::QueryRawFrameBuffer(FrameBufferInfo& info) {
  int w = 0, h = 0;
  ScreenDimensions(w, h);
  info.format = 1;
  info.bitsPerPixel = 16;
  // The program writes straight into screen_, and FlushFrameBuffer shows the result. The vector is
  // not resized after Start, so the pointer stays good, but a quarter turn changes the width and
  // yStride and they must be asked for again.
  info.pixels = reinterpret_cast<uint8_t*>(screen_.data());
  info.xStride = 2;
  info.yStride = 2 * w;
  info.width = w;
  info.height = h;
  return true;
}

WindowBitmap* SdlHost::CreateWindowBitmap(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  auto* bitmap = new WindowBitmap;
  bitmap->width = width;
  bitmap->height = height;
  // The trailing parentheses zero the pixels, so a new bitmap is black. The size limit above keeps
  // it to at most 8192 by 8192 pixels.
  bitmap->pixels = new uint16_t[static_cast<size_t>(width) * height]();
  return bitmap;
}

void SdlHost::DestroyWindowBitmap(WindowBitmap* bitmap) {
  if (!bitmap) return;
  delete[] bitmap->pixels;
  delete bitmap;
}

void SdlHost::PaintWindowBitmap(const WindowBitmap& bitmap, int x, int y, int w, int h, int srcW,
                                int srcH) {
  int sw = 0, sh = 0;
  ScreenDimensions(sw, sh);
  if (!bitmap.pixels || w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
  for (int dy = 0; dy < h; ++dy) {
    const int ty = y + dy;
    // Picks the nearest source row, rounding down: 2 source rows drawn 4 high give rows 0, 0, 1,
    // 1. The product is 64-bit so that large sizes cannot overflow.
    const int sy = static_cast<int>(static_cast<int64_t>(dy) * srcH / h);
    // Rows off the screen or past the end of the bitmap are skipped, leaving what was on the
    // screen. Columns are treated alike below.
    if (ty < 0 || ty >= sh || sy >= bitmap.height) continue;
    for (int dx = 0; dx < w; ++dx) {
      const int tx = x + dx;
      const int sx = static_cast<int>(static_cast<int64_t>(dx) * srcW / w);
      if (tx < 0 || tx >= sw || sx >= bitmap.width) continue;
      screen_[static_cast<size_t>(ty) * sw + tx] =
          bitmap.pixels[static_cast<size_t>(sy) * bitmap.width + sx];
    }
  }
  Present();
}

void SdlHost::FillWindowBlack(int x, int y, int w, int h) {
  int sw = 0, sh = 0;
  ScreenDimensions(sw, sh);
  const int left = std::max(x, 0), top = std::max(y, 0);
  // The sum is made in 64 bits so that a large width cannot overflow. With x = -10 and w = 30 the
  // filled columns are 0 to 19.
  const int right = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + w, sw));
  const int bottom = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + h, sh));
  for (int ty = top; ty < bottom; ++ty) {
    // The larger of left and right ends the range, so a rectangle with nothing left after clipping
    // fills no pixels instead of running backwards.
    std::fill(screen_.begin() + static_cast<ptrdiff_t>(ty) * sw + left,
              screen_.begin() + static_cast<ptrdiff_t>(ty) * sw + std::max(left, right), 0);
  }
  Present();
}

// ---------------------------------------------------------------- audio

int SdlHost::WaveOutDeviceCount() {
  // Sound starts at the first question about it, and the outcome is kept: a failed start is
  // reported once and not tried again.
  if (!audioStarted_) {
    audioStarted_ = true;
    audioAvailable_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioAvailable_) std::fprintf(stderr, "brastle: no audio: %s\n", SDL_GetError());
  }
  if (!audioAvailable_) return 0;
  int n = SDL_GetNumAudioDevices(0);
  return n > 0 ? n : 1;  // some drivers list nothing but open their default
}

std::unique_ptr<WaveOut> SdlHost::OpenWaveOut(int rate, int bitsPerSample, int channels,
                                              WaveDoneCallback done, void* context) {
  // The count is asked for its side effect as well, since it starts SDL's audio if the program
  // opens a device without asking first.
  if (WaveOutDeviceCount() == 0) return nullptr;
  return SdlWaveOut::Open(rate, bitsPerSample, channels, done, context);
}

}  // namespace

std::unique_ptr<System> CreateSdlHost(const HostSettings& settings, std::string& error) {
  auto sdl = std::make_unique<SdlHost>(settings);
  // On failure the host is destroyed on return, and its destructor shuts SDL down again.
  if (!sdl->Start(error)) return nullptr;
  return sdl;
}

}  // namespace host
