// Fonts made in memory for the font and text-block tests: a sheet whose
// coverage the test writes pixel by pixel, metrics set per glyph, ".fdb"
// bytes, and an application whose archive holds the files a test builds.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/ZipWriter.h"

// The folder the test archives pretend to lie in.
inline constexpr char kFontTestFolder[] = "\\Game\\";

// A 16 x 14 grid sheet of cellW x cellH cells, coverage 0, on an RGB565
// surface (its pixels are the colour layer when one is used).
inline Surface* MakeGridSheet(int cellW, int cellH, uint16_t paint = 0) {
  auto* sheet = new Surface(nullptr);
  sheet->Create(cellW * 16, cellH * 14);
  std::memset(sheet->Alpha(), 0, static_cast<size_t>(cellW) * 16 * cellH * 14);
  auto* p = static_cast<uint16_t*>(sheet->Pixels());
  for (int i = 0; i < cellW * 16 * cellH * 14; ++i) p[i] = paint;
  return sheet;
}

inline void SetCoverage(Surface* sheet, int x, int y, uint8_t v) {
  sheet->Alpha()[y * sheet->BufferWidth() + x] = v;
}

// The top-left pixel of character c's cell in a grid sheet.
inline std::pair<int, int> CellCorner(int c, int cellW, int cellH) {
  return {((c - 32) % 16) * cellW, ((c - 32) / 16) * cellH};
}

// Every glyph of a fixed-width font: 6 ink columns filled over the whole cell
// height, 2 pixels of right bearing, so each character takes 8 + spacing.
inline std::unique_ptr<BitmapFont> MakeFixedFont(int cellW = 8, int cellH = 10) {
  auto font = std::make_unique<BitmapFont>(nullptr);
  Surface* sheet = MakeGridSheet(cellW, cellH);
  for (int c = 33; c < 256; ++c) {
    auto [x0, y0] = CellCorner(c, cellW, cellH);
    for (int y = 0; y < cellH; ++y) {
      for (int x = 0; x < 6; ++x) SetCoverage(sheet, x0 + x, y0 + y, 255);
    }
  }
  font->UseSheet(sheet, false);
  for (int c = 32; c < 256; ++c) font->SetGlyphMetrics(c, 0, 24, 8);
  font->SetSpaceWidth(4);
  return font;
}

inline void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 224 records where character c has (bearing, ink, right) = f(c).
template <class F>
std::vector<uint8_t> MetricsBytes(F f) {
  std::vector<uint8_t> out;
  for (int c = 32; c < 256; ++c) {
    int32_t m[3];
    f(c, m);
    for (int32_t v : m) PutInt32(out, v);
  }
  return out;
}

inline bool OpenBytes(MemoryFile& file, const std::vector<uint8_t>& bytes) {
  void* block = EngineAlloc(bytes.empty() ? 1 : bytes.size());
  if (!block) return false;
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return file.AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
}

// An application whose only data is one archive held in memory, found under
// kFontTestFolder.
class ArchiveApp : public StubApp {
 public:
  explicit ArchiveApp(const std::vector<uint8_t>& zip) {
    archivesOn = 1;
    auto* file = new MemoryFile();
    OpenBytes(*file, zip);
    mainArchive = new PakArchive(this);
    opened = mainArchive->OpenFromFile(file, String((std::string(kFontTestFolder) +
                                                     "_game_wmsp.pak").c_str())) == kPakDone;
  }
  bool opened = false;
};

inline String TestPath(const std::string& member) {
  return String((kFontTestFolder + member).c_str());
}
