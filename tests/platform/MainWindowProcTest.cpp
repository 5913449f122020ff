/*
 * Feeds host events to MainWindowProc and checks the application calls, the result and whether a
 * quit was posted. A table covers events that need no preparation, and separate tests cover
 * behaviour that depends on earlier state, such as suspension, countdowns, volume limits and key
 * blocks. The application records its calls in order as text, so one string comparison shows both
 * missing and extra calls. The last tests cover deferred widget deletion and the turning of arrow
 * keys.
 */
#include "engine/platform/MainWindowProc.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/Widget.h"
#include "engine/platform/PlatformState.h"
#include "host/keys.h"
#include "tests/platform/PlatformFixture.h"

namespace {

host::Event Key(host::EventType type, uint32_t key) {
  host::Event e;
  e.type = type;
  e.key = key;
  return e;
}

host::Event Char(uint32_t c) {
  host::Event e;
  e.type = host::EventType::Char;
  e.character = c;
  return e;
}

// Coordinates are raw 16-bit words, as the event carries them, so a negative position is written
// in two's complement: 0xFFFF is -1 and 0xFFF6 is -10.
host::Event Stylus(host::EventType type, uint16_t x, uint16_t y) {
  host::Event e;
  e.type = type;
  e.xWord = x;
  e.yWord = y;
  return e;
}

// One event with everything it may cause. An empty calls string demands that the application sees
// nothing.
struct MessageCase {
  const char* name;
  host::Event event;
  const char* calls;  // what the application saw, in order
  bool quits;
  intptr_t result;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageTable : public PlatformFixture, public ::testing::WithParamInterface<MessageCase> {};

using host::EventType;

// Volume keys move both volumes by 5 from a starting value of 50. F3 and F4 do nothing when
// pressed and quit when released, while the left Windows key quits on the press. Character 0x1B
// reaches the application as 8, a backspace, and digits and punctuation do not reach it.
const MessageCase kMessages[] = {
    {"ArrowDownPressed", Key(EventType::KeyDown, host::kVkDown), "MapKey(40) OnKey(4,1)", false, 0},
    {"ArrowLeftReleased", Key(EventType::KeyUp, host::kVkLeft), "MapKey(37) OnKey(1,0)", false, 0},
    {"ActionPressed", Key(EventType::KeyDown, host::kVkReturn), "MapKey(13) OnKey(9,1)", false, 0},
    {"TalkPressedDoesNothing", Key(EventType::KeyDown, host::kVkF3), "", false, 1},
    {"EndPressedDoesNothing", Key(EventType::KeyDown, host::kVkF4), "", false, 1},
    {"VolumeUp", Key(EventType::KeyDown, host::kVkF6), "Effects(55) Music(55)", false, 0},
    {"VolumeDown", Key(EventType::KeyDown, host::kVkF7), "Effects(45) Music(45)", false, 0},
    {"VolumeUpReleased", Key(EventType::KeyUp, host::kVkF6), "", false, 0},
    {"HomePressedQuits", Key(EventType::KeyDown, host::kVkLeftWin), "", true, 0},
    {"HomeReleased", Key(EventType::KeyUp, host::kVkLeftWin), "", false, 0},
    {"EscapeKeyIgnored", Key(EventType::KeyDown, host::kVkEscape), "", false, 0},
    {"EscapeKeyUpIgnored", Key(EventType::KeyUp, host::kVkEscape), "", false, 0},
    {"ShiftIgnored", Key(EventType::KeyDown, host::kVkShift), "", false, 0},
    {"PageUpIgnored", Key(EventType::KeyUp, host::kVkPageUp), "", false, 0},
    {"SystemKeyPassedOn", Key(EventType::KeyDown, host::kVkAppLaunch1), "", false, 0},
    {"EndReleasedQuits", Key(EventType::KeyUp, host::kVkF4), "", true, 1},
    {"TalkReleasedQuits", Key(EventType::KeyUp, host::kVkF3), "", true, 1},
    {"BackErasesWhereAccepted", Char(0x1B), "OnChar(8)", false, 0},
    {"Letter", Char('a'), "OnChar(97)", false, 0},
    {"CapitalLetter", Char('Z'), "OnChar(90)", false, 0},
    {"Space", Char(' '), "OnChar(32)", false, 0},
    {"Apostrophe", Char('\''), "OnChar(39)", false, 0},
    {"Backspace", Char(8), "OnChar(8)", false, 0},
    {"DigitNeverReachesApp", Char('1'), "", false, 0},
    {"PunctuationNeverReachesApp", Char('!'), "", false, 0},
    {"StylusDown", Stylus(EventType::StylusDown, 10, 20), "OnPointer(10,20,1)", false, 0},
    {"StylusUp", Stylus(EventType::StylusUp, 239, 319), "OnPointer(239,319,2)", false, 0},
    {"StylusMove", Stylus(EventType::StylusMove, 5, 6), "OnPointer(5,6,3)", false, 0},
    {"NegativeStylusClampedToZero", Stylus(EventType::StylusDown, 0xFFFF, 0xFFF6), "OnPointer(0,0,1)",
     false, 0},
    {"FocusLostPauses", [] { host::Event e; e.type = EventType::FocusLost; return e; }(), "Pause", false, 0},
    {"Wake", [] { host::Event e; e.type = EventType::Wake; return e; }(), "", false, 1},
};

TEST_P(MessageTable, CausesTheExpectedCalls) {
  const MessageCase& c = GetParam();
  intptr_t result = MainWindowProc(c.event);
  EXPECT_EQ(app_->Joined(), c.calls);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(QuitPosted(), c.quits);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageTable, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

using WindowProc = PlatformFixture;

TEST_F(WindowProc, KeyPathRecordsTheLastVirtualKey) {
  MainWindowProc(Key(EventType::KeyDown, host::kVkF1));
  EXPECT_EQ(app_->lastVirtualKey, static_cast<int>(host::kVkF1));
}

TEST_F(WindowProc, BackRefusedByTheApplicationQuits) {
  // Back is first offered to the application as a backspace. Only when OnChar answers false does
  // it quit, which is why the same character in the table does not.
  app_->charAnswer = false;
  MainWindowProc(Char(0x1B));
  EXPECT_EQ(app_->Joined(), "OnChar(8)");
  EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProc, VolumeStepsStopAtTheLimits) {
  app_->effectVolume = 98;
  app_->musicVolume = 3;
  MainWindowProc(Key(EventType::KeyDown, host::kVkF6));
  // 98 + 5 is cut to 100, while 3 + 5 gives 8. Five steps down then take the effects to 75, and
  // the music goes from 8 to 3 and stays at 0.
  EXPECT_EQ(app_->effectVolume, 100);
  EXPECT_EQ(app_->musicVolume, 8);
  for (int i = 0; i < 5; ++i) MainWindowProc(Key(EventType::KeyDown, host::kVkF7));
  EXPECT_EQ(app_->effectVolume, 75);
  EXPECT_EQ(app_->musicVolume, 0);
}

TEST_F(WindowProc, TalkReleasePassesTheKeyOnToThePhone) {
  MainWindowProc(Key(EventType::KeyUp, host::kVkF3));
  // The key is sent on as a full press followed by a release, so the order of the two entries
  // matters.
  ASSERT_EQ(host_->SystemKeys().size(), 2u);
  EXPECT_EQ(host_->SystemKeys()[0], std::make_pair(host::kVkF3, true));
  EXPECT_EQ(host_->SystemKeys()[1], std::make_pair(host::kVkF3, false));
}

TEST_F(WindowProc, EndReleasePassesNothingOn) {
  MainWindowProc(Key(EventType::KeyUp, host::kVkF4));
  EXPECT_TRUE(host_->SystemKeys().empty());
}

TEST_F(WindowProc, ActivationBlocksTheActionKeyUntilReleased) {
  host::Event activate;
  activate.type = EventType::Activate;
  MainWindowProc(activate);
  EXPECT_TRUE(app_->IsKeyBlocked(5));
  host::Event deactivate;
  deactivate.type = EventType::Deactivate;
  // Removes the block left by the activation, so that the next check shows that deactivation sets
  // one by itself.
  app_->ClearKeyBlocks();
  MainWindowProc(deactivate);
  EXPECT_TRUE(app_->IsKeyBlocked(5));
}

TEST_F(WindowProc, FocusStartsAndStopsTheFrameTimer) {
  host::Event gained;
  gained.type = EventType::FocusGained;
  // Cleared first, so that the 1 found below must come from the gained focus.
  app_->fullRedraw = 0;
  MainWindowProc(gained);
  EXPECT_TRUE(g_platform.timerRunning);
  EXPECT_TRUE(host_->TimerActive(1));
  EXPECT_EQ(app_->fullRedraw, 1);
  host::Event lost;
  lost.type = EventType::FocusLost;
  MainWindowProc(lost);
  EXPECT_FALSE(g_platform.timerRunning);
  EXPECT_FALSE(host_->TimerActive(1));
}

TEST_F(WindowProc, WakeSchedulesPauseAndRedrawUnlessQuitting) {
  host::Event wake;
  wake.type = EventType::Wake;
  app_->fullRedraw = 0;
  EXPECT_EQ(MainWindowProc(wake), 1);
  EXPECT_EQ(g_power.pauseCountdown, 1);
  EXPECT_EQ(g_power.redrawCountdown, 30);
  EXPECT_EQ(app_->fullRedraw, 1);

  // Puts both countdowns back to -1, so that values left from the first wake cannot hide a wrong
  // result. The application pointer is set again because the window procedure works through it.
  ResetPlatformState();
  g_platform.application = app_;
  app_->quitRequest = 1;
  EXPECT_EQ(MainWindowProc(wake), 1);
  EXPECT_EQ(g_power.pauseCountdown, -1);
  EXPECT_EQ(g_power.redrawCountdown, -1);
}

TEST_F(WindowProc, OnlyTheRotationSettingRequestsARedraw) {
  host::Event change;
  change.type = EventType::SettingChange;
  // Stands for a setting other than the rotation one and must leave the countdown at -1.
  change.setting = 0x1234;
  MainWindowProc(change);
  EXPECT_EQ(g_power.redrawCountdown, -1);
  change.setting = host::kSettingChangeReset;
  MainWindowProc(change);
  EXPECT_EQ(g_power.redrawCountdown, 30);
}

TEST_F(WindowProc, SuspendedWindowIgnoresEverything) {
  g_power.suspended = true;
  MainWindowProc(Key(EventType::KeyDown, host::kVkDown));
  MainWindowProc(Char('a'));
  MainWindowProc(Stylus(EventType::StylusDown, 1, 1));
  EXPECT_EQ(app_->Joined(), "");
}

TEST_F(WindowProc, PointerShiftHalvesCoordinates) {
  // Coordinates are shifted right by this many bits, which rounds down: 101 becomes 50 and 40
  // becomes 20.
  g_platform.pointerShift = 1;
  MainWindowProc(Stylus(EventType::StylusDown, 101, 40));
  EXPECT_EQ(app_->Joined(), "OnPointer(50,20,1)");
}

TEST_F(WindowProc, InputEndsRepaintModeOnlyAfterTheResumeCountdown) {
  g_power.gdiRepaint = true;
  // While this countdown is above 0, even a key press leaves repaint mode on.
  g_power.resumeCountdown = 5;
  MainWindowProc(Key(EventType::KeyDown, host::kVkDown));
  EXPECT_TRUE(g_power.gdiRepaint);
  g_power.resumeCountdown = 0;
  MainWindowProc(Stylus(EventType::StylusMove, 1, 1));
  EXPECT_TRUE(g_power.gdiRepaint) << "moves do not end repainting";
  MainWindowProc(Stylus(EventType::StylusDown, 1, 1));
  EXPECT_FALSE(g_power.gdiRepaint);
}

// A child screen that the application destroys while it handles a key.
class Probe : public Widget {
 public:
  Probe(Widget* parent, bool* gone) : Widget(parent), gone_(gone) {}
  // Reports the deletion through a flag outside the widget, which can still be read once the
  // widget is gone.
  ~Probe() override { *gone_ = true; }

 private:
  bool* gone_;
};

class DestroyingApp : public RecordingApp {
 public:
  Probe* probe = nullptr;
  // Starts as true, so the test also fails if OnKey is not called at all.
  bool goneDuringDispatch = true;
  bool* gone = nullptr;
  bool OnKey(int key, int down) override {
    // Destroy only queues the widget. The flag is read straight afterwards, still inside the
    // event, to show that the object has not been deleted yet.
    probe->Destroy();
    goneDuringDispatch = *gone;
    return RecordingApp::OnKey(key, down);
  }
};

TEST_F(WindowProc, AWidgetDestroyedDuringAnEventGoesOnlyAfterIt) {
  // The fixture's own application is replaced, so it is deleted here, and g_platform must point to
  // the new one before an event is sent.
  delete app_;
  auto* app = new DestroyingApp();
  app_ = app;
  g_platform.application = app_;
  bool gone = false;
  app->gone = &gone;
  app->probe = new Probe(app, &gone);
  MainWindowProc(Key(EventType::KeyDown, host::kVkDown));
  EXPECT_FALSE(app->goneDuringDispatch) << "still valid while the event is handled";
  EXPECT_TRUE(gone) << "deleted once the event was handled";
  // The queue is emptied before MainWindowProc returns, so nothing is left to be deleted by a
  // later event.
  EXPECT_EQ(Widget::PendingDeletionCount(), 0);
}

struct RemapCase {
  int mode;
  uint32_t in, out;
};

TEST_F(WindowProc, ArrowKeysTurnWithTheOrientation) {
  // Mode 1 moves each arrow a quarter turn clockwise: left becomes up, up becomes right. Mode 2 is
  // its exact reverse, so up becomes left again. Mode 0 changes nothing, and keys that are not
  // arrows, such as return, pass through unchanged.
  const RemapCase cases[] = {
      {0, host::kVkLeft, host::kVkLeft},  {1, host::kVkLeft, host::kVkUp},
      {1, host::kVkUp, host::kVkRight},   {1, host::kVkRight, host::kVkDown},
      {1, host::kVkDown, host::kVkLeft},  {2, host::kVkLeft, host::kVkDown},
      {2, host::kVkUp, host::kVkLeft},    {2, host::kVkRight, host::kVkUp},
      {2, host::kVkDown, host::kVkRight}, {1, host::kVkReturn, host::kVkReturn},
  };
  for (const RemapCase& c : cases) {
    app_->orientationMode = static_cast<OrientationMode>(c.mode);
    EXPECT_EQ(RemapArrowKeys(c.in), c.out) << "mode " << c.mode << " key " << c.in;
  }
}

}  // namespace
