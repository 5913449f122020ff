// "map_levels.txt": how its lines become points, and where each layout puts
// a file's pixel on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/io/MemoryFile.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/MapLevels.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Copies the text into a block from the engine's allocator and hands it to the file; nothing here
// frees it afterwards. The extra byte keeps the request above zero for an empty text, but it isn't
// counted in the size passed on. A failed ASSERT leaves only this helper, not the test that called
// it.
void OpenText(MemoryFile& file, const std::string& text) {
  void* block = EngineAlloc(text.size() + 1);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, text.data(), text.size());
  ASSERT_TRUE(file.AdoptBuffer(block, static_cast<int32_t>(text.size())));
}

// The default placement changes nothing, so the points come back just as the file has them.
Points Parse(const std::string& text, const MapPlacement& placement = MapPlacement()) {
  MemoryFile file;
  OpenText(file, text);
  MapPointList list;
  EXPECT_TRUE(ReadMapLevels(file, placement, list));
  Points points;
  for (int i = 0; i < list.Count(); ++i) points.push_back({list.At(i).x, list.At(i).y});
  return points;
}

struct ParseRow {
  const char* name;
  std::string text;
  Points points;
};

// A value is the run of digits that ends it, so "x12a34" gives 34, and the quoted "4 5" gives 0
// rather than 5. A line needs two values to make a point, and anything after the second is
// dropped.
const ParseRow kParseRows[] = {
    {"OnePointALine", "10 20\r\n30,40\n", {{10, 20}, {30, 40}}},
    {"CommentsAndBlankLinesAreSkipped", "// header\r\n\r\n   \r\n5 6 // after\r\n", {{5, 6}}},
    {"ALineOfOneValueIsSkipped", "7\n8 9\n", {{8, 9}}},
    {"TextAfterTheSecondValueIsIgnored", "1 2 3 4\n", {{1, 2}}},
    {"NegativeValues", "-12, -3\n", {{-12, -3}}},
    {"OnlyTheTrailingDigitsCount", "x12a34 y7\n", {{34, 7}}},
    {"QuotedBlanksStayInOneValue", "\"4 5\" 6\n", {{0, 6}}},
    {"AValueWithoutDigitsIsZero", "abc def\n", {{0, 0}}},
    {"TabsAndBlanksAroundTheLine", "\t  11  12  \n", {{11, 12}}},
    {"HugeValuesSaturate", "99999999999 -99999999999\n", {{INT32_MAX, INT32_MIN}}},
    {"NoLineEndAtTheEnd", "3 4", {{3, 4}}},
    {"AnEmptyFileHasNoPoints", "", {}},
};

class MapLevelsParseTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(MapLevelsParseTest, ReadsThePointsOfTheLines) {
  EXPECT_EQ(Parse(GetParam().text), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Lines, MapLevelsParseTest, ::testing::ValuesIn(kParseRows),
                         RowName<ParseRow>);

// The scale comes first and the offset after it: 3 becomes 3 + 36 = 39 and -3 becomes -3 - 39 =
// -42. Rounding would give 40 and -43, and flooring -43 for the second. The point (100, 100)
// becomes 125 + 36 = 161 and 120 - 39 = 81.
TEST(MapLevelsTest, ScalesTruncateTowardZeroThenOffsetsAdd) {
  MapPlacement placement;
  placement.offsetX = 36;
  placement.offsetY = -39;
  placement.scaleX = 1.25;
  placement.scaleY = 1.2;
  // 3 * 1.25 = 3.75 and -3 * 1.2 = -3.6: truncated, not rounded or floored.
  EXPECT_EQ(Parse("3 -3\n100 100\n", placement), (Points{{39, -42}, {161, 81}}));
}

// The scaled values already lie outside the int32 range, and the offsets push them further the
// same way. Both have to stop at the ends of the range instead of wrapping.
TEST(MapLevelsTest, PlacementNeverOverflows) {
  MapPlacement placement;
  placement.offsetX = 1000;
  placement.offsetY = -1000;
  placement.scaleX = placement.scaleY = 1.5;
  EXPECT_EQ(Parse("2147483647 -2147483648\n", placement), (Points{{INT32_MAX, INT32_MIN}}));
}

TEST(MapLevelsTest, FailsWhenMemoryRunsOutAndKeepsWhatWasRead) {
  MemoryFile file;
  OpenText(file, "1 2\n3 4\n");
  MapPointList list;
  // Set after OpenText, so that the file's own block isn't counted. The first point still gets its
  // memory and the second doesn't.
  FailEngineAllocNumber(2);  // the second block the list asks for
  EXPECT_FALSE(ReadMapLevels(file, MapPlacement(), list));
  // Turns the forced failure off again, so later allocations don't meet it.
  FailEngineAllocNumber(0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0).x, 1);
}

// The highest value is the last point index a search may choose, and index is the expected answer,
// with 0 also standing for nothing in reach.
struct SearchRow {
  const char* name;
  std::string file;
  int highest, x, y;
  int index;
};

// The file's points are placed as read (no offset, no scale).
const SearchRow kSearchRows[] = {
    {"TheNearestWithinReach", "0 0\n1 1\n2 2\n100 100\n", 3, 90, 90, 3},
    {"TheFirstOfEqualDistances", "1000 1000\n0 0\n0 0\n10 0\n0 0\n0 0\n-10 0\n", 6, 0, 0, 3},
    {"JustWithinReach", "1000 1000\n1 1\n1000 1000\n316 11\n", 3, 0, 0, 3},
    {"ExactlyAtReachIsOut", "1000 1000\n1 1\n1000 1000\n316 12\n", 3, 0, 0, 0},
    {"NothingPastHighest", "1000 1000\n1 1\n5 5\n", 1, 5, 5, 0},
    {"NothingPastTheFileWhateverHighest", "1000 1000\n", 1 << 30, 0, 0, 0},
    {"SquaresPastTheInt32Range", "150 150\n0 0\n0 0\n46541 200\n", 3, 200, 200, 0},
    {"DifferencesPastTheInt32Range",
     "99999999999 -99999999999\n0 0\n0 0\n-2147483648,2147483647\n", 3, 2147483647,
     -2147483648, 0},
};

class MapSearchTest : public ::testing::TestWithParam<SearchRow> {};

// Stage starts every third point here.
TEST_P(MapSearchTest, FindsTheNearestStageStart) {
  const SearchRow& row = GetParam();
  MemoryFile file;
  OpenText(file, row.file);
  MapPointList list;
  ASSERT_TRUE(ReadMapLevels(file, MapPlacement(), list));
  // With a stage every three points only indices 0, 3, 6 and so on are candidates. The reach lies
  // at a squared distance of 100000: 316 and 11 give 99977 and are taken, 316 and 12 give exactly
  // 100000 and are not. Two starts at distance 10 tie, and the lower index wins. The difference
  // 46341 squares to 2147488281, which would turn negative in 32 bits and look nearest.
  EXPECT_EQ(NearestStageStart(list, row.highest, 3, row.x, row.y), row.index);
}

INSTANTIATE_TEST_SUITE_P(Taps, MapSearchTest, ::testing::ValuesIn(kSearchRows),
                         RowName<SearchRow>);

struct PlacementRow {
  const char* name;
  int width, height;
  int pictureW, pictureH;
  MapPoint placed;  // where the file's (100, 100) lands
};

// The picture is centred; the 480-wide layouts scale by 1.5 and the wide
// one has its own offsets and scales.
const PlacementRow kPlacementRows[] = {
    {"Screen240x320", 240, 320, 320, 320, {60, 100}},
    {"Screen320x240", 320, 240, 320, 320, {100, 60}},
    {"Screen240x240", 240, 240, 320, 320, {60, 60}},
    {"Screen320x320", 320, 320, 320, 320, {100, 100}},
    {"Screen240x400", 240, 400, 320, 320, {60, 140}},
    {"Screen320x480", 320, 480, 320, 320, {100, 180}},
    {"Screen480x640", 480, 640, 480, 480, {150, 230}},
    {"Screen640x480", 640, 480, 480, 480, {230, 150}},
    {"Screen480x800", 480, 800, 480, 480, {150, 310}},
    {"Screen800x480", 800, 480, 480, 480, {310, 150}},
    {"Screen480x320", 480, 320, 480, 320, {161, 81}},
    {"WithoutAPictureNoOffset", 240, 320, 0, 0, {100, 100}},
};

class MapPlacementTest : public ::testing::TestWithParam<PlacementRow> {};

// The offset is half of what the picture leaves of the screen, and it may be negative: (240 - 320)
// / 2 = -40 puts 100 at 60. On 480x640 the scale gives 150, and (640 - 480) / 2 = 80 moves y to
// 230. The 480x320 row has the offsets 36 and -39 with the scales 1.25 and 1.2, hence 161 and 81.
TEST_P(MapPlacementTest, PlacesAFilePixelOnTheScreen) {
  const PlacementRow& row = GetParam();
  const MapPlacement placement = MapPlacementFor(ClassifyDisplay(row.width, row.height), row.width,
                                                 row.height, row.pictureW, row.pictureH);
  const MapPoint placed = placement.Place(100, 100);
  EXPECT_EQ(placed.x, row.placed.x);
  EXPECT_EQ(placed.y, row.placed.y);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MapPlacementTest, ::testing::ValuesIn(kPlacementRows),
                         RowName<PlacementRow>);

}  // namespace
