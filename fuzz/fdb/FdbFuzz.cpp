// fuzz_fdb: the ".fdb" metrics reader over arbitrary files, then every glyph
// drawn with every effect into small targets of each depth and orientation,
// and a wrap with the font. The first byte picks the sheet: bit 0 one row of
// cells, bit 1 a colour layer, bits 2-4 a width trim so cells do not divide
// evenly. Whatever the metrics, nothing may be read outside the sheet or
// written outside a target.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TextBlock.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"

namespace {

Surface* MakeSheet(bool singleRow, int trim) {
  int w = singleRow ? 224 * 3 + trim : 16 * 5 + trim;
  int h = singleRow ? 7 : 14 * 6 + trim % 3;
  auto* sheet = new Surface(nullptr);
  if (!sheet->Create(w, h)) {
    delete sheet;
    return nullptr;
  }
  for (int i = 0; i < w * h; ++i) {
    sheet->Alpha()[i] = static_cast<uint8_t>(i * 37);
    static_cast<uint16_t*>(sheet->Pixels())[i] = static_cast<uint16_t>(i * 2654435761u);
  }
  return sheet;
}

void DrawEverything(const BitmapFont& font, Surface* target, const std::string& text) {
  Rect clip{-3, 2, 40, 9};
  font.DrawText(target, -4, -3, text.c_str(), 200, 100, 50, EffectPlain, 255, &clip);
  for (int effect = -1; effect <= 6; ++effect) {
    std::string slice = text.substr(static_cast<size_t>(effect + 1) * 29 % text.size(), 12);
    font.DrawText(target, 30 - effect * 5, effect - 2, slice.c_str(), 255, 255, 255, effect,
                  effect * 40 + 15, effect & 1 ? &clip : nullptr);
  }
  for (int c = 0; c < 256; ++c) {
    font.DrawGlyph(target, c % 23 - 5, c % 7 - 2, c, 9, 9, 9, 255, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t flags = data[0];
  BitmapFont font(nullptr);
  font.singleRow = flags & 1;
  if (!font.UseSheet(MakeSheet(flags & 1, flags >> 2 & 7), (flags & 2) != 0)) return 0;

  MemoryFile file;
  void* block = EngineAlloc(size);
  if (!block) return 0;
  std::memcpy(block, data + 1, size - 1);
  file.AdoptBuffer(block, static_cast<int32_t>(size - 1));
  font.ReadMetrics(file);
  font.SetSpaceFromChar(0xFF);

  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  font.TextWidth(text.c_str());
  font.LineHeight();

  Surface screen(nullptr);
  if (screen.Create(48, 20)) DrawEverything(font, &screen, text);
  Surface turned(nullptr);
  turned.SetOrientation(flags & 0x80 ? 2 : 1);
  if (turned.Create(20, 48)) DrawEverything(font, &turned, text);
  const PixelFormat formats[] = {kPixelFormat444, kPixelFormat555, kPixelFormat24, kPixelFormat32};
  const int bits[] = {12, 15, 24, 32};
  for (int k = 0; k < 4; ++k) {
    Surface other(nullptr, formats[k], bits[k]);
    if (other.Create(40, 16)) DrawEverything(font, &other, text);
  }

  TextBlock block2;
  block2.SetText(30, &font, "wrap this text\\nwith \xE9 and\nbreaks");
  block2.alignment = flags % 3;
  block2.Draw(&screen, 1, 1, &font, 255, 255, 255, EffectShadow, 255, 1, nullptr);
  return 0;
}
