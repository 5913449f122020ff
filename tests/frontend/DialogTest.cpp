/*
 * Checks how a dialog routes keys between its soft keys, its children and an open message box, and
 * where it places the soft keys and which background it loads. The dialog reads the game's
 * lastVirtualKey beside the key code it is given, so tests set that field before calling OnKey to
 * imitate a soft key. StandIn children play the widget kinds the dialog treats specially and
 * record the keys that reach them. SetRect follows once the children exist, since it lays out the
 * soft keys and settles the initial focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/WidgetCodes.h"
#include "engine/graphics/Surface.h"
#include "game/frontend/Button.h"
#include "game/frontend/Dialog.h"
#include "game/frontend/InfoBox.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

constexpr int kLeftId = ButtonId::kOk;
constexpr int kRightId = ButtonId::kCancel;

// A child of a given kind that takes keys when asked to.
class StandIn : public Widget {
 public:
  StandIn(Widget* parent, int kind, bool takesKeys = false)
      : Widget(parent), kind_(kind), takesKeys_(takesKeys) {}
  int GetKind() const override { return kind_; }
  // Records the key before answering, so an empty list proves that the dialog never offered it,
  // not merely that it was refused.
  bool OnKey(int key, int down) override {
    keys.emplace_back(key, down);
    return takesKeys_;
  }
  std::vector<std::pair<int, int>> keys;

 private:
  int kind_;
  bool takesKeys_;
};

class DialogTest : public FrontendTest {
 protected:
  // A dialog under a command log, with both soft keys unless told otherwise.
  Dialog* MakeDialog(bool rightKey = true) {
    GameApp* game = StartGame(240, 320);
    log_ = new CommandLog(game);
    auto* dialog = new Dialog(log_);
    EXPECT_TRUE(dialog->Create());
    // An id of 0 leaves out the right soft key, whatever its caption.
    dialog->SetupSoftKeys("Title", kLeftId, "OK", rightKey ? kRightId : 0, "Cancel");
    return dialog;
  }

  void TearDown() override {
    // The log goes while its parent, the game, still exists; tests have deleted the dialog below
    // it by then.
    delete log_;
    FrontendTest::TearDown();
  }

  CommandLog* log_ = nullptr;
};

TEST_F(DialogTest, LeftSoftKeyOverACheckBoxPressesAndClicksTheSoftKey) {
  Dialog* dialog = MakeDialog();
  auto* box = new StandIn(dialog, KindCheckBox);
  dialog->SetRect(0, 0, 240, 320);
  // The check box takes the initial focus although the soft keys were there before it.
  ASSERT_EQ(dialog->GetFocus(), box);
  // This value, not the key code, marks the soft key: the calls below pass KeyMenu, yet the
  // commands arrive with KeyAction.
  game_->lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_TRUE(dialog->OnKey(KeyMenu, 1));
  // The press moves the focus to the soft key, and the release then clicks it.
  EXPECT_EQ(dialog->GetFocus(), dialog->LeftSoftKey());
  EXPECT_TRUE(dialog->OnKey(KeyMenu, 0));
  EXPECT_EQ(log_->entries, (std::vector<CommandLog::Entry>{{CommandPressed, kLeftId, KeyAction},
                                                            {CommandClicked, kLeftId, KeyAction}}));
  EXPECT_TRUE(box->keys.empty());
  delete box;
  delete dialog;
}

TEST_F(DialogTest, SoftKeyJustAfterReactivationOnlyClearsTheBlocks) {
  Dialog* dialog = MakeDialog();
  dialog->SetRect(0, 0, 240, 320);
  // A blocked key ignores its press and is freed by the release. Without this, a key still held
  // from the screen before would trigger the soft key here.
  game_->BlockKey(KeyAction);
  game_->lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_TRUE(dialog->OnKey(KeyAction, 1));
  EXPECT_TRUE(game_->IsKeyBlocked(KeyAction)) << "the press is swallowed";
  EXPECT_TRUE(dialog->OnKey(KeyAction, 0));
  EXPECT_FALSE(game_->IsKeyBlocked(KeyAction));
  EXPECT_TRUE(log_->entries.empty());
  EXPECT_FALSE(dialog->LeftSoftKey()->pressed);
  delete dialog;
}

TEST_F(DialogTest, EnterConfirmsADialogOfOneTextViewAndOneSoftKey) {
  Dialog* dialog = MakeDialog(false);
  auto* text = new StandIn(dialog, KindTextView);
  dialog->SetRect(0, 0, 240, 320);
  game_->lastVirtualKey = 13;
  EXPECT_TRUE(dialog->OnKey(KeyAction, 1));
  EXPECT_TRUE(dialog->OnKey(KeyAction, 0));
  EXPECT_EQ(log_->Codes(), (std::vector<int>{CommandPressed, CommandClicked}));
  EXPECT_EQ(log_->entries.back().id, kLeftId);
  // The stroke goes to the only soft key and bypasses the text view.
  EXPECT_TRUE(text->keys.empty());
  delete text;
  delete dialog;
}

TEST_F(DialogTest, AnOpenMessageBoxTakesEveryKey) {
  Dialog* dialog = MakeDialog();
  dialog->SetRect(0, 0, 240, 320);
  // The box is a child of the dialog with ids of its own, so 502 in the log shows that its right
  // key answered and not the dialog's, which has kRightId. The command still climbs through the
  // dialog to the log.
  auto* box = new InfoBox(dialog, 501, "Yes", 502, "No");
  box->Create();
  box->AddLine("Sure?");
  game_->lastVirtualKey = kVirtualKeySoftKey2;
  EXPECT_TRUE(dialog->OnKey(KeyAction, 1));
  EXPECT_TRUE(dialog->OnKey(KeyAction, 0));
  EXPECT_EQ(log_->entries.back(), (CommandLog::Entry{CommandClicked, 502, KeyAction}));
  // Clears the soft key left from the step before, so the next key counts as a plain arrow.
  game_->lastVirtualKey = 0;
  EXPECT_TRUE(dialog->OnKey(KeyDown, 1));
  EXPECT_EQ(dialog->GetFocus(), box) << "the dialog's own focus stays";
  delete box;
  delete dialog;
}

TEST_F(DialogTest, AFocusedSliderKeepsTheSideKeys) {
  Dialog* dialog = MakeDialog();
  auto* slider = new StandIn(dialog, KindSlider, true);
  dialog->SetRect(0, 0, 240, 320);
  EXPECT_TRUE(dialog->OnKey(KeyRight, 1));
  EXPECT_EQ(dialog->GetFocus(), slider);
  EXPECT_EQ(slider->keys, (std::vector<std::pair<int, int>>{{KeyRight, 1}}));
  delete slider;
  delete dialog;
}

TEST_F(DialogTest, ArrowsOverOnlyHiddenChildrenAndListsAreNotHandled) {
  GameApp* game = StartGame(240, 320);
  auto* dialog = new Dialog(game);
  auto* list = new StandIn(dialog, KindListBox);
  auto* hidden = new StandIn(dialog, KindPlain);
  hidden->Hide();
  // The focus is set by hand, as neither child is one that the arrows would choose.
  dialog->SetFocus(list);
  // With no Create or SetupSoftKeys there are no soft keys to land on, so the search must give up
  // after trying the children and report the key as unhandled.
  EXPECT_FALSE(dialog->OnKey(KeyDown, 1));
  EXPECT_FALSE(dialog->OnKey(KeyUp, 1));
  delete hidden;
  delete list;
  delete dialog;
}

TEST_F(DialogTest, ArrowsMoveTheFocusAndWrap) {
  Dialog* dialog = MakeDialog();
  auto* first = new StandIn(dialog, KindCheckBox);
  dialog->SetRect(0, 0, 240, 320);
  // Children: left soft key, right soft key, the check box (focused).
  EXPECT_TRUE(dialog->OnKey(KeyRight, 1));
  // The check box has index 2 of 0 to 2, so the next child wraps round to index 0.
  EXPECT_EQ(dialog->GetFocus(), dialog->LeftSoftKey());
  EXPECT_TRUE(dialog->OnKey(KeyLeft, 1));
  EXPECT_EQ(dialog->GetFocus(), first);
  // Up steps back just as left does, from index 2 to index 1, the right soft key.
  EXPECT_TRUE(dialog->OnKey(KeyUp, 1));
  EXPECT_EQ(dialog->GetFocus(), dialog->RightSoftKey());
  delete first;
  delete dialog;
}

struct SoftKeyRow {
  const char* name;
  int width, height;
  int margin;  // the soft keys' bottom edge lies this far above the screen's
};

// A negative margin puts the bottom edge below the screen: with -2 on a 640 high screen, y + h is
// 642.
const SoftKeyRow kSoftKeyRows[] = {
    {"Qvga240x320", 240, 320, 2},  {"Vga480x640", 480, 640, -2}, {"Square320x320", 320, 320, 5},
    {"Wide320x240", 320, 240, 2},  {"Tall480x800", 480, 800, -2}, {"Wide480x320", 480, 320, 5},
    {"Tall320x480", 320, 480, 5},  {"Small240x240", 240, 240, 2},
};

class SoftKeyLayoutTest : public FrontendTest, public ::testing::WithParamInterface<SoftKeyRow> {};

TEST_P(SoftKeyLayoutTest, TwoKeysSitOnTheQuarterLinesOneInTheMiddle) {
  const SoftKeyRow& row = GetParam();
  GameApp* game = StartGame(row.width, row.height);
  auto* dialog = new Dialog(game);
  ASSERT_TRUE(dialog->Create());
  dialog->SetupSoftKeys(nullptr, kLeftId, "OK", kRightId, "Cancel");
  dialog->SetRect(0, 0, row.width, row.height);
  int x, y, w, h;
  Button* left = dialog->LeftSoftKey();
  left->GetRect(x, y, w, h);
  EXPECT_EQ(y + h, row.height - row.margin);
  EXPECT_EQ(w, left->GetPreferredWidth());
  EXPECT_EQ(h, left->GetPreferredHeight());
  // On a 240 wide screen the keys are centred on x 60 and x 180, so a key 40 wide starts at 40 on
  // the left or at 160 on the right.
  EXPECT_EQ(x, row.width / 4 - w / 2);
  int rx, ry, rw, rh;
  dialog->RightSoftKey()->GetRect(rx, ry, rw, rh);
  EXPECT_EQ(ry, y);
  EXPECT_EQ(rx, 3 * row.width / 4 - rw / 2);
  // A null title is stored as a single space, not as an empty string.
  EXPECT_STREQ(dialog->Title().CStr(), " ");

  // A second setup on the same dialog with a right id of 0 must remove the right key, and the next
  // SetRect moves the left one to the middle line.
  dialog->SetupSoftKeys("T", kLeftId, "OK", 0, nullptr);
  dialog->SetRect(0, 0, row.width, row.height);
  EXPECT_EQ(dialog->RightSoftKey(), nullptr);
  dialog->LeftSoftKey()->GetRect(x, y, w, h);
  EXPECT_EQ(x, row.width / 2 - w / 2);
  EXPECT_EQ(y + h, row.height - row.margin);
  delete dialog;
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoftKeyLayoutTest, ::testing::ValuesIn(kSoftKeyRows),
                         RowName<SoftKeyRow>);

// A dialog whose left soft key could not be made.
class RightKeyOnlyDialog : public Dialog {
 public:
  using Dialog::Dialog;
  // Drops the left key after setup, so the layout meets a right key without a left one.
  void LoseLeftKey() { DropSoftKey(leftSoftKey); }
};

TEST_F(FrontendTest, ARightSoftKeyAloneIsStillPlaced) {
  GameApp* game = StartGame(240, 320);
  auto* dialog = new RightKeyOnlyDialog(game);
  dialog->SetupSoftKeys(nullptr, kLeftId, "OK", kRightId, "Cancel");
  dialog->LoseLeftKey();
  dialog->SetRect(0, 0, 240, 320);
  int x, y, w, h;
  dialog->RightSoftKey()->GetRect(x, y, w, h);
  EXPECT_EQ(h, dialog->RightSoftKey()->GetPreferredHeight());
  EXPECT_EQ(y, 320 - h - 2);
  // A lone right key stays on its quarter line, 3 * 240 / 4 = 180, whereas a lone left key moves
  // to the middle.
  EXPECT_EQ(x, 180 - w / 2);
  game->lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_FALSE(dialog->OnKey(KeyAction, 1)) << "no left key to press";
  delete dialog;
}

struct BackgroundRow {
  const char* name;
  int width, height;
  int pictureWidth, pictureHeight;  // of the folder the screen size picks
};

// The picture need not match the screen: 640x480 gets the 480x640 portrait one, and 640x320 gets
// one only 480 wide.
const BackgroundRow kBackgroundRows[] = {
    {"Qvga", 240, 320, 240, 320},     {"VgaLandscapeUsesThePortraitFolder", 640, 480, 480, 640},
    {"Square", 320, 320, 320, 320},   {"Tall", 320, 480, 320, 480},
    {"WideLong", 640, 320, 480, 320}, {"Wvga", 480, 800, 480, 800},
};

class DialogBackgroundTest : public FrontendTest,
                             public ::testing::WithParamInterface<BackgroundRow> {};

TEST_P(DialogBackgroundTest, ComesFromTheFolderOfTheScreenSize) {
  const BackgroundRow& row = GetParam();
  GameApp* game = StartGame(row.width, row.height);
  auto* dialog = new Dialog(game);
  ASSERT_TRUE(dialog->Create());
  // The background is there after Create alone; no SetRect is needed to load it.
  ASSERT_NE(dialog->Background(), nullptr);
  EXPECT_EQ(dialog->Background()->Width(), row.pictureWidth);
  EXPECT_EQ(dialog->Background()->Height(), row.pictureHeight);
  delete dialog;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogBackgroundTest, ::testing::ValuesIn(kBackgroundRows),
                         RowName<BackgroundRow>);

}  // namespace
