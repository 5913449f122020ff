// The demo archive's pictures decoded by the engine (DecodeJpegFile and
// DecodePngFile over a memory file, and LoadImage by name from the archive)
// and by the libraries' own plainest read loops over the same bytes. The
// engine's figures include making the surface and packing every pixel; the
// libraries' ones fill a row buffer and read every byte of it once, as any
// program that uses the samples must.
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/ImageJpegLib.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/StubApp.h"

namespace {

// Each benchmark times one full pass over a set of pictures per iteration and reports pictures and
// megapixels through Finish. Pictures() extracts the set once, before the timing loop, and the
// static copy then serves the decode benchmarks, while the archive benchmark takes only its member
// names and path. The engine side rewinds memory files and makes a Surface per picture. The
// library side sets up a fresh decoder per picture and jumps back to a setjmp point on error.
// Pictures() installs and removes a host of its own, so its first call has to come before a
// benchmark installs one.
struct Picture {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The flag ok is true only when both lists hold a picture. An archive with JPEGs but no PNGs
// therefore makes the benchmarks that check it skip, the JPEG ones included.
struct DemoPictures {
  std::vector<Picture> jpegs;
  std::vector<Picture> pngs;
  String archivePath;
  bool ok = false;
};

// The length test comes first because s.size() - n would wrap for a name shorter than the tail.
// "a.jpg" with ".jpg" compares from index 1; "jpg" is rejected before the subtraction.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Every ".jpg" and ".png" member of the demo archive, read once.
const DemoPictures& Pictures() {
  // A function-local static runs the lambda once, on the first call, so later calls cost only a
  // reference.
  static const DemoPictures pictures = [] {
    DemoPictures out;
    host::HeadlessHost system;
    host::Install(&system);
    // The environment variable replaces the built-in archive path, which lets another archive be
    // measured without rebuilding.
    const char* override = std::getenv("BRASTLE_BENCH_ARCHIVE");
    const std::string path = host::EnginePathFromHost(
        host::AbsoluteHostPath(override ? override : BRASTLE_DEMO_ARCHIVE));
    out.archivePath = path.c_str();
    PakArchive archive(nullptr);
    int32_t count = 0;
    if (archive.Open(path.c_str()) == kPakDone && archive.GetCount(&count) == kPakDone) {
      for (int32_t i = 0; i < count; ++i) {
        String name;
        int32_t size = 0;
        if (archive.GetEntryName(i, &name) != kPakDone || !name.CStr()) continue;
        // Entries of size zero hold nothing to decode and are passed over. A member that fails
        // here or in Extract is left out without failing the whole set.
        if (archive.GetEntrySize(i, &size) != kPakDone || size <= 0) continue;
        Picture p{name.CStr(), std::vector<uint8_t>(static_cast<size_t>(size))};
        if (archive.Extract(i, p.bytes.data()) != kPakDone) continue;
        // Alpha companions are pictures too; they decode the same way.
        if (EndsWith(p.name, ".jpg")) out.jpegs.push_back(std::move(p));
        if (EndsWith(p.name, ".png")) out.pngs.push_back(std::move(p));
      }
      out.ok = !out.jpegs.empty() && !out.pngs.empty();
    }
    // Closing comes before the host is removed, because the archive reads its file through the
    // host. The host must be removed in turn before the lambda returns, since system is a local
    // and the installed pointer would dangle.
    archive.Close();
    host::Install(nullptr);
    return out;
  }();
  return pictures;
}

// One memory file per picture, rewound before every decode.
std::vector<std::unique_ptr<MemoryFile>> FilesOf(const std::vector<Picture>& pictures) {
  std::vector<std::unique_ptr<MemoryFile>> files;
  for (const Picture& p : pictures) {
    auto file = std::make_unique<MemoryFile>();
    // The memory file gets a block from the engine's allocator, not the vector's storage, which
    // the vector itself will free. The copies are made before timing starts.
    void* block = EngineAlloc(p.bytes.size());
    std::memcpy(block, p.bytes.data(), p.bytes.size());
    file->AdoptBuffer(block, static_cast<int32_t>(p.bytes.size()));
    files.push_back(std::move(file));
  }
  return files;
}

void Finish(benchmark::State& state, int64_t pictures, int64_t pixels) {
  state.SetItemsProcessed(pictures);
  // kIsRate divides the value by the measured time. Three pictures of 240 x 320 are 230,400
  // pixels, or 0.2304 million; over 0.01 s that shows as 23.04 Mpix/s.
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// ------------------------------------------------------------------- engine

void BM_Engine_DecodeJpegFile(benchmark::State& state) {
  // This check also triggers the extraction on the first call, which keeps that work outside the
  // timed loop.
  if (!Pictures().ok) return state.SkipWithError("demo archive not readable");
  StubApp app;
  auto files = FilesOf(Pictures().jpegs);
  int64_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    for (auto& file : files) {
      file->Seek(0, kSeekBegin);
      Surface* s = DecodeJpegFile(&app, *file, nullptr);
      if (!s) return state.SkipWithError("DecodeJpegFile failed");
      pixels += static_cast<int64_t>(s->Width()) * s->Height();
      // The surface belongs to the caller. Deleting it inside the loop keeps memory flat and puts
      // the release into the measured time.
      delete s;
      ++pictures;
    }
  }
  Finish(state, pictures, pixels);
}

void BM_Engine_DecodePngFile(benchmark::State& state) {
  if (!Pictures().ok) return state.SkipWithError("demo archive not readable");
  StubApp app;
  auto files = FilesOf(Pictures().pngs);
  int64_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    for (auto& file : files) {
      file->Seek(0, kSeekBegin);
      Surface* s = DecodePngFile(&app, *file, nullptr);
      if (!s) return state.SkipWithError("DecodePngFile failed");
      pixels += static_cast<int64_t>(s->Width()) * s->Height();
      delete s;
      ++pictures;
    }
  }
  Finish(state, pictures, pixels);
}

// Expects a host to be installed already. The work sits in its own function so that app and the
// other locals are gone before the caller removes that host.
void LoadAllFromArchive(benchmark::State& state) {
  StubApp app;
  app.mainArchive = new PakArchive(&app);
  if (app.mainArchive->Open(Pictures().archivePath) != kPakDone) {
    return state.SkipWithError("archive does not open");
  }
  const String folder = app.mainArchive->GetDirectory();
  std::vector<String> names;
  for (const auto* list : {&Pictures().jpegs, &Pictures().pngs}) {
    for (const Picture& p : *list) {
      // Alpha companions are not loaded by their own names, since LoadImage fetches them along
      // with the colour picture. "tank.jpg" is listed and "tank_a.jpg" is not. The pixel count
      // therefore covers the finished surfaces only. Building the full names here keeps string
      // work out of the timing.
      if (!EndsWith(p.name, "_a.jpg")) names.push_back(folder + String(p.name.c_str()));
    }
  }
  int64_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    for (const String& name : names) {
      Surface* s = LoadImage(&app, name);
      if (!s) return state.SkipWithError("LoadImage failed");
      pixels += static_cast<int64_t>(s->Width()) * s->Height();
      delete s;
      ++pictures;
    }
  }
  Finish(state, pictures, pixels);
}

// By name from the archive, as the game loads them: lookup, extraction into
// a memory file, decode, alpha companion.
void BM_Engine_LoadImageFromArchive(benchmark::State& state) {
  // The order matters: the first call to Pictures() ends with host::Install(nullptr), which would
  // remove the host installed below if it ran later.
  if (!Pictures().ok) return state.SkipWithError("demo archive not readable");
  // The archive reads its disk file through the host until it is closed.
  host::HeadlessHost system;
  host::Install(&system);
  LoadAllFromArchive(state);
  host::Install(nullptr);
}

// ---------------------------------------------------------------- libraries

struct BareJpegError {
  // Must stay the first member. BareJpegExit gets only a pointer to the manager and casts it to
  // the whole struct to reach jump.
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// libjpeg requires error_exit not to return, so this jumps to the setjmp in BareJpeg, which
// destroys the decoder and returns false.
void BareJpegExit(j_common_ptr info) {
  longjmp(reinterpret_cast<BareJpegError*>(info->err)->jump, 1);
}
void BareJpegQuiet(j_common_ptr) {}

// Reads every byte of a row, eight at a time: the least any user of the
// samples does.
uint64_t TouchRow(const JSAMPLE* row, size_t n) {
  uint64_t sum = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    // memcpy makes the eight-byte load valid at any address, which the rows off alignment need.
    // With n = 20 the loop takes bytes 0 to 7 and 8 to 15, and the tail loop takes 16 to 19.
    std::memcpy(&v, row + i, 8);
    sum ^= v;
  }
  for (; i < n; ++i) sum ^= row[i];
  return sum;
}

enum JpegRows {
  kRowsFromThePool = 0,  // the library's own aligned rows, which it streams into
  kRowsOffAlignment = 1, // rows one byte past a boundary, which stay in cache
};

// The library's plainest loop: memory source, default output, one row at a time.
bool BareJpeg(const Picture& p, JpegRows rows, jpeg_decompress_struct* info, BareJpegError* error,
              int64_t* pixels) {
  // The error handlers and the jump point are set before jpeg_create_decompress, because that call
  // can itself report an error. info and error live in the caller, so their contents remain valid
  // after a jump back.
  info->err = jpeg_std_error(&error->manager);
  error->manager.error_exit = BareJpegExit;
  error->manager.output_message = BareJpegQuiet;
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  jpeg_mem_src(info, p.bytes.data(), static_cast<unsigned long>(p.bytes.size()));
  jpeg_read_header(info, TRUE);
  jpeg_start_decompress(info);
  const size_t rowBytes = static_cast<size_t>(info->output_width) * info->output_components;
  // The row comes from the image pool, so the library frees it. The extra byte makes room for the
  // shifted start: a row of 100 pixels with 3 components asks for 301 bytes and, when shifted,
  // uses bytes 1 to 300.
  JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(rowBytes + 1), 1);
  if (rows == kRowsOffAlignment) ++row[0];
  uint64_t sum = 0;
  while (info->output_scanline < info->output_height) {
    jpeg_read_scanlines(info, row, 1);
    sum ^= TouchRow(row[0], rowBytes);
  }
  benchmark::DoNotOptimize(sum);
  *pixels += static_cast<int64_t>(info->output_width) * info->output_height;
  // libjpeg accepts the finish call only after every scanline has been read, which the loop above
  // ensures.
  jpeg_finish_decompress(info);
  jpeg_destroy_decompress(info);
  return true;
}

void BM_Libjpeg_ReadLoop(benchmark::State& state) {
  if (!Pictures().ok) return state.SkipWithError("demo archive not readable");
  const auto rows = static_cast<JpegRows>(state.range(0));
  state.SetLabel(rows == kRowsFromThePool ? "rows from the pool" : "rows off alignment");
  jpeg_decompress_struct info;
  BareJpegError error;
  int64_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    for (const Picture& p : Pictures().jpegs) {
      // A jump out of the create call leads straight to jpeg_destroy_decompress, which looks at
      // the memory manager pointer. Zeroing makes that pointer null rather than left over from the
      // previous picture.
      std::memset(&info, 0, sizeof info);
      if (!BareJpeg(p, rows, &info, &error, &pixels)) return state.SkipWithError("libjpeg failed");
      ++pictures;
    }
  }
  Finish(state, pictures, pixels);
}

struct PngBytes {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void BareRead(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngBytes*>(png_get_io_ptr(png));
  // at never passes size, so the subtraction cannot wrap, while at + n could. With 100 bytes and
  // at = 96, a request for 8 exceeds the 4 left, and png_error leaves the function without
  // returning.
  if (n > in->size - in->at) png_error(png, "short");
  std::memcpy(out, in->data + in->at, n);
  in->at += n;
}

// libpng does not allow its error handler to return; the jump lands at the setjmp in BarePng.
void BarePngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void BarePngWarning(png_structp, png_const_charp) {}

enum PngRows {
  kRowsAsStored = 0,  // the file's own row layout
  kRowsAsRgba = 1,    // what any program asks for to show it: 8-bit R, G, B, A
  kRowsAsEngine = 2,  // the engine's own transformations (B, G, R, A)
};

// The row buffer is passed in for two reasons: its capacity is reused from picture to picture, and
// a longjmp out of libpng then skips no vector destructor here.
bool BarePng(const Picture& p, PngRows rows, std::vector<uint8_t>* row, int64_t* pixels) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, BarePngError, BarePngWarning);
  png_infop info = png_create_info_struct(png);
  PngBytes in{p.bytes.data(), p.bytes.size(), 0};
  // Has to precede the reading calls, since an error in them jumps here. The read struct and info
  // are created before it, so both hold their values for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, BareRead);
  png_read_info(png, info);
  if (rows == kRowsAsRgba) {
    // Palette and low-depth grey rows become 8-bit samples, 16-bit ones are cut to 8, grey becomes
    // three channels, and the filler adds an opaque fourth byte where there is no alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 255, PNG_FILLER_AFTER);
  } else if (rows == kRowsAsEngine) {
    png_set_expand(png);
    png_set_filler(png, 255, PNG_FILLER_AFTER);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
  }
  // Transformations must be requested before this call, which makes png_get_rowbytes report the
  // converted size. An 8-bit RGB picture 100 pixels wide gives 300 bytes as stored and 400 with
  // the filler.
  png_read_update_info(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  row->resize(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, row->data(), nullptr);
    benchmark::DoNotOptimize((*row)[0]);
  }
  *pixels += static_cast<int64_t>(png_get_image_width(png, info)) * h;
  // Reads the chunks after the pixel data up to the end of the file, so a broken tail also counts
  // as a failure.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void BM_Libpng_ReadLoop(benchmark::State& state) {
  if (!Pictures().ok) return state.SkipWithError("demo archive not readable");
  const auto rows = static_cast<PngRows>(state.range(0));
  state.SetLabel(rows == kRowsAsStored ? "rows as stored"
                 : rows == kRowsAsRgba ? "rows as RGBA8"
                                       : "rows as the engine asks");
  std::vector<uint8_t> row;
  int64_t pictures = 0, pixels = 0;
  for (auto _ : state) {
    for (const Picture& p : Pictures().pngs) {
      if (!BarePng(p, rows, &row, &pixels)) return state.SkipWithError("libpng failed");
      ++pictures;
    }
  }
  Finish(state, pictures, pixels);
}

BENCHMARK(BM_Engine_DecodeJpegFile)->Unit(benchmark::kMicrosecond);
// Each Arg registers a separate run, and its value arrives as state.range(0), which is cast back
// to JpegRows.
BENCHMARK(BM_Libjpeg_ReadLoop)
    ->Arg(kRowsFromThePool)
    ->Arg(kRowsOffAlignment)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine_DecodePngFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libpng_ReadLoop)
    ->Arg(kRowsAsEngine)
    ->Arg(kRowsAsRgba)
    ->Arg(kRowsAsStored)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine_LoadImageFromArchive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
