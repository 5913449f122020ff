// PNG files of every colour type through DecodePng and DecodePngAlpha, and
// the files that must fail without touching anything.
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

// 4x2: the top row pixel (x, 0) has alpha 255 - x, the bottom row is opaque.
std::vector<uint8_t> Rgba4x2() {
  std::vector<uint8_t> p;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Pixel (1, 0) is 70, 20, 200 with alpha 254 and pixel (2, 1) is 130, 120, 150 with alpha
      // 255. The probes below spell out these values by hand.
      p.insert(p.end(),
               {static_cast<uint8_t>(10 + x * 60), static_cast<uint8_t>(20 + y * 100),
                static_cast<uint8_t>(250 - x * 50), static_cast<uint8_t>(y == 0 ? 255 - x : 255)});
    }
  }
  return p;
}

// Samples as two big-endian bytes: the high byte is what the decode keeps.
std::vector<uint8_t> Wide(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out;
  // The low byte is the inverse of the high one, so a decode that kept the wrong half would show:
  // 250 is stored as 0xFA 0x05.
  for (uint8_t s : samples) out.insert(out.end(), {s, static_cast<uint8_t>(0xFF - s)});
  return out;
}

// One pixel to look at, in logical coordinates, with its packed colour and its alpha.
struct Probe {
  int x, y;
  uint16_t pixel;
  int alpha;  // -1: the surface has no alpha plane
};

// One file and the outcome expected from it. The file is a function, so its bytes are built only
// when the row runs, although Cases() is also called to count and name the tests.
struct PngCase {
  const char* what;
  std::function<std::vector<uint8_t>()> file;
  int width;  // 0: the decode fails
  int height;
  std::vector<Probe> probes;
};

// Four entries of three bytes: red, green, blue and (40, 80, 120).
const std::vector<uint8_t> kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 40, 80, 120};

std::vector<PngCase> Cases() {
  return {
      {"rgb opaque",
       [] {
         return EncodePng(2, 1, PngColour::Rgb, {255, 128, 7, 8, 16, 248});
       },
       2,
       1,
       {{0, 0, Rgb565(255, 128, 7), -1}, {1, 0, Rgb565(8, 16, 248), -1}}},
      {"rgba all 255 keeps no plane",
       [] {
         // The file has an alpha channel, but no value in it is below 255, so the surface is
         // expected to have no plane at all.
         return EncodePng(2, 1, PngColour::Rgba, {1, 2, 3, 255, 200, 100, 50, 255});
       },
       2,
       1,
       {{1, 0, Rgb565(200, 100, 50), -1}}},
      {"one alpha below 255 keeps the whole plane",
       [] { return EncodePng(4, 2, PngColour::Rgba, Rgba4x2()); },
       4,
       2,
       {{0, 0, Rgb565(10, 20, 250), 255},
        {1, 0, Rgb565(70, 20, 200), 254},
        {3, 0, Rgb565(190, 20, 100), 252},
        {2, 1, Rgb565(130, 120, 150), 255}}},
      {"grey",
       [] {
         return EncodePng(3, 1, PngColour::Grey, {0, 77, 255});
       },
       3,
       1,
       {{0, 0, Rgb565(0, 0, 0), -1}, {1, 0, Rgb565(77, 77, 77), -1}, {2, 0, 0xFFFF, -1}}},
      {"grey with alpha",
       [] {
         // The first pixel is fully transparent and still keeps its grey 90: colour is not
         // multiplied by alpha.
         return EncodePng(2, 1, PngColour::GreyAlpha, {90, 0, 180, 255});
       },
       2,
       1,
       {{0, 0, Rgb565(90, 90, 90), 0}, {1, 0, Rgb565(180, 180, 180), 255}}},
      {"palette without transparency",
       [] {
         return EncodePng(4, 1, PngColour::Palette, {0, 1, 2, 3}, kPalette);
       },
       4,
       1,
       {{0, 0, Rgb565(255, 0, 0), -1}, {3, 0, Rgb565(40, 80, 120), -1}}},
      {"palette with transparency",
       [] {
         // The transparency list is shorter than the palette. Entries 0 and 1 get 0 and 128, and
         // entries 2 and 3, which it does not reach, count as opaque.
         return EncodePng(4, 1, PngColour::Palette, {0, 1, 2, 3}, kPalette, {0, 128});
       },
       4,
       1,
       {{0, 0, Rgb565(255, 0, 0), 0},
        {1, 0, Rgb565(0, 255, 0), 128},
        {2, 0, Rgb565(0, 0, 255), 255},
        {3, 0, Rgb565(40, 80, 120), 255}}},
      {"rgb with a transparent colour",
       [] {
         // The last argument names the transparent colour. A pixel equal to it gets alpha 0 but
         // keeps its colour; the other one gets 255.
         return EncodePng(2, 1, PngColour::Rgb, {1, 2, 3, 4, 5, 6}, {}, {}, {}, {1, 2, 3});
       },
       2,
       1,
       {{0, 0, Rgb565(1, 2, 3), 0}, {1, 0, Rgb565(4, 5, 6), 255}}},
      {"16-bit rgb is cut to 8 bits",
       [] {
         PngOptions wide;
         wide.bitDepth = 16;
         return EncodePng(2, 1, PngColour::Rgb, Wide({250, 130, 9, 60, 70, 80}), {}, {}, wide);
       },
       2,
       1,
       {{0, 0, Rgb565(250, 130, 9), -1}, {1, 0, Rgb565(60, 70, 80), -1}}},
      {"16-bit rgba keeps its alpha",
       [] {
         PngOptions wide;
         wide.bitDepth = 16;
         // Alpha 40 is stored as 0x28D7. Cutting off the low byte gives 40, while rounding to the
         // nearest 8-bit value would give 41, so this row pins down the cut.
         return EncodePng(2, 1, PngColour::Rgba, Wide({1, 2, 3, 40, 200, 100, 50, 255}), {}, {},
                          wide);
       },
       2,
       1,
       {{0, 0, Rgb565(1, 2, 3), 40}, {1, 0, Rgb565(200, 100, 50), 255}}},
      {"16-bit grey",
       [] {
         PngOptions wide;
         wide.bitDepth = 16;
         // Probe (2, 1) is sample 1 * 3 + 2 = 5, counted from 0, whose value is 6.
         return EncodePng(3, 2, PngColour::Grey, Wide({1, 2, 3, 4, 5, 6}), {}, {}, wide);
       },
       3,
       2,
       {{2, 1, Rgb565(6, 6, 6), -1}}},
      {"interlaced is refused",
       [] {
         PngOptions interlaced;
         interlaced.interlaced = true;
         // The same pixels decode in the plain RGBA row above, so the interlacing alone makes this
         // file fail.
         return EncodePng(4, 2, PngColour::Rgba, Rgba4x2(), {}, {}, interlaced);
       },
       0,
       0,
       {}},
      {"largest side accepted",
       [] { return EncodePng(4096, 1, PngColour::Grey, std::vector<uint8_t>(4096, 7)); },
       4096,
       1,
       {{4095, 0, Rgb565(7, 7, 7), -1}}},
      {"wider than 4096 fails",
       [] { return EncodePng(4097, 1, PngColour::Grey, std::vector<uint8_t>(4097, 7)); },
       0,
       0,
       {}},
      {"higher than 4096 fails",
       [] { return EncodePng(1, 4097, PngColour::Grey, std::vector<uint8_t>(4097, 7)); },
       0,
       0,
       {}},
      {"empty file", [] { return std::vector<uint8_t>(); }, 0, 0, {}},
      {"not a png", [] { return std::vector<uint8_t>(64, 'x'); }, 0, 0, {}},
  };
}

// The parameter is an index into Cases(). The test body and the name generator each call Cases()
// again, so the order of its rows must not change between calls.
class PngDecodeTest : public ImageTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PngDecodeTest, DecodesOrFailsAsTheFileSays) {
  const PngCase c = Cases()[GetParam()];
  const std::vector<uint8_t> bytes = c.file();
  Serve({{"p.png", bytes}});
  // Counted after Serve, so that what the archive itself holds is not mistaken for a leak of the
  // decode.
  const long before = EngineAllocOutstanding();
  Surface* s = Keep(DecodePng(&app_, Name("p.png")));
  if (c.width == 0) {
    EXPECT_EQ(s, nullptr) << c.what;
    // A failed decode must give back whatever it had allocated on the way.
    EXPECT_EQ(EngineAllocOutstanding(), before) << c.what;
    return;
  }
  ASSERT_NE(s, nullptr) << c.what;
  EXPECT_EQ(s->Width(), c.width) << c.what;
  EXPECT_EQ(s->Height(), c.height) << c.what;
  for (const Probe& p : c.probes) {
    EXPECT_EQ(PixelAt(*s, p.x, p.y), p.pixel) << c.what << " at " << p.x << "," << p.y;
    // A negative alpha asks for a missing plane, not for an opaque one.
    if (p.alpha < 0) {
      EXPECT_EQ(s->Alpha(), nullptr) << c.what;
    } else {
      ASSERT_NE(s->Alpha(), nullptr) << c.what;
      EXPECT_EQ(AlphaAt(*s, p.x, p.y), p.alpha) << c.what << " at " << p.x << "," << p.y;
    }
  }

  // The alpha decoder gives the same bytes, 255 where the file has none.
  Surface* plane = DecodePngAlpha(&app_, Name("p.png"));
  // Here the plane is required even for files without alpha, unlike the surface from DecodePng,
  // and there are no colour pixels beside it.
  ASSERT_NE(plane, nullptr) << c.what;
  EXPECT_EQ(plane->Pixels(), nullptr);
  for (const Probe& p : c.probes) {
    EXPECT_EQ(AlphaAt(*plane, p.x, p.y), p.alpha < 0 ? 255 : p.alpha) << c.what;
  }
  delete plane;
}

// The range leaves out its end, so the last index is Cases().size() - 1. The names come from the
// description of the same row.
INSTANTIATE_TEST_SUITE_P(Files, PngDecodeTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) { return WordsAsName(Cases()[info.param].what); });

// Every cut of a valid file fails or gives the picture, never more.
TEST_F(ImageTest, TruncatedPngFailsAtEveryLength) {
  const std::vector<uint8_t> whole = EncodePng(4, 2, PngColour::Rgba, Rgba4x2());
  const long before = EngineAllocOutstanding();
  // The cuts run from 0 bytes to one byte short of the whole. The last ones lose only part of the
  // end chunk, after the pixel data is complete, and must fail as well.
  for (size_t n = 0; n < whole.size(); ++n) {
    Serve({{"p.png", std::vector<uint8_t>(whole.begin(), whole.begin() + n)}});
    Surface* s = DecodePng(&app_, Name("p.png"));
    EXPECT_EQ(s, nullptr) << n << " of " << whole.size() << " bytes";
    // Deleting null does nothing; this matters only if an expectation failed and a surface did
    // come back.
    delete s;
    s = DecodePngAlpha(&app_, Name("p.png"));
    EXPECT_EQ(s, nullptr) << n << " of " << whole.size() << " bytes";
    delete s;
  }
  // The count was taken before an archive was served, so the last one has to go before the counts
  // are compared. The pointer is cleared so that nothing reaches the deleted archive.
  delete app_.mainArchive;
  app_.mainArchive = nullptr;
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

TEST_F(ImageTest, BadChunkChecksumFails) {
  std::vector<uint8_t> bytes = EncodePng(2, 1, PngColour::Rgb, {1, 2, 3, 4, 5, 6});
  // Signature 8, length 4, type 4 and header data 13 add up to 29, the offset of the first
  // checksum byte.
  bytes[29] ^= 0x55;  // inside the IHDR checksum
  Serve({{"p.png", bytes}});
  EXPECT_EQ(Keep(DecodePng(&app_, Name("p.png"))), nullptr);
}

// A failed decode leaves the caller's surface as it was; a good one replaces
// both planes of a surface of the same size.
TEST_F(ImageTest, PngIntoAGivenSurface) {
  Surface* given = Keep(app_.NewSurface());
  ASSERT_TRUE(given->Create(4, 2));
  // The addresses of both planes and a marked first pixel are kept, so a plane that was replaced
  // and one that was overwritten in place are both noticed.
  void* oldPixels = given->Pixels();
  uint8_t* oldAlpha = given->Alpha();
  static_cast<uint16_t*>(oldPixels)[0] = 0x1234;

  PngOptions interlaced;
  interlaced.interlaced = true;
  // Three ways to fail: a valid but interlaced file, 40 bytes that are no PNG, and further down a
  // name that is not served. The interlaced one has the surface's own size, so its size cannot be
  // the reason.
  Serve({{"bad.png", EncodePng(4, 2, PngColour::Rgba, Rgba4x2(), {}, {}, interlaced)},
         {"cut.png", std::vector<uint8_t>(40, 0)},
         {"good.png", EncodePng(4, 2, PngColour::Rgba, Rgba4x2())}});
  EXPECT_EQ(DecodePng(&app_, Name("bad.png"), given), nullptr);
  EXPECT_EQ(DecodePng(&app_, Name("cut.png"), given), nullptr);
  EXPECT_EQ(DecodePng(&app_, Name("missing.png"), given), nullptr);
  EXPECT_EQ(given->Pixels(), oldPixels);
  EXPECT_EQ(given->Alpha(), oldAlpha);
  EXPECT_EQ(static_cast<uint16_t*>(given->Pixels())[0], 0x1234);

  // On success the caller's own surface comes back, not a new one.
  EXPECT_EQ(DecodePng(&app_, Name("good.png"), given), given);
  EXPECT_EQ(PixelAt(*given, 0, 0), Rgb565(10, 20, 250));
  EXPECT_EQ(AlphaAt(*given, 1, 0), 254);
}

// Stands for a surface that turns down a picture once it has been loaded into it.
class RefusingSurface : public Surface {
 public:
  using Surface::Surface;
  bool OnLoaded() override { return false; }
};

TEST_F(ImageTest, SurfaceRefusingTheLoadFailsTheDecodeButStaysTheCallers) {
  Serve({{"p.png", EncodePng(2, 1, PngColour::Rgb, {1, 2, 3, 4, 5, 6})},
         {"p.jpg", EncodeJpeg(8, 8, 3, Flat(8, 8, {1, 2, 3}))}});
  // The surface is a local object, so a decoder that deleted it after the refusal would break the
  // test. It stays usable, and its width is read below.
  RefusingSurface surface(&app_);
  EXPECT_EQ(DecodePng(&app_, Name("p.png"), &surface), nullptr);
  // Both p.jpg and p.png exist. The width of 8 afterwards, not the PNG's 2, shows that the JPEG
  // was the last picture to fill the surface.
  EXPECT_EQ(LoadImage(&app_, Name("p"), &surface), nullptr);
  EXPECT_EQ(surface.Width(), 8);  // the JPEG's pixels arrived before the refusal
}

}  // namespace

namespace {

// The plane appears at the first pixel that is not opaque, however late,
// with every earlier pixel opaque, in every orientation.
TEST_F(ImageTest, LateTransparencyStillGivesTheWholePlane) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Only the last of the twelve pixels is below 255, so the eleven before it have already
      // passed as opaque when the plane becomes necessary.
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 60), 16,
                               static_cast<uint8_t>(x == 2 && y == 3 ? 254 : 255)});
    }
  }
  // Pixel (2, 3) of this 3x4 picture is at buffer index 11 upright, 3 in mode 1 and 8 in mode 2.
  // Setting the first eleven buffer bytes to 255 would therefore be right only for the upright
  // layout.
  for (int orientation : {0, 1, 2}) {
    app_.orientationMode = static_cast<OrientationMode>(orientation);
    Serve({{"p.png", EncodePng(3, 4, PngColour::Rgba, rgba)}});
    Surface* s = Keep(DecodePng(&app_, Name("p.png")));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Alpha(), nullptr) << orientation;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(AlphaAt(*s, x, y), x == 2 && y == 3 ? 254 : 255) << orientation;
        EXPECT_EQ(PixelAt(*s, x, y), Rgb565(x * 80, y * 60, 16)) << orientation;
      }
    }
  }
}

}  // namespace
