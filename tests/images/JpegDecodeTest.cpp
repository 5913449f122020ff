// JPEG files through DecodeJpeg, DecodeJpegAlpha and DecodeJpegInto: grey
// and colour samples, alpha from the first sample, and the files that fail.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/graphics/ImageJpegLib.h"
#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// These undo the 565 packing and leave the dropped low bits zero: red 20 is stored as 2 and comes
// back as 16.
int Red(uint16_t v) { return (v >> 11) << 3; }
int Green(uint16_t v) { return ((v >> 5) & 63) << 2; }
int Blue(uint16_t v) { return (v & 31) << 3; }

// Flat 8x8 blocks come back nearly exact; the packing then drops low bits.
void ExpectColourNear(uint16_t v, int r, int g, int b) {
  // The expected value loses the same low bits, and the tolerance is one step of the channel. A
  // decoded red of 199 instead of 200 falls to 192, which is 8 away, though the sample was off by
  // only one.
  EXPECT_NEAR(Red(v), r & ~7, 8);
  EXPECT_NEAR(Green(v), g & ~3, 4);
  EXPECT_NEAR(Blue(v), b & ~7, 8);
}

// A four-component (CMYK) file, which the encoder of the demo data never makes.
std::vector<uint8_t> CmykJpeg(int w, int h) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer the library allocates the buffer itself; out and size are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  // The defaults are chosen from the input colour space, so that field has to be set before this
  // call.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  // One flat row is enough, since the same row is written for every scanline.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4, 100);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  // Destroying the compressor does not release the output buffer, so it is freed here, after the
  // copy.
  std::free(out);
  return bytes;
}

TEST_F(ImageTest, ColourJpegGivesPackedPixelsAndNoAlpha) {
  std::vector<uint8_t> rgb = Flat(16, 8, {200, 100, 40});
  for (int y = 0; y < 8; ++y) {
    // The second colour starts at x = 8, on a block border, so neither colour is mixed into the
    // other's block.
    for (int x = 8; x < 16; ++x) {
      uint8_t* p = &rgb[(y * 16 + x) * 3];
      p[0] = 20, p[1] = 220, p[2] = 120;
    }
  }
  Serve({{"c.jpg", EncodeJpeg(16, 8, 3, rgb, 100)}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("c.jpg")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 16);
  EXPECT_EQ(s->Height(), 8);
  EXPECT_EQ(s->Alpha(), nullptr);
  ExpectColourNear(PixelAt(*s, 3, 4), 200, 100, 40);
  ExpectColourNear(PixelAt(*s, 12, 4), 20, 220, 120);
}

TEST_F(ImageTest, GreyJpegPacksEachSampleAsGrey) {
  Serve({{"g.jpg", EncodeJpeg(8, 8, 1, Flat(8, 8, {128}), 100)}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("g.jpg")));
  ASSERT_NE(s, nullptr);
  // Exact equality works here because JPEG stores samples relative to 128, so a flat 128 codes as
  // all zeros and loses nothing.
  EXPECT_EQ(PixelAt(*s, 5, 5), Rgb565(128, 128, 128));
}

TEST_F(ImageTest, AlphaFromAGreyJpegIsItsGreyValues) {
  std::vector<uint8_t> grey(16 * 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) grey[y * 16 + x] = x < 8 ? 30 : 230;
  }
  Serve({{"a.jpg", EncodeJpeg(16, 8, 1, grey, 100)}});
  Surface* s = Keep(DecodeJpegAlpha(&app_, Name("a.jpg")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Pixels(), nullptr);
  // The tolerance is only 1, as a grey file goes through no colour conversion.
  EXPECT_NEAR(AlphaAt(*s, 2, 2), 30, 1);
  EXPECT_NEAR(AlphaAt(*s, 13, 6), 230, 1);
}

TEST_F(ImageTest, AlphaFromAnRgbJpegIsItsRedValues) {
  Serve({{"a.jpg", EncodeJpeg(8, 8, 3, Flat(8, 8, {180, 20, 90}), 100)}});
  Surface* s = Keep(DecodeJpegAlpha(&app_, Name("a.jpg")));
  ASSERT_NE(s, nullptr);
  // The brightness of this colour is about 76, so a value near 180 can only be the red sample; the
  // wider tolerance allows for the conversion to YCbCr and back.
  EXPECT_NEAR(AlphaAt(*s, 4, 4), 180, 3);
}

TEST_F(ImageTest, JpegAlphaKeepsThePixelsAndFitsTheirSize) {
  Serve({{"c.jpg", EncodeJpeg(8, 8, 3, Flat(8, 8, {200, 100, 40}))},
         {"a.jpg", EncodeJpeg(8, 8, 1, Flat(8, 8, {77}), 100)},
         {"small.jpg", EncodeJpeg(4, 4, 1, Flat(4, 4, {77}))}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("c.jpg")));
  ASSERT_NE(s, nullptr);
  void* pixels = s->Pixels();
  // Tried while the surface has no alpha yet, so a plane left behind by the refused 4x4 picture
  // would show.
  EXPECT_EQ(DecodeJpegAlpha(&app_, Name("small.jpg"), s), nullptr);
  EXPECT_EQ(s->Alpha(), nullptr);
  // The result is s itself, so it must not go through Keep, which deletes the held surface before
  // storing the new one.
  EXPECT_EQ(DecodeJpegAlpha(&app_, Name("a.jpg"), s), s);
  EXPECT_EQ(s->Pixels(), pixels);
  EXPECT_NEAR(AlphaAt(*s, 1, 1), 77, 1);
  uint8_t* alpha = s->Alpha();
  // A missing file must leave the alpha plane from the previous call in place, not drop it.
  EXPECT_EQ(DecodeJpegAlpha(&app_, Name("missing.jpg"), s), nullptr);
  EXPECT_EQ(s->Alpha(), alpha);
}

TEST_F(ImageTest, ZeroLengthJpegFails) {
  Serve({{"z.jpg", {}}});
  const long before = EngineAllocOutstanding();
  // Keep takes the result even where null is expected, so that a surface returned by mistake is
  // still deleted.
  EXPECT_EQ(Keep(DecodeJpeg(&app_, Name("z.jpg"))), nullptr);
  EXPECT_EQ(Keep(DecodeJpegAlpha(&app_, Name("z.jpg"))), nullptr);
  EXPECT_EQ(EngineAllocOutstanding(), before);
}

TEST_F(ImageTest, CmykJpegIsRefused) {
  const std::vector<uint8_t> cmyk = CmykJpeg(8, 8);
  // An empty vector would fail as a zero-length file and say nothing about four components.
  ASSERT_FALSE(cmyk.empty());
  Serve({{"k.jpg", cmyk}});
  EXPECT_EQ(Keep(DecodeJpeg(&app_, Name("k.jpg"))), nullptr);
  EXPECT_EQ(Keep(DecodeJpegAlpha(&app_, Name("k.jpg"))), nullptr);
}

TEST_F(ImageTest, JpegSidesAreCappedAt4096) {
  Serve({{"wide.jpg", EncodeJpeg(4096, 8, 1, std::vector<uint8_t>(4096 * 8, 9))},
         {"wider.jpg", EncodeJpeg(4097, 8, 1, std::vector<uint8_t>(4097 * 8, 9))},
         {"higher.jpg", EncodeJpeg(8, 4097, 1, std::vector<uint8_t>(4097 * 8, 9))}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("wide.jpg")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 4096);
  // One past the limit is tried as a width here and as a height below. This Keep deletes the wide
  // surface, so s may not be used from here on.
  EXPECT_EQ(Keep(DecodeJpeg(&app_, Name("wider.jpg"))), nullptr);
  EXPECT_EQ(Keep(DecodeJpegAlpha(&app_, Name("higher.jpg"))), nullptr);
}

// Cut short, a file still decodes: the end-of-image code that the source
// supplies lets the library finish the picture.
TEST_F(ImageTest, TruncatedJpegStillGivesThePicture) {
  const std::vector<uint8_t> whole = EncodeJpeg(32, 32, 3, CoordinateRgb(32, 32), 90);
  // Zero also means not found, which is unambiguous because a JPEG starts with its start-of-image
  // marker.
  size_t scan = 0;  // the start-of-scan marker: the header ends there
  for (size_t i = 0; i + 1 < whole.size() && !scan; ++i) {
    if (whole[i] == 0xFF && whole[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  // The cuts remove just the end-of-image marker, then about half of the scan, then nearly all of
  // it. Only the size is checked, since the lost part of the picture has no known pixels.
  for (size_t n : {whole.size() - 2, (scan + whole.size()) / 2, scan + 20}) {
    Serve({{"t.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + n)}});
    Surface* s = Keep(DecodeJpeg(&app_, Name("t.jpg")));
    ASSERT_NE(s, nullptr) << n;
    EXPECT_EQ(s->Width(), 32);
    EXPECT_EQ(s->Height(), 32);
  }
  // Cut inside the header there is no picture to finish.
  for (size_t n : {scan, scan / 2, size_t{3}}) {
    Serve({{"t.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + n)}});
    EXPECT_EQ(Keep(DecodeJpeg(&app_, Name("t.jpg"))), nullptr) << n;
  }
}

TEST_F(ImageTest, BrokenJpegLeavesAGivenSurfaceAsItWas) {
  const std::vector<uint8_t> good = EncodeJpeg(8, 8, 3, Flat(8, 8, {1, 2, 3}));
  std::vector<uint8_t> broken = good;
  broken.resize(good.size() / 3);  // inside the tables
  // x.jpg goes straight to a frame header whose length of 2 covers only the length field, so it
  // gives no picture size.
  Serve({{"b.jpg", broken}, {"x.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0, 2}}});
  Surface* given = Keep(app_.NewSurface());
  ASSERT_TRUE(given->Create(8, 8));
  void* pixels = given->Pixels();
  // The results are compared directly: passing a null to Keep would delete the given surface that
  // the later lines still read.
  EXPECT_EQ(DecodeJpeg(&app_, Name("b.jpg"), given), nullptr);
  EXPECT_EQ(DecodeJpeg(&app_, Name("x.jpg"), given), nullptr);
  EXPECT_EQ(DecodeJpeg(&app_, Name("missing.jpg"), given), nullptr);
  EXPECT_EQ(given->Pixels(), pixels);
  EXPECT_EQ(given->Width(), 8);
}

TEST_F(ImageTest, JpegIntoPaintsAtItsCornerClippedToTheSurface) {
  Serve({{"p.jpg", EncodeJpeg(8, 8, 3, Flat(8, 8, {248, 252, 248}), 100)}});
  Surface* target = Keep(app_.NewSurface());
  ASSERT_TRUE(target->Create(10, 6));
  // Black first, so that every painted pixel of the nearly white picture differs from zero.
  target->Clear(0, 0, 0);
  uint8_t* alpha = target->Alpha();
  ASSERT_EQ(DecodeJpegInto(&app_, Name("p.jpg"), target, 5, -3), target);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      // At corner (5, -3) the 8x8 picture covers columns 5 to 12 and rows -3 to 4. The 10x6
      // surface keeps columns 5 to 9 and rows 0 to 4, so its last row stays black.
      const bool inside = x >= 5 && y < 5;
      EXPECT_EQ(PixelAt(*target, x, y) != 0, inside) << x << "," << y;
    }
  }
  EXPECT_EQ(target->Alpha(), alpha);
  Surface empty(&app_);
  // A surface without buffers is refused, unlike a corner that merely clips everything away.
  EXPECT_EQ(DecodeJpegInto(&app_, Name("p.jpg"), &empty, 0, 0), nullptr);
  EXPECT_EQ(DecodeJpegInto(&app_, Name("p.jpg"), nullptr, 0, 0), nullptr);
}

// Corners at the ends of the int range paint nothing and must not overflow.
TEST_F(ImageTest, JpegIntoFarOutsideCornersPaintNothing) {
  Serve({{"p.jpg", EncodeJpeg(8, 8, 3, Flat(8, 8, {248, 252, 248}), 100)}});
  Surface* target = Keep(app_.NewSurface());
  ASSERT_TRUE(target->Create(10, 6));
  // Adding 8 to INT_MAX overflows, and INT_MIN has no positive counterpart in an int. The last two
  // are the nearest misses: -8 ends at column -1, and 10 is the first column past the right edge.
  const int far[][2] = {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {-8, 0}, {10, 0}};
  for (const auto& corner : far) {
    target->Clear(0, 0, 0);
    // Painting nothing still counts as success and returns the target.
    ASSERT_EQ(DecodeJpegInto(&app_, Name("p.jpg"), target, corner[0], corner[1]), target);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(*target, x, y), 0) << corner[0] << "," << corner[1];
    }
  }
}

// The samples the library itself gives for a file, row after row.
std::vector<uint8_t> LibrarySamples(const std::vector<uint8_t>& jpeg) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // The output sizes are set by jpeg_start_decompress, so they cannot be read earlier.
  const size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
  std::vector<uint8_t> samples(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    // Worked out anew each time, because jpeg_read_scanlines moves output_scanline forward.
    JSAMPROW row = &samples[rowBytes * info.output_scanline];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return samples;
}

struct PackCase {
  const char* name;
  int width;
  int height;
  int components;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class JpegPacking : public ImageTest, public ::testing::WithParamInterface<PackCase> {};

// Every width around the packer's block steps, on noise that fills every bit.
TEST_P(JpegPacking, EveryPixelIsTheLibrarysSamplePacked) {
  const PackCase& c = GetParam();
  std::vector<uint8_t> noise(static_cast<size_t>(c.width) * c.height * c.components);
  // A fixed formula, so a failure repeats with the same bytes; the first two are 0 and 239.
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 11);
  const std::vector<uint8_t> jpeg = EncodeJpeg(c.width, c.height, c.components, noise, 90);
  // Compared with the decoded samples and not with the noise, since JPEG changes the values; this
  // is what allows exact equality below.
  const std::vector<uint8_t> samples = LibrarySamples(jpeg);
  Serve({{"n.jpg", jpeg}});
  Surface* s = Keep(DecodeJpeg(&app_, Name("n.jpg")));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Width(), c.width);
  // Adds the alpha to the surface that already holds the pixels, so one loop can check both.
  ASSERT_EQ(DecodeJpegAlpha(&app_, Name("n.jpg"), s), s);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const uint8_t* p = &samples[(static_cast<size_t>(y) * c.width + x) * c.components];
      // A grey file has one sample a pixel, which serves for all three channels; the alpha is the
      // first sample in both kinds.
      const uint16_t want =
          c.components == 3 ? Rgb565(p[0], p[1], p[2]) : Rgb565(p[0], p[0], p[0]);
      ASSERT_EQ(PixelAt(*s, x, y), want) << x << "," << y;
      ASSERT_EQ(AlphaAt(*s, x, y), p[0]) << x << "," << y;
    }
  }
}

// With steps of eight pixels, 7 is all remainder, 8 is one full step, 9 adds a single pixel, and
// 301 is 37 steps and 5 pixels over.
INSTANTIATE_TEST_SUITE_P(
    Widths, JpegPacking,
    ::testing::Values(PackCase{"OneColourPixel", 1, 3, 3}, PackCase{"SevenColour", 7, 5, 3},
                      PackCase{"EightColour", 8, 9, 3}, PackCase{"NineColour", 9, 4, 3},
                      PackCase{"SeventeenColour", 17, 17, 3},
                      PackCase{"ThirtyThreeColour", 33, 6, 3},
                      PackCase{"WideColour", 301, 20, 3}, PackCase{"OneGreyPixel", 1, 2, 1},
                      PackCase{"SeventeenGrey", 17, 9, 1}, PackCase{"WideGrey", 299, 11, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
