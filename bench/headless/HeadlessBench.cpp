// The program's frame on the headless host (the screen the demo data opens
// on, 30 timer events and one drawn frame), next to an empty loop that takes
// the same 30 timer events and yields after each, as the program's loop does.
// One iteration is one frame; start-up and the first frames are not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/PlatformState.h"
#include "engine/platform/WinMain.h"
#include "host/common/HostSettings.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/Script.h"
#include "host/host.h"

namespace {

namespace fs = std::filesystem;

// Start-up decodes the effects over the first frames; they are not the cost
// of a frame.
constexpr int kWarmUpFrames = 100;

// Lets frames pass as "frames N" of a script does, one benchmark iteration
// per frame, and closes the window when the benchmark has enough.
class FrameDriver {
 public:
  explicit FrameDriver(benchmark::State& state) : state_(state) {}

  bool Step(host::HeadlessHost& h) {
    if (closed_) return false;
    if (!started_) {
      started_ = true;
      next_ = h.Now();
    }
    if (static_cast<int32_t>(next_ - h.Now()) <= 0) {
      if (warmUp_ > 0) {
        --warmUp_;
        firstEvent_ = h.TimerEventCount();
      } else if (!state_.KeepRunning()) {
        closed_ = true;
        lastEvent_ = h.TimerEventCount();
        host::Event destroy;
        destroy.type = host::EventType::Destroy;
        h.QueueEvent(destroy);
        return true;
      }
      next_ += host::kScriptFrameMs;
    }
    uint32_t due = 0;
    if (h.NextTimerDue(due) && static_cast<int32_t>(due - next_) <= 0) return false;
    h.AdvanceTime(next_ - h.Now());
    return true;
  }

  // Timer events the timed frames took, each.
  void Report() const {
    state_.counters["timer_events_per_frame"] =
        static_cast<double>(lastEvent_ - firstEvent_) /
        static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
  }

 private:
  benchmark::State& state_;
  int warmUp_ = kWarmUpFrames;
  bool started_ = false;
  bool closed_ = false;
  uint32_t next_ = 0;
  uint64_t firstEvent_ = 0;
  uint64_t lastEvent_ = 0;
};

// A save folder of this process's own, gone at exit.
const std::string& SaveFolder() {
  static const struct Folder {
    fs::path path;
    Folder() {
      path = fs::temp_directory_path() /
             ("brastle-bench-headless-" + std::to_string(std::rand()) + "-" +
              std::to_string(reinterpret_cast<uintptr_t>(this)));
      fs::create_directories(path);
    }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } folder;
  static const std::string text = folder.path.string();
  return text;
}

host::HostSettings BenchSettings() {
  host::HostSettings settings;
  settings.backEnd = "headless";
  settings.programDir = BRASTLE_DEMO_FOLDER;
  settings.saveDir = SaveFolder();
  return settings;
}

void BM_HeadlessProgram_Frame(benchmark::State& state) {
  host::HeadlessHost h(BenchSettings());
  FrameDriver driver(state);
  h.SetDriver([&driver](host::HeadlessHost& host) { return driver.Step(host); });
  host::Install(&h);
  ResetPlatformState();
  int code = WinMain(nullptr, nullptr, "", 1);
  ResetPlatformState();
  host::Install(nullptr);
  if (code != 0) state.SkipWithError("the program ended with an error");
  driver.Report();
}

void BM_EmptyTimerLoop_Frame(benchmark::State& state) {
  host::HeadlessHost h(BenchSettings());
  FrameDriver driver(state);
  h.SetDriver([&driver](host::HeadlessHost& host) { return driver.Step(host); });
  h.SetTimer(1, 1);
  host::Event event;
  while (h.GetEvent(event)) {
    if (event.type == host::EventType::Destroy) h.PostQuit(0);
    benchmark::DoNotOptimize(event);
    h.Sleep(0);
  }
  driver.Report();
}

}  // namespace

BENCHMARK(BM_HeadlessProgram_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyTimerLoop_Frame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
