// The campaign map on a started game over the demo archive: which stages the
// progress opens, key and tap selection, titles, Play and Back, the unlock
// animation and the map's place in the application's screen flow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/battlefield/BattlefieldParts.h"
#include "game/core/GameCommands.h"
#include "game/core/GameParts.h"
#include "game/core/GameSettings.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendParts.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/MapScreen.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// The resume file's answer, chosen by the test.
class TestMap : public MapScreen {
 public:
  TestMap(Widget* parent, bool saved) : MapScreen(parent), saved_(saved) {}
  bool HasSavedMission() const override { return saved_; }

 private:
  bool saved_;
};

// Turns a String without text into an empty std::string, since building one from a null pointer is
// undefined.
std::string Text(const String& s) { return s.CStr() ? s.CStr() : ""; }

// Replaces the map's points with those of a file of this text.
bool UseMapFile(MapScreen* map, const std::string& text) {
  // The file lives only for this call, so the map has to take its points out of it while reading.
  MemoryFile file;
  void* block = EngineAlloc(text.size() + 1);
  std::memcpy(block, text.data(), text.size());
  file.AdoptBuffer(block, static_cast<int32_t>(text.size()));
  return map->ReadMapLevelsFrom(file);
}

class MapScreenTest : public FrontendTest {
 protected:
  // A map under a command log, on a 320x320 screen unless said otherwise:
  // there the map picture covers the screen, so file pixels are screen pixels.
  TestMap* MakeMap(int progress, bool saved = false, int width = 320, int height = 320) {
    GameApp* game = StartGame(width, height);
    // Progress is set before the map is made, because nothing here tells the map about a later
    // change.
    game->Settings()->progress = static_cast<uint16_t>(progress);
    log_ = new CommandLog(game);
    log_->SetRect(0, 0, width, height);
    // The map hangs under the log, which therefore receives the commands it would otherwise send
    // to the game.
    map_ = new TestMap(log_, saved);
    EXPECT_TRUE(map_->Create());
    map_->SetRect(0, 0, width, height);
    return map_;
  }

  // Sends a full press and release. Tests that only move the focus send the press alone.
  void Press(Widget* widget, int key) {
    widget->OnKey(key, 1);
    widget->OnKey(key, 0);
  }

  // Goes from child to parent: the map, the log, then whatever the fixture holds. The pointers
  // start as null, so a test that makes no map can end here too.
  void TearDown() override {
    delete map_;
    delete log_;
    FrontendTest::TearDown();
  }

  TestMap* map_ = nullptr;
  CommandLog* log_ = nullptr;
};

// ---------------------------------------------------------------- progress

struct ProgressRow {
  const char* name;
  int progress;
  int highest, selection;
};

// Progress counts won levels and so is also the index of the next level to play. It is rounded
// down to the start of its stage: 13 gives 8 and 79 gives 72. At 80 no next level is left, so all
// points open and the selection starts again at the first stage.
const ProgressRow kProgressRows[] = {
    {"NoLevelWon", 0, 0, 0},
    {"SevenWonStillTheFirstStage", 7, 0, 0},
    {"EightWonOpensTheSecondStage", 8, 8, 8},
    {"ThirteenWon", 13, 8, 8},
    {"SeventyNineWonTheLastStage", 79, 72, 72},
    {"AllWonEveryStageFromTheFirst", 80, 79, 0},
};

class MapProgressTest : public MapScreenTest, public ::testing::WithParamInterface<ProgressRow> {};

TEST_P(MapProgressTest, OpensTheStagesUpToTheNextLevelToPlay) {
  const ProgressRow& row = GetParam();
  MapScreen* map = MakeMap(row.progress);
  EXPECT_EQ(map->Highest(), row.highest);
  EXPECT_EQ(map->Selection(), row.selection);
  ASSERT_EQ(map->Points().Count(), MapScreen::kLevelCount);
  for (int i = 0; i < MapScreen::kLevelCount; ++i) {
    // Only the start of the current stage is open, not the levels won within it. With progress 13,
    // points 0 and 8 look like stages, 1 to 7 like levels, and 9 to 79 are covered.
    const MapScreen::PointLook look = i > row.highest ? MapScreen::PointCovered
                                      : i % 8 == 0    ? MapScreen::PointStage
                                                      : MapScreen::PointLevel;
    EXPECT_EQ(map->LookOf(i), look) << "point " << i;
  }
  EXPECT_TRUE(map->ShowsCursor());
  EXPECT_EQ(map->GetFocus(), map->LeftSoftKey()) << "Play has the focus";
}

INSTANTIATE_TEST_SUITE_P(Progress, MapProgressTest, ::testing::ValuesIn(kProgressRows),
                         RowName<ProgressRow>);

struct LayoutRow {
  const char* name;
  int width, height;
  MapPoint first;  // where the demo file's first point (60, 248) lands
};

// Each layout's own map picture, centred, with its scales.
const LayoutRow kLayoutRows[] = {
    {"Screen240x320", 240, 320, {20, 248}},  {"Screen320x320", 320, 320, {60, 248}},
    {"Screen240x400", 240, 400, {20, 288}},  {"Screen480x800", 480, 800, {90, 532}},
    {"Screen640x480", 640, 480, {170, 372}}, {"Screen480x320", 480, 320, {111, 258}},
};

class MapLayoutTest : public MapScreenTest, public ::testing::WithParamInterface<LayoutRow> {};

// The file's (60, 248) shows each rule. On 240x400 the offsets are -40 and 40, giving (20, 288).
// On 480x800 the scale of 1.5 gives (90, 372) and centring adds 160 to y. On 480x320, 60 * 1.25 +
// 36 is 111, and 248 * 1.2 = 297.6 is cut to 297 before 39 is taken off, giving 258.
TEST_P(MapLayoutTest, PlacesTheFilePointsOnThisLayoutsPicture) {
  const LayoutRow& row = GetParam();
  MapScreen* map = MakeMap(0, false, row.width, row.height);
  // Keeps the test from reading point 0 of an empty list.
  ASSERT_GT(map->Points().Count(), 0);
  EXPECT_EQ(map->Points().At(0).x, row.first.x);
  EXPECT_EQ(map->Points().At(0).y, row.first.y);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MapLayoutTest, ::testing::ValuesIn(kLayoutRows),
                         RowName<LayoutRow>);

// ---------------------------------------------------------------- keys

struct KeyRow {
  const char* name;
  int progress;
  std::vector<int> keys;
  int selection;
};

// Up and Down move by a whole stage, 8 points, and stop at the ends instead of wrapping. With
// progress 80 the selection starts at 0, so nine of the twelve presses reach 72 and the last three
// do nothing. With progress 13 it starts at 8, the highest open stage.
const KeyRow kKeyRows[] = {
    {"UpWithNoStageWonStays", 0, {KeyUp}, 0},
    {"DownBelowTheFirstStageStays", 13, {KeyDown, KeyDown}, 0},
    {"UpBeyondTheHighestStays", 13, {KeyUp}, 8},
    {"DownThenUpComesBack", 13, {KeyDown, KeyUp}, 8},
    {"UpToTheLastStageAndNoFurther", 80, std::vector<int>(12, KeyUp), 72},
    {"LeftAndRightLeaveTheSelection", 80, {KeyUp, KeyRight, KeyLeft}, 8},
};

class MapKeysTest : public MapScreenTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(MapKeysTest, MovesTheSelectionByStagesWithinTheOpenedOnes) {
  const KeyRow& row = GetParam();
  MapScreen* map = MakeMap(row.progress);
  for (int key : row.keys) Press(map, key);
  EXPECT_EQ(map->Selection(), row.selection);
  // Moving about the map sends no command; only the soft keys do.
  EXPECT_TRUE(log_->entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, MapKeysTest, ::testing::ValuesIn(kKeyRows), RowName<KeyRow>);

TEST_F(MapScreenTest, LeftAndRightMoveTheFocusBetweenTheSoftKeys) {
  MapScreen* map = MakeMap(80);
  map->OnKey(KeyRight, 1);
  EXPECT_EQ(map->GetFocus(), map->RightSoftKey());
  map->OnKey(KeyLeft, 1);
  EXPECT_EQ(map->GetFocus(), map->LeftSoftKey());
}

// ---------------------------------------------------------------- taps

// Stage starts at (20, 20), (200, 20) and (20, 200); every other point sits
// in the far corner, where only a stage start could win a tap.
std::string ThreeStageFile() {
  // Three stages of eight points each, so the stage starts are at indices 0, 8 and 16. The file
  // ends there, although progress 80 opens 80 levels.
  std::string text;
  for (int i = 0; i < 24; ++i) {
    const char* line = i == 0 ? "20 20\n" : i == 8 ? "200 20\n" : i == 16 ? "20 200\n" : "310 310\n";
    text += line;
  }
  return text;
}

struct TapRow {
  const char* name;
  int progress;
  int x, y, kind;
  int selection;
};

// Squared distances decide, and they must stay below 100000. From (310, 305) the second stage is
// 110 and 285 away, 93325, and beats the third with 95125, although another level lies right
// beside the tap. From (320, 320) both give 104400, which is out of reach and leaves the first
// stage. With progress 8 the third stage isn't open, so (25, 195) goes to the first stage at 30650
// instead of the second at 61250.
const TapRow kTapRows[] = {
    {"NearTheSecondStage", 80, 190, 25, PointerDown, 8},
    {"NearTheThirdStage", 80, 30, 190, PointerDown, 16},
    {"AMoveSelectsToo", 80, 30, 190, PointerMove, 16},
    {"ARaiseSelectsToo", 80, 30, 190, PointerUp, 16},
    {"OnALevelThatIsNoStageStart", 80, 310, 305, PointerDown, 8},
    {"FarFromEveryStageStartSelectsTheFirst", 80, 320, 320, PointerDown, 0},
    {"AStageNotYetOpenedIsNoCandidate", 8, 25, 195, PointerDown, 0},
};

class MapTapTest : public MapScreenTest, public ::testing::WithParamInterface<TapRow> {};

TEST_P(MapTapTest, SelectsTheNearestOpenedStageStartWithinReach) {
  const TapRow& row = GetParam();
  MapScreen* map = MakeMap(row.progress);
  // The points are replaced after the map has set itself up, so its highest level and selection
  // still come from the progress.
  ASSERT_TRUE(UseMapFile(map, ThreeStageFile()));
  map->OnPointer(row.x, row.y, row.kind);
  EXPECT_EQ(map->Selection(), row.selection);
}

INSTANTIATE_TEST_SUITE_P(Taps, MapTapTest, ::testing::ValuesIn(kTapRows), RowName<TapRow>);

TEST_F(MapScreenTest, FarPointsDoNotWrapIntoNearOnes) {
  MapScreen* map = MakeMap(80);
  // Stage 2's start lies 46341 pixels away: its squared distance is past the
  // int32 range.
  std::string text = "150 150\n";
  // Fills indices 1 to 7, which are no stage starts, so that the next line lands on index 8.
  for (int i = 1; i < 8; ++i) text += "0 0\n";
  // The tap is 46341 pixels away in x and 0 in y. The square, 2147488281, would wrap to a negative
  // number in 32 bits and beat the first stage, whose squared distance is 5000.
  text += "46541 200\n";
  ASSERT_TRUE(UseMapFile(map, text));
  map->OnPointer(200, 200, PointerDown);
  EXPECT_EQ(map->Selection(), 0);
}

TEST_F(MapScreenTest, AShortFileLeavesTheLaterStagesWithoutPointOrCursor) {
  MapScreen* map = MakeMap(80);
  // Three points hold a single stage start, index 0, while all 80 levels stay open by progress.
  ASSERT_TRUE(UseMapFile(map, "20 20\n40 40\n60 60\n"));
  map->OnPointer(300, 300, PointerDown);
  EXPECT_EQ(map->Selection(), 0);
  map->OnPointer(25, 25, PointerDown);
  EXPECT_EQ(map->Selection(), 0);
  Press(map, KeyUp);
  EXPECT_EQ(map->Selection(), 8) << "the keys still reach every opened stage";
  // Index 8 has no point in this file, so there is no place to put a cursor.
  EXPECT_FALSE(map->ShowsCursor());
  map->Draw();  // draws the three points only
}

// Draws the map and copies the visible pixels of the back buffer, so that two frames can be
// compared as a whole.
std::vector<uint16_t> FrameOf(GameApp* game, MapScreen* map) {
  map->Draw();
  Surface* buffer = game->backBuffer;
  std::vector<uint16_t> pixels;
  const auto* row = static_cast<const uint16_t*>(buffer->Pixels());
  for (int y = 0; y < buffer->Height(); ++y) {
    // Rows in memory are BufferWidth() pixels apart, which need not equal the visible width.
    // Stepping by Width() instead could shift every row after the first.
    for (int x = 0; x < buffer->Width(); ++x) pixels.push_back(row[y * buffer->BufferWidth() + x]);
  }
  return pixels;
}

TEST_F(MapScreenTest, PointsAtTheEndsOfTheRangeDrawNothing) {
  MapScreen* map = MakeMap(80);
  ASSERT_TRUE(UseMapFile(map, "99999 99999\n-99999 99999\n20 20\n"));
  // Both files share the visible point (20, 20) and differ only in the two far ones. A coordinate
  // that wrapped into the screen would make the two frames differ.
  const std::vector<uint16_t> offScreen = FrameOf(game_.get(), map);
  ASSERT_TRUE(UseMapFile(map, "-2147483648 2147483647\n2147483647,-2147483648\n20 20\n"));
  EXPECT_TRUE(FrameOf(game_.get(), map) == offScreen);
}

// ---------------------------------------------------------------- titles

struct TitleRow {
  const char* name;
  int index;
  std::string prefix, levelName;
};

// Stage and level count from 1 and come from the index: 9 / 8 + 1 and 9 % 8 + 1 give 2-2, and 79
// gives 10-8. Index 80 lies past the last level and still gets a prefix, but an empty name.
const TitleRow kTitleRows[] = {
    {"FirstLevel", 0, "Level 1-1: ", "Boot Camp"},
    {"SecondStageSecondLevel", 9, "Level 2-2: ", "Hedgerow Hunt"},
    {"GoalsAfterTheBackslashAreCut", 79, "Level 10-8: ", "Final Victory"},
    {"ALevelWithoutAFileHasNoName", 80, "Level 11-1: ", ""},
};

class MapTitleTest : public MapScreenTest, public ::testing::WithParamInterface<TitleRow> {};

TEST_P(MapTitleTest, BuildsTheTitleFromTheLevelFile) {
  const TitleRow& row = GetParam();
  MapScreen* map = MakeMap(80);
  String prefix;
  // The name is the return value, and the prefix comes back through the second argument.
  EXPECT_EQ(Text(map->ReadLevelName(row.index, prefix)), row.levelName);
  EXPECT_EQ(Text(prefix), row.prefix);
  EXPECT_EQ(Text(map->BuildLevelTitle(row.index)), row.prefix + row.levelName);
  // Selecting by index works for any row here, not just for stage starts, and stores the title
  // together with its two parts.
  map->SelectMapLevel(row.index);
  EXPECT_EQ(Text(map->Title()), row.prefix + row.levelName);
  EXPECT_EQ(Text(map->LevelPrefix()), row.prefix);
  EXPECT_EQ(Text(map->LevelName()), row.levelName);
}

INSTANTIATE_TEST_SUITE_P(Titles, MapTitleTest, ::testing::ValuesIn(kTitleRows),
                         RowName<TitleRow>);

// ---------------------------------------------------------------- Play and Back

TEST_F(MapScreenTest, PlayStartsTheSelectedStageAsANewGame) {
  // Progress 20 selects index 16, and Down takes it to 8. Commands count levels from 1, so Play
  // sends 9.
  MapScreen* map = MakeMap(20);
  Press(map, KeyDown);
  Press(map, KeyAction);
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{CommandStartLevel, 9, 0}}));
}

TEST_F(MapScreenTest, BackGoesToTheMainMenu) {
  MapScreen* map = MakeMap(0);
  // Moves the focus from Play to the right soft key, so that the action key clicks Back.
  map->OnKey(KeyRight, 1);
  Press(map, KeyAction);
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{CommandMainMenu, 0, 0}}));
}

TEST_F(MapScreenTest, PlayOverASavedMissionAsksFirstAndYesStarts) {
  // Progress 13 puts the selection on index 8, the start of stage 2, which is the level the box
  // names and the command starts.
  MapScreen* map = MakeMap(13, true);
  Press(map, KeyAction);
  ASSERT_NE(map->ConfirmBox(), nullptr);
  EXPECT_TRUE(log_->entries.empty());
  InfoBox* box = map->ConfirmBox();
  ASSERT_EQ(box->LineCount(), 3);
  // The question is followed by the title in two pieces, prefix and level name, each on its own
  // line.
  EXPECT_EQ(Text(box->Line(0)), Text(LocalText(map, 307)));
  EXPECT_EQ(Text(box->Line(1)), "Level 2-1: ");
  EXPECT_EQ(Text(box->Line(2)), "Windmill Hill");
  // The box takes the keys: Up does not move the selection under it.
  Press(map, KeyDown);
  // Had the map taken the Down key, the selection would have gone from 8 to 0. It moved the focus
  // within the box instead, which is why Up is needed to get back to Yes.
  EXPECT_EQ(map->Selection(), 8);
  map->OnKey(KeyUp, 1);  // back to Yes
  Press(map, KeyAction);
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{CommandStartLevel, 9, 0}}));
}

TEST_F(MapScreenTest, NoClosesTheBoxAndGivesPlayTheFocus) {
  MapScreen* map = MakeMap(13, true);
  Press(map, KeyAction);
  ASSERT_NE(map->ConfirmBox(), nullptr);
  // Sent to the box directly, whereas the action key after it goes to the map, which has to pass
  // it on to No.
  map->ConfirmBox()->OnKey(KeyDown, 1);
  Press(map, KeyAction);
  EXPECT_EQ(map->ConfirmBox(), nullptr);
  // The focused button went away with the box, so the map has to give the focus to one of its own
  // again.
  EXPECT_EQ(map->GetFocus(), map->LeftSoftKey());
  EXPECT_TRUE(log_->entries.empty());
  Press(map, KeyDown);
  EXPECT_EQ(map->Selection(), 0) << "the keys are the map's again";
}

// The box holds the pointer as it holds the keys: a tap on the map's own
// Play key beside it neither starts the stage nor stacks a second box.
TEST_F(MapScreenTest, TappingPlayUnderAnOpenBoxKeepsTheOneBox) {
  MapScreen* map = MakeMap(13, true);
  Press(map, KeyAction);
  InfoBox* box = map->ConfirmBox();
  ASSERT_NE(box, nullptr);
  // Counted with the box already open, so a second box would raise the number.
  const int children = map->GetChildCount();
  int x = 0, y = 0, w = 0, h = 0;
  map->LeftSoftKey()->GetRect(x, y, w, h);
  // The test means something only if the tap misses the box, so this is checked before tapping.
  ASSERT_FALSE(box->HitTest(x + w / 2, y + h / 2)) << "the tap lands beside the box";
  map->OnPointer(x + w / 2, y + h / 2, PointerDown);
  map->OnPointer(x + w / 2, y + h / 2, PointerUp);
  EXPECT_EQ(map->ConfirmBox(), box);
  EXPECT_EQ(map->GetChildCount(), children);
  EXPECT_TRUE(log_->entries.empty());
  // No still closes it, and the map is whole again.
  box->OnKey(KeyDown, 1);
  Press(map, KeyAction);
  EXPECT_EQ(map->ConfirmBox(), nullptr);
  // The box was one of the map's children, so closing it leaves exactly one fewer.
  EXPECT_EQ(map->GetChildCount(), children - 1);
}

// ---------------------------------------------------------------- unlock

TEST_F(MapScreenTest, UnlockShowsTheWonStagePointByPointThenTheNewStage) {
  // Sixteen levels won means that stage 2, points 8 to 15, was just finished and stage 3, point
  // 16, is new.
  MapScreen* map = MakeMap(16);
  map->StartUnlockAnimation();
  ASSERT_EQ(map->Selection(), 16);
  // The frame on which each point of the won stage (stage 2) first shows:
  // one every 256 of the value, which grows by 51 a frame.
  const int kShownFrom[8] = {0, 6, 11, 16, 21, 26, 31, 36};
  for (int frame = 0; frame <= 45; ++frame) {
    for (int q = 0; q < 8; ++q) {
      // Point q shows once 51 * frame reaches 256 * q. For q = 1, frame 5 gives 255 and is just
      // too early, while frame 6 gives 306. For q = 7 the threshold of 1792 is first passed at
      // frame 36, with 1836.
      EXPECT_EQ(map->LookOf(8 + q) != MapScreen::PointCovered, frame >= kShownFrom[q])
          << "point " << 8 + q << " at frame " << frame;
    }
    EXPECT_EQ(map->LookOf(0), MapScreen::PointStage) << "stages before stay shown";
    // The new stage and the cursor wait until all eight points have had their 256: 8 * 256 = 2048
    // is first passed at frame 41, with 2091.
    EXPECT_EQ(map->LookOf(16) == MapScreen::PointStage, frame >= 41) << "frame " << frame;
    EXPECT_EQ(map->ShowsCursor(), frame >= 41) << "frame " << frame;
    EXPECT_EQ(map->LookOf(17), MapScreen::PointCovered) << "beyond the highest";
    // Updating at the end of the loop means that frame n is checked after exactly n updates,
    // starting with the untouched state.
    map->Update();
  }
  // The loop runs 46 updates, but the value stays at that of the 41st.
  EXPECT_EQ(map->UnlockValue(), 41 * MapScreen::kUnlockStep) << "stops once past the end";
}

TEST_F(MapScreenTest, UnlockModeTakesNoStageChoice) {
  MapScreen* map = MakeMap(80);
  map->StartUnlockAnimation();
  ASSERT_TRUE(UseMapFile(map, ThreeStageFile()));
  // With progress 80 every stage is open, and the tap below lands exactly on the second start, so
  // only the unlock mode can keep the selection at 0.
  Press(map, KeyUp);
  map->OnPointer(200, 20, PointerDown);
  EXPECT_EQ(map->Selection(), 0);
  EXPECT_TRUE(map->InUnlockMode());
}

// ---------------------------------------------------------------- the flow

// Records, as the map is deleted, whether the screen that replaces it is
// already up: a map deleted under its own handler would go first.
class ProbeMap : public MapScreen {
 public:
  using MapScreen::MapScreen;
  // A derived destructor's body runs before the base class is destroyed, so the map can still find
  // its game from here.
  ~ProbeMap() override {
    GameApp* game = GameOf(this);
    deleted = true;
    // A map that is no longer attached may find no game, and that counts as not replaced.
    replacedFirst = game && game->GetScreen(ScreenLevelLoading) != nullptr;
  }
  // Static, because the tests read them after the map object is gone.
  static bool deleted, replacedFirst;
};
bool ProbeMap::deleted = false;
bool ProbeMap::replacedFirst = false;

class MapFlowTest : public FrontendTest {
 protected:
  // Starts a game whose campaign map is a ProbeMap, with no screen left open from the start-up.
  GameApp* StartWithProbe(int width, int height) {
    EXPECT_TRUE(CopyDemoArchive(folder_.Path()));
    GameParts parts;
    AddBattlefieldParts(parts);
    AddFrontendParts(parts);
    // Has to come after AddFrontendParts, which fills the screen table and would put its own entry
    // back over this one.
    parts.newScreen[ScreenCampaignMap] = [](GameApp* app) -> Widget* {
      return new ProbeMap(app);
    };
    game_ = std::make_unique<GameApp>(parts);
    EXPECT_TRUE(game_->LoadOptions());
    EXPECT_TRUE(game_->Initialise(width, height));
    game_->DestroyScreens();
    // Cleared after DestroyScreens, so that a map deleted during the start-up can't leave the
    // flags set.
    ProbeMap::deleted = ProbeMap::replacedFirst = false;
    return game_.get();
  }
};

TEST_F(MapFlowTest, NewGameShowsTheMap) {
  GameApp* game = StartGame(240, 320);
  game->OnCommand(game, CommandCampaignMap, 0, 0);
  auto* map = dynamic_cast<MapScreen*>(game->GetScreen(ScreenCampaignMap));
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->InUnlockMode());
  // A new game stops at the map; no level is loaded until Play is chosen.
  EXPECT_EQ(game->GetScreen(ScreenLevelLoading), nullptr);
}

TEST_F(MapFlowTest, PlayInUnlockModeContinuesTheCampaignAfterTheHandlerReturned) {
  GameApp* game = StartWithProbe(240, 320);
  game->Settings()->progress = 8;
  game->Settings()->lives = 2;
  game->Settings()->score = 1234;
  game->currentLevel = 8;
  // Advancing from level 8 to 9 crosses from the first stage into the second, so the map opens in
  // unlock mode.
  game->OnCommand(game, CommandAdvanceLevel, 9, 0);
  auto* map = dynamic_cast<MapScreen*>(game->GetScreen(ScreenCampaignMap));
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->InUnlockMode());
  // 41 updates bring the animation to its end, where the cursor shows.
  for (int i = 0; i < 41; ++i) map->Update();
  // Straight into the handler, with no dispatch of the root around it.
  EXPECT_EQ(map->OnCommand(map->LeftSoftKey(), CommandClicked, ButtonId::kPlay, 0), 1);
  // The map is deleted by now and its pointer is no longer valid, so the checks read only the
  // static flags and the game.
  EXPECT_TRUE(ProbeMap::deleted);
  EXPECT_TRUE(ProbeMap::replacedFirst) << "the map went while its handler still ran";
  EXPECT_EQ(game->GetScreen(ScreenCampaignMap), nullptr);
  EXPECT_NE(game->GetScreen(ScreenLevelLoading), nullptr);
  // Index 8, the newly opened stage, is level 9 when counted from 1.
  EXPECT_EQ(game->currentLevel, 9);
  EXPECT_EQ(game->Settings()->lives, 2) << "a continuation keeps the campaign";
  EXPECT_EQ(game->Settings()->score, 1234u);
}

TEST_F(MapFlowTest, PlayInNormalModeStartsANewGameThroughTheApplication) {
  GameApp* game = StartWithProbe(240, 320);
  game->Settings()->progress = 8;
  // One life differs from the three of a new game, so the check at the end can tell a restart from
  // a continuation.
  game->Settings()->lives = 1;
  game->OnCommand(game, CommandCampaignMap, 0, 0);
  auto* map = dynamic_cast<MapScreen*>(game->GetScreen(ScreenCampaignMap));
  ASSERT_NE(map, nullptr);
  // The level started below depends on this selection: index 8 becomes level 9.
  ASSERT_EQ(map->Selection(), 8);
  EXPECT_EQ(map->OnCommand(map->LeftSoftKey(), CommandClicked, ButtonId::kPlay, 0), 1);
  // The map must outlive its own handler here too, so the loading screen has to be up before the
  // map is deleted.
  EXPECT_TRUE(ProbeMap::replacedFirst);
  EXPECT_EQ(game->currentLevel, 9);
  EXPECT_EQ(game->Settings()->lives, 3) << "a new game";
}

}  // namespace
