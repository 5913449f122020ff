// libFuzzer target for the sprite configuration and atlas data files. The input
// is read both ways. As a configuration, its sets are declared next to an
// atlas texture set and then loaded from the demo archive (so picture names,
// patterns, frame counts and atlas references all meet real pictures) and
// released; every set must end unloaded. As an atlas data file, its rectangles
// become the texture set's, and each of the first ones is cut out by a set
// that names it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/SpriteConfig.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tools/pakgen/DemoArchive.h"

namespace {

// Loading is what costs; a few dozen sets and a few hundred frames see every
// road without one input decoding a thousand pictures.
constexpr int kMaxSetsLoaded = 32;
constexpr int kFrameBudget = 256;
constexpr int kMaxRectsCut = 8;

class FuzzApp : public EngineApp {
 public:
  FuzzApp() : manager(this, 40) {
    static const std::vector<uint8_t> archive = BuildDemoArchive();
    auto* file = new MemoryFile;
    void* block = EngineAlloc(archive.size());
    std::memcpy(block, archive.data(), archive.size());
    file->AdoptBuffer(block, static_cast<int32_t>(archive.size()));
    mainArchive = new PakArchive(this);
    mainArchive->OpenFromFile(file, "\\game\\_game_wmsp.pak");
  }
  ~FuzzApp() override { manager.Clear(); }

  bool Pause() override { return true; }
  bool CreateOptions() override { return false; }
  bool LoadFonts() override { return true; }
  SpriteSetManager* GetSpriteSetManager() override { return &manager; }
  String GetImagesFolder() override { return String("\\game\\Images\\"); }
  String GetSoundsFolder() override { return String(); }
  String GetSaveFolder() override { return String(); }
  String GetMainArchiveName() override { return String(); }
  String GetSecondArchiveName() override { return String(); }

  SpriteSetManager manager;
};

std::unique_ptr<MemoryFile> FileOf(const uint8_t* data, size_t size) {
  auto file = std::make_unique<MemoryFile>();
  void* block = EngineAlloc(size);
  if (!block) return nullptr;
  if (size > 0) std::memcpy(block, data, size);
  file->AdoptBuffer(block, static_cast<int32_t>(size));
  return file;
}

void CheckUnloaded(const SpriteSet& set) {
  if (set.frameCount != 0 || set.frames || set.sourceSet || set.referenceCount != 0) std::abort();
}

void LoadDeclaredSets(FuzzApp& app, const uint8_t* data, size_t size) {
  auto file = FileOf(data, size);
  if (!file) return;
  ParseSpriteConfigFile(app.manager, *file);
  const int count = app.manager.Count() < kMaxSetsLoaded ? app.manager.Count() : kMaxSetsLoaded;
  int budget = kFrameBudget;
  for (int i = 0; i < count; ++i) {
    SpriteSet* set = app.manager.At(i);
    const int frames = set->n > set->atlasCount ? set->n : set->atlasCount;
    if (frames > budget) continue;
    budget -= frames > 1 ? frames : 1;
    const int before = set->referenceCount;
    if (set->Acquire()) {
      set->Release();
    } else if (set->frameCount != 0 || set->referenceCount != before) {
      std::abort();  // a failed load must leave nothing behind
    }
  }
  for (int i = 0; i < count; ++i) CheckUnloaded(*app.manager.At(i));
}

void CutRects(FuzzApp& app, SpriteSet& texture, const uint8_t* data, size_t size) {
  auto file = FileOf(data, size);
  if (!file || !texture.ReadAtlasRects(*file)) return;
  const int count =
      texture.atlasRects.Count() < kMaxRectsCut ? texture.atlasRects.Count() : kMaxRectsCut;
  for (int i = 0; i < count; ++i) {
    // A name cut short by a zero byte may be empty: nothing can ask for it.
    const char* name = texture.atlasRects.At(i)->name.CStr();
    if (!name) continue;
    // The first rectangle of a name is the one a set gets.
    const AtlasRect* rect = texture.FindAtlasRect(name);
    if (!rect) std::abort();
    SpriteSet cut;
    cut.ConfigureStrip(&app, "Sprites\\hud_digits.png", nullptr, 1, 1);
    cut.SetAtlasReference("fuzz_atlas", name, 0, 1);
    if (cut.Acquire()) {
      const Surface* frame = cut.Frame(0);
      if (!frame || frame->Width() > rect->w || frame->Height() > rect->h) std::abort();
      cut.Release();
    }
    CheckUnloaded(cut);
  }
}

FuzzApp* gApp = nullptr;

}  // namespace

// Drawing the whole demo archive takes seconds in an instrumented build, so it is
// done here, before libFuzzer starts timing each input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gApp = new FuzzApp;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One application for the whole run: opening the archive is not what is tested.
  FuzzApp& app = *gApp;
  app.manager.Clear();
  app.manager.AddStrip("fuzz_atlas", "Sprites\\hud_atlas.png", "Sprites\\hud_atlas.png", 1, 1, 0,
                       0);
  SpriteSet* texture = app.manager.Last();
  LoadDeclaredSets(app, data, size);
  // Held, so that its rectangles are not read again from the demo's file.
  if (texture && texture->Acquire()) {
    CutRects(app, *texture, data, size);
    texture->Release();
  }
  app.manager.Clear();
  return 0;
}
