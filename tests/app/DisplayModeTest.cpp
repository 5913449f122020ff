/*
 * Checks how the application picks a logical screen size from its list of modes and places it on
 * the real screen. The table runs one list and one screen size per case through ChooseDisplayMode
 * and compares the whole placement. The cases cover the rules in turn: exact match, shared side,
 * same aspect, then scaling to fit. A last test reads the list back by index.
 */
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

struct ModeCase {
  const char* name;
  std::vector<std::pair<int, int>> modes;
  int screenWidth, screenHeight;
  DisplayPlacement expected;
};

// Makes GoogleTest print the case name instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ChooseDisplayModeTable : public AppTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ChooseDisplayModeTable, PlacesTheLogicalScreen) {
  const ModeCase& c = GetParam();
  TestApp app;
  // Order matters, because several cases settle a tie by the first mode added.
  for (auto [w, h] : c.modes) ASSERT_TRUE(app.AddDisplayMode(w, h));
  DisplayPlacement p = app.ChooseDisplayMode(c.screenWidth, c.screenHeight);
  const DisplayPlacement& e = c.expected;
  EXPECT_EQ(p.logicalWidth, e.logicalWidth);
  EXPECT_EQ(p.logicalHeight, e.logicalHeight);
  EXPECT_EQ(p.left, e.left);
  EXPECT_EQ(p.top, e.top);
  EXPECT_EQ(p.shownWidth, e.shownWidth);
  EXPECT_EQ(p.shownHeight, e.shownHeight);
  EXPECT_EQ(p.scaled, e.scaled);
}

// SharedSideFirstOnTie: on 640 x 480 both modes leave 240 pixels unused on one side, so the first
// wins and sits at (640 - 400) / 2 = 120. FitFirstOnTie: 240 x 320 on 500 x 500 scales by 500 /
// 320 to 375 x 500, and its left edge is 125 / 2, cut to 62.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChooseDisplayModeTable,
    ::testing::Values(
        // The game's empty list: always the screen itself.
        ModeCase{"EmptyList", {}, 480, 800, {480, 800, 0, 0, 480, 800, 0}},
        ModeCase{"ExactMode", {{240, 320}, {480, 800}}, 480, 800, {480, 800, 0, 0, 480, 800, 0}},
        // Same width, the smaller leftover, centred.
        ModeCase{"SharedSideCentred", {{240, 320}, {480, 640}}, 480, 800,
                 {480, 640, 0, 80, 480, 640, 0}},
        ModeCase{"SharedSideFirstOnTie", {{400, 480}, {640, 240}}, 640, 480,
                 {400, 480, 120, 0, 400, 480, 0}},
        ModeCase{"SharedSideLargerThanScreenSkipped", {{480, 900}, {480, 700}}, 480, 800,
                 {480, 700, 0, 50, 480, 700, 0}},
        // Same aspect: stretched over the screen, the closest width wins.
        ModeCase{"SameAspectStretched", {{240, 320}, {480, 640}}, 600, 800,
                 {480, 640, 0, 0, 600, 800, 1}},
        // Scaled to fit: the least unused space, the first on a tie.
        ModeCase{"FitLeastLeftover", {{240, 320}, {240, 240}}, 500, 400,
                 {240, 240, 50, 0, 400, 400, 1}},
        ModeCase{"FitFirstOnTie", {{240, 320}, {320, 240}}, 500, 500,
                 {240, 320, 62, 0, 375, 500, 1}},
        ModeCase{"NoModeFitsTakesTheFirst", {{0, 0}, {0, 5}}, 300, 300,
                 {0, 0, 0, 0, 300, 300, 1}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(AppTest, DisplayModeLookUpOutsideTheList) {
  TestApp app;
  app.AddDisplayMode(240, 320);
  int w = -1, h = -1;
  app.GetDisplayMode(0, w, h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 320);
  // With one entry, -1 and 1 are the nearest indexes outside the list; both must overwrite the 240
  // x 320 just read with zeros.
  for (int index : {-1, 1}) {
    app.GetDisplayMode(index, w, h);
    EXPECT_EQ(w, 0) << index;
    EXPECT_EQ(h, 0) << index;
  }
  EXPECT_EQ(app.GetDisplayModeCount(), 1);
}

}  // namespace
