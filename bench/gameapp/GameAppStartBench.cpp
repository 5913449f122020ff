// GameApp::Initialise at 480x800 on the demo archive: rotation tables, back
// buffer, archive, sound, fonts, language, sprite configuration and the first
// screen. The peer is the floor under it: reading the archive file once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/WinMain.h"
#include "game/core/GameApp.h"
#include "host/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

// Measures how long the game takes to start, beside the cost of merely reading its archive from
// disk. Both benchmarks use the one ProgramFolder that Folder creates on first use and that is
// deleted at exit. The start-up run installs a headless host pointing at that folder, then
// creates, initialises and destroys a game in each iteration.
struct ProgramFolder {
  ProgramFolder() {
    path = fs::temp_directory_path() / ("brastle_bench_gameapp_" + std::to_string(std::random_device{}()));
    fs::create_directories(path / "save");
    fs::copy_file(BRASTLE_DEMO_ARCHIVE, path / "_game_wmsp.pak",
                  fs::copy_options::overwrite_existing);
  }
  ~ProgramFolder() { fs::remove_all(path); }
  fs::path path;
};

ProgramFolder& Folder() {
  static ProgramFolder folder;
  return folder;
}

void GameAppInitialise480x800(benchmark::State& state) {
  host::HeadlessHost host;
  host.SetProgramPath((Folder().path / "brastle").string());
  host::Install(&host);
  // The game lives inside the loop body, so it is gone before the host is uninstalled below, even
  // after a failed start.
  for (auto _ : state) {
    std::unique_ptr<EngineApp> game(CreateGameApp());
    auto* app = static_cast<GameApp*>(game.get());
    app->LoadOptions();
    if (!app->Initialise(480, 800)) {
      state.SkipWithError("start-up failed");
      break;
    }
    benchmark::DoNotOptimize(app->backBuffer);
    // Teardown is kept out of the measurement; only creation, LoadOptions and Initialise count.
    state.PauseTiming();
    app->exitMode = ExitAbnormal;  // nothing to save
    game.reset();
    state.ResumeTiming();
  }
  host::Install(nullptr);
}
// Wall-clock time, so that waiting on the disk counts as well as processor time.
BENCHMARK(GameAppInitialise480x800)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadArchiveFileOnce(benchmark::State& state) {
  fs::path archive = Folder().path / "_game_wmsp.pak";
  std::vector<char> bytes(fs::file_size(archive));
  for (auto _ : state) {
    // Opened afresh each time, so opening and closing are part of the floor; the buffer is
    // allocated once, outside the loop.
    std::ifstream in(archive, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadArchiveFileOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
