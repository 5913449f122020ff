// JPEG files into surfaces through libjpeg (the 6b interface), with a data
// source over the engine's own files. A library error jumps back to
// RunJpegDecode; only plain data lives in the frames that jump crosses, and
// everything the decode allocated is held in the job so the caller frees it.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/graphics/ImageJpegLib.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/JpegRowPacking.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"

namespace {

constexpr size_t kSourceBufferSize = 4096;
// What the source supplies once the file has ended: an end-of-image code.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// The library's standard file source, over a File. A memory file is read in
// place: the library gets the rest of its buffer in one piece, which also
// keeps libjpeg-turbo on its fast Huffman path, which wants long runs of
// buffered input.
struct JpegFileSource {
  jpeg_source_mgr manager;
  File* file;
  MemoryFile* memory;  // the same file when it is a memory file, else null
  JOCTET* buffer;      // kSourceBufferSize bytes, for other files only
  boolean startOfFile;
};

struct JpegErrorManager {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void JpegInitSource(j_decompress_ptr info) {
  reinterpret_cast<JpegFileSource*>(info->src)->startOfFile = TRUE;
}

boolean JpegFillInput(j_decompress_ptr info) {
  auto* source = reinterpret_cast<JpegFileSource*>(info->src);
  const JOCTET* data = nullptr;
  size_t count = 0;
  if (MemoryFile* memory = source->memory) {
    const int32_t at = memory->Tell(), left = memory->GetSize() - at;
    if (left > 0 && memory->GetBuffer()) {
      data = static_cast<const JOCTET*>(memory->GetBuffer()) + at;
      count = static_cast<size_t>(left);
      memory->Seek(0, kSeekEnd);
    }
  } else {
    const int32_t n = source->file->Read(source->buffer, static_cast<int32_t>(kSourceBufferSize));
    if (n > 0) {
      data = source->buffer;
      count = static_cast<size_t>(n);
    }
  }
  if (count == 0) {
    if (source->startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    // The fake end-of-image code lets the library finish what it has.
    data = kFakeEndOfImage;
    count = sizeof kFakeEndOfImage;
  }
  source->manager.next_input_byte = data;
  source->manager.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long n) {
  if (n <= 0) return;
  auto* source = reinterpret_cast<JpegFileSource*>(info->src);
  while (n > static_cast<long>(source->manager.bytes_in_buffer)) {
    n -= static_cast<long>(source->manager.bytes_in_buffer);
    JpegFillInput(info);
  }
  source->manager.next_input_byte += n;
  source->manager.bytes_in_buffer -= static_cast<size_t>(n);
}

void JpegTermSource(j_decompress_ptr) {}

// False when the buffer cannot be had; the caller frees source->buffer.
bool InitJpegFileSource(j_decompress_ptr info, JpegFileSource* source, File* file) {
  source->file = file;
  source->memory = file->IsMemoryFile() ? static_cast<MemoryFile*>(file) : nullptr;
  if (!source->memory) {
    source->buffer = static_cast<JOCTET*>(EngineAlloc(kSourceBufferSize));
    if (!source->buffer) return false;
  }
  source->manager.init_source = JpegInitSource;
  source->manager.fill_input_buffer = JpegFillInput;
  source->manager.skip_input_data = JpegSkipInput;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = JpegTermSource;
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  info->src = &source->manager;
  return true;
}

void JpegErrorExit(j_common_ptr info) {
  longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Library texts are never shown.
void JpegQuiet(j_common_ptr) {}

enum JpegOutput { kJpegPixels, kJpegAlpha, kJpegInto };

struct JpegJob {
  File* file;
  JpegOutput output;
  int pixelFormat;
  int orientation;
  // kJpegInto: the surface's own pixels, its logical size and the corner.
  uint16_t* target;
  int targetWidth;
  int targetHeight;
  int x;
  int y;
  // kJpegPixels / kJpegAlpha: the new plane and its size, the caller's to
  // free or hand over.
  void* buffer;
  int width;
  int height;
  jpeg_decompress_struct info;
  JpegErrorManager error;
  JpegFileSource source;
};

// The packing is chosen once a picture; rows are converted as they arrive.
template <bool Is444>
inline uint16_t Pack(int r, int g, int b) {
  return Is444 ? static_cast<uint16_t>((r >> 4) << 8 | (g >> 4) << 4 | b >> 4)
               : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// The row buffer has kRowPadding spare bytes, so a colour pixel can be read
// as one little-endian word: red in the low byte, then green and blue.
constexpr int kRowPadding = 4;

inline uint32_t RgbWord(const JSAMPLE* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap32(v);
#endif
  return v;
}

template <bool Is444>
inline uint16_t PackRgbWord(uint32_t v) {
  return static_cast<uint16_t>(
      Is444 ? ((v & 0xF0) << 4) | ((v >> 8) & 0x00F0) | ((v >> 20) & 0x000F)
            : ((v & 0xF8) << 8) | ((v >> 5) & 0x07E0) | ((v >> 19) & 0x001F));
}

template <bool Is444, int Components>
inline uint16_t PackAt(const JSAMPLE* row, int x) {
  if (Components == 3) return PackRgbWord<Is444>(RgbWord(row + x * 3));
  return Pack<Is444>(row[x], row[x], row[x]);
}

// Blocks of a fixed length let the compiler vectorise the upright rows.
template <bool Is444, int Components>
void PackRow(const JSAMPLE* __restrict row, uint16_t* __restrict out, ptrdiff_t step, int w) {
  constexpr int kBlock = 16;
  if (step == 1) {
    int x = 0;
    if (Components == 3 && JpegPackingHasSsse3()) x = PackRgbRowSsse3(row, out, w, Is444);
    for (; x + kBlock <= w; x += kBlock) {
      for (int k = 0; k < kBlock; ++k) out[x + k] = PackAt<Is444, Components>(row, x + k);
    }
    for (; x < w; ++x) out[x] = PackAt<Is444, Components>(row, x);
    return;
  }
  for (int x = 0; x < w; ++x, out += step) *out = PackAt<Is444, Components>(row, x);
}

void ConvertRow(const JpegJob* job, const JSAMPLE* row, int y, int components) {
  const int w = job->width;
  switch (job->output) {
    case kJpegPixels: {
      const ImagePlacement place = PlacementFor(job->orientation, w, job->height);
      uint16_t* out = static_cast<uint16_t*>(job->buffer) + place.RowStart(y);
      const bool is444 = job->pixelFormat == kPixelFormat444;
      if (components == 3) {
        (is444 ? PackRow<true, 3> : PackRow<false, 3>)(row, out, place.colStep, w);
      } else {
        (is444 ? PackRow<true, 1> : PackRow<false, 1>)(row, out, place.colStep, w);
      }
      break;
    }
    case kJpegAlpha: {
      const ImagePlacement place = PlacementFor(job->orientation, w, job->height);
      uint8_t* out = static_cast<uint8_t*>(job->buffer) + place.RowStart(y);
      const ptrdiff_t step = place.colStep;
      for (int x = 0; x < w; ++x) out[x * step] = row[x * components];
      break;
    }
    case kJpegInto: {
      // In 64 bits: a corner far outside the surface must not overflow.
      const long long ty = static_cast<long long>(job->y) + y;
      if (ty < 0 || ty >= job->targetHeight) return;
      const ImagePlacement place =
          PlacementFor(job->orientation, job->targetWidth, job->targetHeight);
      uint16_t* out = job->target + place.RowStart(static_cast<int>(ty));
      const long long left = -static_cast<long long>(job->x);
      const long long right = static_cast<long long>(job->targetWidth) - job->x;
      const int x0 = left > 0 ? (left < w ? static_cast<int>(left) : w) : 0;
      const int x1 = right < w ? (right > 0 ? static_cast<int>(right) : 0) : w;
      for (int x = x0; x < x1; ++x) {
        const JSAMPLE* s = row + x * components;
        const int g = components == 3 ? s[1] : s[0];
        const int b = components == 3 ? s[2] : s[0];
        out[(job->x + x) * place.colStep] = PackDecoded(job->pixelFormat, s[0], g, b);
      }
      break;
    }
  }
}

// libjpeg-turbo writes aligned output rows with streaming stores, which
// bypass the cache, so the packing would read every row back from memory.
// A row that starts one byte past a boundary gets ordinary stores and is
// packed while it is still in the level-1 cache.
constexpr size_t kRowAlignment = 64;
constexpr size_t kRowSkew = 1;

JSAMPROW AllocSkewedRow(j_decompress_ptr info, size_t rowBytes) {
  auto* block = static_cast<JSAMPLE*>(
      (*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                rowBytes + kRowPadding + kRowAlignment + kRowSkew));
  const auto at = reinterpret_cast<uintptr_t>(block);
  return block + (kRowAlignment - at % kRowAlignment) % kRowAlignment + kRowSkew;
}

// The library run itself; answers true when every row was converted.
bool RunJpegDecode(JpegJob* job) {
  j_decompress_ptr info = &job->info;
  info->err = jpeg_std_error(&job->error.manager);
  job->error.manager.error_exit = JpegErrorExit;
  job->error.manager.output_message = JpegQuiet;
  if (setjmp(job->error.jump)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  if (!InitJpegFileSource(info, &job->source, job->file)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_read_header(info, TRUE);
  // Checked before the library sizes its own buffers by the header.
  if (info->image_width < 1 || info->image_height < 1 || info->image_width > kMaxImageSide ||
      info->image_height > kMaxImageSide) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_start_decompress(info);
  const int components = info->output_components;
  const size_t w = info->output_width, h = info->output_height;
  if ((components != 1 && components != 3) || w < 1 || h < 1 || w > kMaxImageSide ||
      h > kMaxImageSide) {
    jpeg_destroy_decompress(info);
    return false;
  }
  job->width = static_cast<int>(w);
  job->height = static_cast<int>(h);
  if (job->output != kJpegInto) {
    const size_t bytes = w * h * (job->output == kJpegPixels ? 2 : 1);
    job->buffer = EngineAlloc(bytes);
    if (!job->buffer) {
      jpeg_destroy_decompress(info);
      return false;
    }
  }
  JSAMPROW row = AllocSkewedRow(info, w * components);
  for (size_t y = 0; y < h && info->output_scanline < info->output_height; ++y) {
    const JDIMENSION line = info->output_scanline;
    if (jpeg_read_scanlines(info, &row, 1) != 1) {
      jpeg_destroy_decompress(info);
      return false;
    }
    ConvertRow(job, row, static_cast<int>(line), components);
  }
  jpeg_finish_decompress(info);
  jpeg_destroy_decompress(info);
  return true;
}

// Runs one decode over file; the job's buffers are freed here unless handed on.
bool DecodeJpegJob(JpegJob* job) {
  const bool ok = RunJpegDecode(job);
  EngineFree(job->source.buffer);
  job->source.buffer = nullptr;
  if (!ok) {
    EngineFree(job->buffer);
    job->buffer = nullptr;
  }
  return ok;
}

Surface* JpegIntoTarget(AppServices* app, File& file, Surface* given, JpegOutput output) {
  DecodeTarget target(app, given);
  Surface* surface = target.Get();
  if (!surface) return nullptr;
  if (output == kJpegPixels && !TakesDecodedPixels(surface)) return nullptr;
  auto* job = new (std::nothrow) JpegJob{};
  if (!job) return nullptr;
  job->file = &file;
  job->output = output;
  job->pixelFormat = DecodePixelFormat(app);
  job->orientation = surface->Orientation();
  bool ok = DecodeJpegJob(job);
  if (ok) {
    // The old plane goes only now, so a broken file leaves the surface as it was.
    ok = output == kJpegPixels
             ? surface->AttachPixels(job->buffer, job->width, job->height)
             : surface->AttachAlpha(static_cast<uint8_t*>(job->buffer), job->width, job->height);
    if (!ok) EngineFree(job->buffer);
  }
  delete job;
  return ok ? target.Keep() : nullptr;
}

Surface* JpegFromName(AppServices* app, const String& name, Surface* given, JpegOutput output) {
  if (!app) return nullptr;
  DecodeTarget target(app, given);
  if (!target.Get()) return nullptr;
  MemoryFile file;
  if (!file.Open(app, name, kFileRead)) return nullptr;
  if (!JpegIntoTarget(app, file, target.Get(), output)) return nullptr;
  return target.Keep();
}

}  // namespace

Surface* DecodeJpeg(AppServices* app, const String& name, Surface* surface) {
  return JpegFromName(app, name, surface, kJpegPixels);
}

Surface* DecodeJpegAlpha(AppServices* app, const String& name, Surface* surface) {
  return JpegFromName(app, name, surface, kJpegAlpha);
}

Surface* DecodeJpegFile(AppServices* app, File& file, Surface* surface) {
  return app ? JpegIntoTarget(app, file, surface, kJpegPixels) : nullptr;
}

Surface* DecodeJpegAlphaFile(AppServices* app, File& file, Surface* surface) {
  return app ? JpegIntoTarget(app, file, surface, kJpegAlpha) : nullptr;
}

Surface* DecodeJpegInto(AppServices* app, const String& name, Surface* surface, int x, int y) {
  if (!app || !surface || !surface->Pixels() || surface->Width() < 1 || surface->Height() < 1 ||
      !TakesDecodedPixels(surface)) {
    return nullptr;
  }
  MemoryFile file;
  if (!file.Open(app, name, kFileRead)) return nullptr;
  auto* job = new (std::nothrow) JpegJob{};
  if (!job) return nullptr;
  job->file = &file;
  job->output = kJpegInto;
  job->pixelFormat = DecodePixelFormat(app);
  job->orientation = surface->Orientation();
  job->target = static_cast<uint16_t*>(surface->Pixels());
  job->targetWidth = surface->Width();
  job->targetHeight = surface->Height();
  job->x = x;
  job->y = y;
  const bool ok = DecodeJpegJob(job);
  delete job;
  if (!ok || !surface->OnLoaded()) return nullptr;
  return surface;
}
