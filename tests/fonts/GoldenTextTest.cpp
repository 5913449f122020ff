// Both demo fonts, for both screen classes, drawing text into a 480 x 800
// frame, compared with a stored picture. BRASTLE_UPDATE_GOLDEN=1 rewrites
// the picture; every run leaves the frame it drew in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/TextBlock.h"
#include "tests/fonts/FontTestSupport.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/ImageWriters.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr char kGoldenName[] = "demo_text_480x800.png";
constexpr char kFolder[] = "Images\\img_final\\Z_System\\";
constexpr char kLargeFolder[] = "Images\\img_final\\Z_System\\480x640\\";

// The fonts of the demo archive, and nothing else of it.
std::vector<uint8_t> FontArchive() {
  // Tests every member's name and calls make() on the fonts alone, so no other member's bytes are
  // built. The "\\Font" in the source is one backslash and "Font", which matches names such as
  // Z_System\FontBig.jpg.
  ZipWriter zip;
  for (const DemoMember& m : DemoMembers()) {
    if (m.name.find("\\Font") != std::string::npos) zip.AddStored(m.name, m.make());
  }
  return zip.Finish();
}

// Unpacks 16-bit pixels, five bits red, six green, five blue, into three bytes each, row by row
// without padding. It walks the whole buffer, so the result suits EncodePng only while the buffer
// measures exactly the width and height passed there.
std::vector<uint8_t> ToRgb(const Surface& s) {
  std::vector<uint8_t> rgb;
  const auto* p = static_cast<const uint16_t*>(s.Pixels());
  for (int i = 0; i < s.BufferWidth() * s.BufferHeight(); ++i) {
    // The shift binds tighter than the mask, so green is (p[i] >> 5) & 63. The pixel 0xFFE0 gives
    // r 31, g 63, b 0.
    int r = p[i] >> 11, g = p[i] >> 5 & 63, b = p[i] & 31;
    // Repeating the top bits in the low ones spreads the range over 0 to 255: red 31 becomes 248 |
    // 7 = 255 and red 16 becomes 128 | 4 = 132. The upper bits of each byte still hold the
    // original value.
    rgb.push_back(static_cast<uint8_t>(r << 3 | r >> 2));
    rgb.push_back(static_cast<uint8_t>(g << 2 | g >> 4));
    rgb.push_back(static_cast<uint8_t>(b << 3 | b >> 2));
  }
  return rgb;
}

// Replaces a file that exists but makes no folders: if the open fails, the stream stays failed and
// the answer is false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Gives an empty vector when the file cannot be opened, which the test takes as a missing picture.
// The streambuf iterators pass each byte on as it is, white space included.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fonts start out with just the application; each needs its own Load before DrawScene measures
// or draws with it.
struct Fonts {
  BitmapFont big, small, bigLow, smallLow;
  explicit Fonts(EngineApp* app) : big(app), small(app), bigLow(app), smallLow(app) {}
};

// What the game's screens show: titles and buttons in the big font, body
// text, lists and soft keys in the small one, every effect, accents.
void DrawScene(Surface& frame, Fonts& f) {
  frame.Clear(18, 24, 48);
  // Running top edge of the next row. Each step adds the line height of the font just used, so a
  // changed font metric shifts everything below it in the picture.
  int y = 8;
  f.big.DrawText(&frame, 12, y, "Brastle: Bitmap Fonts", 255, 255, 255, EffectShadow, 255, nullptr);
  y += f.big.LineHeight() + 4;
  const char* names[] = {"Plain", "Shadow", "Outline", "Thick outline", "White glow",
                         "Black glow"};
  const int colours[][3] = {{255, 255, 255}, {255, 96, 32}, {255, 220, 90},
                            {80, 160, 255},  {40, 40, 90},  {230, 230, 230}};
  // The index serves as the effect number as well as picking the name and colour, so both tables
  // must keep the order of the effect values.
  for (int e = 0; e < 6; ++e) {
    f.big.DrawText(&frame, 12, y, names[e], colours[e][0], colours[e][1], colours[e][2], e, 255,
                   nullptr);
    // The small sample shares the big one's row, set 6 pixels lower; the row height comes from the
    // big font alone.
    f.small.DrawText(&frame, 260, y + 6, names[e], colours[e][0], colours[e][1], colours[e][2], e,
                     255, nullptr);
    y += f.big.LineHeight();
  }
  y += 6;
  // The last line uses single-byte characters above 127. A hex escape runs on through any hex
  // digits, so each one here is followed by a backslash, a space or the closing quote.
  const char* lines[] = {
      "The quick brown fox jumps over the lazy dog.",
      "SPHINX OF BLACK QUARTZ, JUDGE MY VOW!",
      "0123456789  +-*/=  ( ) [ ] { } < > @ # % &",
      "\xC4\xD6\xDC \xE4\xF6\xFC \xDF  \xE9\xE8\xEA \xE0\xE7 \xF1  \x80 \xA3 \xA9 \xBD \xBF\xA1",
  };
  for (const char* line : lines) {
    f.small.DrawText(&frame, 12, y, line, 235, 235, 235, EffectPlain, 255, nullptr);
    y += f.small.LineHeight();
  }
  f.small.DrawText(&frame, 12, y, "Half-transparent small text", 255, 255, 255, EffectPlain, 128,
                   nullptr);
  y += f.small.LineHeight() + 6;

  TextBlock block;
  block.alignment = AlignCentre;
  // 480 less a margin of 12 on both sides. The text is wrapped at 440, so even the widest line is
  // centred with some room left in the box.
  block.boxWidth = 456;
  block.SetText(440, &f.small,
                "Word-wrapped and centred: a text block breaks its text at spaces so that "
                "each line fits the box.\\nA written line break starts a new line.");
  block.Draw(&frame, 12, y, &f.small, 255, 240, 200, EffectBlackGlow, 255, 2, nullptr);
  // The gap of 2 must match the one given to Draw, or the rows below would not follow the block's
  // real end.
  y += block.Height(&f.small, 2) + 8;

  // Starts 4 pixels below the text's top and is 8 shorter than the line, so it trims 4 rows at the
  // top and 4 at the bottom, and everything from 200 pixels on at the right.
  Rect clip{12, y + 4, 200, f.big.LineHeight() - 8};
  f.big.DrawText(&frame, 12, y, "Clipped to a rectangle", 255, 255, 255, EffectPlain, 255, &clip);
  y += f.big.LineHeight() + 8;

  f.bigLow.DrawText(&frame, 12, y, "Small screens: big font", 255, 255, 255, EffectOutline, 255,
                    nullptr);
  y += f.bigLow.LineHeight() + 2;
  f.smallLow.DrawText(&frame, 12, y, "Small screens: small font, soft keys and lists.", 220, 220,
                      220, EffectPlain, 255, nullptr);
  y += f.smallLow.LineHeight() + 2;
  f.smallLow.DrawText(&frame, 12, y, "Focused item", 255, 96, 32, EffectShadow, 255, nullptr);
}

TEST(GoldenText, DemoFontsDrawTheStoredFrame) {
  ArchiveApp app(FontArchive());
  ASSERT_TRUE(app.opened);
  Fonts fonts(&app);
  ASSERT_TRUE(fonts.big.Load(TestPath(std::string(kLargeFolder) + "FontBig.jpg")));
  ASSERT_TRUE(fonts.small.Load(TestPath(std::string(kLargeFolder) + "FontSmall.jpg")));
  ASSERT_TRUE(fonts.bigLow.Load(TestPath(std::string(kFolder) + "FontBig.jpg")));
  ASSERT_TRUE(fonts.smallLow.Load(TestPath(std::string(kFolder) + "FontSmall.jpg")));
  // The picture needs both kinds of font: one with a colour layer and a vertical adjustment, and
  // one with neither.
  EXPECT_TRUE(fonts.big.HasColourLayer());
  EXPECT_FALSE(fonts.small.HasColourLayer());
  EXPECT_NE(fonts.big.VerticalAdjust(), 0);
  EXPECT_EQ(fonts.small.VerticalAdjust(), 0);
  // Proportional, and bigger on the larger screens.
  EXPECT_GT(fonts.small.TextWidth("W"), fonts.small.TextWidth("i"));
  EXPECT_GT(fonts.big.LineHeight(), fonts.bigLow.LineHeight());
  EXPECT_GT(fonts.small.TextWidth("Brastle"), fonts.smallLow.TextWidth("Brastle"));
  // The small font's "j" as the game widens it.
  int b, i, r;
  // Moves 4 pixels from the third metric to the second, so their sum stays the same. It must come
  // after Load and before DrawScene, which draws "jumps" in this font.
  fonts.small.GetGlyphMetrics('j', &b, &i, &r);
  fonts.small.SetGlyphMetrics('j', b, i + 4, r - 4);

  Surface frame(&app);
  ASSERT_TRUE(frame.Create(kWidth, kHeight));
  DrawScene(frame, fonts);

  std::vector<uint8_t> png = EncodePng(kWidth, kHeight, PngColour::Rgb, ToRgb(frame));
  ASSERT_FALSE(png.empty());
  // Written before the comparison, so the frame is there even when an assertion below ends the
  // test. The result is not checked: a failed write here does not fail the test.
  WriteFile(std::string(BRASTLE_FONTS_OUTPUT_DIR) + "/" + kGoldenName, png);
  std::string goldenPath = std::string(BRASTLE_FONTS_GOLDEN_DIR) + "/" + kGoldenName;
  const char* update = std::getenv("BRASTLE_UPDATE_GOLDEN");
  // getenv answers null for an unset variable, and a std::string must not be built from null, so
  // the pointer is tested first. Values other than exactly "1" leave the picture alone.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WriteFile(goldenPath, png));
    // Leaves the test here, so a rewriting run is reported as skipped and not as a passed
    // comparison.
    GTEST_SKIP() << "rewrote " << goldenPath;
  }

  std::vector<uint8_t> golden = ReadFile(goldenPath);
  ASSERT_FALSE(golden.empty()) << goldenPath << " is missing; run with BRASTLE_UPDATE_GOLDEN=1";
  MemoryFile file;
  ASSERT_TRUE(OpenBytes(file, golden));
  Surface expected(&app);
  // The comparison works on decoded pixels, so a PNG packed differently but holding the same
  // picture still passes.
  ASSERT_NE(DecodePngFile(&app, file, &expected), nullptr);
  // The size must be settled before the loop, which indexes both buffers with the frame's own
  // dimensions.
  ASSERT_EQ(expected.Width(), kWidth);
  ASSERT_EQ(expected.Height(), kHeight);
  const auto* want = static_cast<const uint16_t*>(expected.Pixels());
  const auto* got = static_cast<const uint16_t*>(frame.Pixels());
  int differing = 0, firstX = -1, firstY = -1;
  for (int k = 0; k < kWidth * kHeight; ++k) {
    if (want[k] == got[k]) continue;
    // True for the first difference only; later ones are just counted. Index 965 would be reported
    // as column 5 of row 2.
    if (differing++ == 0) {
      firstX = k % kWidth;
      firstY = k / kWidth;
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "); the frame drawn is "
                          << BRASTLE_FONTS_OUTPUT_DIR << "/" << kGoldenName;
}

}  // namespace
