/*
 * Simulates a desktop in memory: input comes from a queue, pictures are plain arrays and time is a
 * counter. TakeEvent drives it all: it hands out queued events, then a quit, then a paint, then
 * lets the driver act, and at last jumps the clock to the next timer. A moving clock also wakes
 * power waiters and, with auto-play on, plays audio, whose done callbacks may call back into the
 * host. Events, the device list and captured samples each have a mutex of their own. The file
 * calls here are counted, and all but closing can be made to fail before they reach DesktopSystem.
 */
#include "host/headless/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "host/common/RegistryStandIn.h"
#include "host/common/Windows1252.h"
#include "host/headless/HeadlessWaveOut.h"

namespace host {
namespace {

// A program that yields this often without taking an event is busy-waiting;
// a millisecond passes for it.
constexpr int kYieldsPerMillisecond = 64;

// The normal form of registry names, used for storing and looking up alike, so "A\B\" and "a\b"
// meet in one entry. Only ASCII letters are folded.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

// Clears the lowest bit so that each 16-bit pixel starts at an even offset: 5 becomes 4, -3
// becomes -4.
int EvenStride(int stride) { return stride & ~1; }

// The plain defaults, without the environment.
HostSettings DefaultSettings() { return HostSettings(); }

}  // namespace

// The other constructor runs to its end first and switches these on, so the values set in this
// body are the ones that last.
HeadlessHost::HeadlessHost() : HeadlessHost(DefaultSettings()) {
  autoPlay_ = false;
  echoBoxes_ = false;
  echoProblems_ = false;
  capture_.SetLimit(kTestCaptureSamples);
}

// The clock function captures this while the base class is still being built; it must not be
// called until construction has got as far as now_.
HeadlessHost::HeadlessHost(const HostSettings& settings)
    : DesktopSystem(settings, [this] { return now_.load(); }) {
  // Both sizes must be given; one alone leaves the default screen.
  if (settings.screenWidth > 0 && settings.screenHeight > 0) {
    screenWidth_ = settings.screenWidth;
    screenHeight_ = settings.screenHeight;
  }
  orientation_ = settings.orientation;
  if (!saveDirValue_.empty()) {
    registry_[{Lower(kSaveDirKey), Lower(kSaveDirValue)}] = saveDirValue_;
  }
  autoPlay_ = true;
  echoBoxes_ = true;
  echoProblems_ = true;
  traceEvents_ = settings.traceEvents;
  // Needs the screen size and orientation set above, since the buffer takes its shape from
  // GetScreenMetrics.
  AllocateFrameBuffer();
  ResizeWindowPicture();
}

// Callers own the devices and may keep them longer than the host, so each one is detached before
// the host goes.
HeadlessHost::~HeadlessHost() {
  std::lock_guard<std::mutex> lock(audioMutex_);
  for (HeadlessWaveOut* device : devices_) device->Detach();
  devices_.clear();
}

// ---------------------------------------------------------------- clock

void HeadlessHost::AdvanceTime(uint32_t ms) {
  if (ms == 0) return;
  // The clock moves before the power queue hears of it, because the queue compares deadlines with
  // the new time.
  now_.fetch_add(ms);
  power_.ClockAdvanced();
  // The exchange takes the audio time owed by Sleep and clears it in one step, so time added by
  // another thread is not lost in between. With 30 ms owed, an advance of 10 plays 40.
  if (autoPlay_) AutoPlay(owedAudioMs_.exchange(0) + ms);
}

void HeadlessHost::Sleep(uint32_t ms) {
  if (ms > 0) {
    // The sleeper may hold a lock the done callback takes: the device plays
    // this time at the next event wait instead of inside the sleep.
    now_.fetch_add(ms);
    power_.ClockAdvanced();
    if (autoPlay_) owedAudioMs_.fetch_add(ms);
    return;
  }
  // On the virtual clock a yield costs nothing: the main loop yields after
  // every event, and nothing there waits for the processor.
  MarkBusyYield();
}

void HeadlessHost::MarkBusyYield() {
  if (playing_.load()) return;  // a done callback yielding inside playback
  // fetch_add answers the old count, so the 64th yield in a row is the first to pass. TakeEvent
  // sets the count back to 0.
  if (yieldsSinceEvent_.fetch_add(1) + 1 < kYieldsPerMillisecond) return;
  yieldsSinceEvent_.store(0);
  // A program spinning on Sleep(0) waits for something: time passes, and the
  // audio device goes on (a wait for its done notice ends). What it waits
  // for may be another thread, which gets the processor here.
  std::this_thread::yield();
  AdvanceTime(1);
}

// ---------------------------------------------------------------- events

void HeadlessHost::QueueKey(uint32_t virtualKey, bool down) {
  Event e;
  e.type = down ? EventType::KeyDown : EventType::KeyUp;
  e.key = virtualKey;
  PostEvent(e);
}

void HeadlessHost::QueueChar(uint32_t character) {
  Event e;
  e.type = EventType::Char;
  e.character = character;
  PostEvent(e);
}

// Coordinates are cut to 16 bits, so x = -1 arrives as 65535 and the receiver has to restore the
// sign.
void HeadlessHost::QueueStylus(EventType type, int x, int y) {
  Event e;
  e.type = type;
  e.xWord = static_cast<uint16_t>(x);
  e.yWord = static_cast<uint16_t>(y);
  PostEvent(e);
}

size_t HeadlessHost::PendingEvents() const {
  std::lock_guard<std::mutex> lock(eventMutex_);
  return events_.size();
}

// Nobody needs waking here: TakeEvent doesn't block on the queue but looks at it on each pass.
void HeadlessHost::PostEvent(const Event& event) {
  std::lock_guard<std::mutex> lock(eventMutex_);
  events_.push_back(event);
}

// A flag rather than a queued event, so events still in the queue are delivered first, even those
// posted after this call. A second call before delivery replaces the exit code.
void HeadlessHost::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> lock(eventMutex_);
  quitPending_ = true;
  quitCode_ = exitCode;
}

// Several calls before the next paint end in one Paint event, while invalidates_ counts each of
// them.
void HeadlessHost::InvalidateWindow() {
  std::lock_guard<std::mutex> lock(eventMutex_);
  paintPending_ = true;
  ++invalidates_;
}

// Answers a clock value, not a distance, and changes no timer. With now at 100, a timer due at 90
// is 10 late, counts as 0 away and gives 100. Without timers the answer is false and due is left
// alone.
bool HeadlessHost::NextTimerDue(uint32_t& due) const {
  if (timers_.empty()) return false;
  const uint32_t now = now_.load();
  int64_t best = INT64_MAX;
  for (const auto& entry : timers_) {
    // A distance from now, so that the clock may wrap; overdue counts as now.
    int64_t wait = std::max<int64_t>(0, static_cast<int32_t>(entry.second.due - now));
    best = std::min(best, wait);
  }
  due = now + static_cast<uint32_t>(best);
  return true;
}

bool HeadlessHost::GetEvent(Event& event) {
  bool more = TakeEvent(event);
  // Traced after the fact, so the time shown includes any jump to a timer, and a Quit is traced
  // too.
  if (traceEvents_) TraceEvent(event, now_.load());
  return more;
}

// Answers false just for a Quit, whether it was queued, pending or made up by the stall below.
// Each pass of the loop starts again at the queue, so whatever the driver adds is handed out
// before time moves.
bool HeadlessHost::TakeEvent(Event& event) {
  yieldsSinceEvent_.store(0);
  // Comes before the look at the queue, so that events posted by done callbacks can be seen in
  // this same call.
  if (autoPlay_ && owedAudioMs_.load() > 0) AutoPlay(owedAudioMs_.exchange(0));
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(eventMutex_);
      if (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
        return event.type != EventType::Quit;
      }
      if (quitPending_) {
        // Cleared on delivery, so one PostQuit gives one Quit.
        quitPending_ = false;
        event = Event();
        event.type = EventType::Quit;
        event.exitCode = quitCode_;
        return false;
      }
      // Comes after the queue and the quit, so painting waits until input has been handled.
      if (paintPending_) {
        paintPending_ = false;
        event = Event();
        event.type = EventType::Paint;
        return true;
      }
    }
    // The event lock is free again here, as the Queue calls a driver makes take it themselves.
    // inDriver_ keeps a nested TakeEvent from entering the driver a second time. A driver that
    // answers true is asked again if the queue is still empty, so it must answer false once it has
    // nothing to do.
    if (driver_ && !inDriver_) {
      inDriver_ = true;
      bool acted = driver_(*this);
      inDriver_ = false;
      if (acted) continue;
    }
    if (timers_.empty()) {
      {
        // Another thread may have posted since the first look, so the queue is checked again
        // before the run is declared stalled.
        std::lock_guard<std::mutex> lock(eventMutex_);
        if (!events_.empty() || quitPending_ || paintPending_) continue;
      }
      std::fprintf(stderr, "headless: stalled at %u ms: no event, no timer, no script step\n",
                   now_.load());
      event = Event();
      event.type = EventType::Quit;
      event.exitCode = kStallExitCode;
      return false;
    }
    // The earliest due timer, the lowest id on a tie.
    const uint32_t now = now_.load();
    uint32_t bestId = 0;
    int64_t bestWait = 0;
    bool found = false;
    for (const auto& entry : timers_) {
      // The signed difference stays right when the clock wraps: due 0x10 at now 0xFFFFFFF0 is 32
      // ms away. Overdue timers count as 0 away.
      int64_t wait = static_cast<int32_t>(entry.second.due - now);
      if (wait < 0) wait = 0;
      if (!found || wait < bestWait) {
        found = true;
        bestWait = wait;
        bestId = entry.first;
      }
    }
    // Time jumps straight to the timer without any real waiting; power waiters and audio are
    // served on the way.
    if (bestWait > 0) AdvanceTime(static_cast<uint32_t>(bestWait));
    // The next due time counts from the present, not from the one that was missed: period 10, due
    // at 100 but taken at 135, comes again at 145.
    Timer& timer = timers_[bestId];
    // One event however many periods passed, as a window system coalesces.
    timer.due = now_.load() + timer.period;
    ++timerEvents_;
    event = Event();
    event.type = EventType::Timer;
    event.timerId = bestId;
    return true;
  }
}

bool HeadlessHost::SetTimer(uint32_t id, uint32_t periodMs) {
  Timer timer;
  // A period of 0 would be due again at once, and the clock would never move on. Setting an id
  // that exists replaces that timer and starts its period afresh.
  timer.period = std::max<uint32_t>(periodMs, 1);
  timer.due = now_.load() + timer.period;
  timers_[id] = timer;
  return true;
}

// ---------------------------------------------------------------- window

bool HeadlessHost::CreateMainWindow(const std::string& className, const std::string& title) {
  if (windowCreationFails_) return false;
  windowCreated_ = true;
  windowClass_ = className;
  windowTitle_ = title;
  // One Event is reused, since the queue stores copies. The order is Create, Activate,
  // FocusGained; the Paint follows them because TakeEvent turns to it only when the queue is
  // empty.
  Event e;
  e.type = EventType::Create;
  PostEvent(e);
  e.type = EventType::Activate;
  PostEvent(e);
  e.type = EventType::FocusGained;
  PostEvent(e);
  InvalidateWindow();
  return true;
}

bool HeadlessHost::FindAndRaiseExistingWindow(const std::string& className,
                                              const std::string& title) {
  // Neither name is compared: existingInstance_ alone decides, and successful raises are counted.
  if (!existingInstance_) return false;
  ++raiseCount_;
  return true;
}

// Returns at once instead of waiting for someone to close the box; the texts are kept for
// MessageTexts.
void HeadlessHost::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  boxes_.push_back({caption, text});
  if (echoBoxes_) {
    std::fprintf(stderr, "headless: message box \"%s\": %s\n", Utf8FromUtf16(caption).c_str(),
                 Utf8FromUtf16(text).c_str());
  }
}

std::vector<std::string> HeadlessHost::MessageTexts() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord& box : boxes_) texts.push_back(Utf8FromUtf16(box.text));
  return texts;
}

// ---------------------------------------------------------------- device answers

void HeadlessHost::GetScreenMetrics(int& width, int& height) {
  // Orientations 1 and 4 swap the sides, so a 240x320 screen answers 320x240. The others leave
  // them as they are.
  bool turned = orientation_ == 1 || orientation_ == 4;
  width = turned ? screenHeight_ : screenWidth_;
  height = turned ? screenWidth_ : screenHeight_;
}

void HeadlessHost::GetWorkArea(int& x, int& y, int& width, int& height) {
  x = 0;
  y = 0;
  GetScreenMetrics(width, height);
}

// A custom frame buffer layout outlives the turn with its contents; otherwise the buffer is laid
// out anew and cleared. The window picture is cleared in both cases.
void HeadlessHost::SetOrientation(int orientation) {
  orientation_ = orientation;
  if (!customLayout_) AllocateFrameBuffer();
  ResizeWindowPicture();
}

bool HeadlessHost::SetDisplayOrientation(int orientation) {
  // Logged before any check, so refused calls show up as well.
  orientationCalls_.push_back(orientation);
  if (!orientationApi_) return false;
  if (orientation != 0 && orientation != 1 && orientation != 2 && orientation != 4) return false;
  // No change means success without a SettingChange event, and the pictures keep their contents.
  if (orientation == orientation_) return true;
  SetOrientation(orientation);
  Event e;
  e.type = EventType::SettingChange;
  e.setting = kSettingChangeReset;
  PostEvent(e);
  return true;
}

bool HeadlessHost::ProcessConfigXml(const std::u16string& document, std::u16string& answer) {
  // Recorded even when the call is about to fail.
  configDocuments_.push_back(document);
  if (configFails_) return false;
  return DesktopSystem::ProcessConfigXml(document, answer);
}

void HeadlessHost::SetRegistryValue(const std::string& key, const std::string& valueName,
                                    const std::u16string& value) {
  registry_[{Lower(key), Lower(valueName)}] = value;
}

void HeadlessHost::RemoveRegistryValue(const std::string& key, const std::string& valueName) {
  registry_.erase({Lower(key), Lower(valueName)});
}

bool HeadlessHost::ReadRegistryString(const std::string& key, const std::string& valueName,
                                      std::u16string& value) {
  auto it = registry_.find({Lower(key), Lower(valueName)});
  // An absent value leaves the caller's string untouched.
  if (it == registry_.end()) return false;
  value = it->second;
  return true;
}

// ---------------------------------------------------------------- display

void HeadlessHost::SetScreenSize(int width, int height) {
  // Sizes below 1 are raised to 1. Calling this also ends a custom layout.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  customLayout_ = false;
  AllocateFrameBuffer();
  ResizeWindowPicture();
}

void HeadlessHost::SetFrameBufferLayout(const FrameBufferLayout& layout) {
  // Stays in force through orientation changes until SetScreenSize. The window picture is not
  // touched.
  customLayout_ = true;
  layout_ = layout;
  AllocateFrameBuffer();
}

void HeadlessHost::AllocateFrameBuffer() {
  // The default layout has two bytes per pixel and rows packed without gaps: 240 wide gives a row
  // stride of 480.
  if (!customLayout_) {
    FrameBufferLayout layout;
    GetScreenMetrics(layout.width, layout.height);
    layout.xStride = 2;
    layout.yStride = 2 * layout.width;
    layout_ = layout;
  }
  // Counting at least one pixel each way keeps the storage from being empty.
  const int w = std::max(layout_.width, 1), h = std::max(layout_.height, 1);
  const int64_t xs = EvenStride(layout_.xStride), ys = EvenStride(layout_.yStride);
  // The span every pixel (x, y) at x * xs + y * ys touches, with 2 bytes each.
  const int64_t lowest = std::min<int64_t>(0, (w - 1) * xs) + std::min<int64_t>(0, (h - 1) * ys);
  const int64_t highest =
      std::max<int64_t>(0, (w - 1) * xs) + std::max<int64_t>(0, (h - 1) * ys) + 2;
  frameStorage_.assign(static_cast<size_t>(highest - lowest), 0);
  // With a negative stride pixel (0, 0) is not at the front. For 240x320 with strides 2 and -480
  // the lowest offset is 319 * -480 = -153120 and the highest end is 478 + 2 = 480: 153600 bytes,
  // with the origin at 153120.
  frameOrigin_ = static_cast<size_t>(-lowest);
}

void HeadlessHost::ResizeWindowPicture() {
  int w = 0, h = 0;
  GetScreenMetrics(w, h);
  window_.width = w;
  window_.height = h;
  window_.pixels.assign(static_cast<size_t>(w) * h, 0);
}

bool HeadlessHost::QueryRawFrameBuffer(FrameBufferInfo& info) {
  if (!rawAvailable_) return false;
  info.format = layout_.format;
  info.bitsPerPixel = layout_.bitsPerPixel;
  // Points into frameStorage_, so it holds only until the buffer is laid out again by a new size,
  // layout or orientation; the caller must then ask anew.
  info.pixels = frameStorage_.data() + frameOrigin_;
  info.xStride = layout_.xStride;
  info.yStride = layout_.yStride;
  info.width = layout_.width;
  info.height = layout_.height;
  return true;
}

// Copies nothing, as the pixels are already in place. It makes the frame buffer the output that
// ReadScreen shows.
void HeadlessHost::FlushFrameBuffer() {
  ++flushes_;
  lastOutput_ = Output::FrameBuffer;
}

Picture HeadlessHost::ReadFrameBuffer() const {
  Picture picture;
  picture.width = layout_.width;
  picture.height = layout_.height;
  picture.pixels.assign(static_cast<size_t>(std::max(0, picture.width)) *
                            std::max(0, picture.height), 0);
  // The same even strides as in AllocateFrameBuffer, so each pixel is found inside the span
  // reserved there.
  const int64_t xs = EvenStride(layout_.xStride), ys = EvenStride(layout_.yStride);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      int64_t at = static_cast<int64_t>(frameOrigin_) + x * xs + y * ys;
      if (at < 0 || at + 2 > static_cast<int64_t>(frameStorage_.size())) continue;
      // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
      uint16_t v = static_cast<uint16_t>(frameStorage_[at] | (frameStorage_[at + 1] << 8));
      picture.pixels[static_cast<size_t>(y) * picture.width + x] = v;
    }
  }
  return picture;
}

// Whichever output was used last counts as the visible one.
Picture HeadlessHost::ReadScreen() const {
  return lastOutput_ == Output::Window ? window_ : ReadFrameBuffer();
}

WindowBitmap* HeadlessHost::CreateWindowBitmap(int width, int height) {
  // Both sides must lie in 1..8192.
  if (bitmapsFail_ || width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  auto* bitmap = new WindowBitmap;
  bitmap->width = width;
  bitmap->height = height;
  // The trailing parentheses zero the pixels. With pixelsWithheld_ set the caller gets a bitmap
  // without any, and still has to give it back through DestroyWindowBitmap.
  if (!pixelsWithheld_) bitmap->pixels = new uint16_t[static_cast<size_t>(width) * height]();
  ++liveBitmaps_;
  return bitmap;
}

void HeadlessHost::DestroyWindowBitmap(WindowBitmap* bitmap) {
  if (!bitmap) return;
  delete[] bitmap->pixels;
  delete bitmap;
  --liveBitmaps_;
}

// Works in two stages: it records the call with a copy of the source area, then draws that area
// stretched onto the window picture.
void HeadlessHost::PaintWindowBitmap(const WindowBitmap& bitmap, int x, int y, int w, int h,
                                     int srcW, int srcH) {
  ++paints_;
  lastOutput_ = Output::Window;
  lastPaint_ = PaintRecord();
  lastPaint_.x = x;
  lastPaint_.y = y;
  lastPaint_.w = w;
  lastPaint_.h = h;
  lastPaint_.srcW = srcW;
  lastPaint_.srcH = srcH;
  // The copy is cut to what the bitmap really holds, while the record above keeps the sizes as
  // asked.
  const int sw = std::max(0, std::min(srcW, bitmap.width));
  const int sh = std::max(0, std::min(srcH, bitmap.height));
  // By now the call has been counted and recorded, even for a bitmap without pixels.
  if (!bitmap.pixels) return;
  lastPaint_.source.width = sw;
  lastPaint_.source.height = sh;
  lastPaint_.source.pixels.resize(static_cast<size_t>(sw) * sh);
  for (int row = 0; row < sh; ++row) {
    std::copy(bitmap.pixels + static_cast<size_t>(row) * bitmap.width,
              bitmap.pixels + static_cast<size_t>(row) * bitmap.width + sw,
              lastPaint_.source.pixels.begin() + static_cast<size_t>(row) * sw);
  }
  if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
  for (int dy = 0; dy < h; ++dy) {
    const int ty = y + dy;
    if (ty < 0 || ty >= window_.height) continue;
    // Picks the nearest source row at or above: 320 rows drawn 640 high take row 5 * 320 / 640 = 2
    // for dy = 5. The product is 64 bits wide, so large sizes don't overflow.
    const int sy = static_cast<int>(static_cast<int64_t>(dy) * srcH / h);
    // Where the source area reaches past the bitmap, the window keeps its old pixels.
    if (sy >= bitmap.height) continue;
    for (int dx = 0; dx < w; ++dx) {
      const int tx = x + dx;
      if (tx < 0 || tx >= window_.width) continue;
      const int sx = static_cast<int>(static_cast<int64_t>(dx) * srcW / w);
      if (sx >= bitmap.width) continue;
      window_.pixels[static_cast<size_t>(ty) * window_.width + tx] =
          bitmap.pixels[static_cast<size_t>(sy) * bitmap.width + sx];
    }
  }
}

void HeadlessHost::FillWindowBlack(int x, int y, int w, int h) {
  lastOutput_ = Output::Window;
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Added in 64 bits, so a huge width is clipped at the window edge rather than wrapping to a
  // negative number.
  const int right = std::min<int64_t>(static_cast<int64_t>(x) + w, window_.width);
  const int bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, window_.height);
  for (int ty = top; ty < bottom; ++ty) {
    for (int tx = left; tx < right; ++tx) {
      window_.pixels[static_cast<size_t>(ty) * window_.width + tx] = 0;
    }
  }
}

// ---------------------------------------------------------------- power

bool HeadlessHost::WaitPowerNoticesTaken(int realTimeoutMs) {
  // Runs on the real clock, because the virtual one may stand still while the watcher thread
  // catches up. True means that the queue is empty, not that the last notice has been dealt with.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
  while (power_.Pending() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// ---------------------------------------------------------------- audio

std::unique_ptr<WaveOut> HeadlessHost::OpenWaveOut(int rate, int bitsPerSample, int channels,
                                                   WaveDoneCallback done, void* context) {
  if (waveOutDevices_ <= 0 || rate <= 0 || (bitsPerSample != 8 && bitsPerSample != 16) ||
      (channels != 1 && channels != 2)) {
    return nullptr;
  }
  WaveOutFormat format{rate, bitsPerSample, channels};
  auto device = std::make_unique<HeadlessWaveOut>(*this, format, done, context);
  std::lock_guard<std::mutex> lock(audioMutex_);
  // The list holds a plain pointer and the caller owns the device, so the device must be
  // unregistered before it is destroyed.
  devices_.push_back(device.get());
  lastFormat_ = format;
  return device;
}

// The order matters: a playback raises playCalls_ before it copies the device list. After the
// removal, then, either the count changes, and the newer copy lacks this device, or playing_
// falls. Both mean that no playback still holds it.
void HeadlessHost::Unregister(HeadlessWaveOut* device) {
  {
    std::lock_guard<std::mutex> lock(audioMutex_);
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
  }
  // A playback running on another thread may still hold the device; one
  // begun from now on no longer sees it.
  uint64_t calls = playCalls_.load();
  // A done callback that closes its device runs on the playing thread itself; waiting there for
  // the playback to end would never finish.
  if (playingThread_.load() == std::this_thread::get_id()) return;
  while (playing_.load() && playCalls_.load() == calls) std::this_thread::yield();
}

// Answers a copy, so that callers don't hold the lock while they use the devices. A done callback
// can then open or close a device without a deadlock.
std::vector<HeadlessWaveOut*> HeadlessHost::Devices() const {
  std::lock_guard<std::mutex> lock(audioMutex_);
  return devices_;
}

size_t HeadlessHost::PlayAudioFrames(size_t frames) {
  bool expected = false;
  // One playback at a time: a second thread, or a done callback that gets here again, is answered
  // 0 instead of waiting.
  if (!playing_.compare_exchange_strong(expected, true)) return 0;
  // Must come before Devices() copies the list, as Unregister relies on it.
  playCalls_.fetch_add(1);
  playingThread_.store(std::this_thread::get_id());
  size_t most = 0;
  for (HeadlessWaveOut* device : Devices()) {
    most = std::max(most, device->Play(frames, capture_, captureMutex_));
  }
  // Cleared before playing_ falls; the other way round it could wipe the id of a playback just
  // begun on another thread.
  playingThread_.store(std::thread::id());
  playing_.store(false);
  return most;
}

// Goes through the same steps as PlayAudioFrames, but turns the time into frames for each device
// by itself, since their rates may differ. The answer is the largest count, not the sum.
size_t HeadlessHost::PlayAudioMs(uint32_t ms) {
  bool expected = false;
  if (!playing_.compare_exchange_strong(expected, true)) return 0;
  playCalls_.fetch_add(1);
  playingThread_.store(std::this_thread::get_id());
  size_t most = 0;
  for (HeadlessWaveOut* device : Devices()) {
    most = std::max(most, device->Play(device->FramesForMs(ms), capture_, captureMutex_));
  }
  playingThread_.store(std::thread::id());
  playing_.store(false);
  return most;
}

void HeadlessHost::AutoPlay(uint32_t ms) { PlayAudioMs(ms); }

std::vector<int16_t> HeadlessHost::AudioCapture() const {
  // Playback is handed this same mutex along with the buffer, so the copy is made under it.
  std::lock_guard<std::mutex> lock(captureMutex_);
  return capture_.Samples();
}

void HeadlessHost::SetAudioCaptureLimit(size_t samples) {
  std::lock_guard<std::mutex> lock(captureMutex_);
  capture_.SetLimit(samples);
}

size_t HeadlessHost::AudioCaptureLimit() const {
  std::lock_guard<std::mutex> lock(captureMutex_);
  return capture_.Limit();
}

void HeadlessHost::ClearAudioCapture() {
  std::lock_guard<std::mutex> lock(captureMutex_);
  capture_.Clear();
}

int HeadlessHost::OpenWaveOuts() const {
  std::lock_guard<std::mutex> lock(audioMutex_);
  return static_cast<int>(devices_.size());
}

// Kept when the device is closed, so it tells of the last successful open.
WaveOutFormat HeadlessHost::LastWaveOutFormat() const {
  std::lock_guard<std::mutex> lock(audioMutex_);
  return lastFormat_;
}

size_t HeadlessHost::QueuedAudioBuffers() const {
  size_t total = 0;
  for (HeadlessWaveOut* device : Devices()) total += device->Queued();
  return total;
}

bool HeadlessHost::AudioPaused() const {
  // One paused device is enough for true.
  for (HeadlessWaveOut* device : Devices()) {
    if (device->Paused()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- files

void HeadlessHost::FailNext(FileOp op, int count, int error) { failNext_[op] = {count, error}; }

void HeadlessHost::SetFilePredicate(
    std::function<bool(FileOp op, const std::string& path)> predicate, int error) {
  filePredicate_ = std::move(predicate);
  predicateError_ = error;
}

// Ends the planned failures only; the call counts and the log stay.
void HeadlessHost::ClearFileFaults() {
  failNext_.clear();
  filePredicate_ = nullptr;
}

int HeadlessHost::FileCallCount(FileOp op) const {
  auto it = fileCalls_.find(op);
  return it == fileCalls_.end() ? 0 : it->second;
}

// Counts and logs first, so failed calls are included. Planned failures go before the predicate,
// which isn't asked while any remain: two planned for Write with error 13 fail two writes with
// LastError 13, and the third is up to the predicate.
bool HeadlessHost::Faulted(FileOp op, const std::string& path) {
  ++fileCalls_[op];
  if (recordFileCalls_) fileCallLog_.push_back({op, path});
  auto it = failNext_.find(op);
  if (it != failNext_.end() && it->second.count > 0) {
    --it->second.count;
    PosixFileSystem::SetLastError(it->second.error);
    return true;
  }
  if (filePredicate_ && filePredicate_(op, path)) {
    PosixFileSystem::SetLastError(predicateError_);
    return true;
  }
  return false;
}

FileHandle* HeadlessHost::OpenFile(const std::string& path, FileMode mode, bool write) {
  // A planned failure returns before DesktopSystem is called, so nothing on disk changes.
  if (Faulted(FileOp::Open, path)) return nullptr;
  return DesktopSystem::OpenFile(path, mode, write);
}

bool HeadlessHost::ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) {
  // A null handle is logged with an empty path. The count is set to 0 so that the caller doesn't
  // read a stale one.
  if (Faulted(FileOp::Read, file ? file->path : std::string())) {
    got = 0;
    return false;
  }
  return DesktopSystem::ReadFile(file, buffer, n, got);
}

bool HeadlessHost::WriteFile(FileHandle* file, const void* buffer, uint32_t n,
                             uint32_t& written) {
  if (Faulted(FileOp::Write, file ? file->path : std::string())) {
    written = 0;
    return false;
  }
  return DesktopSystem::WriteFile(file, buffer, n, written);
}

int64_t HeadlessHost::SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) {
  if (Faulted(FileOp::Seek, file ? file->path : std::string())) return -1;
  return DesktopSystem::SeekFile(file, offset, origin);
}

int64_t HeadlessHost::GetFileSize(FileHandle* file) {
  if (Faulted(FileOp::Size, file ? file->path : std::string())) return -1;
  return DesktopSystem::GetFileSize(file);
}

bool HeadlessHost::FlushFile(FileHandle* file) {
  if (Faulted(FileOp::Flush, file ? file->path : std::string())) return false;
  return DesktopSystem::FlushFile(file);
}

void HeadlessHost::CloseFile(FileHandle* file) {
  // Counted by hand instead of through Faulted: closing can't be made to fail, so the handle
  // always goes on to DesktopSystem.
  ++fileCalls_[FileOp::Close];
  if (recordFileCalls_) fileCallLog_.push_back({FileOp::Close, file ? file->path : std::string()});
  DesktopSystem::CloseFile(file);
}

bool HeadlessHost::DeleteFile(const std::string& path) {
  if (Faulted(FileOp::Delete, path)) return false;
  return DesktopSystem::DeleteFile(path);
}

bool HeadlessHost::RenameFile(const std::string& from, const std::string& to) {
  // The predicate and the log see the old name only, so a fault can't be aimed at the target.
  if (Faulted(FileOp::Rename, from)) return false;
  return DesktopSystem::RenameFile(from, to);
}

bool HeadlessHost::FlushFolder(const std::string& path) {
  if (Faulted(FileOp::FlushFolder, path)) return false;
  return DesktopSystem::FlushFolder(path);
}

bool HeadlessHost::CreateFolder(const std::string& path) {
  if (Faulted(FileOp::CreateFolder, path)) return false;
  return DesktopSystem::CreateFolder(path);
}

// ---------------------------------------------------------------- problems

void HeadlessHost::ReportProblem(const std::string& text, const std::string& path) {
  // Kept whether or not it is echoed.
  problems_.push_back(ProblemLine(text, path));
  if (echoProblems_) std::fprintf(stderr, "%s\n", problems_.back().c_str());
}

}  // namespace host
