// Drawing glyphs and lines: coverage thresholds and blends, the six effects,
// clipping, turned targets, colour layers and the other pixel depths.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/graphics/PixelFormat.h"
#include "tests/fonts/FontTestSupport.h"

namespace {

constexpr int kCell = 8;

// Takes buffer coordinates, not logical ones, so on a turned target the caller has to map the
// point first. It reads 16-bit pixels in rows of BufferWidth.
uint16_t PixelAt(const Surface& s, int x, int y) {
  return static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x];
}

std::unique_ptr<Surface> Target(int w, int h, uint16_t fill, int orientation = 0) {
  auto s = std::make_unique<Surface>(nullptr);
  // The orientation is set before Create; w and h are the size of the buffer, so a quarter turn
  // swaps the logical width and height.
  s->SetOrientation(orientation);
  s->Create(w, h);
  auto* p = static_cast<uint16_t*>(s->Pixels());
  for (int i = 0; i < w * h; ++i) p[i] = fill;
  return s;
}

// A pixel drawn in exactly the fill colour goes unnoticed, so the tests pick backgrounds that
// differ from the colours they expect to find.
std::set<std::pair<int, int>> Changed(const Surface& s, uint16_t fill) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.BufferHeight(); ++y) {
    for (int x = 0; x < s.BufferWidth(); ++x) {
      if (PixelAt(s, x, y) != fill) out.insert({x, y});
    }
  }
  return out;
}

// "A" is one pixel of the given coverage at the top-left of its cell;
// "B" is a 3 x 2 block of full coverage; "\xE9" a single pixel at (1, 1).
std::unique_ptr<BitmapFont> TinyFont(uint8_t coverageOfA = 255, Surface* sheet = nullptr,
                                     bool colour = false) {
  auto font = std::make_unique<BitmapFont>(nullptr);
  // A caller that wants painted glyphs passes its own sheet; otherwise a fresh one is made for
  // this font.
  if (!sheet) sheet = MakeGridSheet(kCell, kCell);
  auto [ax, ay] = CellCorner('A', kCell, kCell);
  SetCoverage(sheet, ax, ay, coverageOfA);
  auto [bx, by] = CellCorner('B', kCell, kCell);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) SetCoverage(sheet, bx + x, by + y, 255);
  }
  auto [ex, ey] = CellCorner(0xE9, kCell, kCell);
  SetCoverage(sheet, ex + 1, ey + 1, 255);
  font->UseSheet(sheet, colour);
  // The metrics count in quarter pixels: 4 is one column of ink, and 4 + 12 = 16 quarters give the
  // advance of 4.
  font->SetGlyphMetrics('A', 0, 4, 12);     // 1 column, advance 4
  font->SetGlyphMetrics('B', 0, 12, 8);     // 3 columns + 1, advance 5
  font->SetGlyphMetrics(0xE9, 0, 12, 8);
  font->SetSpaceWidth(3);
  // Added after a letter on top of its advance, so A moves the pen by 4 + 2 = 6 pixels.
  font->letterSpacing = 2;
  return font;
}

// Takes channels already reduced to 5, 6 and 5 bits, unlike Pack565, which is given 8-bit values.
// Nothing is masked, so a larger value would spill into the next channel.
constexpr uint16_t Rgb565Of(int r5, int g6, int b5) {
  return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

int Channel(uint16_t p, int shift, int mask) { return p >> shift & mask; }

// d + (t - d) * k / 16 on each channel, rounded down.
uint16_t Sixteenths(uint16_t d, uint16_t t, int k) {
  auto mix = [&](int shift, int mask) {
    int dc = Channel(d, shift, mask), tc = Channel(t, shift, mask);
    // With k from 0 to 16 the sum lies between 16 * dc and 16 * tc, so it is never negative and
    // the shift rounds down: from 0 to 31 with k 1 gives 31 >> 4 = 1.
    int v = dc * 16 + (tc - dc) * k;
    return (v >> 4) << shift;
  };
  return static_cast<uint16_t>(mix(11, 31) | mix(5, 63) | mix(0, 31));
}

uint16_t Weighted(uint16_t d, uint16_t t, int w) {
  auto mix = [&](int shift, int mask) {
    int dc = Channel(d, shift, mask), tc = Channel(t, shift, mask);
    // A falling channel has a negative product, and the shift rounds it away from zero: from 16 to
    // 0 at weight 127, -2032 >> 8 is -8, which leaves 8. A division by 256 would leave 9.
    return (dc + ((tc - dc) * w >> 8)) << shift;
  };
  return static_cast<uint16_t>(mix(11, 31) | mix(5, 63) | mix(0, 31));
}

struct CoverageCase {
  int coverage;
  int alpha;
};

// Yields names such as V200A128, used both as test names and in failure messages.
std::string CoverageName(const CoverageCase& c) {
  return "V" + std::to_string(c.coverage) + "A" + std::to_string(c.alpha);
}

// The test framework finds this overload by argument lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const CoverageCase& c, std::ostream* os) { *os << CoverageName(c); }

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, ThresholdsAndBlend) {
  const uint16_t background = Pack565(40, 80, 200);
  const uint16_t text = Pack565(250, 200, 16);
  auto font = TinyFont(static_cast<uint8_t>(GetParam().coverage));
  auto target = Target(16, 8, background);
  font->DrawText(target.get(), 2, 3, "A", 250, 200, 16, EffectPlain, GetParam().alpha, nullptr);
  int v = GetParam().coverage, alpha = GetParam().alpha;
  uint16_t expected;
  // Coverage up to 15 draws nothing at any opacity, which is why 15 and 16 are tested side by
  // side.
  if (v <= 15 || alpha == 0) {
    expected = background;
  } else if (alpha == 255) {
    // Opaque text blends in sixteenths of the coverage's upper four bits. Above 240 the text
    // colour replaces the pixel, while 240 itself still blends 15 parts of 16.
    expected = v > 240 ? text : Sixteenths(background, text, v >> 4);
  } else {
    // Coverage 200 at alpha 128 gives weight 25600 >> 8 = 100. From 240 on the alpha itself is the
    // weight, so 255 at alpha 250 exceeds 240 and writes the plain text colour.
    int w = v < 240 ? v * alpha >> 8 : alpha;
    expected = w > 240 ? text : Weighted(background, text, w);
  }
  EXPECT_EQ(PixelAt(*target, 2, 3), expected);
  EXPECT_EQ(Changed(*target, background).size(), expected == background ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, CoverageTest,
    ::testing::Values(CoverageCase{15, 255}, CoverageCase{16, 255}, CoverageCase{100, 255},
                      CoverageCase{240, 255}, CoverageCase{241, 255}, CoverageCase{15, 128},
                      CoverageCase{16, 128}, CoverageCase{200, 128}, CoverageCase{240, 128},
                      CoverageCase{255, 250}, CoverageCase{255, 0}),
    [](const auto& info) { return CoverageName(info.param); });

TEST(FontDraw, OpaqueBlendValuesAtTheThresholds) {
  // Black to white: coverage 16 moves 1/16, 240 moves 15/16.
  auto font16 = TinyFont(16);
  auto t16 = Target(8, 8, 0);
  font16->DrawText(t16.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // One sixteenth of 31 is 1 and of 63 is 3, both rounded down.
  EXPECT_EQ(PixelAt(*t16, 0, 0), Rgb565Of(1, 3, 1));
  auto font240 = TinyFont(240);
  auto t240 = Target(8, 8, 0);
  font240->DrawText(t240.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // 240 >> 4 is 15, and fifteen sixteenths of 31 and 63 come to 29 and 59.
  EXPECT_EQ(PixelAt(*t240, 0, 0), Rgb565Of(29, 59, 29));
}

struct EffectCase {
  int effect;
  int alpha;
  std::vector<std::pair<int, int>> copies;  // offsets of changed pixels besides (0, 0)
};

std::string EffectName(const EffectCase& c) {
  // Adding one keeps the minus sign of effect -1 out of the test name, where it would not be
  // allowed; that case becomes Effect0.
  return "Effect" + std::to_string(c.effect + 1) + "Alpha" + std::to_string(c.alpha);
}

void PrintTo(const EffectCase& c, std::ostream* os) { *os << EffectName(c); }

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, CopiesAtTheirOffsets) {
  // On grey both black and white copies change the pixel, so one background serves all the
  // effects.
  const uint16_t grey = Pack565(128, 128, 128);
  auto font = TinyFont();
  auto target = Target(20, 20, grey);
  font->DrawText(target.get(), 8, 8, "A", 255, 0, 0, GetParam().effect, GetParam().alpha, nullptr);
  std::set<std::pair<int, int>> expected;
  // Effects are numbered 0 to 5. For any other number even the glyph itself must be missing, so
  // the expected set stays empty.
  if (GetParam().effect >= 0 && GetParam().effect <= 5) expected.insert({8, 8});
  for (auto [dx, dy] : GetParam().copies) expected.insert({8 + dx, 8 + dy});
  EXPECT_EQ(Changed(*target, grey), expected);
}

// The eight neighbours, in the order in which the copies are drawn. EffectTest ignores the order,
// but CopyOrderTest depends on it, so the entries must not be rearranged.
const std::vector<std::pair<int, int>> kRing = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                                {0, 1},   {1, -1}, {1, 0},  {1, 1}};
// The same eight directions at a distance of two pixels, again in drawing order.
const std::vector<std::pair<int, int>> kThick = {{2, -2}, {-2, -2}, {-2, 2}, {2, 2},
                                                 {2, 0},  {0, -2},  {0, 2},  {-2, 0}};

// The thick outline appears only at full opacity: at alpha 200 the letter is drawn without copies.
// Numbers 6 and -1 lie just outside the known effects.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTest,
    ::testing::Values(EffectCase{EffectPlain, 255, {}}, EffectCase{EffectShadow, 255, {{1, 1}}},
                      EffectCase{EffectOutline, 255, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}},
                      EffectCase{EffectThickOutline, 255, kThick},
                      EffectCase{EffectThickOutline, 200, {}},
                      EffectCase{EffectWhiteGlow, 255, kRing},
                      EffectCase{EffectBlackGlow, 255, kRing}, EffectCase{6, 255, {}},
                      EffectCase{-1, 255, {}}),
    [](const auto& info) { return EffectName(info.param); });

TEST(FontDraw, EffectColoursAndAlphas) {
  const uint16_t grey = Pack565(128, 128, 128);
  auto font = TinyFont();
  auto shadow = Target(20, 20, grey);
  font->DrawText(shadow.get(), 8, 8, "A", 255, 0, 0, EffectShadow, 255, nullptr);
  // The shadow is an opaque black copy one pixel right and down, so it leaves nothing of the grey.
  EXPECT_EQ(PixelAt(*shadow, 9, 9), 0);
  EXPECT_EQ(PixelAt(*shadow, 8, 8), Pack565(255, 0, 0));

  // Thick outline at full opacity: copies of alpha 31, in black.
  auto thick = Target(20, 20, grey);
  font->DrawText(thick.get(), 8, 8, "A", 255, 0, 0, EffectThickOutline, 255, nullptr);
  // The copy at offset (2, 2) falls on (10, 10), clear of the letter's own pixel.
  EXPECT_EQ(PixelAt(*thick, 10, 10), Weighted(grey, 0, 31));

  // Glows: half the text alpha, white or black.
  auto white = Target(20, 20, grey);
  font->DrawText(white.get(), 8, 8, "A", 255, 0, 0, EffectWhiteGlow, 255, nullptr);
  // Half of 255 is 127 in whole numbers; the black glow below is drawn at 200 and so uses 100.
  EXPECT_EQ(PixelAt(*white, 7, 8), Weighted(grey, 0xFFFF, 127));
  auto black = Target(20, 20, grey);
  font->DrawText(black.get(), 8, 8, "A", 255, 0, 0, EffectBlackGlow, 200, nullptr);
  EXPECT_EQ(PixelAt(*black, 9, 7), Weighted(grey, 0, 100));
}

// The 16-bit screen draws each effect copy as a pass over the whole string
// before the text; the other depths draw copy and glyph per character. With
// a glow and a pen step of one pixel, the second letter's left copy falls on
// the first letter: under the text on the screen, over it elsewhere.
TEST(FontDraw, EffectPassesRunBeforeTheTextOnlyOnSixteenBits) {
  auto font = TinyFont();
  // With no letter spacing either, the second A lands at x 5, and its left glow copy at x 4, right
  // on the first A.
  font->SetGlyphMetrics('A', 0, 4, 0);  // advance 1
  font->letterSpacing = 0;
  auto screen = Target(20, 20, 0);
  font->DrawText(screen.get(), 4, 4, "AA", 255, 255, 255, EffectBlackGlow, 255, nullptr);
  // Both passes of glow are finished before any letter is drawn, so neither letter is darkened.
  EXPECT_EQ(PixelAt(*screen, 4, 4), 0xFFFF);
  EXPECT_EQ(PixelAt(*screen, 5, 4), 0xFFFF);

  Surface other(nullptr, kPixelFormat24, 24);
  ASSERT_TRUE(other.Create(20, 20));
  other.Clear(0, 0, 0);
  font->DrawText(&other, 4, 4, "AA", 255, 255, 255, EffectBlackGlow, 255, nullptr);
  // Rows are 20 pixels of 3 bytes, so this is the first byte of pixel (4, 4), where the first
  // letter stands.
  const uint8_t* p = static_cast<const uint8_t*>(other.Pixels()) + (4 * 20 + 4) * 3;
  EXPECT_LT(p[0], 255);  // darkened by the second letter's glow
  const uint8_t* q = p + 3;
  // The second letter is drawn last, over the glow of the first, so its pixel stays white.
  EXPECT_EQ(q[0], 255);
}

// The literal is written in two pieces because a hex escape takes in every hex digit that follows,
// and the A after \x01 would become part of it.
TEST(FontDraw, PenMovesBySpaceAdvanceAndSpacing) {
  auto font = TinyFont();
  auto target = Target(40, 8, 0);
  // "A" (advance 4) + 2, space 3, then "\x01" (nothing, spacing 2), then "A".
  font->DrawText(target.get(), 1, 0, "A \x01" "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // The second A stands at 1 + 6 + 3 + 2 = 12: a space moves the pen by its width alone, while the
  // character without a glyph still adds the letter spacing.
  std::set<std::pair<int, int>> expected = {{1, 0}, {1 + 6 + 3 + 2, 0}};
  EXPECT_EQ(Changed(*target, 0), expected);
}

// The code 0xE9 is negative where char is signed, so it has to be read as 233 to find its cell.
// Its ink lies at (1, 1) in the cell and so at (5, 5) here.
TEST(FontDraw, HighCharactersUseTheirOwnCells) {
  auto font = TinyFont();
  auto target = Target(16, 16, 0);
  font->DrawText(target.get(), 4, 4, "\xE9", 255, 255, 255, EffectPlain, 255, nullptr);
  std::set<std::pair<int, int>> expected = {{5, 5}};
  EXPECT_EQ(Changed(*target, 0), expected);
}

TEST(FontDraw, VerticalAdjustAndLineSpacingMoveTheText) {
  auto font = TinyFont();
  // Vertical adjustment counts in quarter pixels and line spacing in halves, so the row becomes 4
  // - 2 + 3 = 5.
  font->verticalAdjust = 8;  // 2 pixels up
  font->lineSpacing = 6;     // 3 pixels down
  auto target = Target(16, 16, 0);
  font->DrawText(target.get(), 4, 4, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  std::set<std::pair<int, int>> expected = {{4, 5}};
  EXPECT_EQ(Changed(*target, 0), expected);
}

// --------------------------------------------------------------- clipping

TEST(FontClip, RightEdgeOnTheSurfaceKeepsTheLastColumn) {
  auto font = TinyFont();
  // The cell begins at column 8 and is 4 wide, so it ends exactly on the last column of a 12-pixel
  // target.
  auto target = Target(12, 6, 0);
  font->DrawText(target.get(), 8, 0, "B", 255, 255, 255, EffectPlain, 255, nullptr);
  // Columns 8..11 (the cell's 4 columns), rows 0..1 inked in 8..10.
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 2; ++y) {
    for (int x = 8; x < 11; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(Changed(*target, 0), expected);
  // Two columns narrower, the target cuts off the third column of ink, which leaves 2 columns by 2
  // rows.
  auto cut = Target(10, 6, 0);
  font->DrawText(cut.get(), 8, 0, "B", 255, 255, 255, EffectPlain, 255, nullptr);
  EXPECT_EQ(Changed(*cut, 0).size(), 4u);  // columns 8 and 9
}

TEST(FontClip, ClipRectangleSkipsAndCuts) {
  auto font = TinyFont();
  // The block covers columns 4 to 6 and rows 4 to 5, six pixels in all. A clip starting at x 5
  // leaves 2 x 2 = 4. An empty rectangle hides everything, unlike a null pointer, which means no
  // clip.
  struct Case {
    Rect clip;
    size_t pixels;
  } cases[] = {
      {{5, 0, 10, 10}, 4},   // left column skipped
      {{0, 5, 10, 10}, 3},   // top row skipped
      {{0, 0, 5, 10}, 2},    // cut after column 4
      {{0, 0, 10, 5}, 3},    // cut after row 4
      {{6, 4, 1, 1}, 1},
      {{20, 20, 5, 5}, 0},
      {{0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    auto target = Target(16, 16, 0);
    font->DrawText(target.get(), 4, 4, "B", 255, 255, 255, EffectPlain, 255, &c.clip);
    EXPECT_EQ(Changed(*target, 0).size(), c.pixels) << c.clip.x << "," << c.clip.y;
  }
}

// A clip rectangle larger than the target never lets a glyph out of it (the
// sanitizer build sees any write past the buffer).
TEST(FontClip, OversizedClipStaysInTheTarget) {
  auto font = TinyFont();
  // Far larger than the 4 x 4 target on every side, so the drawing must also clip against the
  // surface itself.
  Rect huge{-1000, -1000, 100000, 100000};
  for (int effect = EffectPlain; effect <= EffectBlackGlow; ++effect) {
    auto target = Target(4, 4, 0);
    // The start positions run from wholly outside the upper left, through partial overlap, to
    // beyond the lower right, so each edge gets cut.
    for (int y = -3; y <= 5; ++y) {
      for (int x = -5; x <= 5; ++x) {
        font->DrawText(target.get(), x, y, "BBBB", 255, 255, 255, effect, 255, &huge);
      }
    }
    // Black copies drawn after the last text may darken it; plain text stays.
    if (effect == EffectPlain) {
      EXPECT_EQ(PixelAt(*target, 3, 3), 0xFFFF);
    }
  }
}

// On a turned target the text lands where the same text lands unturned,
// carried through the orientation's mapping.
TEST(FontDraw, TurnedTargetsMatchTheUnturnedDrawing) {
  auto font = TinyFont();
  auto plain = Target(12, 10, 0);
  font->DrawText(plain.get(), 3, 2, "BA", 255, 255, 255, EffectOutline, 255, nullptr);
  for (int orientation : {1, 2}) {
    auto turned = Target(10, 12, 0, orientation);  // buffer 10 x 12, logical 12 x 10
    ASSERT_EQ(turned->Width(), 12);
    font->DrawText(turned.get(), 3, 2, "BA", 255, 255, 255, EffectOutline, 255, nullptr);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        // With orientation 1 logical (x, y) lies at buffer (y, 11 - x), with orientation 2 at (9 -
        // y, x). Logical (0, 0) is therefore (0, 11) or (9, 0).
        int bx = orientation == 1 ? y : 10 - 1 - y;
        int by = orientation == 1 ? 12 - 1 - x : x;
        EXPECT_EQ(PixelAt(*turned, bx, by), PixelAt(*plain, x, y))
            << orientation << " " << x << "," << y;
      }
    }
  }
}

// ---------------------------------------------------------- colour layer

TEST(FontColour, PaintedGlyphsKeepTheirColoursTintedByTheText) {
  const uint16_t paint = Pack565(64, 200, 96);
  auto font = TinyFont(255, MakeGridSheet(kCell, kCell, paint), true);
  // Without a colour layer the glyphs would be drawn in the text colour, and the checks below
  // would fail for a misleading reason.
  ASSERT_TRUE(font->HasColourLayer());
  auto white = Target(8, 8, 0);
  font->DrawText(white.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // White text leaves the paint exactly as it is, with no rounding loss on an unturned target.
  EXPECT_EQ(PixelAt(*white, 0, 0), paint);
  EXPECT_EQ(Changed(*white, 0).size(), 1u);

  auto red = Target(8, 8, 0);
  font->DrawText(red.get(), 0, 0, "A", 255, 0, 0, EffectPlain, 255, nullptr);
  uint16_t p = PixelAt(*red, 0, 0);
  EXPECT_NE(p >> 11, 0);
  // The mask covers the 6 green and 5 blue bits together.
  EXPECT_EQ(p & 0x07FF, 0);  // green and blue tinted away

  // Without the layer the same sheet draws in the text colour.
  auto plainFont = TinyFont(255, MakeGridSheet(kCell, kCell, paint), false);
  auto plain = Target(8, 8, 0);
  plainFont->DrawText(plain.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // With the layer switched off the paint is ignored and white text comes out white.
  EXPECT_EQ(PixelAt(*plain, 0, 0), 0xFFFF);
}

TEST(FontColour, TurnedTargetTintsThePaint) {
  // The paint has no blue, so any blue in the result would come from the tint or from mixed-up
  // channels.
  const uint16_t paint = Pack565(255, 128, 0);
  auto font = TinyFont(255, MakeGridSheet(kCell, kCell, paint), true);
  auto turned = Target(8, 8, 0, 1);
  font->DrawText(turned.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  // Logical (0, 0) is buffer (0, 7); weight 255 of 256 leaves it a step short.
  uint16_t p = PixelAt(*turned, 0, 7);
  EXPECT_EQ(Changed(*turned, 0).size(), 1u);
  // Red starts at 31, and 31 * 255 >> 8 is 30; the bound allows one more step of rounding.
  EXPECT_GE(p >> 11, 29);
  EXPECT_EQ(p & 0x1F, 0);
}

// ------------------------------------------------------------- no sheet

TEST(FontDraw, FontWithoutASheetDrawsNothing) {
  BitmapFont font(nullptr);
  // Forty quarter pixels are 10 columns, so the glyph has ink to draw by its metrics and only the
  // sheet is lacking.
  font.SetGlyphMetrics('A', 0, 40, 0);
  auto target = Target(8, 8, 0);
  font.DrawText(target.get(), 0, 0, "AAAA", 255, 255, 255, EffectOutline, 255, nullptr);
  // The advance is still returned, so text keeps its measure when there is nothing to paint.
  EXPECT_EQ(font.DrawGlyph(target.get(), 0, 0, 'A', 255, 255, 255, 255, nullptr),
            font.GlyphAdvance('A'));
  EXPECT_TRUE(Changed(*target, 0).empty());
  // A null target or a null string must simply return. There is nothing to compare; the calls pass
  // by coming back.
  font.DrawText(nullptr, 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  font.DrawText(target.get(), 0, 0, nullptr, 255, 255, 255, EffectPlain, 255, nullptr);
}

// ------------------------------------------------------- other depths

struct DepthCase {
  PixelFormat format;
  int bits;
};

// The instantiation below also uses this text as the test name, so it has to stay free of spaces
// and punctuation.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << "Bits" << c.bits; }

class DepthTest : public ::testing::TestWithParam<DepthCase> {};

// Reads back one pixel of any layout as 8-bit-ish channels.
std::tuple<int, int, int> ReadPixel(const Surface& s, int x, int y) {
  // Steps in whole pixels of BytesPerPixel, with the row computed as long before the
  // multiplication.
  const uint8_t* p = static_cast<const uint8_t*>(s.Pixels()) +
                     (static_cast<long>(y) * s.BufferWidth() + x) * s.BytesPerPixel();
  switch (s.Format()) {
    case kPixelFormat24:
    case kPixelFormat32:
      // These layouts store blue first, so the bytes are read backwards to give red, green, blue.
      // The fourth byte of a 32-bit pixel is ignored.
      return {p[2], p[1], p[0]};
    case kPixelFormat555: {
      int v = p[0] | p[1] << 8;
      return {v >> 10 & 31, v >> 5 & 31, v & 31};
    }
    default: {
      // Four bits per channel, low byte first; the top four bits are left out of the result.
      int v = p[0] | p[1] << 8;
      return {v >> 8 & 15, v >> 4 & 15, v & 15};
    }
  }
}

TEST_P(DepthTest, FullCoverageWritesTheTextColourAndEffectsPerCharacter) {
  auto font = TinyFont(255);
  Surface target(nullptr, GetParam().format, GetParam().bits);
  ASSERT_TRUE(target.Create(20, 20));
  target.Clear(0, 0, 0);
  font->DrawText(&target, 8, 8, "A", 255, 128, 64, EffectPlain, 255, nullptr);
  // Turns 8-bit channels into the target's own range: 5 bits drop three, 4 bits drop four. The
  // text 255, 128, 64 becomes 31, 16, 8 at 15 bits.
  int shift = GetParam().bits == 15 ? 3 : GetParam().bits == 12 ? 4 : 0;
  EXPECT_EQ(ReadPixel(target, 8, 8), std::make_tuple(255 >> shift, 128 >> shift, 64 >> shift));
  EXPECT_EQ(ReadPixel(target, 9, 8), std::make_tuple(0, 0, 0));

  // Thick outline copies in pale yellow at alpha 31 here.
  font->DrawText(&target, 8, 8, "A", 255, 128, 64, EffectThickOutline, 255, nullptr);
  // This is the share of the old pixel that remains: 31 * 255 >> 8 is 30, and flipping its bits in
  // 255 gives 225.
  int keep = ((31 * 255) >> 8) ^ 255;
  // On a black 8-bit channel 255 turns into 255 - 225 = 30, and 90 into 90 - 80 = 10, since the
  // negative product rounds down. The first drawing touched only (8, 8), so (10, 10) was still
  // black.
  auto yellow = [&](int t) { return (t >> shift) + ((0 - (t >> shift)) * keep >> 8); };
  EXPECT_EQ(ReadPixel(target, 10, 10), std::make_tuple(yellow(255), yellow(255), yellow(90)));

  // An unknown effect draws nothing.
  Surface other(nullptr, GetParam().format, GetParam().bits);
  ASSERT_TRUE(other.Create(20, 20));
  other.Clear(0, 0, 0);
  font->DrawText(&other, 8, 8, "AB", 255, 255, 255, 6, 255, nullptr);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(ReadPixel(other, x, y), std::make_tuple(0, 0, 0));
  }
}

TEST_P(DepthTest, PartialCoverageBlendsTowardTheText) {
  auto font = TinyFont(128);
  Surface target(nullptr, GetParam().format, GetParam().bits);
  ASSERT_TRUE(target.Create(8, 8));
  target.Clear(0, 0, 0);
  font->DrawText(&target, 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  int t = 255 >> (GetParam().bits == 15 ? 3 : GetParam().bits == 12 ? 4 : 0);
  // Coverage 128 keeps 127 parts of 256 of the black: 255 becomes 128, while 31 becomes 15 and 15
  // becomes 7.
  int expected = t + ((0 - t) * (255 - 128) >> 8);
  EXPECT_EQ(ReadPixel(target, 0, 0), std::make_tuple(expected, expected, expected));
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest,
                         ::testing::Values(DepthCase{kPixelFormat444, 12},
                                           DepthCase{kPixelFormat555, 15},
                                           DepthCase{kPixelFormat24, 24},
                                           DepthCase{kPixelFormat32, 32}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(FontDraw, UnsupportedDepthAnswersZero) {
  auto font = TinyFont();
  auto target = Target(8, 8, 0);
  // The depth is changed after the buffer was made, so the pixels can still be read as 16-bit
  // values at the end.
  target->SetBitsPerPixel(8);
  // Zero, not the advance: this differs from a font without a sheet, where the pen still moves.
  EXPECT_EQ(font->DrawGlyph(target.get(), 0, 0, 'A', 255, 255, 255, 255, nullptr), 0);
  font->DrawText(target.get(), 0, 0, "A", 255, 255, 255, EffectPlain, 255, nullptr);
  EXPECT_TRUE(Changed(*target, 0).empty());
}

}  // namespace

// ----------------------------------------------------- order of the copies

// Copies that overlap blend one after the other, and with rounding each
// order of weights gives its own pixels: a 3 x 3 glyph of uneven coverage,
// drawn over a background, against copies applied in the listed order.
using OffsetList = std::vector<std::pair<int, int>>;

// The copies have a colour and an alpha of their own, because an effect may draw them weaker than
// the text or in black or white.
struct OrderCase {
  int effect;
  int alpha;
  OffsetList offsets;  // the copies in drawing order
  int copyR, copyG, copyB;
  int copyAlpha;
};

// The values reach the different branches: 250 replaces the pixel when opaque, 236 stays just
// below the limit, and 20 barely counts as ink. The lack of symmetry makes overlapping copies
// depend on their order.
constexpr uint8_t kUneven[3][3] = {{40, 200, 90}, {250, 130, 20}, {70, 160, 236}};

std::unique_ptr<BitmapFont> UnevenFont() {
  auto font = std::make_unique<BitmapFont>(nullptr);
  Surface* sheet = MakeGridSheet(kCell, kCell);
  auto [x0, y0] = CellCorner('C', kCell, kCell);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) SetCoverage(sheet, x0 + x, y0 + y, kUneven[y][x]);
  }
  font->UseSheet(sheet, false);
  // Twelve quarter pixels are the three columns of ink, and four more add one blank column.
  font->SetGlyphMetrics('C', 0, 12, 4);
  return font;
}

// One glyph of the 16-bit routine, as the rules of the opaque and the partly
// opaque paths put it.
void Reference565(std::vector<uint16_t>& px, int w, int gx, int gy, uint16_t t, int alpha) {
  if (alpha <= 0) return;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      int v = kUneven[y][x];
      if (v <= 15) continue;
      // A reference, so each copy blends onto what earlier copies left there. Nothing is clipped:
      // the caller must keep the whole glyph inside the frame.
      uint16_t& d = px[(gy + y) * w + gx + x];
      if (alpha >= 255) {
        d = v > 240 ? t : Sixteenths(d, t, v >> 4);
      } else {
        // The same rule as in CoverageTest: at alpha 110, coverage 200 gives 22000 >> 8 = 85,
        // while 250 uses 110 itself.
        int weight = v < 240 ? v * alpha >> 8 : alpha;
        d = weight > 240 ? t : Weighted(d, t, weight);
      }
    }
  }
}

// The offsets are passed apart from the case so that the same copies can be replayed in another
// order.
std::vector<uint16_t> ReferenceFrame(const OrderCase& c, const OffsetList& offsets, uint16_t fill,
                                     int w, int h, int x, int y) {
  std::vector<uint16_t> px(static_cast<size_t>(w) * h, fill);
  for (auto [dx, dy] : offsets) {
    Reference565(px, w, x + dx, y + dy, Pack565(c.copyR, c.copyG, c.copyB), c.copyAlpha);
  }
  // The text goes on last, over all the copies. Its colour has to match the one that the test
  // gives to DrawText.
  Reference565(px, w, x, y, Pack565(250, 40, 10), c.alpha);
  return px;
}

std::string OrderName(const OrderCase& c) {
  return "Effect" + std::to_string(c.effect) + "Alpha" + std::to_string(c.alpha);
}

void PrintTo(const OrderCase& c, std::ostream* os) { *os << OrderName(c); }

class CopyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CopyOrderTest, SixteenBitPassesInTheirOrder) {
  const OrderCase& c = GetParam();
  const uint16_t fill = Pack565(150, 170, 190);
  // At (4, 4) the 3 x 3 glyph and copies up to two pixels away cover 2 to 8, well inside 12, so
  // the unclipped reference stays within its frame.
  constexpr int kSize = 12;
  auto font = UnevenFont();
  auto target = Target(kSize, kSize, fill);
  font->DrawText(target.get(), 4, 4, "C", 250, 40, 10, c.effect, c.alpha, nullptr);
  // Copied into a vector so that the whole frame is compared at once, including the pixels that
  // must stay untouched.
  std::vector<uint16_t> got(static_cast<const uint16_t*>(target->Pixels()),
                            static_cast<const uint16_t*>(target->Pixels()) + kSize * kSize);
  EXPECT_EQ(got, ReferenceFrame(c, c.offsets, fill, kSize, kSize, 4, 4));
  // The order is seen: the same copies backwards give other pixels.
  OffsetList backwards(c.offsets.rbegin(), c.offsets.rend());
  // Proves that the case can tell the orders apart; if both gave the same frame, the comparison
  // above would pass for a wrong order too.
  EXPECT_NE(ReferenceFrame(c, backwards, fill, kSize, kSize, 4, 4),
            ReferenceFrame(c, c.offsets, fill, kSize, kSize, 4, 4));
}

// The last number is the alpha of the copies: an outline takes over the text's 255 or 180, the
// thick outline uses 31, and a glow takes half, 127 from 255 and 110 from 220.
INSTANTIATE_TEST_SUITE_P(
    Order, CopyOrderTest,
    ::testing::Values(
        OrderCase{EffectOutline, 255, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}, 0, 0, 0, 255},
        OrderCase{EffectOutline, 180, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}, 0, 0, 0, 180},
        OrderCase{EffectThickOutline, 255, kThick, 0, 0, 0, 31},
        OrderCase{EffectWhiteGlow, 255, kRing, 255, 255, 255, 127},
        OrderCase{EffectBlackGlow, 220, kRing, 0, 0, 0, 110}),
    [](const auto& info) { return OrderName(info.param); });
