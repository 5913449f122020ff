// A screenful of text (480 x 800, RGB565) drawn with each effect, in the
// small font (coverage blend) and the big font (its colour layer, through the
// tinted sub-rectangle draw). Items are characters drawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

// Times DrawText over a screen packed with text, once for each combination of font and effect.
// FontApp builds a font-only archive in memory, and Fixture loads both fonts through it and owns
// the target surface. Shared hands every run the same Fixture, so loading happens once, ahead of
// the timed loops. DrawScreen then asks Screenful for lines that fit the chosen font and redraws
// them in each iteration.
constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr char kFolder[] = "\\Game\\";

// The demo fonts in an archive held in memory.
class FontApp : public StubApp {
 public:
  FontApp() {
    ZipWriter zip;
    for (const DemoMember& m : DemoMembers()) {
      // Only members whose name contains \Font go in, so the rest of the demo data is neither made
      // nor stored.
      if (m.name.find("\\Font") != std::string::npos) zip.AddStored(m.name, m.make());
    }
    std::vector<uint8_t> bytes = zip.Finish();
    auto* file = new MemoryFile();
    // The bytes move to a block of their own because the vector frees its storage when this
    // constructor returns, while the archive is read later.
    void* block = EngineAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
    archivesOn = 1;
    mainArchive = new PakArchive(this);
    mainArchive->OpenFromFile(file, String((std::string(kFolder) + "_game_wmsp.pak").c_str()));
  }
};

struct Fixture {
  // Must stay the first member: the fonts take its address in their initialisers and load through
  // the archive it opens, and it is destroyed after them.
  FontApp app;
  BitmapFont small{&app};
  BitmapFont big{&app};
  std::unique_ptr<Surface> screen;
  std::vector<std::string> lines;

  Fixture() {
    const std::string folder = std::string(kFolder) + "Images\\img_final\\Z_System\\480x640\\";
    small.Load(String((folder + "FontSmall.jpg").c_str()));
    big.Load(String((folder + "FontBig.jpg").c_str()));
    screen = std::make_unique<Surface>(&app);
    screen->Create(kWidth, kHeight);
    screen->Clear(20, 30, 60);
  }

  // Lines that fill the width, as many as fill the height.
  const std::vector<std::string>& Screenful(const BitmapFont& font) {
    lines.clear();
    const std::string words =
        "The quick brown fox jumps over the lazy dog while the tanks roll on; "
        "SPHINX OF BLACK QUARTZ, JUDGE MY VOW 0123456789 \xE9\xE8\xE0\xFC\xDF ";
    for (int y = 0; y + font.LineHeight() <= kHeight; y += font.LineHeight()) {
      std::string line;
      // Each line starts at a different place in the 123-character text, so the lines differ. With
      // a line height of 20, the line at y = 140 starts at character 17.
      size_t k = static_cast<size_t>(y) % words.size();
      // Stops before the width reaches 472; drawn from x = 4, the line ends short of x = 476. The
      // loop relies on the font giving its characters a width.
      while (font.TextWidth((line + words[k % words.size()]).c_str()) < kWidth - 8) {
        line += words[k++ % words.size()];
      }
      lines.push_back(line);
    }
    return lines;
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void DrawScreen(benchmark::State& state, bool bigFont) {
  Fixture& f = Shared();
  const BitmapFont& font = bigFont ? f.big : f.small;
  if (!font.HasSheet()) {
    state.SkipWithError("demo font missing");
    return;
  }
  // A copy, since Screenful returns a reference to a list that its next call clears.
  std::vector<std::string> lines = f.Screenful(font);
  int effect = static_cast<int>(state.range(0));
  int64_t chars = 0;
  for (const std::string& line : lines) chars += static_cast<int64_t>(line.size());
  for (auto _ : state) {
    int y = 0;
    for (const std::string& line : lines) {
      font.DrawText(f.screen.get(), 4, y, line.c_str(), 255, 240, 200, effect, 255, nullptr);
      y += font.LineHeight();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * chars);
  state.counters["chars"] = static_cast<double>(chars);
}

void BM_DrawText_SmallFont(benchmark::State& state) { DrawScreen(state, false); }
void BM_DrawText_BigFontColourLayer(benchmark::State& state) { DrawScreen(state, true); }

BENCHMARK(BM_DrawText_SmallFont)
    ->DenseRange(0, 5)
    ->ArgName("effect")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawText_BigFontColourLayer)
    ->DenseRange(0, 5)
    ->ArgName("effect")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
