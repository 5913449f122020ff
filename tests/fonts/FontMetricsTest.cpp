// The ".fdb" reader, the cell tables of both sheet layouts, widths and the
// guards that keep hostile metrics inside the glyph sheet.
#include <gtest/gtest.h>

#include <climits>

#include "tests/fonts/FontTestSupport.h"
#include "tools/pakgen/ImageWriters.h"

namespace {

// Character c gets bearing c % 5, ink 8 + c, right 3: distinct everywhere.
std::vector<uint8_t> DistinctMetrics() {
  return MetricsBytes([](int c, int32_t* m) {
    m[0] = c % 5;
    m[1] = 8 + c;
    m[2] = 3;
  });
}

// Each case appends some bytes after the 224 records of 12 bytes, one record for each character
// from 32 to 255, and gives the adjustment the reader must then report.
struct SizeCase {
  size_t extraBytes;  // after the 2688 bytes of records
  int expectedAdjust;
};

// The suite's name generator calls PrintToString, which ends up here, so the text becomes part of
// the test name (such as Bytes2690) and must hold letters and digits only.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "Bytes" << 2688 + c.extraBytes; }

class MetricsSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MetricsSizeTest, VerticalAdjustOnlyFromAWholeFifthValue) {
  std::vector<uint8_t> bytes = DistinctMetrics();
  ASSERT_EQ(bytes.size(), 2688u);
  const uint8_t adjust[4] = {0xF4, 0xFF, 0xFF, 0xFF};  // -12
  // Copies the first extraBytes of the value: none, half or the whole of it. With 2 bytes the
  // reader sees F4 FF and must still report 0 instead of a partial number.
  bytes.insert(bytes.end(), adjust, adjust + GetParam().extraBytes);
  BitmapFont font(nullptr);
  // A stale value that no case expects, so a result of 0 shows that the read itself reset the
  // field.
  font.verticalAdjust = 99;
  MemoryFile file;
  ASSERT_TRUE(OpenBytes(file, bytes));
  EXPECT_TRUE(font.ReadMetrics(file));
  EXPECT_EQ(font.VerticalAdjust(), GetParam().expectedAdjust);
  int b, i, r;
  // Character 255 has the last record, so its values show that the trailing bytes did not disturb
  // the end of the table.
  font.GetGlyphMetrics(255, &b, &i, &r);
  EXPECT_EQ(b, 255 % 5);
  EXPECT_EQ(i, 8 + 255);
  EXPECT_EQ(r, 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MetricsSizeTest,
                         ::testing::Values(SizeCase{0, 0},     // 2688
                                           SizeCase{2, 0},     // 2690
                                           SizeCase{4, -12}),  // 2692
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(FontMetrics, ShortFileKeepsTheMissingMetricsZero) {
  std::vector<uint8_t> bytes = DistinctMetrics();
  // 126 bytes: characters 32 to 41 are whole, and 42 keeps its bearing plus the low two bytes of
  // its ink.
  bytes.resize(12 * 10 + 6);  // ten records and half of the eleventh
  BitmapFont font(nullptr);
  // Set beforehand on a character beyond the cut, to show that a short read clears old metrics
  // instead of leaving them mixed with new ones.
  font.SetGlyphMetrics(100, 1, 2, 3);
  MemoryFile file;
  ASSERT_TRUE(OpenBytes(file, bytes));
  // The result is false, yet the records read before the end stay in the font, as the checks below
  // rely on.
  EXPECT_FALSE(font.ReadMetrics(file));
  int b, i, r;
  font.GetGlyphMetrics(41, &b, &i, &r);
  EXPECT_EQ(i, 8 + 41);
  // The half record keeps its whole first value, not the cut one.
  font.GetGlyphMetrics(42, &b, &i, &r);
  EXPECT_EQ(b, 42 % 5);
  // The two ink bytes present would already read as 50 (8 + 42), so 0 shows that a cut value is
  // dropped and not padded out.
  EXPECT_EQ(i, 0);
  font.GetGlyphMetrics(100, &b, &i, &r);  // cleared by the read
  EXPECT_EQ(i, 0);
  EXPECT_EQ(font.VerticalAdjust(), 0);
}

TEST(FontMetrics, ValuesAreSignedLittleEndian) {
  std::vector<uint8_t> bytes = MetricsBytes([](int c, int32_t* m) {
    m[0] = -6;
    // The four bytes of 0x1234 differ in order, so a big-endian read would give 0x34120000; the
    // negative values would expose a read that loses the sign.
    m[1] = c == 65 ? -8 : 0x1234;
    m[2] = -1;
  });
  BitmapFont font(nullptr);
  MemoryFile file;
  ASSERT_TRUE(OpenBytes(file, bytes));
  font.ReadMetrics(file);
  int b, i, r;
  font.GetGlyphMetrics(66, &b, &i, &r);
  EXPECT_EQ(b, -6);
  EXPECT_EQ(i, 0x1234);
  EXPECT_EQ(r, -1);
  font.GetGlyphMetrics(65, &b, &i, &r);
  EXPECT_EQ(i, -8);
}

// Grid layout: cells W/16 x H/14, x0 from the column, y0 from the row.
TEST(FontCells, GridTable) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(20, 20), false));
  // Metrics are in quarter pixels: x1 = x0 + (bearing + ink) / 4 = 20 + 32 / 4, and the advance is
  // (ink + right) / 4 = 36 / 4.
  font.SetGlyphMetrics(33, 4, 28, 8);   // x1 = x0 + 8, advance 9
  font.SetGlyphMetrics(48, -4, 20, 6);  // x1 = x0 + 4, advance 6
  EXPECT_EQ(font.CellWidth(), 20);
  EXPECT_EQ(font.CellHeight(), 20);
  struct Row {
    int c, x0, y0, x1, y1, advance;
  } rows[] = {
      {33, 20, 0, 28, 20, 9},
      {48, 0, 20, 4, 40, 6},
      {47, 300, 0, 300, 20, 0},  // zero metrics: one column
      {255, 300, 260, 300, 280, 0},
  };
  // Column and row come from c - 32 in rows of 16: 48 gives 16, so column 0 of row 1; 255 gives
  // 223, so column 15 of row 13, at (300, 260).
  for (const Row& row : rows) {
    const GlyphCell& cell = font.Cell(row.c);
    EXPECT_EQ(cell.x0, row.x0) << row.c;
    EXPECT_EQ(cell.y0, row.y0) << row.c;
    EXPECT_EQ(cell.x1, row.x1) << row.c;
    EXPECT_EQ(cell.y1, row.y1) << row.c;
    EXPECT_EQ(font.Advance(row.c), row.advance) << row.c;
  }
  // Characters below 32 have no rows at all.
  EXPECT_EQ(font.Cell(10).y1 - font.Cell(10).y0, 0);
}

TEST(FontCells, SingleRowTable) {
  BitmapFont font(nullptr);
  font.singleRow = 1;
  auto* sheet = new Surface(nullptr);
  // 224 characters side by side: 2240 / 224 makes cells 10 wide, and the full sheet height of 12
  // is the cell height.
  ASSERT_TRUE(sheet->Create(2240, 12));
  ASSERT_TRUE(font.UseSheet(sheet, false));
  EXPECT_EQ(font.CellWidth(), 10);
  EXPECT_EQ(font.CellHeight(), 12);
  EXPECT_EQ(font.Cell(33).x0, 10);
  EXPECT_EQ(font.Cell(255).x0, 2230);
  EXPECT_EQ(font.Cell(255).y0, 0);
  EXPECT_EQ(font.Cell(255).y1, 12);

  // A width that 224 does not divide: x0 = W * (c - 32) / 224.
  BitmapFont uneven(nullptr);
  uneven.singleRow = 1;
  auto* wide = new Surface(nullptr);
  ASSERT_TRUE(wide->Create(2300, 12));
  ASSERT_TRUE(uneven.UseSheet(wide, false));
  // Multiplying before dividing gives 1026. Stepping by a truncated cell width of 10 would give
  // 1000, and the error would grow along the row.
  EXPECT_EQ(uneven.Cell(132).x0, 2300 * 100 / 224);
}

TEST(FontCells, SetGlyphMetricsDividesTowardZero) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(20, 20), false));
  font.SetGlyphMetrics(65, -3, 0, -7);
  EXPECT_EQ(font.Cell(65).x1, font.Cell(65).x0);  // -3 / 4 == 0
  EXPECT_EQ(font.Advance(65), -1);                // -7 / 4 == -1
  // The two parts round differently: the advance truncates to -1, while the bearing's shift rounds
  // down, -3 >> 2 == -1, for a total of -2.
  EXPECT_EQ(font.GlyphAdvance(65), -1 + (-3 >> 2));
}

// The game's "j" adjustment: one more pixel of cell, the same advance.
TEST(FontCells, InkWidenedByFourQuartersWidensTheCellOnly) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(12, 12), false));
  font.SetGlyphMetrics(106, -4, 12, 8);
  int x1 = font.Cell(106).x1, advance = font.Advance(106);
  int b, i, r;
  font.GetGlyphMetrics(106, &b, &i, &r);
  // Moving 4 from right to ink leaves their sum at 20, so the advance stays 5, while bearing + ink
  // grows from 8 to 12 and x1 moves from x0 + 2 to x0 + 3.
  font.SetGlyphMetrics(106, b, i + 4, r - 4);
  EXPECT_EQ(font.Cell(106).x1, x1 + 1);
  EXPECT_EQ(font.Advance(106), advance);
}

// Whatever the metrics say, a glyph's columns stay within its cell and the
// sheet, and a negative range is empty.
TEST(FontCells, HostileMetricsStayInsideTheCell) {
  // The remainder of c picks the kind of bad record, so the single characters checked later are
  // chosen by it: 33 is case 1, 34 is case 2 and 36 is case 0.
  std::vector<uint8_t> bytes = MetricsBytes([](int c, int32_t* m) {
    switch (c % 4) {
      case 0:  // far past the cell
        m[0] = INT32_MAX;
        m[1] = INT32_MAX;
        m[2] = INT32_MAX;
        break;
      case 1:  // negative range
        m[0] = INT32_MIN;
        m[1] = 4;
        m[2] = INT32_MIN;
        break;
      case 2:  // "unsigned" ink that used to wrap
        m[0] = -64;
        m[1] = 8;
        m[2] = 0;
        break;
      default:
        m[0] = 0;
        m[1] = 400;
        m[2] = 0;
        break;
    }
  });
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(10, 10), false));
  MemoryFile file;
  ASSERT_TRUE(OpenBytes(file, bytes));
  font.ReadMetrics(file);
  for (int c = 32; c < 256; ++c) {
    const GlyphCell& cell = font.Cell(c);
    // x1 is the last column, inclusive, so x0 - 1 is the empty range and x0 + 9 the last column of
    // a cell 10 wide.
    EXPECT_GE(cell.x1, cell.x0 - 1) << c;
    EXPECT_LE(cell.x1, cell.x0 + 9) << c;
    EXPECT_LE(cell.x1, font.SheetWidth() - 1) << c;
    EXPECT_LE(cell.y1, font.SheetHeight()) << c;
  }
  EXPECT_LT(font.Cell(33).x1, font.Cell(33).x0);  // empty
  EXPECT_LT(font.Cell(34).x1, font.Cell(34).x0);  // (-64 + 8) / 4 < 0
  // Drawing every glyph reads only the sheet (the sanitizer build checks).
  std::string all;
  // Starts at 1 because the text is passed as a C string, which a zero byte would end.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  Surface target(nullptr);
  ASSERT_TRUE(target.Create(64, 32));
  // Counts through the effects by value, so a new effect is covered here only if it lies between
  // these two.
  for (int effect = EffectPlain; effect <= EffectBlackGlow; ++effect) {
    font.DrawText(&target, 0, 0, all.c_str(), 255, 255, 255, effect, 255, nullptr);
  }
  // Widths of a long text of huge advances neither overflow nor wrap.
  std::string text(5000, static_cast<char>(36));
  // Character 36 has INT32_MAX for both ink and right, so the sum for one glyph, and then the
  // total over 5000 of them, could each overflow an int.
  EXPECT_GT(font.TextWidth(text.c_str()), 0);
}

TEST(FontWidths, TextWidthTable) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(16, 16), false));
  font.SetGlyphMetrics('A', 8, 24, 4);    // advance 7, glyph advance 9
  font.SetGlyphMetrics('B', -5, 20, 12);  // advance 8, glyph advance 8 + (-5 >> 2) = 6
  // Where char is signed, 0xE9 is -23, so the text byte must be made unsigned before it can index
  // the tables.
  font.SetGlyphMetrics(0xE9, 0, 40, 0);   // advance 10: indexed unsigned
  font.SetSpaceWidth(5);
  font.letterSpacing = 2;
  EXPECT_EQ(font.GlyphAdvance('B'), 6);
  EXPECT_EQ(font.TextWidth(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.TextWidth(" "), 5);
  // Letter spacing follows each letter, the last one included: 15 + 4 = 19. In the next check the
  // space adds its 5 without any spacing, giving 24.
  EXPECT_EQ(font.TextWidth("AB"), 9 + 6 + 2 * 2);
  EXPECT_EQ(font.TextWidth("A B"), 9 + 5 + 6 + 2 * 2);
  EXPECT_EQ(font.TextWidth("\xE9"), 12);
  EXPECT_EQ(font.TextWidth("\x01"), 2);  // no metrics: the spacing alone
}

TEST(FontWidths, LineHeightAndSpaceChoices) {
  BitmapFont font(nullptr);
  ASSERT_TRUE(font.UseSheet(MakeGridSheet(10, 18), false));
  font.lineSpacing = 3;
  font.verticalAdjust = 9;
  // Half of verticalAdjust is taken off, in whole pixels: 9 / 2 == 4, so the line height is 17.
  EXPECT_EQ(font.LineHeight(), 18 + 3 - 4);
  font.SetGlyphMetrics(0xE9, 8, 12, 16);  // advance 7, glyph advance 9
  font.SetSpaceFromChar(0xE9);
  EXPECT_EQ(font.SpaceWidth(), 7);
  // Unlike SetSpaceFromChar, this includes the bearing: 7 + (8 >> 2) = 9.
  font.SetSpaceFromGlyph(0xE9);
  EXPECT_EQ(font.SpaceWidth(), 9);
}

// ----------------------------------------------------------------- Load

std::vector<uint8_t> GreySheet(int w, int h, uint8_t v) {
  // One channel, so one byte per pixel; the colour layer in the load test is encoded with three.
  return EncodeJpeg(w, h, 1, std::vector<uint8_t>(static_cast<size_t>(w) * h, v), 95);
}

// The ink value marks which metrics file was loaded. Character 95 gets a wider right bearing than
// the rest, so a space width taken from it can be told from one taken from another character.
std::vector<uint8_t> Fdb(int32_t ink) {
  return MetricsBytes([ink](int c, int32_t* m) {
    m[0] = 0;
    m[1] = ink;
    m[2] = c == 95 ? 12 : 4;
  });
}

struct LoadCase {
  const char* name;
  bool withFullNameFdb;  // "Font.jpg.fdb"
  bool withBaseFdb;      // "Font.fdb"
  bool withColour;
  // What Load returns. It is false when the metrics are missing, even though the sheet has been
  // loaded and stays usable.
  bool expectLoad;
  int expectedInk;       // of the metrics that won
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class FontLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(FontLoadTest, FindsSheetColourLayerAndMetrics) {
  const LoadCase& c = GetParam();
  ZipWriter zip;
  zip.AddStored("Fonts\\Font.jpg", GreySheet(160, 140, 200));
  // Ink 16 here and 24 in the base-name file, so the ink read back tells which one won when both
  // exist.
  if (c.withFullNameFdb) zip.AddStored("Fonts\\Font.jpg.fdb", Fdb(16));
  if (c.withBaseFdb) zip.AddStored("Fonts\\Font.fdb", Fdb(24));
  if (c.withColour) {
    zip.AddStored("Fonts\\Font_eff.jpg",
                  EncodeJpeg(160, 140, 3, std::vector<uint8_t>(160 * 140 * 3, 128), 95));
  }
  ArchiveApp app(zip.Finish());
  ASSERT_TRUE(app.opened);
  // The font keeps the pointer to app and uses it in Load; app is declared first, so it is
  // destroyed after the font.
  BitmapFont font(&app);
  EXPECT_EQ(font.Load(TestPath("Fonts\\Font.jpg")), c.expectLoad);
  EXPECT_TRUE(font.HasSheet());  // a missing metrics file keeps the sheet
  EXPECT_EQ(font.HasColourLayer(), c.withColour);
  EXPECT_EQ(font.SheetWidth(), 160);
  EXPECT_EQ(font.CellWidth(), 10);
  int b, i, r;
  font.GetGlyphMetrics(65, &b, &i, &r);
  EXPECT_EQ(i, c.expectedInk);
  if (c.expectLoad) {
    // With ink 16 this is 28 / 4 = 7, where an ordinary character would give 20 / 4 = 5.
    EXPECT_EQ(font.SpaceWidth(), (c.expectedInk + 12) / 4);  // the "_"
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FontLoadTest,
    ::testing::Values(LoadCase{"BothFdbFullNameWins", true, true, false, true, 16},
                      LoadCase{"BaseFdb", false, true, false, true, 24},
                      LoadCase{"ColourLayer", false, true, true, true, 24},
                      LoadCase{"NoFdb", false, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontLoad, FailuresAnswerFalse) {
  ZipWriter zip;
  zip.AddStored("Bad.jpg", std::vector<uint8_t>{1, 2, 3, 4, 5});
  // Good metrics beside a sheet that cannot be decoded, so the failure must come from the image.
  zip.AddStored("Bad.fdb", Fdb(8));
  zip.AddStored(".jpg", GreySheet(16, 14, 255));
  ArchiveApp app(zip.Finish());
  ASSERT_TRUE(app.opened);
  BitmapFont font(&app);
  EXPECT_FALSE(font.Load(TestPath("Missing.jpg")));
  EXPECT_FALSE(font.HasSheet());
  EXPECT_FALSE(font.Load(TestPath("Bad.jpg")));
  EXPECT_FALSE(font.HasSheet());
  // Too short to cut an extension from.
  EXPECT_FALSE(font.Load(String(".jpg")));
  EXPECT_FALSE(font.Load(String()));
  BitmapFont noApp(nullptr);
  EXPECT_FALSE(noApp.Load(String("Font.jpg")));
}

TEST(FontLoad, SecondLoadReplacesEverything) {
  ZipWriter zip;
  zip.AddStored("A.jpg", GreySheet(160, 140, 255));
  zip.AddStored("A.fdb", Fdb(8));
  zip.AddStored("B.jpg", GreySheet(320, 280, 255));
  std::vector<uint8_t> withAdjust = Fdb(16);
  // Four bytes after the records form the vertical adjustment. A.fdb has none, so loading it
  // second must bring the value back to 0.
  PutInt32(withAdjust, 8);
  zip.AddStored("B.fdb", withAdjust);
  ArchiveApp app(zip.Finish());
  BitmapFont font(&app);
  // B goes first because its cells are 20 wide and its advance is (16 + 4) / 4 = 5; anything left
  // over from it would differ from A's 10 and 3.
  ASSERT_TRUE(font.Load(TestPath("B.jpg")));
  EXPECT_EQ(font.VerticalAdjust(), 8);
  ASSERT_TRUE(font.Load(TestPath("A.jpg")));
  EXPECT_EQ(font.VerticalAdjust(), 0);
  EXPECT_EQ(font.CellWidth(), 10);
  EXPECT_EQ(font.Advance(65), 3);
}

}  // namespace
