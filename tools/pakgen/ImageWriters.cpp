/*
 * Turns raw pixel rows held in memory into complete JPEG or PNG byte streams with libjpeg and
 * libpng. EncodeJpeg and EncodePng first check sizes and options, then pack plain pointers and
 * counts into a job that RunJpegEncode or RunPngEncode feeds to the library. Callbacks append the
 * compressed bytes to the caller's vector as they appear. A library error jumps back into the Run
 * function, which frees the library's state and returns false; the encoder then clears the partial
 * output, so every failure gives an empty vector.
 */
#include "tools/pakgen/ImageWriters.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include "engine/graphics/ImageJpegLib.h"

namespace {

// --------------------------------------------------------------------- JPEG

// The compressed bytes grow a vector that outlives the library calls; only
// plain data lives in the frames a library error jumps across.
struct JpegDestination {
  // Must stay the first member: the library keeps only a pointer to the manager, and the callbacks
  // cast it back to the whole struct.
  jpeg_destination_mgr manager;
  std::vector<uint8_t>* out;
  JOCTET block[4096];
};

struct JpegWriteError {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void JpegInitDestination(j_compress_ptr info) {
  auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
  dest->manager.next_output_byte = dest->block;
  dest->manager.free_in_buffer = sizeof dest->block;
}

// Called when the block is full. The whole block is taken, without consulting free_in_buffer, as
// libjpeg requires here; returning FALSE would suspend the compressor instead of letting it go on.
boolean JpegEmptyBuffer(j_compress_ptr info) {
  auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
  dest->out->insert(dest->out->end(), dest->block, dest->block + sizeof dest->block);
  dest->manager.next_output_byte = dest->block;
  dest->manager.free_in_buffer = sizeof dest->block;
  return TRUE;
}

// Runs from jpeg_finish_compress and saves the partly filled last block. A 10000-byte stream has
// by then flushed two blocks, 8192 bytes, and 1808 remain.
void JpegTermDestination(j_compress_ptr info) {
  auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
  const size_t used = sizeof dest->block - dest->manager.free_in_buffer;
  dest->out->insert(dest->out->end(), dest->block, dest->block + used);
}

// libjpeg expects error_exit never to return, so control leaves by the jump to the setjmp in
// RunJpegEncode.
void JpegWriteErrorExit(j_common_ptr info) {
  longjmp(reinterpret_cast<JpegWriteError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// Holds everything the encode changes, outside RunJpegEncode's own frame: locals modified after
// setjmp would have indeterminate values once the jump returns.
struct JpegJob {
  int width, height, components, quality;
  const uint8_t* pixels;
  std::vector<uint8_t>* out;
  jpeg_compress_struct info;
  JpegWriteError error;
  JpegDestination dest;
};

bool RunJpegEncode(JpegJob* job) {
  job->info.err = jpeg_std_error(&job->error.manager);
  job->error.manager.error_exit = JpegWriteErrorExit;
  job->error.manager.output_message = JpegQuiet;
  // The jump target has to be set before the first library call that can fail, which is
  // jpeg_create_compress just below.
  if (setjmp(job->error.jump)) {
    jpeg_destroy_compress(&job->info);
    return false;
  }
  jpeg_create_compress(&job->info);
  job->dest.manager.init_destination = JpegInitDestination;
  job->dest.manager.empty_output_buffer = JpegEmptyBuffer;
  job->dest.manager.term_destination = JpegTermDestination;
  job->dest.out = job->out;
  job->info.dest = &job->dest.manager;
  job->info.image_width = static_cast<JDIMENSION>(job->width);
  job->info.image_height = static_cast<JDIMENSION>(job->height);
  job->info.input_components = job->components;
  job->info.in_color_space = job->components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; they also choose a quality, so
  // jpeg_set_quality has to follow.
  jpeg_set_defaults(&job->info);
  jpeg_set_quality(&job->info, job->quality, TRUE);
  jpeg_start_compress(&job->info, TRUE);
  const size_t stride = static_cast<size_t>(job->width) * job->components;
  while (job->info.next_scanline < job->info.image_height) {
    // libjpeg advances next_scanline itself, so it serves as both loop counter and row index. The
    // cast only satisfies the library's non-const type; the row is read, not written.
    JSAMPROW row = const_cast<JSAMPROW>(job->pixels + job->info.next_scanline * stride);
    jpeg_write_scanlines(&job->info, &row, 1);
  }
  jpeg_finish_compress(&job->info);
  jpeg_destroy_compress(&job->info);
  return true;
}

// ---------------------------------------------------------------------- PNG

void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

// libpng's error handler must not return either; the message is dropped and the jump lands in
// RunPngEncode.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

struct PngJob {
  int width, height, colourType, bitDepth, interlace;
  size_t stride;
  const uint8_t* pixels;
  const uint8_t* palette;
  int paletteCount;
  const uint8_t* trns;
  int trnsCount;
  const uint16_t* trnsColour;
  int trnsColourCount;
  std::vector<uint8_t>* out;
};

bool RunPngEncode(const PngJob* job) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError, PngWriteWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // png and info are not assigned after this point, so both still hold valid values when an error
  // returns here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job->out, PngWriteToVector, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job->width),
               static_cast<png_uint_32>(job->height), job->bitDepth, job->colourType,
               job->interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job->paletteCount > 0) {
    // EncodePng admits at most 256 palette entries, which keeps this loop inside the array.
    png_color entries[256];
    for (int i = 0; i < job->paletteCount; ++i) {
      entries[i].red = job->palette[i * 3];
      entries[i].green = job->palette[i * 3 + 1];
      entries[i].blue = job->palette[i * 3 + 2];
    }
    png_set_PLTE(png, info, entries, job->paletteCount);
  }
  // The two kinds of transparency exclude each other: EncodePng accepts alpha lists only with a
  // palette, and a transparent colour only for Grey or Rgb.
  if (job->trnsCount > 0) {
    png_set_tRNS(png, info, job->trns, job->trnsCount, nullptr);
  } else if (job->trnsColourCount > 0) {
    png_color_16 colour = {};
    if (job->trnsColourCount == 1) {
      colour.gray = job->trnsColour[0];
    } else {
      colour.red = job->trnsColour[0];
      colour.green = job->trnsColour[1];
      colour.blue = job->trnsColour[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  // Gives 7 passes for Adam7 and 1 otherwise. Each pass is handed every full row, and libpng picks
  // out the pixels that belong to it. 16-bit samples are expected high byte first.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < job->height; ++y) {
      png_write_row(png, job->pixels + static_cast<size_t>(y) * job->stride);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

int SamplesOf(PngColour colour) {
  switch (colour) {
    case PngColour::GreyAlpha:
      return 2;
    case PngColour::Rgb:
      return 3;
    case PngColour::Rgba:
      return 4;
    default:
      return 1;
  }
}

int ColourTypeOf(PngColour colour) {
  switch (colour) {
    case PngColour::Grey:
      return PNG_COLOR_TYPE_GRAY;
    case PngColour::GreyAlpha:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngColour::Rgb:
      return PNG_COLOR_TYPE_RGB;
    case PngColour::Rgba:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
      return PNG_COLOR_TYPE_PALETTE;
  }
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& pixels, int quality) {
  std::vector<uint8_t> out;
  if (width < 1 || height < 1 || width > 65500 || height > 65500 ||
      (components != 1 && components != 3) || quality < 1 || quality > 100 ||
      pixels.size() != static_cast<size_t>(width) * height * components) {
    return out;
  }
  auto* job = new JpegJob{};
  job->width = width;
  job->height = height;
  job->components = components;
  job->quality = quality;
  job->pixels = pixels.data();
  job->out = &out;
  const bool ok = RunJpegEncode(job);
  delete job;
  if (!ok) out.clear();
  return out;
}

std::vector<uint8_t> EncodePng(int width, int height, PngColour colour,
                               const std::vector<uint8_t>& pixels,
                               const std::vector<uint8_t>& palette,
                               const std::vector<uint8_t>& trns, const PngOptions& options,
                               const std::vector<uint16_t>& trnsColour) {
  std::vector<uint8_t> out;
  const bool isPalette = colour == PngColour::Palette;
  const int depth = options.bitDepth;
  if (width < 1 || height < 1 || width > (1 << 24) || height > (1 << 24)) return out;
  if ((depth != 8 && depth != 16) || (isPalette && depth != 8)) return out;
  // Rows are packed without padding: 3 Rgb pixels at 16 bits take 3 * 3 * 2 = 18 bytes.
  const size_t stride = static_cast<size_t>(width) * SamplesOf(colour) * (depth / 8);
  if (pixels.size() != stride * static_cast<size_t>(height)) return out;
  if (isPalette && (palette.empty() || palette.size() % 3 != 0 || palette.size() > 256 * 3)) {
    return out;
  }
  if (!isPalette && !palette.empty()) return out;
  // The alpha list may be shorter than the palette; entries beyond its end are opaque.
  if (!trns.empty() && (!isPalette || trns.size() > palette.size() / 3)) return out;
  if (!trnsColour.empty()) {
    // Grey needs one sample and Rgb three; for other kinds the wanted count is 0, so any
    // transparent colour is refused.
    const size_t wanted = colour == PngColour::Grey ? 1 : colour == PngColour::Rgb ? 3 : 0;
    if (trnsColour.size() != wanted) return out;
  }
  if (isPalette) {
    for (uint8_t index : pixels) {
      // A 12-byte palette has 4 entries, so indices 0 to 3 pass and 4 rejects the picture.
      if (index >= palette.size() / 3) return out;
    }
  }
  PngJob job{};
  job.width = width;
  job.height = height;
  job.colourType = ColourTypeOf(colour);
  job.bitDepth = depth;
  job.interlace = options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  job.stride = stride;
  job.pixels = pixels.data();
  job.palette = palette.data();
  job.paletteCount = static_cast<int>(palette.size() / 3);
  job.trns = trns.data();
  job.trnsCount = static_cast<int>(trns.size());
  job.trnsColour = trnsColour.data();
  job.trnsColourCount = static_cast<int>(trnsColour.size());
  job.out = &out;
  if (!RunPngEncode(&job)) out.clear();
  return out;
}
