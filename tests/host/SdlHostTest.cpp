// The SDL back end on SDL's dummy video and audio drivers: no display, no
// sound card, real threads and real time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "host/common/HostSettings.h"
#include "host/sdl/SdlHost.h"
#include "TempFolder.h"

namespace {

using host::Event;
using host::EventType;

// SetUp() fills settings_ with a 240x320 screen, and nothing reaches the back end until Start()
// passes them on. A test that needs another setting changes settings_ before that call, as the
// orientation test does.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL chooses its drivers from the environment when it initialises, so both variables must be
    // set before Start(). The final 1 overrides a value already present in the developer's shell.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", folder_.Host().c_str(), 1);
    settings_.screenWidth = 240;
    settings_.screenHeight = 320;
  }
  // A failed creation is recorded with its error text but does not stop the test, so callers check
  // for null before they use the result.
  std::unique_ptr<host::System> Start() {
    std::string error;
    auto sdl = host::CreateSdlHost(settings_, error);
    EXPECT_NE(sdl, nullptr) << error;
    return sdl;
  }
  // The next event that is not a Paint.
  static Event Next(host::System& h) {
    // The result of GetEvent is dropped, so a Quit would be handed back like any other event. The
    // call waits while nothing is queued.
    Event e;
    do {
      h.GetEvent(e);
    } while (e.type == EventType::Paint);
    return e;
  }
  TempFolder folder_;
  host::HostSettings settings_;
};

TEST_F(SdlHostTest, WindowShowsTheConfiguredScreen) {
  auto h = Start();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->CreateMainWindow("BrastleTest", "BrastleTest"));
  std::vector<EventType> first;
  for (int i = 0; i < 4; ++i) {
    Event e;
    ASSERT_TRUE(h->GetEvent(e));
    first.push_back(e.type);
  }
  EXPECT_EQ(first, (std::vector<EventType>{EventType::Create, EventType::Activate,
                                           EventType::FocusGained, EventType::Paint}));
  int w = 0, ht = 0;
  h->GetScreenMetrics(w, ht);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(ht, 320);
  host::FrameBufferInfo info;
  ASSERT_TRUE(h->QueryRawFrameBuffer(info));
  EXPECT_EQ(info.format, 1);
  EXPECT_EQ(info.width, 240);
  // A row is 240 pixels of two bytes each, so 480 bytes.
  EXPECT_EQ(info.yStride, 480);
  info.pixels[0] = 0xFF;
  h->FlushFrameBuffer();
  host::WindowBitmap* bitmap = h->CreateWindowBitmap(240, 320);
  ASSERT_NE(bitmap, nullptr);
  h->PaintWindowBitmap(*bitmap, 0, 0, 480, 640, 240, 320);  // clipped to the screen
  // This rectangle starts outside the top left corner and ends far past the bottom right one, so
  // the fill has to be cut on all four sides.
  h->FillWindowBlack(-10, -10, 5000, 5000);
  h->DestroyWindowBitmap(bitmap);
}

TEST_F(SdlHostTest, TimersComeInRealTimeAndStopWhenKilled) {
  auto h = Start();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->SetTimer(1, 20));
  uint32_t start = h->GetTickCount();
  Event e = Next(*h);
  EXPECT_EQ(e.type, EventType::Timer);
  EXPECT_EQ(e.timerId, 1u);
  // The start tick is read after the timer is set and ticks are whole milliseconds, so a 20 ms
  // wait may measure as 19.
  EXPECT_GE(h->GetTickCount() - start, 19u);
  h->KillTimer(1);
  // The 100 ms delay spans five periods of the killed timer. If it still ran, Next() would return
  // a Timer event before the Wake.
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Event wake;
    wake.type = EventType::Wake;
    h->PostEvent(wake);
  });
  e = Next(*h);  // no timer: only the posted event ends the wait
  // The thread uses h by reference, so it must end before h goes out of scope.
  poster.join();
  EXPECT_EQ(e.type, EventType::Wake);
}

TEST_F(SdlHostTest, QuitEndsTheLoopWithItsCode) {
  auto h = Start();
  ASSERT_NE(h, nullptr);
  h->PostQuit(4);
  Event e;
  // GetEvent answers false for Quit but still fills in the event, which is how the caller gets the
  // exit code.
  EXPECT_FALSE(h->GetEvent(e));
  EXPECT_EQ(e.type, EventType::Quit);
  EXPECT_EQ(e.exitCode, 4);
}

TEST_F(SdlHostTest, OrientationTurnsTheScreen) {
  settings_.orientation = 1;
  auto h = Start();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->CreateMainWindow("BrastleTest", "BrastleTest"));
  int w = 0, ht = 0;
  h->GetScreenMetrics(w, ht);
  // With orientation 1 the configured 240x320 screen reports its sides swapped, so the width is
  // 320.
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h->QueryDisplayOrientation(), 1);
  ASSERT_TRUE(h->SetDisplayOrientation(0));
  h->GetScreenMetrics(w, ht);
  EXPECT_EQ(w, 240);
  Event e;
  bool changed = false;
  // The events of the window's creation may come first. The loop stops at the match because
  // another GetEvent on an empty queue would wait.
  for (int i = 0; i < 10 && !changed; ++i) {
    ASSERT_TRUE(h->GetEvent(e));
    changed = e.type == EventType::SettingChange && e.setting == host::kSettingChangeReset;
  }
  EXPECT_TRUE(changed);
}

// Entry i of done and entry i of threads come from the same callback. The mutex guards both, since
// the audio thread and the test thread share them.
struct AudioLog {
  std::mutex mutex;
  std::vector<host::WaveBuffer*> done;
  std::vector<std::thread::id> threads;
};

// Reset() can run this on the test's own thread, so the test must not hold the mutex while it
// calls into the stream.
void OnDone(host::WaveBuffer* buffer, void* context) {
  auto* log = static_cast<AudioLog*>(context);
  std::lock_guard<std::mutex> lock(log->mutex);
  log->done.push_back(buffer);
  log->threads.push_back(std::this_thread::get_id());
}

size_t DoneCount(AudioLog& log) {
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.done.size();
}

TEST_F(SdlHostTest, WaveOutPlaysOnTheAudioThread) {
  auto h = Start();
  ASSERT_NE(h, nullptr);
  ASSERT_GT(h->WaveOutDeviceCount(), 0);
  AudioLog log;
  auto out = h->OpenWaveOut(22050, 16, 1, OnDone, &log);
  ASSERT_NE(out, nullptr);
  std::vector<int16_t> samples(496, 100);
  // 496 samples of two bytes make 992 bytes, about 22 ms of sound at 22050 Hz in mono. The buffers
  // can share the samples because playing only reads them.
  host::WaveBuffer a{samples.data(), 992, nullptr}, b{samples.data(), 992, nullptr};
  ASSERT_TRUE(out->Write(&a));
  ASSERT_TRUE(out->Write(&b));
  // Polls for about a second at most and leaves as soon as both buffers are back.
  for (int i = 0; i < 200 && DoneCount(log) < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(DoneCount(log), 2u);
  // The log is read without the lock here: both buffers are done and nothing else is queued, so no
  // callback can be writing.
  EXPECT_EQ(log.done[0], &a);
  EXPECT_NE(log.threads[0], std::this_thread::get_id());

  out->Pause();
  host::WaveBuffer c{samples.data(), 992, nullptr};
  ASSERT_TRUE(out->Write(&c));
  // 150 ms is more than six times the length of the buffer, so a stream that was still running
  // would have returned it by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(DoneCount(log), 2u);  // paused: nothing is taken
  out->Reset();                   // hands the held buffer back here
  ASSERT_EQ(DoneCount(log), 3u);
  EXPECT_EQ(log.done[2], &c);
  // Reset() calls back on the calling thread before it returns, which is why the count above needs
  // no waiting loop.
  EXPECT_EQ(log.threads[2], std::this_thread::get_id());
  EXPECT_EQ(h->OpenWaveOut(22050, 12, 1, OnDone, &log), nullptr);
}

}  // namespace
