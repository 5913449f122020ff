// The largest level: a 40 x 40 map, 200 tanks and 600 static objects (half
// of them buildings with states), through the game's readers and writers:
// ReadLevelBody over memory beside a bare memcpy of the same bytes; the
// resume image written into memory beside a memcpy of it; SaveResume and
// LoadResume on disk beside writing (and renaming) or reading the same bytes
// with the standard library. Then ObjectRegistry::Collide with 50 missiles
// among 150 tanks beside a bare loop of the same rectangle tests.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/LevelImage.h"
#include "game/core/ObjectRegistry.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/LevelBytes.h"
#include "tests/support/StandInObjects.h"

namespace {

namespace fs = std::filesystem;
using standin::StandIn;

// A single World, built on first use, supplies the level benchmarks with a populated GameApp, a
// scratch folder and the byte images of its level and resume. Each engine benchmark reads or
// writes through that app, and its peer moves the same bytes with plain library calls. The app is
// shared and changed by the reading benchmarks, so they are not isolated from one another. The
// collision pair builds its own Battle from a fixed seed and needs World only for the installed
// host.
struct World {
  World() {
    // The random suffix keeps two runs at the same time from sharing, and at the end deleting, one
    // folder.
    folder = fs::temp_directory_path() / ("brastle_bench_levelfiles_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // The program path points into the scratch folder, which is where the resume file is later
    // read back from.
    host.SetProgramPath((folder / "brastle").string());
    host::Install(&host);
    // The host and the object factory are both in place before the app is created and reads its
    // first level.
    ObjectFactory::InstallClasses(standin::NewStandInObject);
    app = std::make_unique<GameApp>();
    app->exitMode = ExitAbnormal;
    app->SetUpMetrics(240, 320);
    app->CreateBackBuffer(240, 320, 0, 0);
    // 2621 is 65536 / 25 rounded down, a 16.16 reciprocal that matches the spacing of 25 in
    // cellOrigins.
    app->inverseCellSize = 2621;
    for (int i = 0; i < GameApp::kCellOrigins; ++i) app->cellOrigins[i] = static_cast<int16_t>(25 * i);
    BuildLargestLevel();
  }
  ~World() {
    // The app goes first, while the factory and the host it was built with are still installed.
    app.reset();
    ObjectFactory::InstallClasses(nullptr);
    host::Install(nullptr);
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, which matters in a destructor.
    fs::remove_all(folder, ignored);
  }

  // Reads a level of 2000 x 2000 units first so the app has a map, then places the objects on it.
  // The two images are taken last so that they contain all of them.
  void BuildLargestLevel() {
    levelbytes::Level level;
    level.width = level.height = 2000;
    level.title = "The largest level";
    std::vector<uint8_t> start = level.Bytes();
    MemoryFile file;
    file.Allocate(static_cast<int32_t>(start.size()));
    file.Write(start.data(), static_cast<int32_t>(start.size()));
    file.Seek(0, kSeekBegin);
    app->ReadLevelBody(file, true);
    // Tanks fill five rows of 40. Number 83 gets type 3 + 3 = 6 at column 3, row 2, which is (150,
    // 100); number 0 is the player.
    for (int i = 0; i < 200; ++i) Add(i == 0 ? standin::kPlayerTank : 3 + i % 5, 50 * (i % 40), 50 * (i / 40));
    // Trees and houses alternate over fifteen rows that start at y = 300, below the last tank row
    // at 200. Number 83 is a tree at (150, 350), and the last row lies at y = 650.
    for (int i = 0; i < 600; ++i) Add(i % 2 ? standin::kTree : standin::kHouse, 50 * (i % 40), 300 + 25 * (i / 40));
    levelImage = Image(false);
    resumeImage = Image(true);
  }

  void Add(int type, int x, int y) {
    auto* object = new StandIn(app.get(), type);
    // Rectangles are 16.16 fixed point, so 50 is stored as 3,276,800.
    object->rect.x = x << 16;
    object->rect.y = y << 16;
    app->levelObjects.Add(object);
  }

  std::vector<uint8_t> Image(bool resume) {
    MemoryFile out;
    out.Allocate(1 << 20);
    if (resume) {
      WriteResume(*app, out, 40);
    } else {
      app->WriteLevel(out);
    }
    const auto* bytes = static_cast<const uint8_t*>(out.GetBuffer());
    // Tell gives the count of bytes written, so the result leaves out the unused rest of the 1 MiB
    // block. The bytes are copied because the buffer goes away with out.
    return std::vector<uint8_t>(bytes, bytes + out.Tell());
  }

  fs::path folder;
  host::HeadlessHost host;
  std::unique_ptr<GameApp> app;
  std::vector<uint8_t> levelImage, resumeImage;
};

World& TheWorld() {
  static World world;
  return world;
}

void ReadLargestLevel(benchmark::State& state) {
  World& w = TheWorld();
  MemoryFile file;
  file.Allocate(static_cast<int32_t>(w.levelImage.size()));
  file.Write(w.levelImage.data(), static_cast<int32_t>(w.levelImage.size()));
  for (auto _ : state) {
    // The previous read left the position at the end of the level, so each pass has to start over.
    file.Seek(0, kSeekBegin);
    if (!w.app->ReadLevelBody(file, true)) state.SkipWithError("the level did not read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.levelImage.size()));
}
BENCHMARK(ReadLargestLevel)->Unit(benchmark::kMicrosecond);

// The peer of a read or write: copying the same bytes.
void CopyBytes(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    // Together these two calls make the compiler treat the copy as used; otherwise it could drop
    // the memcpy.
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void CopyLevelBytes(benchmark::State& state) { CopyBytes(state, TheWorld().levelImage); }
BENCHMARK(CopyLevelBytes)->Unit(benchmark::kMicrosecond);

void WriteResumeImage(benchmark::State& state) {
  World& w = TheWorld();
  MemoryFile out;
  out.Allocate(1 << 20);
  for (auto _ : state) {
    out.Seek(0, kSeekBegin);
    if (!WriteResume(*w.app, out, 40)) state.SkipWithError("the resume did not write");
  }
  // The byte count comes from the image taken when the world was built, with the same argument of
  // 40, not from this loop's own output.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.resumeImage.size()));
}
BENCHMARK(WriteResumeImage)->Unit(benchmark::kMicrosecond);

void CopyResumeBytes(benchmark::State& state) { CopyBytes(state, TheWorld().resumeImage); }
BENCHMARK(CopyResumeBytes)->Unit(benchmark::kMicrosecond);

void SaveResumeToDisk(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    if (!w.app->SaveResume(40)) state.SkipWithError("the resume did not save");
  }
}
// Real time is used for the disk benchmarks because waiting for the disk takes no processor time
// and would otherwise not show.
BENCHMARK(SaveResumeToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same bytes through a temporary file and a rename, without a flush.
void WriteSameBytesToDisk(benchmark::State& state) {
  World& w = TheWorld();
  // Both names are in one folder, hence on one file system, where a rename needs no copying.
  const fs::path temporary = w.folder / "peer.tmp", target = w.folder / "peer.pzx";
  for (auto _ : state) {
    {
      std::ofstream out(temporary, std::ios::binary);
      out.write(reinterpret_cast<const char*>(w.resumeImage.data()),
                static_cast<std::streamsize>(w.resumeImage.size()));
    }
    // The inner block has closed the stream by now, so its buffered bytes have been handed over
    // before the file takes its final name. From the second pass on, the rename replaces the
    // existing target.
    fs::rename(temporary, target);
  }
}
BENCHMARK(WriteSameBytesToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void LoadResumeFromDisk(benchmark::State& state) {
  World& w = TheWorld();
  // Saves once outside the timing so that there is a resume to load, even when this benchmark runs
  // alone.
  if (!w.app->SaveResume(40)) state.SkipWithError("the resume did not save");
  for (auto _ : state) {
    int32_t level = 0;
    if (!w.app->LoadResume(level)) state.SkipWithError("the resume did not load");
  }
}
BENCHMARK(LoadResumeFromDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ReadSameBytesFromDisk(benchmark::State& state) {
  World& w = TheWorld();
  // The file is one that SaveResume leaves behind, so this benchmark is registered after those
  // that save.
  const fs::path path = w.folder / "resumemis.pzx";
  std::vector<char> bytes(w.resumeImage.size());
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(ReadSameBytesFromDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 50 missiles and 150 tanks scattered over a 40 x 40 cell square.
struct Battle {
  Battle() {
    // The fixed seed gives both collision benchmarks the same scatter. Coordinates below 1000
    // cover 40 cells of 25 units.
    std::mt19937 random(7);
    app.exitMode = ExitAbnormal;
    app.inverseCellSize = 2621;
    app.CreateOccupancyGrid(40, 40);
    for (int i = 0; i < 200; ++i) {
      // Missiles take indices 0 to 49 and tanks 50 to 199. BareRectangleLoop relies on this order
      // in rects.
      auto* object = new StandIn(&app, i < 50 ? standin::kMissile : standin::kTank1);
      object->rect.x = static_cast<int32_t>(random() % 1000) << 16;
      object->rect.y = static_cast<int32_t>(random() % 1000) << 16;
      registry.Add(object);
      rects.push_back(object->rect);
    }
  }
  // Members are destroyed in reverse, so the registry goes before the app its objects were
  // constructed with.
  GameApp app;
  ObjectRegistry registry;
  std::vector<FixedRect> rects;
};

void CollideFullLists(benchmark::State& state) {
  TheWorld();  // the host
  Battle battle;
  for (auto _ : state) {
    battle.registry.Collide(battle.app);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CollideFullLists)->Unit(benchmark::kMicrosecond);

void BareRectangleLoop(benchmark::State& state) {
  TheWorld();
  Battle battle;
  for (auto _ : state) {
    int hits = 0;
    for (int p = 0; p < 50; ++p) {
      for (int o = 0; o < 200; ++o) {
        FixedRect overlap;
        // Each missile is tested against everything but itself, which is 50 x 199 = 9950 tests per
        // pass. Two overlapping missiles count twice, once from each side.
        if (o != p && RectIntersect(battle.rects[p], battle.rects[o], overlap)) ++hits;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BareRectangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
