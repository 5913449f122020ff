// PNG files into surfaces through libpng, read through a callback over the
// engine's own files. Every row is transformed by the library to 8-bit blue,
// green, red, alpha; a library error (or a short read) jumps back to
// RunPngDecode, which holds only plain data, and the caller frees what the
// job allocated.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/AppServices.h"
#include "engine/base/EngineAlloc.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"

namespace {

void PngReadCallback(png_structp png, png_bytep data, png_size_t length) {
  File* file = static_cast<File*>(png_get_io_ptr(png));
  // A file that ends early is an error of the library's own kind; a file
  // that hands out less than asked is read again.
  while (length > 0) {
    const int32_t want = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    const int32_t got = file->Read(data, want);
    if (got <= 0 || got > want) png_error(png, "Read Error");
    data += got;
    length -= static_cast<png_size_t>(got);
  }
}

// Library texts are never shown.
void PngErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// What the library itself may hold at once. The largest picture needs a few
// rows and the inflate window, well under this; a chunk that declares more
// is refused instead of allocated.
constexpr size_t kPngLibraryBudget = size_t{4} << 20;

thread_local size_t lastPngLibraryPeak = 0;

struct PngMemory {
  size_t inUse;
  size_t peak;
};

// Each block carries its size in front, so the release can count it back.
constexpr size_t kBlockHeader = alignof(std::max_align_t) > sizeof(size_t)
                                    ? alignof(std::max_align_t)
                                    : sizeof(size_t);

png_voidp PngAllocate(png_structp png, png_alloc_size_t size) {
  auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
  if (size > kPngLibraryBudget - memory->inUse) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
  if (!block) return nullptr;
  const size_t n = size;
  std::memcpy(block, &n, sizeof n);
  memory->inUse += n;
  memory->peak = std::max(memory->peak, memory->inUse);
  return block + kBlockHeader;
}

void PngRelease(png_structp png, png_voidp data) {
  if (!data) return;
  auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
  unsigned char* block = static_cast<unsigned char*>(data) - kBlockHeader;
  size_t n = 0;
  std::memcpy(&n, block, sizeof n);
  memory->inUse -= n;
  std::free(block);
}

struct PngJob {
  File* file;
  PngMemory libraryMemory;
  bool alphaOnly;
  int pixelFormat;
  int orientation;
  // The new planes, the caller's to free or hand over.
  uint16_t* pixels;
  uint8_t* alpha;
  uint8_t* row;
  int width;
  int height;
  bool someAlphaBelowOpaque;
};

// A transformed pixel as one word: blue, green, red, alpha from the low byte.
inline uint32_t PixelWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

template <bool Is444>
inline uint16_t PackWord(uint32_t v) {
  return static_cast<uint16_t>(
      Is444 ? ((v >> 12) & 0x0F00) | ((v >> 8) & 0x00F0) | ((v >> 4) & 0x000F)
            : ((v >> 8) & 0xF800) | ((v >> 5) & 0x07E0) | ((v >> 3) & 0x001F));
}

#if defined(__SSE2__)
// Eight transformed pixels a step: the same word arithmetic in 32-bit lanes,
// narrowed to 16-bit pixels and 8-bit alpha bytes.
template <bool Is444, bool WithAlpha>
int PackUprightSse2(const uint8_t* row, uint16_t* pixels, uint8_t* alpha, int w, uint8_t& all) {
  const __m128i redMask = _mm_set1_epi32(Is444 ? 0x0F00 : 0xF800);
  const __m128i greenMask = _mm_set1_epi32(Is444 ? 0x00F0 : 0x07E0);
  const __m128i blueMask = _mm_set1_epi32(Is444 ? 0x000F : 0x001F);
  // packs saturates signed values: words are moved into its range and back.
  const __m128i bias32 = _mm_set1_epi32(0x8000);
  const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i allAlpha = _mm_set1_epi8(-1);
  auto pack = [&](__m128i v) {
    const __m128i r = _mm_and_si128(Is444 ? _mm_srli_epi32(v, 12) : _mm_srli_epi32(v, 8), redMask);
    const __m128i g = _mm_and_si128(Is444 ? _mm_srli_epi32(v, 8) : _mm_srli_epi32(v, 5), greenMask);
    const __m128i b = _mm_and_si128(Is444 ? _mm_srli_epi32(v, 4) : _mm_srli_epi32(v, 3), blueMask);
    return _mm_sub_epi32(_mm_or_si128(r, _mm_or_si128(g, b)), bias32);
  };
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4 + 16));
    const __m128i words = _mm_add_epi16(_mm_packs_epi32(pack(v0), pack(v1)), bias16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), words);
    const __m128i a16 = _mm_packs_epi32(_mm_srli_epi32(v0, 24), _mm_srli_epi32(v1, 24));
    const __m128i a8 = _mm_packus_epi16(a16, a16);
    if (WithAlpha) _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + x), a8);
    allAlpha = _mm_and_si128(allAlpha, a8);
  }
  uint8_t lanes[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), allAlpha);
  for (int i = 0; i < 8; ++i) all &= lanes[i];
  return x;
}
#endif

// Answers the AND of every alpha byte; the bytes themselves are stored only
// WithAlpha.
template <bool Is444, bool WithAlpha>
uint8_t PackRow(const uint8_t* row, uint16_t* pixels, uint8_t* alpha, ptrdiff_t step, int w) {
  uint8_t all = 255;
  int x = 0;
#if defined(__SSE2__)
  if (step == 1) x = PackUprightSse2<Is444, WithAlpha>(row, pixels, alpha, w, all);
#endif
  for (; x < w; ++x) {
    const uint32_t v = PixelWord(row + x * 4);
    pixels[x * step] = PackWord<Is444>(v);
    if (WithAlpha) alpha[x * step] = static_cast<uint8_t>(v >> 24);
    all &= static_cast<uint8_t>(v >> 24);
  }
  return all;
}

template <bool Is444>
uint8_t PackRowAs(bool withAlpha, const uint8_t* row, uint16_t* pixels, uint8_t* alpha,
                  ptrdiff_t step, int w) {
  return withAlpha ? PackRow<Is444, true>(row, pixels, alpha, step, w)
                   : PackRow<Is444, false>(row, pixels, alpha, step, w);
}

// The alpha plane of a colour decode is only made at the first pixel that is
// not opaque, so an opaque picture never touches one. False when it cannot
// be had.
bool ConvertRow(PngJob* job, const uint8_t* row, int y) {
  const int w = job->width;
  const ImagePlacement place = PlacementFor(job->orientation, w, job->height);
  const ptrdiff_t at = place.RowStart(y), step = place.colStep;
  if (job->alphaOnly) {
    uint8_t* alpha = job->alpha + at;
    for (int x = 0; x < w; ++x) alpha[x * step] = row[x * 4 + 3];
    return true;
  }
  uint16_t* pixels = job->pixels + at;
  const bool is444 = job->pixelFormat == kPixelFormat444;
  for (;;) {
    const bool withAlpha = job->alpha != nullptr;
    uint8_t* alpha = withAlpha ? job->alpha + at : nullptr;
    const uint8_t all = is444 ? PackRowAs<true>(withAlpha, row, pixels, alpha, step, w)
                              : PackRowAs<false>(withAlpha, row, pixels, alpha, step, w);
    if (all == 255) return true;
    job->someAlphaBelowOpaque = true;
    if (withAlpha) return true;
    // Every pixel before this row was opaque; this row is done again.
    const size_t count = static_cast<size_t>(w) * job->height;
    job->alpha = static_cast<uint8_t*>(EngineAlloc(count));
    if (!job->alpha) return false;
    std::memset(job->alpha, 255, count);
  }
}

bool RunPngDecode(PngJob* job) {
  png_structp png =
      png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning,
                               &job->libraryMemory, PngAllocate, PngRelease);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, job->file, PngReadCallback);
  // The library refuses larger headers itself, before any row buffer exists.
  png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide),
                      static_cast<png_uint_32>(kMaxImageSide));
  // Text, palette suggestions, calibrations and the like are set aside at the
  // length their header declares before a byte of them is read; the pictures
  // never use them, so they are skipped unread (unknown chunks as well).
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, kPngLibraryBudget);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
  if (interlace != PNG_INTERLACE_NONE || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_expand(png);
  png_set_filler(png, 255, PNG_FILLER_AFTER);
  png_set_palette_to_rgb(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_tRNS_to_alpha(png);
  // 16-bit samples would make the rows twice as long as the conversion reads.
  png_set_strip_16(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != static_cast<size_t>(w) * 4 || png_get_bit_depth(png, info) != 8 ||
      png_get_channels(png, info) != 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  job->width = static_cast<int>(w);
  job->height = static_cast<int>(h);
  const size_t count = static_cast<size_t>(w) * h;
  if (job->alphaOnly) {
    job->alpha = static_cast<uint8_t*>(EngineAlloc(count));
  } else {
    job->pixels = static_cast<uint16_t*>(EngineAlloc(count * 2));
  }
  job->row = static_cast<uint8_t*>(EngineAlloc(rowBytes));
  if ((job->alphaOnly ? !job->alpha : !job->pixels) || !job->row) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  for (png_uint_32 y = 0; y < h; ++y) {
    png_bytep rows[1] = {job->row};
    png_read_rows(png, rows, nullptr, 1);
    if (!ConvertRow(job, job->row, static_cast<int>(y))) {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void FreePngJob(PngJob* job) {
  EngineFree(job->pixels);
  EngineFree(job->alpha);
  EngineFree(job->row);
  job->pixels = nullptr;
  job->alpha = nullptr;
  job->row = nullptr;
}

// Hands the planes of a finished job to the surface; false when refused.
bool AttachPngPlanes(PngJob* job, Surface* surface) {
  EngineFree(job->row);
  job->row = nullptr;
  if (job->alphaOnly) {
    if (!surface->AttachAlpha(job->alpha, job->width, job->height)) return false;
    job->alpha = nullptr;
    return true;
  }
  if (!surface->AttachPixels(job->pixels, job->width, job->height)) return false;
  job->pixels = nullptr;
  if (job->someAlphaBelowOpaque) {
    // The pixels were just attached with this size, so the plane fits.
    surface->FreeAlpha();
    if (!surface->AttachAlpha(job->alpha, job->width, job->height)) return false;
    job->alpha = nullptr;
  }
  return true;
}

Surface* PngIntoTarget(AppServices* app, File& file, Surface* given, bool alphaOnly) {
  DecodeTarget target(app, given);
  Surface* surface = target.Get();
  if (!surface) return nullptr;
  if (!alphaOnly && !TakesDecodedPixels(surface)) return nullptr;
  PngJob job{};
  job.file = &file;
  job.alphaOnly = alphaOnly;
  job.pixelFormat = DecodePixelFormat(app);
  job.orientation = surface->Orientation();
  const bool decoded = RunPngDecode(&job);
  lastPngLibraryPeak = job.libraryMemory.peak;
  bool ok = decoded && AttachPngPlanes(&job, surface);
  FreePngJob(&job);
  if (!ok) return nullptr;
  if (!alphaOnly && !surface->OnLoaded()) return nullptr;
  return target.Keep();
}

Surface* PngFromName(AppServices* app, const String& name, Surface* given, bool alphaOnly) {
  if (!app) return nullptr;
  DecodeTarget target(app, given);
  if (!target.Get()) return nullptr;
  MemoryFile file;
  if (!file.Open(app, name, kFileRead)) return nullptr;
  if (!PngIntoTarget(app, file, target.Get(), alphaOnly)) return nullptr;
  return target.Keep();
}

}  // namespace

Surface* DecodePng(AppServices* app, const String& name, Surface* surface) {
  return PngFromName(app, name, surface, false);
}

Surface* DecodePngAlpha(AppServices* app, const String& name, Surface* surface) {
  return PngFromName(app, name, surface, true);
}

size_t LastPngLibraryPeak() { return lastPngLibraryPeak; }

Surface* DecodePngFile(AppServices* app, File& file, Surface* surface) {
  return app ? PngIntoTarget(app, file, surface, false) : nullptr;
}

Surface* DecodePngAlphaFile(AppServices* app, File& file, Surface* surface) {
  return app ? PngIntoTarget(app, file, surface, true) : nullptr;
}
