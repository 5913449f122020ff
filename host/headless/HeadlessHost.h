// A host without a window, for tests and scripted runs. Time is virtual: it
// moves only when the program waits for an event with nothing to do (the
// clock jumps to the next due timer), when it sleeps, or when a test advances
// it. Nothing ever blocks: message boxes are recorded, a run with no event,
// no timer and no driver action ends with kStallExitCode.
//
// Defaults of HeadlessHost(): a 240x320 screen with a matching raw frame
// buffer, system 5.2, OEM text "Brastle Desktop", orientation 0 with the
// orientation API, no registry values, no key-click parameters, one wave-out
// device, power notifications available, audio played only by PlayAudio* and
// captured up to kTestCaptureSamples.
//
// CreateMainWindow queues Create, Activate and FocusGained and invalidates the
// window, as showing a window does on the device.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/common/DesktopSystem.h"
#include "host/common/HostSettings.h"
#include "host/common/PowerNoticeQueue.h"
#include "host/headless/SampleRing.h"
#include "host/host.h"

namespace host {

// What HeadlessHost() captures of the audio: 2 MiB, over 20 s of the engine's
// 22050 Hz mono.
constexpr size_t kTestCaptureSamples = size_t{1} << 20;

// The exit code of a run that stalled: no event, no timer, nothing from the driver.
constexpr int kStallExitCode = 86;

// An RGB565 picture with rows of exactly width pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The raw frame buffer's layout. Strides are in bytes and may be negative; the
// lowest bit of a stride is ignored, as the device's copy ignores it.
struct FrameBufferLayout {
  int width = 240;
  int height = 320;
  int xStride = 2;
  int yStride = 480;
  int format = 1;
  int bitsPerPixel = 16;
};

struct MessageBoxRecord {
  std::u16string caption;
  std::u16string text;
};

// One PaintWindowBitmap call: its arguments and the source pixels it read.
struct PaintRecord {
  int x = 0, y = 0, w = 0, h = 0, srcW = 0, srcH = 0;
  Picture source;  // the bitmap's (0, 0, srcW, srcH), clipped to the bitmap
};

struct WaveOutFormat {
  int rate = 0;
  int bitsPerSample = 0;
  int channels = 0;
};

class HeadlessWaveOut;

class HeadlessHost : public DesktopSystem {
 public:
  HeadlessHost();
  // The screen, device identity, registry value, key-click parameters and
  // program folder from the settings; audio plays in step with the clock and
  // message boxes are echoed to stderr.
  explicit HeadlessHost(const HostSettings& settings);
  ~HeadlessHost() override;

  // ------------------------------------------------------------ test API: clock
  uint32_t Now() const { return now_.load(); }
  // Moves the clock on (plays audio in step when auto-play is on).
  void AdvanceTime(uint32_t ms);

  // ------------------------------------------------------------ test API: events
  // Same as PostEvent; any thread.
  void QueueEvent(const Event& event) { PostEvent(event); }
  void QueueKey(uint32_t virtualKey, bool down);
  void QueueChar(uint32_t character);
  // type: StylusDown, StylusUp or StylusMove; coordinates become 16-bit words.
  void QueueStylus(EventType type, int x, int y);
  size_t PendingEvents() const;
  // Called by GetEvent when the queue is empty, before it produces the next
  // timer (or the stall answer). Answer true when it did something (queued an
  // event, moved the clock...), false to let time run.
  using Driver = std::function<bool(HeadlessHost& host)>;
  void SetDriver(Driver driver) { driver_ = std::move(driver); }

  bool HasTimers() const { return !timers_.empty(); }
  bool TimerActive(uint32_t id) const { return timers_.count(id) != 0; }
  // The due time of the next timer; false when none is set.
  bool NextTimerDue(uint32_t& due) const;
  uint64_t TimerEventCount() const { return timerEvents_; }

  bool WindowCreated() const { return windowCreated_; }
  const std::string& WindowClass() const { return windowClass_; }
  const std::string& WindowTitle() const { return windowTitle_; }
  void SetWindowCreationFails(bool fails) { windowCreationFails_ = fails; }
  // FindAndRaiseExistingWindow answers this; each true answer counts a raise.
  void SetExistingInstance(bool exists) { existingInstance_ = exists; }
  int RaiseCount() const { return raiseCount_; }
  bool FullScreen() const { return fullScreen_; }

  // ------------------------------------------------------------ test API: display
  // The device screen in orientation 0. Resets the frame buffer to match.
  void SetScreenSize(int width, int height);
  // A frame buffer of its own layout instead of the screen's; reallocates.
  void SetFrameBufferLayout(const FrameBufferLayout& layout);
  FrameBufferLayout GetFrameBufferLayout() const { return layout_; }
  void SetRawFrameBufferAvailable(bool available) { rawAvailable_ = available; }
  void SetWindowBitmapsFail(bool fail) { bitmapsFail_ = fail; }
  // Window bitmaps are made, but their pixels are not lent (null).
  void SetWindowBitmapPixelsWithheld(bool withheld) { pixelsWithheld_ = withheld; }

  // The frame buffer's pixels read through its strides.
  Picture ReadFrameBuffer() const;
  // What PaintWindowBitmap and FillWindowBlack painted (screen-sized).
  Picture ReadWindowPicture() const { return window_; }
  // Whichever of the two was brought to the screen last (the frame buffer by
  // FlushFrameBuffer, the window by painting).
  Picture ReadScreen() const;
  // The last PaintWindowBitmap call; null before the first.
  const PaintRecord* LastPaint() const { return paints_ ? &lastPaint_ : nullptr; }
  int PaintCount() const { return paints_; }
  int InvalidateCount() const { return invalidates_; }
  int FlushCount() const { return flushes_; }
  int LiveWindowBitmaps() const { return liveBitmaps_; }

  // ------------------------------------------------------------ test API: message boxes
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
  // The texts in UTF-8, in order.
  std::vector<std::string> MessageTexts() const;
  void ClearMessageBoxes() { boxes_.clear(); }
  void SetEchoMessageBoxes(bool echo) { echoBoxes_ = echo; }

  // ------------------------------------------------------------ test API: files
  // The next count calls of op fail with the error code (LastError answers it).
  void FailNext(FileOp op, int count, int error = EIO);
  // Calls for which the predicate answers true fail with the error code.
  // Read, Write, Seek and Size see the path the file was opened with; Rename
  // sees the source.
  void SetFilePredicate(std::function<bool(FileOp op, const std::string& path)> predicate,
                        int error = EIO);
  void ClearFileFaults();
  // Calls of op so far, failed ones included. Close is counted but never fails.
  int FileCallCount(FileOp op) const;
  // With recording on, every file call from then on, failed ones included, in
  // order, with the path the fault predicate sees (FlushFolder: the folder).
  struct FileCall {
    FileOp op;
    std::string path;
  };
  void RecordFileCalls(bool on) { recordFileCalls_ = on; }
  const std::vector<FileCall>& FileCalls() const { return fileCallLog_; }

  // ------------------------------------------------------------ test API: problems
  // ReportProblem's lines as the desktop prints them, in order; echoed to
  // stderr when the host was made from settings.
  const std::vector<std::string>& Problems() const { return problems_; }
  void ClearProblems() { problems_.clear(); }

  // ------------------------------------------------------------ test API: device
  void SetOsVersion(int major, int minor) { osMajor_ = major; osMinor_ = minor; }
  void SetOemInfo(const std::u16string& text) { oemInfo_ = text; }
  void SetOrientationApi(bool available) { orientationApi_ = available; }
  // Sets the orientation as the user would (metrics follow), not counted as a
  // program call.
  void SetOrientation(int orientation);
  int Orientation() const { return orientation_; }
  // SetDisplayOrientation calls made by the program, in order.
  const std::vector<int>& OrientationCalls() const { return orientationCalls_; }
  void SetRegistryValue(const std::string& key, const std::string& valueName,
                        const std::u16string& value);
  void RemoveRegistryValue(const std::string& key, const std::string& valueName);
  KeyClickStore& ConfigXml() { return keyClick_; }
  // Every document given to ProcessConfigXml, in order.
  const std::vector<std::u16string>& ConfigXmlDocuments() const { return configDocuments_; }
  void SetConfigXmlFails(bool fails) { configFails_ = fails; }
  const std::vector<std::pair<uint32_t, bool>>& SystemKeys() const { return systemKeys_; }
  int KeepAwakeCount() const { return keepAwakes_; }
  void SetProgramPath(const std::string& hostPath) { SetProgramHostPath(hostPath); }

  // ------------------------------------------------------------ test API: power
  void QueuePowerNotice(const PowerNotice& notice) { power_.Push(notice); }
  void SetPowerNotificationsAvailable(bool available) { powerAvailable_ = available; }
  // Waits (real time) until every queued notice was taken by a waiter.
  bool WaitPowerNoticesTaken(int realTimeoutMs);
  PowerNoticeQueue& Power() { return power_; }

  // ------------------------------------------------------------ test API: audio
  void SetWaveOutDeviceCount(int count) { waveOutDevices_ = count; }
  // Plays up to frames sample frames (ms of sound) of every open device on
  // this thread: the samples go to the capture, finished buffers come back
  // through the done callback here. Answers the frames played.
  size_t PlayAudioFrames(size_t frames);
  size_t PlayAudioMs(uint32_t ms);
  // Auto-play: the devices play in step with the virtual clock (time slept by
  // the program is played at its next GetEvent, never inside Sleep).
  void SetAudioAutoPlay(bool on) { autoPlay_ = on; }
  // The samples played since the last clear, the newest AudioCaptureLimit of
  // them (interleaved when stereo; 8-bit as 16-bit).
  std::vector<int16_t> AudioCapture() const;
  void ClearAudioCapture();
  // How many samples the capture keeps: kTestCaptureSamples for HeadlessHost(),
  // none for a host made from settings (a scripted run never reads them).
  void SetAudioCaptureLimit(size_t samples);
  size_t AudioCaptureLimit() const;
  int OpenWaveOuts() const;
  WaveOutFormat LastWaveOutFormat() const;
  // Buffers queued and not yet handed back, over every device.
  size_t QueuedAudioBuffers() const;
  bool AudioPaused() const;

  // ------------------------------------------------------------ host::System
  bool CreateMainWindow(const std::string& className, const std::string& title) override;
  bool FindAndRaiseExistingWindow(const std::string& className,
                                  const std::string& title) override;
  bool GetEvent(Event& event) override;
  void PostQuit(int exitCode) override;
  void PostEvent(const Event& event) override;
  void InvalidateWindow() override;
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  bool SetTimer(uint32_t id, uint32_t periodMs) override;
  void KillTimer(uint32_t id) override { timers_.erase(id); }
  uint32_t GetTickCount() override { return now_.load(); }
  void Sleep(uint32_t ms) override;
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
  void GetScreenMetrics(int& width, int& height) override;
  void GetWorkArea(int& x, int& y, int& width, int& height) override;
  bool HasOrientationApi() override { return orientationApi_; }
  int QueryDisplayOrientation() override { return orientation_; }
  bool SetDisplayOrientation(int orientation) override;
  bool ProcessConfigXml(const std::u16string& document, std::u16string& answer) override;
  void SendSystemKey(uint32_t key, bool down) override { systemKeys_.emplace_back(key, down); }
  bool ReadRegistryString(const std::string& key, const std::string& valueName,
                          std::u16string& value) override;
  void KeepAwake() override { ++keepAwakes_; }
  bool QueryRawFrameBuffer(FrameBufferInfo& info) override;
  void FlushFrameBuffer() override;
  WindowBitmap* CreateWindowBitmap(int width, int height) override;
  void DestroyWindowBitmap(WindowBitmap* bitmap) override;
  void PaintWindowBitmap(const WindowBitmap& bitmap, int x, int y, int w, int h, int srcW,
                         int srcH) override;
  void FillWindowBlack(int x, int y, int w, int h) override;
  bool PowerNotificationsAvailable() override { return powerAvailable_; }
  int WaveOutDeviceCount() override { return waveOutDevices_; }
  std::unique_ptr<WaveOut> OpenWaveOut(int rate, int bitsPerSample, int channels,
                                       WaveDoneCallback done, void* context) override;
  FileHandle* OpenFile(const std::string& path, FileMode mode, bool write) override;
  bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) override;
  bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t& written) override;
  int64_t SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) override;
  int64_t GetFileSize(FileHandle* file) override;
  bool FlushFile(FileHandle* file) override;
  void CloseFile(FileHandle* file) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool FlushFolder(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  void ReportProblem(const std::string& text, const std::string& path) override;

 private:
  friend class HeadlessWaveOut;
  struct Timer {
    uint32_t period = 1;
    uint32_t due = 0;
  };
  enum class Output : uint8_t { FrameBuffer, Window };

  bool TakeEvent(Event& event);
  bool Faulted(FileOp op, const std::string& path);
  void AllocateFrameBuffer();
  void ResizeWindowPicture();
  void MarkBusyYield();
  void Unregister(HeadlessWaveOut* device);
  std::vector<HeadlessWaveOut*> Devices() const;
  void AutoPlay(uint32_t ms);

  // clock
  std::atomic<uint32_t> now_{0};
  std::atomic<int> yieldsSinceEvent_{0};

  // events
  mutable std::mutex eventMutex_;
  std::deque<Event> events_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  bool paintPending_ = false;
  Driver driver_;
  bool inDriver_ = false;
  std::map<uint32_t, Timer> timers_;
  uint64_t timerEvents_ = 0;
  bool traceEvents_ = false;

  // window
  bool windowCreated_ = false;
  bool windowCreationFails_ = false;
  std::string windowClass_;
  std::string windowTitle_;
  bool existingInstance_ = false;
  int raiseCount_ = 0;
  bool fullScreen_ = false;

  // display
  int screenWidth_ = 240;
  int screenHeight_ = 320;
  bool customLayout_ = false;
  FrameBufferLayout layout_;
  std::vector<uint8_t> frameStorage_;
  size_t frameOrigin_ = 0;  // byte offset of pixel (0, 0) in frameStorage_
  bool rawAvailable_ = true;
  bool bitmapsFail_ = false;
  bool pixelsWithheld_ = false;
  Picture window_;
  Output lastOutput_ = Output::FrameBuffer;
  PaintRecord lastPaint_;
  int paints_ = 0;
  int invalidates_ = 0;
  int flushes_ = 0;
  int liveBitmaps_ = 0;

  // message boxes
  std::vector<MessageBoxRecord> boxes_;
  bool echoBoxes_ = false;

  // files
  struct FailCount {
    int count = 0;
    int error = EIO;
  };
  std::map<FileOp, FailCount> failNext_;
  std::function<bool(FileOp, const std::string&)> filePredicate_;
  int predicateError_ = EIO;
  std::map<FileOp, int> fileCalls_;
  bool recordFileCalls_ = false;
  std::vector<FileCall> fileCallLog_;
  std::vector<std::string> problems_;
  bool echoProblems_ = false;

  // device
  bool orientationApi_ = true;
  int orientation_ = 0;
  std::vector<int> orientationCalls_;
  std::map<std::pair<std::string, std::string>, std::u16string> registry_;
  std::vector<std::u16string> configDocuments_;
  bool configFails_ = false;
  std::vector<std::pair<uint32_t, bool>> systemKeys_;
  int keepAwakes_ = 0;

  // power
  bool powerAvailable_ = true;

  // audio
  int waveOutDevices_ = 1;
  bool autoPlay_ = false;
  std::atomic<bool> playing_{false};
  std::atomic<uint64_t> playCalls_{0};  // playbacks begun, for a device going away
  std::atomic<std::thread::id> playingThread_{};
  std::atomic<uint32_t> owedAudioMs_{0};  // slept time the devices still have to play
  mutable std::mutex audioMutex_;
  std::vector<HeadlessWaveOut*> devices_;
  mutable std::mutex captureMutex_;  // taken inside a device's own lock
  SampleRing capture_;
  WaveOutFormat lastFormat_;
};

}  // namespace host
