/*
 * Checks how the application filters keys before its widgets see them, and how it repeats held
 * ones. Events enter through OnKey, and a RecordingWidget under the application notes what gets
 * through. Repeats come from Update, one step per call, so the tests count frames and need no
 * clock. The remaining tests cover the queries on the last key, frame rate, orientation, exit and
 * input reset.
 */
#include <utility>
#include <vector>

#include "tests/app/AppFixture.h"

namespace {

using KeyEvents = std::vector<std::pair<int, int>>;

struct KeyCase {
  const char* name;
  int blockedKey;        // -1: nothing blocked before the events
  KeyEvents events;      // (key, down) given to OnKey in order
  // What OnKey returned for each event. A swallowed key still answers true; only keys outside 0 to
  // 31 answer false.
  std::vector<bool> answers;
  // Shorter than events wherever something was swallowed.
  KeyEvents forwarded;   // what the focus chain saw
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EngineAppKeyTable : public AppTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EngineAppKeyTable, FiltersKeys) {
  const KeyCase& c = GetParam();
  TestApp app;
  RecordingWidget screen(&app);
  if (c.blockedKey >= 0) app.BlockKey(c.blockedKey);
  std::vector<bool> answers;
  for (auto [key, down] : c.events) answers.push_back(app.OnKey(key, down));
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(screen.keys, c.forwarded);
}

// In BlockedPressAndRelease the first press and the release are both swallowed. The release lifts
// the block, so the single forwarded event is the second press. In SystemRepeatSwallowed three
// presses in a row reach the widget as one, because the key is already held.
INSTANTIATE_TEST_SUITE_P(
    Keys, EngineAppKeyTable,
    ::testing::Values(
        KeyCase{"Above31Ignored", -1, {{32, 1}, {32, 0}}, {false, false}, {}},
        KeyCase{"NegativeIgnored", -1, {{-1, 1}}, {false}, {}},
        KeyCase{"Edges", -1, {{0, 1}, {31, 1}}, {true, true}, {{0, 1}, {31, 1}}},
        KeyCase{"PressAndRelease", -1, {{3, 1}, {3, 0}}, {true, true}, {{3, 1}, {3, 0}}},
        KeyCase{"SystemRepeatSwallowed", -1, {{3, 1}, {3, 1}, {3, 1}, {3, 0}},
                {true, true, true, true}, {{3, 1}, {3, 0}}},
        KeyCase{"BlockedPressAndRelease", 5, {{5, 1}, {5, 0}, {5, 1}}, {true, true, true},
                {{5, 1}}},
        KeyCase{"BlockOnlyThatKey", 5, {{2, 1}, {2, 0}}, {true, true}, {{2, 1}, {2, 0}}},
        KeyCase{"BlockedReleaseClearsEveryBlock", 5, {{5, 0}, {6, 1}}, {true, true}, {{6, 1}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(AppTest, BlockedReleaseClearsEveryBlockFlag) {
  TestApp app;
  app.BlockKey(5);
  app.BlockKey(7);
  // Releasing key 5 lifts the block on key 7 as well: the flags are cleared together, not key by
  // key.
  app.OnKey(5, 0);
  EXPECT_FALSE(app.IsKeyBlocked(5));
  EXPECT_FALSE(app.IsKeyBlocked(7));
}

// A key held when the window is activated again gets its release swallowed by
// the block. It must not stay held: its next press would be swallowed as a
// system repeat, and the engine would repeat a key nobody holds.
TEST_F(AppTest, SwallowedReleaseClearsHeldState) {
  TestApp app;
  RecordingWidget screen(&app);
  app.keyRepeatOn = 1;
  app.repeatInterval = 2;
  app.OnKey(KeyAction, 1);
  // The block comes after the press, so the key is held and blocked at once when its release
  // arrives.
  app.BlockKey(KeyAction);
  EXPECT_TRUE(app.OnKey(KeyAction, 0));
  EXPECT_EQ(app.keyState.held[KeyAction], 0);

  app.repeatArrowsOnly = 0;
  // With an interval of 2, six updates would add three repeats if the key still counted as held.
  for (int i = 0; i < 6; ++i) app.Update();
  EXPECT_EQ(screen.keys, (KeyEvents{{KeyAction, 1}}));

  // This press gets through only because the swallowed release cleared the held state.
  app.OnKey(KeyAction, 1);
  EXPECT_EQ(screen.keys, (KeyEvents{{KeyAction, 1}, {KeyAction, 1}}));
}

struct RepeatCase {
  const char* name;
  int key;
  uint8_t arrowsOnly;
  bool blocked;
  int frames;
  // Repeats after the first press, which is not counted here.
  int expectedRepeats;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class EngineAppRepeatTable : public AppTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(EngineAppRepeatTable, RepeatsHeldKeys) {
  const RepeatCase& c = GetParam();
  TestApp app;
  RecordingWidget screen(&app);
  app.keyRepeatOn = 1;
  app.repeatInterval = 7;
  app.repeatArrowsOnly = c.arrowsOnly;
  app.OnKey(c.key, 1);
  // Blocking before the press would swallow the press itself, and the widget would see nothing at
  // all.
  if (c.blocked) app.BlockKey(c.key);
  for (int i = 0; i < c.frames; ++i) app.Update();
  KeyEvents expected{{c.key, 1}};
  // A repeat looks like another press: the same key with down set to 1 and no release in between.
  for (int i = 0; i < c.expectedRepeats; ++i) expected.push_back({c.key, 1});
  EXPECT_EQ(screen.keys, expected);
}

// One repeat comes every 7 frames while the key is held: 6 frames give none, 7 give one and 21
// give 21 / 7 = 3. With arrowsOnly set, KeyAction stays silent for the same 21 frames. Key 0 does
// not repeat even when all keys may, while key 31, the highest accepted, does.
INSTANTIATE_TEST_SUITE_P(
    Repeat, EngineAppRepeatTable,
    ::testing::Values(RepeatCase{"ArrowBeforeInterval", KeyLeft, 1, false, 6, 0},
                      RepeatCase{"ArrowOnInterval", KeyLeft, 1, false, 7, 1},
                      RepeatCase{"ArrowEveryInterval", KeyDown, 1, false, 21, 3},
                      RepeatCase{"ActionNotWithArrowsOnly", KeyAction, 1, false, 21, 0},
                      RepeatCase{"ActionWhenAllRepeat", KeyAction, 0, false, 14, 2},
                      RepeatCase{"Key31WhenAllRepeat", 31, 0, false, 7, 1},
                      RepeatCase{"KeyZeroNeverRepeats", 0, 0, false, 21, 0},
                      RepeatCase{"NoRepeatWhileBlocked", KeyUp, 1, true, 21, 0}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST_F(AppTest, RepeatCounterRestartsOnRelease) {
  TestApp app;
  RecordingWidget screen(&app);
  app.keyRepeatOn = 1;
  app.repeatInterval = 7;
  app.OnKey(KeyRight, 1);
  // Five frames before the release and five after make ten, past the interval of 7, so a counter
  // that carried on would produce a repeat.
  for (int i = 0; i < 5; ++i) app.Update();
  app.OnKey(KeyRight, 0);
  app.OnKey(KeyRight, 1);
  for (int i = 0; i < 5; ++i) app.Update();
  EXPECT_EQ(screen.keys, (KeyEvents{{KeyRight, 1}, {KeyRight, 0}, {KeyRight, 1}}));
}

// Leaves keyRepeatOn at its default, which is off.
TEST_F(AppTest, NoRepeatWithRepeatOff) {
  TestApp app;
  RecordingWidget screen(&app);
  app.OnKey(KeyLeft, 1);
  for (int i = 0; i < 40; ++i) app.Update();
  EXPECT_EQ(screen.keys.size(), 1u);
}

TEST_F(AppTest, ClearKeyStatesForgetsHeldKeys) {
  TestApp app;
  RecordingWidget screen(&app);
  app.OnKey(KeyUp, 1);
  // Without this the second press would be swallowed as a system repeat, as no release came
  // between.
  app.ClearKeyStates();
  app.OnKey(KeyUp, 1);
  EXPECT_EQ(screen.keys, (KeyEvents{{KeyUp, 1}, {KeyUp, 1}}));
}

TEST_F(AppTest, LastVirtualKeyQueries) {
  TestApp app;
  struct {
    int virtualKey;
    bool soft1, soft2, back;
    // The digit the key stands for, or -1 for a key that is not a digit.
    int digit;
  } cases[] = {{112, true, false, false, -1}, {113, false, true, false, -1},
               {27, false, false, true, -1},  {'0', false, false, false, 0},
               {'9', false, false, false, 9}, {'A', false, false, false, -1}};
  for (const auto& c : cases) {
    app.lastVirtualKey = c.virtualKey;
    EXPECT_EQ(app.IsSoftKey1(), c.soft1) << c.virtualKey;
    EXPECT_EQ(app.IsSoftKey2(), c.soft2) << c.virtualKey;
    EXPECT_EQ(app.IsBackKey(), c.back) << c.virtualKey;
    EXPECT_EQ(app.LastKeyDigit(), c.digit) << c.virtualKey;
  }
}

TEST_F(AppTest, FrameRateAndOrientationRequest) {
  TestApp app;
  struct {
    int fps, interval;
  } rates[] = {{30, 30}, {34, 30}, {35, 28}, {25, 40}, {20, 50}};
  // From 35 on down the list the interval is 1000 / fps in whole milliseconds where the division
  // is used: 1000 / 35 gives 28 and 1000 / 25 gives 40. Rates 30 and 34 both give 30, not the 33
  // and 29 of the division.
  for (const auto& r : rates) {
    app.SetFrameRate(r.fps, false);
    EXPECT_EQ(app.frameInterval, r.interval) << r.fps;
  }
  app.pacingOn = 0;
  // A false second argument leaves pacing as it was; true switches it on.
  app.SetFrameRate(30, false);
  EXPECT_EQ(app.pacingOn, 0);
  app.SetFrameRate(30, true);
  EXPECT_EQ(app.pacingOn, 1);

  app.rotationAllowed = 1;
  app.rotationForced = 1;
  // Request 0 also takes back a forced turn.
  app.SetOrientationRequest(0);
  EXPECT_EQ(app.rotationForced, 0);
  EXPECT_EQ(app.orientationRequest, 0);
  app.SetOrientationRequest(2);
  EXPECT_EQ(app.orientationRequest, 2);
}

TEST_F(AppTest, RequestExitAndResetInput) {
  TestApp app;
  RecordingWidget other(&app);
  app.RequestExit(ExitAbnormal);
  EXPECT_EQ(app.quitRequest, 1);
  EXPECT_EQ(app.exitMode, ExitAbnormal);
  // Capture and block are both set first, so the checks show that ResetInput drops each of them.
  app.SetPointerCapture(&other);
  app.BlockKey(KeyAction);
  app.ResetInput();
  EXPECT_EQ(app.GetPointerCapture(), nullptr);
  EXPECT_FALSE(app.IsKeyBlocked(KeyAction));
}

TEST_F(AppTest, KeepAwakeResetsIdleTimers) {
  TestApp app;
  app.KeepAwake();
  // The headless host counts the calls, so one KeepAwake must reach it exactly once.
  EXPECT_EQ(host_->KeepAwakeCount(), 1);
}

}  // namespace
