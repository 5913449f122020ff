// Writes the seed corpus of fuzz_jpeg into the folder named on the command
// line: grey and colour files, a progressive one, one with restart markers,
// and a truncated file.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/ImageJpegLib.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

std::vector<uint8_t> Pattern(int w, int h, int components) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * components);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 37 + i / 7);
  return out;
}

// The encoder of the demo data writes baseline files only; these come from
// the library directly.
std::vector<uint8_t> Special(bool progressive, int restartRows) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 24;
  info.image_height = 16;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = restartRows;
  jpeg_start_compress(&info, TRUE);
  const std::vector<uint8_t> pixels = Pattern(24, 16, 3);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[info.next_scanline * 24 * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  free(out);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jpeg_fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<uint8_t> colour = EncodeJpeg(17, 9, 3, Pattern(17, 9, 3), 75);
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"grey.jpg", EncodeJpeg(8, 8, 1, Pattern(8, 8, 1), 90)},
      {"colour.jpg", colour},
      {"progressive.jpg", Special(true, 0)},
      {"restarts.jpg", Special(false, 1)},
      {"truncated.jpg", std::vector<uint8_t>(colour.begin(), colour.begin() + colour.size() / 2)},
  };
  for (const auto& [name, bytes] : seeds) {
    if (bytes.empty() || !ZipWriter::WriteFile((folder / name).string(), bytes)) {
      std::fprintf(stderr, "jpeg_fuzz_seeds: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
