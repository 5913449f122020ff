// Full-screen presents into the raw frame buffer: a 480x800 back buffer into
// matching rows and into padded rows (1024 bytes for 960 bytes of pixels),
// and a 320x240 one turned onto a 240x320 panel; each beside memcpy of the
// same bytes (the memory-bandwidth limit).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/Display.h"
#include "engine/platform/PlatformState.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/StubApp.h"

namespace {

using BenchApp = DisplayStubApp;

// Times PresentRaw for three frame-buffer layouts, next to memcpy of equally large buffers. Screen
// sets up a headless host and the display for one run and takes them down in its destructor, so
// runs do not share display state. The host's size and layout are set before it is installed, and
// the platform state is reset before the application is registered and SetUpDisplay is called.
// Teardown closes the display while the host is still installed.
struct Screen {
  explicit Screen(int w, int h, const host::FrameBufferLayout* layout = nullptr) {
    host.SetScreenSize(w, h);
    if (layout) host.SetFrameBufferLayout(*layout);
    host::Install(&host);
    ResetPlatformState();
    g_display = DisplayState();
    g_platform.application = &app;
    g_platform.mainWindow = true;
    ok = SetUpDisplay();
  }
  ~Screen() {
    CloseDisplay();
    g_platform.application = nullptr;
    ResetPlatformState();
    host::Install(nullptr);
  }
  host::HeadlessHost host;
  BenchApp app;
  bool ok = false;
};

void SetPixels(benchmark::State& state, int w, int h) {
  state.SetItemsProcessed(state.iterations() * w * h);
  state.SetBytesProcessed(state.iterations() * w * h * 2);
}

void BM_PresentBlockCopy480x800(benchmark::State& state) {
  Screen screen(480, 800);
  // No return is needed: once a run is marked as skipped, the timing loop does not execute its
  // body.
  if (!screen.ok) state.SkipWithError("display set-up failed");
  for (auto _ : state) {
    PresentRaw();
    benchmark::ClobberMemory();
  }
  SetPixels(state, 480, 800);
}
BENCHMARK(BM_PresentBlockCopy480x800);

void BM_PresentStridedCopy480x800(benchmark::State& state) {
  // Each row holds 480 * 2 = 960 bytes of pixels and 64 of padding, so the picture cannot go over
  // as one block.
  host::FrameBufferLayout layout{480, 800, 2, 1024, 1, 16};
  Screen screen(480, 800, &layout);
  if (!screen.ok) state.SkipWithError("display set-up failed");
  for (auto _ : state) {
    PresentRaw();
    benchmark::ClobberMemory();
  }
  SetPixels(state, 480, 800);
}
BENCHMARK(BM_PresentStridedCopy480x800);

void BM_PresentRotated320x240(benchmark::State& state) {
  // The panel's sides are swapped against the 320 x 240 screen; its 480-byte rows hold exactly 240
  // pixels, so turning is the only complication.
  host::FrameBufferLayout layout{240, 320, 2, 480, 1, 16};
  Screen screen(320, 240, &layout);
  if (!screen.ok) state.SkipWithError("display set-up failed");
  for (auto _ : state) {
    PresentRaw();
    benchmark::ClobberMemory();
  }
  SetPixels(state, 320, 240);
}
BENCHMARK(BM_PresentRotated320x240);

void Memcpy(benchmark::State& state, int w, int h) {
  // Both buffers are written here, so their memory is already in place before timing starts.
  std::vector<uint16_t> from(static_cast<size_t>(w) * h, 0x1234), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_Memcpy480x800(benchmark::State& state) { Memcpy(state, 480, 800); }
BENCHMARK(BM_Memcpy480x800);

void BM_Memcpy320x240(benchmark::State& state) { Memcpy(state, 320, 240); }
BENCHMARK(BM_Memcpy320x240);

}  // namespace

