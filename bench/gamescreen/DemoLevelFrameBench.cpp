// One whole application frame on the busiest level of the demo campaign (the
// one with the most world objects), started as a player starts it: enemy
// tanks steered by the director, spawn pads at work, missiles in flight. The
// player's tank keeps a shield so that the level stays in play however long
// the run takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game/battlefield/BattlefieldParts.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/frontend/FrontendParts.h"
#include "host/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCampaignLevels = 80;
constexpr int kFrameLimit = 2000;

struct DemoFolder {
  DemoFolder() {
    path = fs::temp_directory_path() /
           ("brastle_bench_demolevel_" + std::to_string(std::random_device{}()));
    fs::create_directories(path / "save");
    fs::copy_file(BRASTLE_DEMO_ARCHIVE, path / "_game_wmsp.pak",
                  fs::copy_options::overwrite_existing);
  }
  ~DemoFolder() { fs::remove_all(path); }
  fs::path path;
};

int ObjectCount(const GameApp& game) {
  int count = 0;
  for (int i = 0; i < ObjectRegistry::kListCount; ++i) {
    count += game.levelObjects.Count(static_cast<ObjectRegistry::List>(i));
  }
  return count;
}

struct DemoLevel {
  DemoLevel(int width, int height) {
    host.SetProgramPath((folder.path / "brastle").string());
    host::Install(&host);
    GameParts parts;
    AddBattlefieldParts(parts);
    AddFrontendParts(parts);
    game = std::make_unique<GameApp>(parts);
    game->LoadOptions();
    if (!game->Initialise(width, height)) return;
    // A hint would hold the world still.
    game->Settings()->hintsOn = 0;
    int most = -1;
    for (int level = 1; level <= kCampaignLevels; ++level) {
      String name;
      name.Format("level%03d.pzm", level);
      if (!game->LoadLevel(game->LevelsFolder() + name)) continue;
      if (ObjectCount(*game) > most) {
        most = ObjectCount(*game);
        busiest = level;
      }
    }
    if (busiest == 0) return;
    game->StartLevel(busiest, true);
    for (int frame = 0; frame < kFrameLimit && !ok; ++frame) {
      auto* screen = dynamic_cast<GameScreen*>(game->gameScreen);
      ok = screen && !screen->Message() && screen->PlayerTank();
      if (!ok) game->RunFrame();
    }
  }
  ~DemoLevel() {
    if (game) game->exitMode = ExitAbnormal;
    game.reset();
    host::Install(nullptr);
  }
  GoodTank* Player() const {
    auto* screen = dynamic_cast<GameScreen*>(game->gameScreen);
    return screen ? dynamic_cast<GoodTank*>(screen->PlayerTank()) : nullptr;
  }
  DemoFolder folder;
  host::HeadlessHost host;
  std::unique_ptr<GameApp> game;
  int busiest = 0;
  bool ok = false;
};

void DemoLevelFrame(benchmark::State& state, int width, int height) {
  DemoLevel level(width, height);
  if (!level.ok) {
    state.SkipWithError("no demo level came into play");
    return;
  }
  state.SetLabel("level " + std::to_string(level.busiest) + ", " +
                 std::to_string(level.game->enemyDirector->Count()) + " tanks steered");
  for (auto _ : state) {
    if (GoodTank* tank = level.Player()) tank->shieldTime = 400;
    level.game->RunFrame();
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(DemoLevelFrame, 480x800, 480, 800)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DemoLevelFrame, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);

}  // namespace
