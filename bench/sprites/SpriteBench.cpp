// Declaring the demo archive's sprite sets, loading them (decode and cut every
// picture), and looking them up by name. The archive is built in memory once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/SpriteConfig.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/DemoArchive.h"

namespace {

constexpr char kConfigPath[] = "\\game\\Settings\\sprites_obj.txt";

class BenchApp : public StubApp {
 public:
  BenchApp() : manager(this, 40) {
    static const std::vector<uint8_t> archive = BuildDemoArchive();
    auto* file = new MemoryFile;
    // The archive bytes are shared by all instances, but each memory file adopts a block of its
    // own and therefore needs a copy.
    void* block = EngineAlloc(archive.size());
    std::memcpy(block, archive.data(), archive.size());
    file->AdoptBuffer(block, static_cast<int32_t>(archive.size()));
    mainArchive = new PakArchive(this);
    ok = mainArchive->OpenFromFile(file, "\\game\\_game_wmsp.pak") == kPakDone;
  }
  // Clearing here drops the sets while the application object is still whole; members and base are
  // destroyed after this body.
  ~BenchApp() override { manager.Clear(); }
  SpriteSetManager* GetSpriteSetManager() override { return &manager; }
  String GetImagesFolder() override { return String("\\game\\Images\\"); }

  SpriteSetManager manager;
  bool ok = false;
};

void BM_ParseSpriteConfig(benchmark::State& state) {
  BenchApp app;
  for (auto _ : state) {
    if (!ParseSpriteConfig(&app, kConfigPath)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(app.manager.Count());
    // Each parse must start from an empty list. The clearing is part of the measured time.
    app.manager.Clear();
  }
}
BENCHMARK(BM_ParseSpriteConfig);

// Every set acquired and released again: each iteration loads from scratch.
void BM_LoadAllSets(benchmark::State& state) {
  BenchApp app;
  // Set before any set is acquired, because the mode is read during loading.
  app.atlasMode = static_cast<uint8_t>(state.range(0));
  if (!app.ok || !ParseSpriteConfig(&app, kConfigPath)) state.SkipWithError("no demo sprites");
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < app.manager.Count(); ++i) {
      SpriteSet* set = app.manager.At(i);
      if (!set->Acquire()) state.SkipWithError("a set did not load");
      frames += set->frameCount;
    }
    // Released in a second pass, so all the sets are held in memory together at the end of the
    // first.
    for (int i = 0; i < app.manager.Count(); ++i) app.manager.At(i)->Release();
  }
  // The total over all iterations, which the library turns into frames per second.
  state.SetItemsProcessed(frames);
  state.SetLabel(app.atlasMode ? "atlas mode, frames/s" : "no atlas mode, frames/s");
}
BENCHMARK(BM_LoadAllSets)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One set at a time, to see which way of loading costs what.
void BM_LoadSet(benchmark::State& state, std::string name) {
  BenchApp app;
  if (!app.ok || !ParseSpriteConfig(&app, kConfigPath)) state.SkipWithError("no demo sprites");
  SpriteSet* set = app.manager.Find(name.c_str());
  if (!set) {
    state.SkipWithError("set not declared");
    return;
  }
  for (auto _ : state) {
    if (!set->Acquire()) state.SkipWithError("load failed");
    // Gives back the sole hold on the set, so the next Acquire has to load it again.
    set->Release();
  }
}

// Acquiring a set already held only counts.
void BM_AcquireHeld(benchmark::State& state) {
  BenchApp app;
  if (!app.ok || !ParseSpriteConfig(&app, kConfigPath)) state.SkipWithError("no demo sprites");
  SpriteSet* set = app.manager.Find("expl_small");
  // This hold lasts through the loop, so the count moves from 1 to 2 and back and never reaches
  // zero, where the set would unload.
  if (!set || !set->Acquire()) {
    state.SkipWithError("expl_small did not load");
    return;
  }
  for (auto _ : state) {
    set->Acquire();
    set->Release();
  }
}
BENCHMARK(BM_AcquireHeld);

// Find over a game-sized list: 200 sets, looked up in turn.
void BM_FindByName(benchmark::State& state) {
  SpriteSetManager manager(nullptr, 40);
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    // 7919 shares no factor with 1000, so the 200 names are distinct and out of order: i = 3 gives
    // 23757 % 1000 = 757.
    names.push_back("sprite_set_" + std::to_string(i * 7919 % 1000));
    auto* set = new SpriteSet;
    set->SetName(names.back().c_str());
    manager.Add(set);
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.Find(names[i].c_str()));
    // 37 shares no factor with 200, so 200 lookups visit each name once before the order repeats:
    // 0, 37, 74, 111, 148, 185, 22.
    i = (i + 37) % names.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByName);

}  // namespace

// Written out because the BM_LoadSet entries are registered at run time, one per set name, and
// that must happen before the benchmarks run.
int main(int argc, char** argv) {
  for (const char* name : {"bonus_icons", "expl_small", "smoke_puff", "tank_turn", "wreck_parts",
                           "muzzle_flash", "hud_atlas", "hud_digits", "sparks", "Shield Glow"}) {
    benchmark::RegisterBenchmark(("BM_LoadSet/" + std::string(name)).c_str(), BM_LoadSet,
                                 std::string(name))
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
