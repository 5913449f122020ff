// Writes the seeds of fuzz_level ("level FOLDER") or fuzz_resume ("resume
// FOLDER") with the game's own writers (GameApp::WriteLevel, WriteResume):
// a small level, one object of every type, full lists on a 40 x 40 map, and
// for levels a few near misses (header size 30, a stride past the map, an
// unknown type id).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "fuzz/level/LevelFuzzApp.h"
#include "game/core/LevelImage.h"
#include "tests/support/LevelBytes.h"

namespace {

using standin::StandIn;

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

StandIn* Place(GameApp& app, int type, int x, int y) {
  auto* object = new StandIn(&app, type);
  object->rect.x = x << 16;
  object->rect.y = y << 16;
  for (size_t i = 0; i < object->definition.size(); ++i) object->definition[i] = type + static_cast<int>(i);
  for (size_t i = 0; i < object->state.size(); ++i) object->state[i] = 7 * static_cast<int>(i);
  object->interval = 60;
  object->counts[0] = 2;
  if (type == standin::kTankCreator) object->held = new StandIn(&app, standin::kTank1);
  return app.levelObjects.Add(object) ? object : nullptr;
}

std::vector<uint8_t> Image(GameApp& app, bool resume) {
  MemoryFile out;
  if (!out.Allocate(1 << 20)) return {};
  bool ok = resume ? WriteResume(app, out, 7) : app.WriteLevel(out);
  return ok ? levelfuzz::Written(out) : std::vector<uint8_t>();
}

bool WriteSeeds(GameApp& app, const std::string& folder, bool resume) {
  const std::string ext = resume ? ".pzx" : ".pzm";
  if (!StartLevel(app, 300, 200, "Small")) return false;
  Place(app, standin::kPlayerTank, 25, 25);
  Place(app, standin::kTank1, 100, 50);
  Place(app, standin::kTree, 150, 100);
  Place(app, standin::kHouse, 200, 150);
  std::vector<uint8_t> small = Image(app, resume);

  if (!StartLevel(app, 1000, 500, "")) return false;
  for (int type = 0; type < ObjectFactory::kTypeCount; ++type) Place(app, type, 25 * type, 50 * (type % 5));
  std::vector<uint8_t> everyType = Image(app, resume);

  if (!StartLevel(app, 2000, 2000, "Full lists")) return false;
  for (int i = 0; i < 200; ++i) Place(app, 3 + i % 5, 25 * (i % 40), 25 * (i / 40));
  for (int i = 0; i < 600; ++i) Place(app, i % 2 ? standin::kTree : standin::kHouse, 25 * (i % 40), 200 + 25 * (i / 40));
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  const std::string kind = argv[1];
  const std::string folder = argv[argc - 1];
  if ((kind != "level" && kind != "resume") || !seedfiles::MakeFolder(folder)) return 1;
  return WriteSeeds(levelfuzz::App(), folder, kind == "resume") ? 0 : 1;
}
