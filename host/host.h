// The host layer: everything the engine needs from the machine it runs on.
//
// The engine was written for a handheld with a window system, a raw frame
// buffer, wave-out audio and power notifications. This header is the small
// contract that stands in for those services; back ends (SDL2 for a real
// window, headless for tests) implement it. Engine and game code include this
// header and never a system header.
//
// Conventions for every call below unless stated otherwise:
//  - Main thread only.
//  - Paths are engine paths: backslash separators ("\home\me\Brastle\"),
//    mapped to the host's own separator inside the back end.
//  - Texts are narrow bytes in the device's code page (Windows-1252) unless the
//    type says char16_t (UTF-16).
//  - Times are milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// ---------------------------------------------------------------- events

enum class EventType : uint8_t {
  None,
  Create,          // the window exists
  Destroy,         // the window is being destroyed
  Quit,            // GetEvent answers false for this one; exitCode carries the code
  Timer,           // timerId
  KeyDown,         // key: device virtual-key code (keys.h)
  KeyUp,           // key
  Char,            // character: 8 backspace, 0x1B Escape, printable bytes
  StylusDown,      // xWord, yWord: window pixels as 16-bit words (may be negative)
  StylusUp,
  StylusMove,      // only while the stylus is down
  Activate,        // the window became active
  Deactivate,
  FocusGained,
  FocusLost,
  Paint,           // the window must be repainted
  SettingChange,   // setting: 0x3002 for a display reset (screen rotation)
  Wake,            // the private wake-up message posted by the power watcher
};

// The private message number the power watcher posts after a long sleep.
constexpr int kWakeMessage = 2025;
constexpr uint32_t kSettingChangeReset = 0x3002;

struct Event {
  EventType type = EventType::None;
  uint32_t timerId = 0;
  uint32_t key = 0;
  uint32_t character = 0;
  uint16_t xWord = 0;  // stylus position as the device reports it: two 16-bit
  uint16_t yWord = 0;  // words that the receiver sign-extends
  uint32_t setting = 0;
  int exitCode = 0;
};

// ---------------------------------------------------------------- display

// Layout of the raw frame buffer. Strides are in bytes and may be negative
// (a panel scanned in another direction); pixels points at pixel (0, 0).
struct FrameBufferInfo {
  int format = 0;         // 1 = RGB565 (the only format the back ends offer)
  int bitsPerPixel = 16;
  uint8_t* pixels = nullptr;  // owned by the host, valid until shutdown
  int xStride = 2;
  int yStride = 0;
  int width = 0;
  int height = 0;
};

// A window bitmap: an RGB565 picture with top-down rows of exactly width
// pixels, painted into the window on request (the DIB section's role).
struct WindowBitmap {
  uint16_t* pixels = nullptr;  // owned by the host until DestroyWindowBitmap
  int width = 0;
  int height = 0;
};

// ---------------------------------------------------------------- files

enum class FileMode : uint8_t { OpenExisting, CreateAlways };
enum class SeekOrigin : uint8_t { Begin, Current, End };
enum class FileOp : uint8_t {
  Open, Read, Write, Seek, Size, Delete, Rename, CreateFolder, Flush, FlushFolder, Close
};

struct FileHandle;  // opaque, owned by the host until CloseFile

// ---------------------------------------------------------------- audio

// One wave-out buffer. The caller owns the memory and must not touch data
// between Write and the done notification.
struct WaveBuffer {
  const int16_t* data = nullptr;
  uint32_t bytes = 0;
  void* user = nullptr;  // free for the caller
};

// Called when the device has finished playing a buffer. Runs on the audio
// thread (SDL) or inside HeadlessHost::PlayAudio (headless).
using WaveDoneCallback = void (*)(WaveBuffer* buffer, void* context);

class WaveOut {
 public:
  virtual ~WaveOut() = default;
  // Queues a buffer for playing; false when the device refuses it.
  virtual bool Write(WaveBuffer* buffer) = 0;
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  // Stops playing and hands every queued buffer back through the callback.
  virtual void Reset() = 0;
};

// ---------------------------------------------------------------- power

struct PowerNotice {
  uint32_t transition = 1;   // 1 = a power-state transition
  uint32_t stateFlags = 0;   // 0x200000 suspend, 0x10000 on
};
constexpr uint32_t kPowerStateSuspend = 0x200000;
constexpr uint32_t kPowerStateOn = 0x10000;

enum class PowerWait : uint8_t { Stopped, Notice, Timeout, Error };

// ---------------------------------------------------------------- the system

class System {
 public:
  virtual ~System() = default;

  // --- window and events
  // Creates the one main window (class and title identify the program for the
  // single-instance test). Posts Create. False when no window can be made.
  virtual bool CreateMainWindow(const std::string& className, const std::string& title) = 0;
  // True when a window of this class and title already runs in another
  // process; that window is then brought to the front where the host can.
  virtual bool FindAndRaiseExistingWindow(const std::string& className,
                                          const std::string& title) = 0;
  // Waits for the next event. Answers false for Quit (with its exit code in
  // the event). Timers and the window's own events are produced here.
  virtual bool GetEvent(Event& event) = 0;
  // Queues Quit with the code; the loop ends when it is taken.
  virtual void PostQuit(int exitCode) = 0;
  // Queues an event for the main window; any thread.
  virtual void PostEvent(const Event& event) = 0;
  // Asks for a Paint event (the whole window is invalid).
  virtual void InvalidateWindow() = 0;
  virtual void SetFullScreen(bool on) = 0;

  // --- timers: one Timer event per elapsed period at most; a killed timer
  // delivers nothing more, also when its event is already due.
  virtual bool SetTimer(uint32_t id, uint32_t periodMs) = 0;
  virtual void KillTimer(uint32_t id) = 0;

  // --- clock; any thread
  virtual uint32_t GetTickCount() = 0;  // wraps after 49.7 days
  virtual void Sleep(uint32_t ms) = 0;  // 0 yields

  // --- message boxes: topmost, OK only; blocks until dismissed where a user
  // can see it, never in the headless back end.
  virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text) = 0;

  // --- device answers
  virtual void GetOsVersion(int& major, int& minor) = 0;
  virtual std::u16string GetOemInfo() = 0;
  virtual void GetScreenMetrics(int& width, int& height) = 0;
  // The work area outside the task bar (used when leaving full screen).
  virtual void GetWorkArea(int& x, int& y, int& width, int& height) = 0;
  // Display orientation: 0, 1 (90), 2 (180), 4 (270). HasOrientationApi is
  // false where the system offers no orientation control.
  virtual bool HasOrientationApi() = 0;
  virtual int QueryDisplayOrientation() = 0;
  virtual bool SetDisplayOrientation(int orientation) = 0;
  // The shell's configuration-XML service (key-click setting). Answers the
  // reply document in answer; false when the service fails.
  virtual bool ProcessConfigXml(const std::u16string& document, std::u16string& answer) = 0;
  // Passes a key press or release on to the system (the phone application).
  virtual void SendSystemKey(uint32_t key, bool down) = 0;
  // A registry string value under the local machine; false when absent.
  virtual bool ReadRegistryString(const std::string& key, const std::string& valueName,
                                  std::u16string& value) = 0;
  // Resets the system's and the shell's idle timers.
  virtual void KeepAwake() = 0;

  // --- display output
  // The raw frame buffer; false where the device has none.
  virtual bool QueryRawFrameBuffer(FrameBufferInfo& info) = 0;
  // Makes what was written into the raw frame buffer since the last call
  // visible (the device shows writes at once; a desktop needs a flip).
  virtual void FlushFrameBuffer() = 0;
  // Creates an RGB565 window bitmap of the size asked; null when it cannot. A
  // host that cannot lend the bitmap's memory answers it with null pixels;
  // the engine then treats it as missing.
  virtual WindowBitmap* CreateWindowBitmap(int width, int height) = 0;
  virtual void DestroyWindowBitmap(WindowBitmap* bitmap) = 0;
  // Paints the bitmap's (0, 0, srcW, srcH) into the window at (x, y, w, h),
  // stretched with nearest-neighbour sampling when the sizes differ.
  virtual void PaintWindowBitmap(const WindowBitmap& bitmap, int x, int y, int w, int h,
                                 int srcW, int srcH) = 0;
  // Fills a window rectangle with black.
  virtual void FillWindowBlack(int x, int y, int w, int h) = 0;

  // --- power notifications for the watcher thread; any thread.
  virtual bool PowerNotificationsAvailable() = 0;
  // Waits up to timeoutMs (negative: no limit) for a notice or StopPowerWait.
  virtual PowerWait WaitPowerNotice(int timeoutMs, PowerNotice& notice) = 0;
  // Makes the current and every later WaitPowerNotice answer Stopped until
  // ResetPowerWait.
  virtual void StopPowerWait() = 0;
  virtual void ResetPowerWait() = 0;

  // --- wave-out audio
  virtual int WaveOutDeviceCount() = 0;
  // Opens the output at rate (Hz), bitsPerSample (16) and channels (1 or 2).
  virtual std::unique_ptr<WaveOut> OpenWaveOut(int rate, int bitsPerSample, int channels,
                                               WaveDoneCallback done, void* context) = 0;

  // --- files and folders (engine paths)
  // Opens a file for reading (and writing when write is set), shared for
  // reading. Null on failure; LastError then tells why.
  virtual FileHandle* OpenFile(const std::string& path, FileMode mode, bool write) = 0;
  // Reads up to n bytes; got receives the count. False on an error.
  virtual bool ReadFile(FileHandle* file, void* buffer, uint32_t n, uint32_t& got) = 0;
  virtual bool WriteFile(FileHandle* file, const void* buffer, uint32_t n, uint32_t& written) = 0;
  // Answers the new position, or -1 on an error.
  virtual int64_t SeekFile(FileHandle* file, int64_t offset, SeekOrigin origin) = 0;
  // Answers the size in bytes, or -1.
  virtual int64_t GetFileSize(FileHandle* file) = 0;
  // Answers once everything written through the handle is on the storage
  // itself, not only in the system's cache, so that a power loss after it
  // cannot take the data back. False on an error: the data may be lost. Where
  // the storage has nothing to flush this answers true.
  virtual bool FlushFile(FileHandle* file) = 0;
  virtual void CloseFile(FileHandle* file) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // Replaces to with from in one step (the temp-then-rename save).
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  // Does for a folder's list of names what FlushFile does for a file's bytes:
  // a rename or a new file in the folder survives a power loss once this
  // answered true. The temp-then-rename save is write, FlushFile, CloseFile,
  // RenameFile, FlushFolder on the target's folder.
  virtual bool FlushFolder(const std::string& path) = 0;
  // Whether a file or folder of this path exists.
  virtual bool PathExists(const std::string& path) = 0;
  // Whether a folder of this path exists (a file of that name is no folder).
  virtual bool FolderExists(const std::string& path) = 0;
  virtual bool CreateFolder(const std::string& path) = 0;
  // Member names of a folder (files and folders, without "." and "..").
  virtual std::vector<std::string> ListFolder(const std::string& path) = 0;
  // The last error code of a failed file call (0 none).
  virtual int LastError() = 0;
  // The program's own path, e.g. "\opt\brastle\brastle". A folder the engine
  // could not hold may be answered under a short path of the host's own
  // ("\Program\brastle") that the file calls map back; likewise the save
  // folder's registry value.
  virtual std::string GetProgramPath() = 0;

  // --- diagnostics
  // Tells whoever runs the program of a problem that does not stop it, such
  // as a save folder that cannot serve; path (may be empty) is the engine path
  // it concerns, shown in the host's own form. Desktop: one line on standard
  // error.
  virtual void ReportProblem(const std::string& text, const std::string& path) = 0;
  // A step of the program's own flow, such as the screen it now shows, for
  // whoever traces the run; nothing unless events are traced
  // (BRASTLE_TRACE_EVENTS). Desktop: "brastle: note TEXT" on standard error.
  virtual void TraceNote(const std::string& text) {}
};

// The back end in use. Install is called once at start-up (or by a test);
// Get fails hard when nothing is installed.
void Install(System* system);
System& Get();
bool IsInstalled();

}  // namespace host
