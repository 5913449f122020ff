// The start-up screen's loading (every prototype with a class and the 13
// effects, run frame by frame as the screen does, the tank's pacing left out)
// beside loading the same effects straight through the sound manager; and
// one level's tile loading by the level-loading screen (a 20 x 20 map of 40
// tile pictures) beside decoding the same 40 pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/battlefield/BattlefieldParts.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GroundMap.h"
#include "game/core/SoundList.h"
#include "game/frontend/FrontendParts.h"
#include "game/frontend/LevelLoadingScreen.h"
#include "game/frontend/StartupScreen.h"
#include "host/headless/HeadlessHost.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoSounds.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTileCount = 40;
constexpr int kMapSide = 20;

// The name is relative to the images folder; the archive writer and the direct decoder each put
// that folder in front. Tile 7 ends in rel0007.jpg.
std::string TileName(int tile) {
  char name[64];
  std::snprintf(name, sizeof name, "img_final\\relief_50px_jpg\\rel%04d.jpg", tile);
  return name;
}

// Textured enough that the decoder has work like a real relief tile's.
std::vector<uint8_t> Tile(int tile) {
  std::vector<uint8_t> rgb(50 * 50 * 3);
  // The + 1 keeps tile 0 from starting at seed zero, and each tile gets its own noise. Unsigned
  // overflow simply wraps.
  uint32_t seed = 2654435761u * static_cast<uint32_t>(tile + 1);
  for (size_t i = 0; i < rgb.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    // A row is 150 bytes, so the middle term is a ramp from 0 to 49 across the tile. With noise of
    // up to 31 the sum peaks at 160 and fits the byte.
    rgb[i] = static_cast<uint8_t>(80 + (i % 150) / 3 + ((seed >> 16) & 31));
  }
  return EncodeJpeg(50, 50, 3, rgb, 85);
}

// The demo archive with the tiles, in a program folder of its own.
struct ProgramFolder {
  ProgramFolder() {
    // The random suffix keeps runs that overlap in time out of each other's folder.
    path = fs::temp_directory_path() / ("brastle_bench_screens_" + std::to_string(std::random_device{}()));
    fs::create_directories(path / "save");
    SetDemoEffectFolder(BRASTLE_OGG_FOLDER);
    ZipWriter zip;
    for (const DemoMember& member : DemoMembers()) zip.AddStored(member.name, member.make());
    for (int tile = 0; tile < kTileCount; ++tile) zip.AddStored("Images\\" + TileName(tile), Tile(tile));
    ZipWriter::WriteFile((path / "_game_wmsp.pak").string(), zip.Finish());
  }
  ~ProgramFolder() { fs::remove_all(path); }
  fs::path path;
};

// Built on first use and removed at program exit, so all sessions share one archive and its
// packing happens once.
ProgramFolder& Folder() {
  static ProgramFolder folder;
  return folder;
}

// Records the command a screen sends instead of acting on it, which is how the level benchmark
// learns that loading has ended.
class BenchGame : public GameApp {
 public:
  using GameApp::GameApp;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    lastCode = code;
    return 1;  // the screens stay: the bench replaces them itself
  }
  // Zero means that no command has arrived since the last reset.
  int lastCode = 0;
};

// A started game on the bench's archive, for the whole run.
struct Session {
  Session() {
    host.SetProgramPath((Folder().path / "brastle").string());
    // The host has to be installed before the game is built and started on it.
    host::Install(&host);
    GameParts parts;
    AddBattlefieldParts(parts);
    AddFrontendParts(parts);
    game = std::make_unique<BenchGame>(parts);
    game->LoadOptions();
    ok = game->Initialise(240, 320) && game->soundManager;
  }
  ~Session() {
    if (game) game->exitMode = ExitAbnormal;  // nothing to save
    // The game goes first, while its host is still installed. The host is then uninstalled so that
    // no global pointer to it outlives the session.
    game.reset();
    host::Install(nullptr);
  }
  host::HeadlessHost host;
  std::unique_ptr<BenchGame> game;
  bool ok = false;
};

void StartupScreenLoading(benchmark::State& state) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  GameApp& game = *session.game;
  for (auto _ : state) {
    state.PauseTiming();
    // Sounds and prototypes left by the previous iteration are dropped outside the timing, so
    // every iteration loads the full set.
    game.GetSoundList()->UnloadAll();
    game.prototypes.Clear();
    auto screen = std::make_unique<StartupScreen>(&game);
    screen->Setup();
    while (screen->GetState() != StartupScreen::Loading) screen->Update();
    // The clock starts once the screen has reached its Loading state; the states before it aren't
    // measured. The loop below also ends on quitRequest, since after a failed item the count might
    // never be reached.
    state.ResumeTiming();
    while (screen->ItemsDone() < screen->ItemCount() && !game.quitRequest) screen->Update();
    benchmark::DoNotOptimize(screen->ItemsDone());
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
  if (game.quitRequest) state.SkipWithError("an item did not load");
}
// Wall-clock time also counts waiting, which CPU time would hide.
BENCHMARK(StartupScreenLoading)->Unit(benchmark::kMillisecond)->UseRealTime();

void EffectsDecodedDirectly(benchmark::State& state) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  GameApp& game = *session.game;
  SoundList& list = *game.GetSoundList();
  std::vector<String> names;
  for (int slot = 0; slot < 64; ++slot) {
    // Empty slots are skipped, and the full paths are joined here so that the timed loop does
    // nothing but load.
    if (!list.GetName(slot).IsEmpty()) names.push_back(game.GetSoundsFolder() + list.GetName(slot));
  }
  std::vector<int> ids;
  for (auto _ : state) {
    for (const String& name : names) ids.push_back(game.soundManager->LoadOggEffect(name));
    // Unloading is untimed, yet necessary: it makes the next iteration decode the effects again.
    state.PauseTiming();
    for (int id : ids) game.soundManager->UnloadEffect(id);
    ids.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(EffectsDecodedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetBenchMap(GameApp& game) {
  TileCell* cells = game.groundMap->Cells();
  for (int row = 0; row < kMapSide; ++row) {
    for (int column = 0; column < kMapSide; ++column) {
      // Rows are kMaxTiles apart in the cell array, however small the map is. The formula reaches
      // all 40 tiles within the first three rows, so the screen has as many pictures to load as
      // the direct decoder. Row 2, column 5 holds tile 14 + 15 = 29.
      cells[row * GroundMap::kMaxTiles + column] =
          static_cast<TileCell>((row * 7 + column * 3) % kTileCount);
    }
  }
  game.SetMapSize(kMapSide * 50, kMapSide * 50);
}

void LevelTilesLoading(benchmark::State& state) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  BenchGame& game = *session.game;
  SetBenchMap(game);
  for (auto _ : state) {
    state.PauseTiming();
    game.groundMap->FreeTileImages();
    // Without this reset the wait below would end at once on the previous iteration's code.
    game.lastCode = 0;
    state.ResumeTiming();
    LevelLoadingScreen screen(&game);
    while (game.lastCode == 0) screen.Update();
    // Any other command ends the wait too and counts as a failure.
    if (game.lastCode != CommandLevelLoaded) {
      state.SkipWithError("the tiles did not load");
      break;
    }
  }
}
BENCHMARK(LevelTilesLoading)->Unit(benchmark::kMillisecond)->UseRealTime();

void TilesDecodedDirectly(benchmark::State& state) {
  Session session;
  if (!session.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  GameApp& game = *session.game;
  std::vector<String> names;
  for (int tile = 0; tile < kTileCount; ++tile) {
    names.push_back(game.GetImagesFolder() + String(TileName(tile).c_str()));
  }
  for (auto _ : state) {
    for (const String& name : names) {
      Surface* tile = DecodeJpeg(&game, name);
      benchmark::DoNotOptimize(tile);
      // The caller owns the decoded surface. Freeing it falls inside the timing.
      delete tile;
    }
  }
}
BENCHMARK(TilesDecodedDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
