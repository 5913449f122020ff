// Writes the seeds of fuzz_level ("level FOLDER") or fuzz_resume ("resume
// FOLDER") with the game's own writers (GameApp::WriteLevel, WriteResume,
// SaveResume) and the battlefield's classes: a small level, one object of
// every type, full lists on a 40 x 40 map, every campaign level as the demo
// archive holds it, and for levels a few near misses (header size 30, a
// stride past the map, an unknown type id). The resume seeds are saved by
// the game after reading each campaign level; two of them carry a running
// level's extras: a spawn pad holding a tank, and a level with buildings and
// bonuses part way through.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "fuzz/level/LevelFuzzApp.h"
#include "game/battlefield/Bonus.h"
#include "game/battlefield/Buildings.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/PulseWave.h"
#include "game/battlefield/TankCreator.h"
#include "game/core/LevelImage.h"
#include "game/core/ObjectRegistry.h"
#include "tests/support/LevelBytes.h"
#include "tools/pakgen/DemoLevels.h"

namespace {

constexpr int kTank1 = 3;
constexpr int kTree = 10;
constexpr int kHouse = 12;
// The name GameApp::SaveResume gives its file in the save folder.
constexpr char kResumeName[] = "resumemis.pzx";

// An empty running level of the given size, its map read from a block.
bool StartLevel(GameApp& app, int width, int height, const char* title) {
  levelbytes::Level level;
  level.width = width;
  level.height = height;
  std::vector<uint8_t> bytes = level.Bytes();
  MemoryFile file;
  if (!levelfuzz::Fill(file, bytes.data(), bytes.size()) || !app.ReadLevelBody(file, true)) return false;
  app.levelTitle = String(title);
  app.goalFlags = 0x0101;
  app.goalCount = 10;
  app.enemyTotal = 12;
  app.enemiesDestroyed = 2;
  app.levelScore = 300;
  app.playerStartColumn = 1;
  app.playerStartRow = 2;
  return true;
}

WorldObject* Place(GameApp& app, int type, int x, int y) {
  WorldObject* object = ObjectFactory(&app).Create(type);
  if (!object) return nullptr;
  object->rect.x = x << 16;
  object->rect.y = y << 16;
  // A wave in play was attached to its tank, which gave it a radius.
  if (auto* wave = dynamic_cast<PulseWave*>(object)) wave->glow.radius = 40;
  if (auto* pad = dynamic_cast<TankCreator*>(object)) pad->counts[0] = 2;
  if (!app.levelObjects.Add(object)) {
    delete object;
    return nullptr;
  }
  return object;
}

std::vector<uint8_t> Image(GameApp& app, bool resume) {
  MemoryFile out;
  if (!out.Allocate(1 << 20)) return {};
  bool ok = resume ? WriteResume(app, out, 7) : app.WriteLevel(out);
  return ok ? levelfuzz::Written(out) : std::vector<uint8_t>();
}

bool WriteMadeSeeds(GameApp& app, const std::string& folder, bool resume) {
  const std::string ext = resume ? ".pzx" : ".pzm";
  if (!StartLevel(app, 300, 200, "Small")) return false;
  Place(app, 0, 25, 25);
  Place(app, kTank1, 100, 50);
  Place(app, kTree, 150, 100);
  Place(app, kHouse, 200, 150);
  std::vector<uint8_t> small = Image(app, resume);

  if (!StartLevel(app, 1000, 500, "")) return false;
  for (int type = 0; type < ObjectFactory::kTypeCount; ++type) Place(app, type, 25 * type, 50 * (type % 5));
  std::vector<uint8_t> everyType = Image(app, resume);

  if (!StartLevel(app, 2000, 2000, "Full lists")) return false;
  for (int i = 0; i < 200; ++i) Place(app, 3 + i % 5, 25 * (i % 40), 25 * (i / 40));
  for (int i = 0; i < 600; ++i) Place(app, i % 2 ? kTree : kHouse, 25 * (i % 40), 200 + 25 * (i / 40));
  std::vector<uint8_t> full = Image(app, resume);
  app.ClearWorld();
  if (small.empty() || everyType.empty() || full.empty()) return false;

  bool ok = seedfiles::Write(folder, "small" + ext, small) &&
            seedfiles::Write(folder, "every_type" + ext, everyType) &&
            seedfiles::Write(folder, "full" + ext, full);
  if (resume) return ok;
  std::vector<uint8_t> headerSize = small, stride = small, unknown = small;
  levelbytes::Put(headerSize, 3, 30, 2);
  levelbytes::Put(stride, 29 + 2 + 5 + 8, 41, 4);
  const size_t firstDefinition = 29 + 2 + 5 + 12 + 2 * 6 * 4;  // 6 x 4 tiles
  levelbytes::Put(unknown, firstDefinition, 37, 1);
  return ok && seedfiles::Write(folder, "header_size_30.pzm", headerSize) &&
         seedfiles::Write(folder, "stride_41.pzm", stride) &&
         seedfiles::Write(folder, "unknown_type.pzm", unknown);
}

std::string CampaignName(int number, const char* what, const std::string& ext) {
  char name[48];
  std::snprintf(name, sizeof name, "campaign%03d%s%s", number, what, ext.c_str());
  return name;
}

template <class Test>
WorldObject* FirstObject(GameApp& app, Test test) {
  for (int list = 0; list < ObjectRegistry::kListCount; ++list) {
    auto which = static_cast<ObjectRegistry::List>(list);
    for (int i = 0; i < app.levelObjects.Count(which); ++i) {
      WorldObject* object = app.levelObjects.At(which, i);
      if (object && test(object)) return object;
    }
  }
  return nullptr;
}

// A pad part way through its count: the fourth tank of its kind faded in and
// waiting on the pad for its cell to clear.
bool HoldTank(GameApp& app, TankCreator& pad) {
  auto* tank = static_cast<Tank*>(ObjectFactory(&app).Create(kTank1 + 1));
  if (!tank) return false;
  tank->rect.x = pad.rect.x;
  tank->rect.y = pad.rect.y;
  tank->heading = 2 << 16;
  tank->hitPoints = 20;
  pad.heldTank = tank;
  pad.phase = PadHolding;
  pad.kind = 1;
  pad.made = 3;
  pad.fade = 0;  // faded in: opaque
  pad.waitCounter = 40;
  return true;
}

// A building hit and a bonus part way through its time: the counters and
// states move off their level-file values.
void PlayPartWay(GameApp& app) {
  auto* building = dynamic_cast<Building*>(
      FirstObject(app, [](WorldObject* o) { return dynamic_cast<Building*>(o) != nullptr; }));
  if (building) building->hitPoints = Building::kFullHitPoints / 2;
  if (auto* bonus = static_cast<Bonus*>(
          FirstObject(app, [](WorldObject* o) { return o->GetTypeId() == Bonus::kTypeId; }))) {
    bonus->timeout = 90;
    bonus->fadingIn = 1;
    bonus->sparkleCountdown = 1;
  }
  app.enemiesDestroyed = 1;
  app.levelScore = 150;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game saves into its program folder, which is the corpus folder here;
// the file it wrote becomes the seed once the resume reader takes it (there
// are no resources to load: LoadResume would refuse the buildings). Reading
// it replaces the level's objects with their copies.
// A pad's held tank loads its pictures as it is read, which this writer has
// none of; such a seed stands as the game saved it, unchecked.
bool SaveResumeSeed(GameApp& app, const std::string& folder, int level, const std::string& name,
                    bool checkReadBack = true) {
  const std::filesystem::path saved = std::filesystem::path(folder) / kResumeName;
  if (!app.SaveResume(level)) return false;
  std::vector<uint8_t> bytes = FileBytes(saved);
  MemoryFile file;
  int32_t readLevel = 0;
  if (checkReadBack && (!levelfuzz::Fill(file, bytes.data(), bytes.size()) ||
                        ReadResume(app, file, readLevel) != LevelError::None || readLevel != level)) {
    std::fprintf(stderr, "%s: the saved resume does not read back\n", name.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::rename(saved, std::filesystem::path(folder) / name, error);
  return !error;
}

bool WriteCampaignSeeds(GameApp& app, const std::string& folder, bool resume) {
  const std::string ext = resume ? ".pzx" : ".pzm";
  bool heldSaved = false, playedSaved = false;
  for (int number = 1; number <= kCampaignLevels; ++number) {
    std::vector<uint8_t> bytes = DemoLevelBytes(number);
    if (!resume) {
      if (!seedfiles::Write(folder, CampaignName(number, "", ext), bytes)) return false;
      continue;
    }
    MemoryFile file;
    if (!levelfuzz::Fill(file, bytes.data(), bytes.size()) || !app.ReadLevelBody(file, true)) {
      std::fprintf(stderr, "campaign level %d does not read\n", number);
      return false;
    }
    if (!SaveResumeSeed(app, folder, number, CampaignName(number, "", ext))) return false;
    auto* pad = static_cast<TankCreator*>(
        FirstObject(app, [](WorldObject* o) { return o->GetTypeId() == TankCreator::kTypeId; }));
    if (pad && !heldSaved) {
      if (!HoldTank(app, *pad) ||
          !SaveResumeSeed(app, folder, number, CampaignName(number, "_pad_holding", ext), false)) {
        return false;
      }
      heldSaved = true;
    }
    bool buildings = FirstObject(app, [](WorldObject* o) { return dynamic_cast<Building*>(o) != nullptr; });
    bool bonuses = FirstObject(app, [](WorldObject* o) { return o->GetTypeId() == Bonus::kTypeId; });
    if (buildings && bonuses && !playedSaved) {
      PlayPartWay(app);
      if (!SaveResumeSeed(app, folder, number, CampaignName(number, "_part_way", ext))) return false;
      playedSaved = true;
    }
    app.ClearWorld();
  }
  if (resume && (!heldSaved || !playedSaved)) {
    std::fprintf(stderr, "no campaign level with a spawn pad, or with buildings and bonuses\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  const std::string kind = argv[1];
  const std::string folder = argv[argc - 1];
  if ((kind != "level" && kind != "resume") || !seedfiles::MakeFolder(folder)) return 1;
  // The program folder, and so the save folder, is the corpus folder.
  levelfuzz::Host().SetProgramPath((std::filesystem::path(folder) / "brastle").string());
  GameApp& app = levelfuzz::App();
  const bool resume = kind == "resume";
  try {
    return WriteMadeSeeds(app, folder, resume) && WriteCampaignSeeds(app, folder, resume) ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
