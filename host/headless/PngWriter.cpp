/*
 * Converts the picture one row at a time into a single reused RGB buffer and hands each row to
 * libpng. libpng reports its errors by longjmp, so a failure after the setup lands in one branch
 * that frees its structures and closes the file. A false answer comes with a message in error.
 */
#include "host/headless/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace host {
namespace {

// Repeats the top bits in the low ones so that full scale stays full scale: 5-bit 31 gives 248 | 7
// = 255, 6-bit 32 gives 128 | 2 = 130.
uint8_t Expand(unsigned value, int bits) {
  unsigned wide = bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
  return static_cast<uint8_t>(wide);
}

}  // namespace

bool WritePng(const Picture& picture, const std::string& hostPath, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "empty picture";
    return false;
  }
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) {
    error = "cannot create " + hostPath;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    error = "libpng could not start";
    return false;
  }
  // Built before setjmp, so that a jump back there finds it constructed and the return destroys
  // it.
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "libpng failed writing " + hostPath;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint16_t p = picture.At(x, y);
      row[x * 3 + 0] = Expand(p >> 11, 5);
      row[x * 3 + 1] = Expand((p >> 5) & 0x3F, 6);
      row[x * 3 + 2] = Expand(p & 0x1F, 5);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may show only here.
  bool ok = std::fclose(file) == 0;
  if (!ok) error = "cannot finish " + hostPath;
  return ok;
}

}  // namespace host
