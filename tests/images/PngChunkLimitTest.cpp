// Chunks whose header declares a huge length: the library sets such chunks
// aside at the declared length before reading them, so a file of a few dozen
// bytes could take gigabytes. The decode must refuse them in bounded memory
// and still read every good file that carries such chunks at honest sizes.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// Far below what a hostile length would take, far above what a good picture
// needs from the library.
constexpr size_t kBound = size_t{1} << 20;

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                         static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

// A whole chunk: length, type, data, checksum over type and data.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  PutBig32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t crc = static_cast<uint32_t>(
      crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data.data(),
            static_cast<uInt>(data.size())));
  PutBig32(out, crc);
  return out;
}

// Signature and the header of a 1x1 8-bit RGBA picture: 33 bytes.
std::vector<uint8_t> SignatureAndHeader() {
  std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
  const std::vector<uint8_t> ihdr = Chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
  out.insert(out.end(), ihdr.begin(), ihdr.end());
  return out;
}

// The header of a chunk declaring 0x5F000000 bytes, then 16 bytes of it:
// the whole file is 57 bytes.
std::vector<uint8_t> HostileFile(const char* type) {
  std::vector<uint8_t> out = SignatureAndHeader();
  PutBig32(out, 0x5F000000u);
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), 16, 'k');
  return out;
}

// A good picture with the chunk inserted right after the header.
std::vector<uint8_t> WithChunkAfterHeader(const std::vector<uint8_t>& png,
                                          const std::vector<uint8_t>& chunk) {
  std::vector<uint8_t> out(png.begin(), png.begin() + 33);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

// A good picture followed by a hostile chunk header after its data (read
// when the decode finishes the file).
std::vector<uint8_t> HostileAfterData(const char* type) {
  std::vector<uint8_t> png = EncodePng(2, 1, PngColour::Rgb, {1, 2, 3, 4, 5, 6});
  png.resize(png.size() - 12);  // without its end chunk
  PutBig32(png, 0x5F000000u);
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), 16, 'k');
  return png;
}

const char* const kSetAsideChunks[] = {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL",
                                       "iCCP", "eXIf", "zzZz"};

class HostileChunkTest : public ImageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileChunkTest, RefusedInBoundedMemory) {
  const std::vector<uint8_t> before = HostileFile(GetParam());
  ASSERT_EQ(before.size(), 57u);
  Serve({{"a.png", before}, {"b.png", HostileAfterData(GetParam())}});
  const long outstanding = EngineAllocOutstanding();
  for (const char* name : {"a.png", "b.png"}) {
    EXPECT_EQ(Keep(DecodePng(&app_, Name(name))), nullptr) << name;
    EXPECT_LT(LastPngLibraryPeak(), kBound) << name;
    EXPECT_EQ(Keep(DecodePngAlpha(&app_, Name(name))), nullptr) << name;
    EXPECT_LT(LastPngLibraryPeak(), kBound) << name;
  }
  EXPECT_EQ(EngineAllocOutstanding(), outstanding);
}

INSTANTIATE_TEST_SUITE_P(Chunks, HostileChunkTest, ::testing::ValuesIn(kSetAsideChunks),
                         [](const auto& info) { return std::string(info.param); });

// Honest chunks of these kinds, one large, leave the picture as it was and
// are not held by the library.
TEST_F(ImageTest, GoodPictureWithLargeAncillaryChunksDecodesAsBefore) {
  const std::vector<uint8_t> plain =
      EncodePng(2, 1, PngColour::Rgba, {1, 2, 3, 40, 200, 100, 50, 255});
  std::vector<uint8_t> text(3u << 20, 'x');
  text[0] = 'C';
  text[1] = 0;  // keyword "C", then the text
  std::vector<uint8_t> file = WithChunkAfterHeader(plain, Chunk("tEXt", text));
  file = WithChunkAfterHeader(file, Chunk("gAMA", {0, 0, 0xB1, 0x8F}));
  file = WithChunkAfterHeader(file, Chunk("sPLT", {'p', 0, 8, 9, 9, 9, 9, 0, 1}));
  file = WithChunkAfterHeader(file, Chunk("pHYs", {0, 0, 11, 19, 0, 0, 11, 19, 1}));
  Serve({{"p.png", file}});
  Surface* s = Keep(DecodePng(&app_, Name("p.png")));
  ASSERT_NE(s, nullptr);
  EXPECT_LT(LastPngLibraryPeak(), kBound);
  EXPECT_EQ(PixelAt(*s, 0, 0), Rgb565(1, 2, 3));
  EXPECT_EQ(PixelAt(*s, 1, 0), Rgb565(200, 100, 50));
  ASSERT_NE(s->Alpha(), nullptr);
  EXPECT_EQ(AlphaAt(*s, 0, 0), 40);
  EXPECT_EQ(AlphaAt(*s, 1, 0), 255);
}

// The widest rows the decoder accepts stay well inside the library's budget.
TEST_F(ImageTest, WidestSixteenBitRowsFitTheLibraryBudget) {
  PngOptions wide;
  wide.bitDepth = 16;
  std::vector<uint8_t> samples(4096u * 2 * 4 * 2, 0x80);
  Serve({{"w.png", EncodePng(4096, 2, PngColour::Rgba, samples, {}, {}, wide)}});
  ASSERT_NE(Keep(DecodePng(&app_, Name("w.png"))), nullptr);
  EXPECT_GT(LastPngLibraryPeak(), 0u);
  EXPECT_LT(LastPngLibraryPeak(), kBound);
}

}  // namespace
