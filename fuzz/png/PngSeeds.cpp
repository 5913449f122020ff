// Writes the seed corpus of fuzz_png into the folder named on the command
// line: every colour type, palette transparency, 16-bit samples, an
// interlaced file (refused), a truncated one and one whose text chunk
// declares far more bytes than the file holds.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 29 + i / 5);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  PngOptions wide;
  wide.bitDepth = 16;
  PngOptions interlaced;
  interlaced.interlaced = true;
  std::vector<uint8_t> indices = Pattern(9 * 5);
  for (uint8_t& i : indices) i %= 4;
  const std::vector<uint8_t> palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 9, 9, 200};
  const std::vector<uint8_t> rgba = EncodePng(7, 6, PngColour::Rgba, Pattern(7 * 6 * 4));
  // Signature and header, then a chunk header declaring 0x5F000000 bytes.
  std::vector<uint8_t> hugeChunk(rgba.begin(), rgba.begin() + 33);
  hugeChunk.insert(hugeChunk.end(), {0x5F, 0, 0, 0, 's', 'P', 'L', 'T'});
  hugeChunk.insert(hugeChunk.end(), 16, 'k');
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"grey.png", EncodePng(5, 3, PngColour::Grey, Pattern(5 * 3))},
      {"grey_alpha.png", EncodePng(5, 3, PngColour::GreyAlpha, Pattern(5 * 3 * 2))},
      {"rgb.png", EncodePng(6, 4, PngColour::Rgb, Pattern(6 * 4 * 3))},
      {"rgba.png", rgba},
      {"palette_trns.png", EncodePng(9, 5, PngColour::Palette, indices, palette, {0, 100})},
      {"rgb16.png", EncodePng(4, 3, PngColour::Rgb, Pattern(4 * 3 * 6), {}, {}, wide)},
      {"interlaced.png", EncodePng(7, 6, PngColour::Rgba, Pattern(7 * 6 * 4), {}, {}, interlaced)},
      {"truncated.png", std::vector<uint8_t>(rgba.begin(), rgba.begin() + rgba.size() * 2 / 3)},
      {"huge_chunk.png", hugeChunk},
  };
  for (const auto& [name, bytes] : seeds) {
    if (bytes.empty() || !ZipWriter::WriteFile((folder / name).string(), bytes)) {
      std::fprintf(stderr, "png_fuzz_seeds: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
