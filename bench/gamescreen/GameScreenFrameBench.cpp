// One frame of the gameplay screen on a busy level: a 2000 x 2000 map of
// varied ground tiles, four 3D buildings in view, 20 enemy tanks and 20
// moving sprite-drawn objects, 120 one-cell obstacles, 30 ground decals and 8 overlays, with the
// HUD, the markers and a running screen shake. The peer is the floor of any
// frame: one opaque screen-size picture into the back buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/gamescreen/DemoProgram.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/GroundMap.h"
#include "game/core/ObjectFactory.h"

namespace {

// Builds a crowded level by hand and times its update and draw, then times a single full-screen
// picture on the same back buffer for comparison. BusyLevel starts the game in the shared program
// folder, fills the map and object lists, and runs the screen until its opening message is gone.
// Picture paints the artwork and BusyObject stands in for objects that need only a picture and
// simple motion. Both benchmarks construct a BusyLevel before timing and skip the run unless its
// ok flag is set.
DemoProgramFolder& Folder() {
  static DemoProgramFolder folder("brastle_bench_gamescreen");
  return folder;
}

// Paints a colour ramp shifted by the seed, so pictures with different seeds differ. The caller
// receives a raw pointer and must settle who deletes it.
Surface* Picture(GameApp& app, int w, int h, int seed, bool alpha) {
  auto* s = new Surface(&app);
  s->Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s->FillRect(x, y, 1, 1, (x * 5 + seed * 40) & 255, (y * 5) & 255, seed * 30);
  }
  if (alpha) {
    std::unique_ptr<uint8_t[]> plane(new uint8_t[w * h]);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int dx = 2 * x - w, dy = 2 * y - h;
        // Doubled coordinates keep the centre exact without fractions. For 24 x 24 the limit is
        // 576: opaque within 12 pixels of the centre, while the corner gives 576 + 576 = 1152 and
        // is transparent.
        plane[y * w + x] = dx * dx + dy * dy < w * h ? 255 : 0;
      }
    }
    s->AttachAlpha(plane.release(), w, h);
  }
  return s;
}

// A sprite-sized object that draws its picture with alpha; moving ones
// wander back and forth.
class BusyObject : public StaticObject {
 public:
  BusyObject(GameApp* owner, Surface* picture, uint32_t objectFlags, bool moves)
      : StaticObject(owner), picture_(picture), moves_(moves) {
    flags = objectFlags;
  }
  void Update() override {
    if (!moves_) return;
    rect.x += step_;
    // Positions are 16.16 fixed point and a step is 1 << 15, half a pixel. Fifty updates move the
    // object 25 pixels, one cell, before it turns back.
    if (++phase_ == 50) {
      phase_ = 0;
      step_ = -step_;
    }
  }
  void Draw(Surface* surface, int cameraX, int cameraY) override {
    picture_->Draw(surface, (rect.x >> 16) - cameraX, (rect.y >> 16) - cameraY, 0, 0, 0, 0);
  }

 private:
  // Borrowed, not owned: many objects share one picture, which must outlive them all.
  Surface* picture_;
  bool moves_;
  int32_t step_ = 1 << 15;
  int phase_ = 0;
};

struct BusyLevel {
  BusyLevel(int width, int height) {
    game = StartDemoGame(host, Folder(), width, height);
    if (!game) return;
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
    GameApp& app = *game;
    app.SetMapSize(2000, 2000);
    GroundMap& ground = *app.groundMap;
    for (int t = 0; t < 8; ++t) ground.SetTileImage(t, Picture(app, 50, 50, t, false));
    // 7 and 8 share no factor, so any eight neighbouring entries use all eight tiles: 0, 7, 6, 5,
    // 4, 3, 2, 1.
    for (int i = 0; i < GroundMap::kMaxTiles * GroundMap::kMaxTiles; ++i) ground.Cells()[i] = i * 7 % 8;
    for (int i = 0; i < 4; ++i) pictures[i] = Picture(app, 24, 24, i + 1, true);

    // Puts an object on a 25-pixel grid with a 24-pixel box in 16.16 fixed point; column 40
    // becomes x = 1000 << 16. The flags should be set beforehand, since Add comes last here.
    auto place = [&](WorldObject* object, int column, int row) {
      object->column = column;
      object->row = row;
      object->rect = {(column * 25) << 16, (row * 25) << 16, 24 << 16, 24 << 16};
      app.levelObjects.Add(object);
    };
    auto* tank = new GoodTank(&app);
    tank->LoadResources();
    place(tank, 40, 40);
    int buildings[] = {12, 14, 20, 22};
    for (int i = 0; i < 4; ++i) {
      WorldObject* b = ObjectFactory(&app).Create(buildings[i]);
      if (!b) continue;
      if (!b->LoadResources()) {
        delete b;
        continue;
      }
      place(b, 34 + (i % 2) * 8, 34 + (i / 2) * 8);
      auto* s = static_cast<StaticObject*>(b);
      // Has to follow place, which gives every object a 24-pixel box; a building spans its full
      // number of cells.
      s->rect.w = s->widthInCells * 25 << 16;
      s->rect.h = s->heightInCells * 25 << 16;
    }
    // A fixed seed repeats the same layout on every run, so timings can be compared.
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
      // Cycles through types 3 to 7, four tries each. One that cannot be created or loaded is
      // dropped without failing the set-up.
      WorldObject* enemy = ObjectFactory(&app).Create(3 + i % 5);
      if (!enemy || !enemy->LoadResources()) {
        delete enemy;
        continue;
      }
      place(enemy, 30 + random() % 20, 28 + random() % 26);
    }
    for (int i = 0; i < 20; ++i) {
      place(new BusyObject(&app, pictures[0], FlagTank | FlagAlive | FlagEnemy, true),
            30 + random() % 20, 28 + random() % 26);
    }
    for (int i = 0; i < 120; ++i) {
      place(new BusyObject(&app, pictures[1], FlagStatic | FlagOccupiesCell | FlagAlive, false),
            28 + random() % 24, 26 + random() % 30);
    }
    for (int i = 0; i < 30; ++i) {
      place(new BusyObject(&app, pictures[2], FlagSprite, false), 30 + random() % 20, 28 + random() % 26);
      // The object just placed is the last in the Moving list. Its column is overwritten with -1,
      // while its rect keeps the position it is drawn at.
      app.levelObjects.At(ObjectRegistry::Moving, app.levelObjects.Count(ObjectRegistry::Moving) - 1)->column = -1;
    }
    for (int i = 0; i < 8; ++i) {
      place(new BusyObject(&app, pictures[3], FlagSprite | FlagOverlay, false), 34 + i, 38);
      app.levelObjects.At(ObjectRegistry::Moving, app.levelObjects.Count(ObjectRegistry::Moving) - 1)->column = -1;
    }
    screen = std::make_unique<GameScreen>(&app);
    // All four buildings are required, because the loop above silently skips one that fails.
    ok = screen->Load() && app.levelObjects.Count(ObjectRegistry::Buildings) == 4;
    screen->FindPlayerTank(nullptr);
    screen->StartLevel();
    // Past the banner.
    while (screen->Message()) screen->Update();
    tank->shieldTime = 600;
    tank->freezeTime = 600;
    app.enemyTotal = 40;
  }
  // Order matters: the screen was built on the game, and the game's objects draw from the
  // pictures, so each goes before what it uses. The host is uninstalled last.
  ~BusyLevel() {
    screen.reset();
    if (game) game->exitMode = ExitAbnormal;
    game.reset();
    for (Surface* p : pictures) delete p;
    host::Install(nullptr);
  }
  host::HeadlessHost host;
  std::unique_ptr<GameApp> game;
  std::unique_ptr<GameScreen> screen;
  Surface* pictures[4] = {};
  bool ok = false;
};

void GameplayFrame(benchmark::State& state, int width, int height) {
  BusyLevel level(width, height);
  if (!level.ok) {
    state.SkipWithError("level set-up failed");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    // Renews the shake every 40 frames, so it keeps coming back however long the run is.
    if (++frame % 40 == 0) level.game->screenShake = 10;
    level.game->Settings()->score += 3;
    level.screen->Update();
    level.screen->Draw();
    benchmark::ClobberMemory();
  }
}

void FrameFloor(benchmark::State& state, int width, int height) {
  BusyLevel level(width, height);
  if (!level.ok) {
    state.SkipWithError("level set-up failed");
    return;
  }
  // Declared after the level, so it is destroyed before the game it was created with.
  std::unique_ptr<Surface> picture(Picture(*level.game, width, height, 3, false));
  for (auto _ : state) {
    picture->Draw(level.game->backBuffer, 0, 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(GameplayFrame, 480x800, 480, 800)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameFloor, 480x800, 480, 800)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GameplayFrame, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameFloor, 240x320, 240, 320)->Unit(benchmark::kMicrosecond);

}  // namespace
