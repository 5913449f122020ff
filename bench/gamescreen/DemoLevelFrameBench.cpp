// One whole application frame on the busiest level of the demo campaign (the
// one with the most world objects), started as a player starts it: enemy
// tanks steered by the director, spawn pads at work, missiles in flight. The
// player's tank keeps a shield so that the level stays in play however long
// the run takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/gamescreen/DemoProgram.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"

namespace {

constexpr int kCampaignLevels = 80;
constexpr int kFrameLimit = 2000;

int ObjectCount(const GameApp& game) {
  int count = 0;
  for (int i = 0; i < ObjectRegistry::kListCount; ++i) {
    count += game.levelObjects.Count(static_cast<ObjectRegistry::List>(i));
  }
  return count;
}

struct DemoLevel {
  DemoLevel(int width, int height) {
    game = StartDemoGame(host, folder, width, height);
    if (!game) return;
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
  DemoProgramFolder folder{"brastle_bench_demolevel"};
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
