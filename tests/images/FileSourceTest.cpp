// The decoders over files that are not memory files (read a few bytes at a
// time through File::Read), and over allocations that fail one by one.
#include <algorithm>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// Hands out at most `chunk` bytes a read, as a slow disk file might.
class ChunkedFile : public File {
 public:
  ChunkedFile(std::vector<uint8_t> bytes, int32_t chunk)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  bool Open(AppServices*, const String&, FileOpenFlags) override { return true; }
  bool IsOpen() override { return true; }
  void Close() override {}
  int32_t GetSize() override { return static_cast<int32_t>(bytes_.size()); }
  // Offsets count from the start of the file; the origin is not looked at.
  bool Seek(int32_t offset, SeekOrigin) override {
    at_ = static_cast<size_t>(offset);
    return true;
  }
  int32_t Read(void* destination, int32_t n) override {
    // Takes the smallest of the request, the chunk and what is left. Ten bytes with a chunk of 4
    // come as 4, 4, 2 and then 0. at_ must not pass the size, since the unsigned subtraction would
    // wrap.
    const size_t count =
        std::min({static_cast<size_t>(n), static_cast<size_t>(chunk_), bytes_.size() - at_});
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(destination, bytes_.data() + at_, count);
    at_ += count;
    reads_++;
    return static_cast<int32_t>(count);
  }
  int32_t Write(const void*, int32_t) override { return -1; }
  void DeleteFile(const String&) override {}

  int reads_ = 0;

 private:
  std::vector<uint8_t> bytes_;
  int32_t chunk_;
  size_t at_ = 0;
};

std::vector<uint8_t> Bytes(const std::vector<uint8_t>& v) { return v; }

TEST_F(ImageTest, JpegThroughAnyFileMatchesTheMemoryFile) {
  // Large enough that the source buffer is refilled many times.
  std::vector<uint8_t> noise(96 * 64 * 3);
  // Multiplying and shifting scatters the values. Such noise compresses badly, which keeps the
  // JPEG large.
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  const std::vector<uint8_t> jpeg = EncodeJpeg(96, 64, 3, noise, 95);
  // Guards the premise of the test: a smaller file might fit into a single fill of the buffer.
  ASSERT_GT(jpeg.size(), 4096u);
  Serve({{"p.jpg", jpeg}});
  Surface* reference = Keep(DecodeJpeg(&app_, Name("p.jpg")));
  ASSERT_NE(reference, nullptr);
  // One byte at a time splits every marker, 7 falls at odd places, and 100000 is more than the
  // whole file, so the decoder's own request sets the size.
  for (int32_t chunk : {1, 7, 4096, 100000}) {
    ChunkedFile file(Bytes(jpeg), chunk);
    Surface* s = DecodeJpegFile(&app_, file, nullptr);
    ASSERT_NE(s, nullptr) << chunk;
    // Pixels take two bytes each, so 96 x 64 of them are 12288 bytes.
    EXPECT_EQ(std::memcmp(s->Pixels(), reference->Pixels(), 96 * 64 * 2), 0) << chunk;
    delete s;
  }
  // With no data at all the first read gives 0 bytes, and the decoder has to answer null instead
  // of asking again without end.
  ChunkedFile empty({}, 4096);
  EXPECT_EQ(DecodeJpegFile(&app_, empty, nullptr), nullptr);
}

TEST_F(ImageTest, PngThroughAnyFileMatchesTheMemoryFile) {
  std::vector<uint8_t> rgba;
  // The four channels run at different rates, so swapped channels or shifted rows would show in
  // the comparison.
  for (int i = 0; i < 40 * 30; ++i) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 3),
                             static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i % 251)});
  }
  const std::vector<uint8_t> png = EncodePng(40, 30, PngColour::Rgba, rgba);
  Serve({{"p.png", png}});
  Surface* reference = Keep(DecodePng(&app_, Name("p.png")));
  ASSERT_NE(reference, nullptr);
  for (int32_t chunk : {1, 5, 100000}) {
    ChunkedFile file(Bytes(png), chunk);
    Surface* s = DecodePngFile(&app_, file, nullptr);
    ASSERT_NE(s, nullptr) << chunk;
    EXPECT_EQ(std::memcmp(s->Pixels(), reference->Pixels(), 40 * 30 * 2), 0) << chunk;
    EXPECT_EQ(std::memcmp(s->Alpha(), reference->Alpha(), 40 * 30), 0) << chunk;
    delete s;
  }
  // A file that ends early fails even though every read answered.
  ChunkedFile cut(std::vector<uint8_t>(png.begin(), png.end() - 20), 5);
  EXPECT_EQ(DecodePngFile(&app_, cut, nullptr), nullptr);
}

// Whichever allocation fails, the decode answers null and frees everything.
TEST_F(ImageTest, EveryFailedAllocationFailsTheDecodeCleanly) {
  // "p" has its alpha in a second JPEG and "q" carries it inside the PNG, so the loop covers both
  // ways of loading.
  Serve({{"p.jpg", EncodeJpeg(16, 16, 3, CoordinateRgb(16, 16))},
         {"p_a.jpg", EncodeJpeg(16, 16, 1, Flat(16, 16, {99}))},
         {"q.png", EncodePng(16, 16, PngColour::Rgba, Flat(16, 16, {1, 2, 3, 4}))}});
  for (const char* name : {"p", "q"}) {
    int successes = 0;
    // Fails the first allocation, then the second, and so on. Once k exceeds the number that a
    // load makes, the load succeeds.
    for (int k = 1; k <= 60; ++k) {
      const long before = EngineAllocOutstanding();
      FailEngineAllocNumber(k);
      Surface* s = LoadImage(&app_, Name(name));
      // Switched off right after the load, so the checks that follow are not affected.
      FailEngineAllocNumber(0);
      if (s) ++successes;
      // The surface goes before the count is compared, because its own memory is counted too.
      // Deleting null does nothing.
      delete s;
      EXPECT_EQ(EngineAllocOutstanding(), before) << name << ", failing allocation " << k;
    }
    // A success shows that the sweep went past the last allocation. If loading ever needs 60 or
    // more, the limit above has to grow.
    EXPECT_GT(successes, 0) << name;
  }
}

}  // namespace
