// Focus movement and the dialog key handling.
#include <gtest/gtest.h>

#include "tests/framework/WidgetTestSupport.h"

namespace {

class FocusTest : public ::testing::Test {
 protected:
  // Children a..e of a plain panel, a focused, no OnFocus counted yet.
  void MakeChildren(int n) {
    for (int i = 0; i < n; ++i) {
      children.push_back(std::make_unique<Probe>(&panel, std::string(1, char('a' + i))));
    }
    // Each new child took the focus as it was added, so it is moved back to the first one. The
    // counters are cleared afterwards, so the tests count only their own moves.
    panel.SetFocus(children.empty() ? nullptr : children[0].get());
    for (auto& child : children) child->focusCalls = 0;
  }
  Probe& Child(int i) { return *children[i]; }

  // The order matters: members are destroyed in reverse, so the children go before the panel, and
  // the panel before the application.
  TestApp app;
  Widget panel{&app};
  std::vector<std::unique_ptr<Probe>> children;
};

// With three children, next goes from 2 to 0, and previous goes from 0 to 2 and then to 1. The
// child that receives the focus gets one OnFocus call.
TEST_F(FocusTest, NextAndPreviousWrapAround) {
  MakeChildren(3);
  panel.SetFocus(&Child(2));
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(0));
  EXPECT_EQ(Child(0).focusCalls, 1);
  EXPECT_TRUE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), &Child(2));
  EXPECT_TRUE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), &Child(1));
}

// The walk starts at child 0, passes 1, 2 and 3 for three different reasons, and stops at 4. The
// way back passes the same three and ends at 0.
TEST_F(FocusTest, SkipsHiddenChildrenAndListBoxesAndKindFour) {
  MakeChildren(5);
  Child(1).Hide();
  Child(2).kind = KindListBox;
  Child(3).kind = KindFocusSkipped;
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(4));
  // Every child passed on the way was told it had the focus.
  EXPECT_EQ(Child(1).focusCalls, 1);
  EXPECT_EQ(Child(2).focusCalls, 1);
  EXPECT_EQ(Child(3).focusCalls, 1);
  EXPECT_TRUE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), &Child(0));
}

TEST_F(FocusTest, TextViewsAndButtonsTakeTheFocus) {
  MakeChildren(3);
  Child(1).kind = KindTextView;
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(1));
}

// A lone child has nowhere to move the focus, so the answer is false and OnFocus is not called
// again. A panel with no children answers true instead, as the next test shows.
TEST_F(FocusTest, OneChildAnswersFalseAndKeepsTheFocus) {
  MakeChildren(1);
  EXPECT_FALSE(panel.FocusNext(KeyDown));
  EXPECT_FALSE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), &Child(0));
  EXPECT_EQ(Child(0).focusCalls, 0);
}

TEST_F(FocusTest, NoChildrenAnswersTrue) {
  MakeChildren(0);
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_TRUE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), nullptr);
}

// A null focus counts as index 0, not as a place before it: next lands on 1, and previous wraps to
// 2.
TEST_F(FocusTest, WithoutFocusTheFirstChildIsTheStart) {
  MakeChildren(3);
  panel.SetFocus(nullptr);
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(1));
  panel.SetFocus(nullptr);
  EXPECT_TRUE(panel.FocusPrevious(KeyUp));
  EXPECT_EQ(panel.GetFocus(), &Child(2));
}

// The walk needs an end when no child qualifies. It tries 1 and 2, arrives back at its start,
// answers false and leaves the focus where it was.
TEST_F(FocusTest, NothingToFocusEndsAfterOneRound) {
  MakeChildren(3);
  Child(0).Hide();
  // Set after Hide, because hiding a focused child clears the parent's focus.
  panel.SetFocus(&Child(0));  // a hidden focus, as a dialog may hold
  Child(1).Hide();
  Child(2).kind = KindListBox;
  EXPECT_FALSE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(0));
  EXPECT_EQ(Child(1).focusCalls, 1);
  EXPECT_EQ(Child(2).focusCalls, 1);
}

// The panel asks the focused group first. While the group answers true, the panel's focus stays on
// it; once it answers false, the panel moves to the next child.
TEST_F(FocusTest, FocusGroupChildMovesItsOwnFocusFirst) {
  MakeChildren(2);
  Child(0).kind = KindFocusGroup;
  Child(0).innerMoveAnswer = true;
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(Child(0).innerMoves, 1);
  EXPECT_EQ(panel.GetFocus(), &Child(0));
  Child(0).innerMoveAnswer = false;
  EXPECT_TRUE(panel.FocusNext(KeyDown));
  EXPECT_EQ(panel.GetFocus(), &Child(1));
}

// A dialog: its OnKey is the shared dialog key handling.
class Dialog : public Widget {
 public:
  using Widget::Widget;
  bool OnKey(int key, int down) override { return NavigateDialog(key, down); }
};

class NavigateTest : public ::testing::Test {
 protected:
  // A virtual key that is neither soft key, so the logical key decides unless a test sets another
  // one.
  NavigateTest() { app.lastVirtualKey = 0x0D; }

  // The returned reference stays valid as the vector grows, because the vector moves the pointers
  // and not the widgets. Adding a child also moves the dialog's focus to it, so tests set the
  // focus after the last addition.
  Probe& AddButton(const char* name, int role) {
    owned.push_back(std::make_unique<Probe>(&dialog, name));
    Probe& button = *owned.back();
    button.button = true;
    button.softKeyRole = role;
    return button;
  }
  Probe& AddChild(const char* name, int kind) {
    owned.push_back(std::make_unique<Probe>(&dialog, name));
    owned.back()->kind = kind;
    return *owned.back();
  }

  TestApp app;
  Dialog dialog{&app};
  // Declared last so that the children are destroyed before the dialog they belong to.
  std::vector<std::unique_ptr<Probe>> owned;
};

// The modal box declines the key, and that answer is final: the arrow neither moves the focus nor
// reaches the focused field.
TEST_F(NavigateTest, ModalChildGetsTheKeyAlone) {
  Probe& field = AddChild("field", KindPlain);
  Probe& box = AddChild("box", KindPlain);
  box.SetModal(true);
  box.keyAnswer = false;
  dialog.SetFocus(&field);
  EXPECT_FALSE(dialog.OnKey(KeyDown, 1));
  EXPECT_EQ(box.keys.size(), 1u);
  EXPECT_TRUE(field.keys.empty());
  EXPECT_EQ(dialog.GetFocus(), &field);
}

// Without this priority an arrow would leave the slider at once and could never change its value.
TEST_F(NavigateTest, FocusedSliderGetsArrowsFirst) {
  Probe& slider = AddChild("slider", KindSlider);
  Probe& other = AddChild("other", KindPlain);
  dialog.SetFocus(&slider);
  EXPECT_TRUE(dialog.OnKey(KeyRight, 1));
  EXPECT_EQ(dialog.GetFocus(), &slider);
  ASSERT_EQ(slider.keys.size(), 1u);
  EXPECT_EQ(slider.keys[0].key, KeyRight);
  // A slider at its end declines; the focus moves on.
  slider.keyAnswer = false;
  EXPECT_TRUE(dialog.OnKey(KeyRight, 1));
  EXPECT_EQ(dialog.GetFocus(), &other);
}

// Down moves forward and left moves back. The arrow presses are used up by the move, so the one
// key that the first child records is the release.
TEST_F(NavigateTest, ArrowPressesMoveTheFocusAndReleasesDoNot) {
  Probe& first = AddChild("first", KindPlain);
  Probe& second = AddChild("second", KindPlain);
  dialog.SetFocus(&first);
  EXPECT_TRUE(dialog.OnKey(KeyDown, 1));
  EXPECT_EQ(dialog.GetFocus(), &second);
  EXPECT_TRUE(dialog.OnKey(KeyLeft, 1));
  EXPECT_EQ(dialog.GetFocus(), &first);
  EXPECT_TRUE(dialog.OnKey(KeyDown, 0));  // to the focus chain
  EXPECT_EQ(dialog.GetFocus(), &first);
  ASSERT_EQ(first.keys.size(), 1u);
  EXPECT_EQ(first.keys[0].down, 0);
}

// The rule needs exactly two children, a list or text view and a soft-key button. Action then
// skips the focused list, goes to the button and moves the focus there.
TEST_F(NavigateTest, ActionPressesTheSoftKeyOfAListDialog) {
  Probe& list = AddChild("list", KindListBox);
  Probe& ok = AddButton("ok", 1);
  dialog.SetFocus(&list);
  EXPECT_TRUE(dialog.OnKey(KeyAction, 1));
  ASSERT_EQ(ok.keys.size(), 1u);
  EXPECT_EQ(ok.keys[0].key, KeyAction);
  EXPECT_TRUE(list.keys.empty());
  EXPECT_EQ(dialog.GetFocus(), &ok);
}

// Each half breaks one condition of that rule, and in both the key stays with the focused child.
TEST_F(NavigateTest, ActionStaysWithTheFocusWhenTheDialogIsNotJustAListAndAKey) {
  // The other child is no list or text view.
  {
    Dialog plain(&app);
    Probe field(&plain, "field");
    Probe ok(&plain, "ok");
    ok.button = true;
    ok.softKeyRole = 1;
    plain.SetFocus(&field);
    plain.OnKey(KeyAction, 1);
    EXPECT_EQ(field.keys.size(), 1u);
    EXPECT_TRUE(ok.keys.empty());
  }
  // Three children.
  Probe& list = AddChild("list", KindTextView);
  Probe& ok = AddButton("ok", 1);
  Probe& extra = AddChild("extra", KindPlain);
  dialog.SetFocus(&list);
  dialog.OnKey(KeyAction, 1);
  EXPECT_EQ(list.keys.size(), 1u);
  EXPECT_TRUE(ok.keys.empty());
  EXPECT_TRUE(extra.keys.empty());
}

// The virtual key picks the button, and the button receives KeyAction whatever logical key came
// in. Releases take the same route, with down still 0.
TEST_F(NavigateTest, SoftKeysPressTheirButtonsWhateverTheLogicalKey) {
  Probe& left = AddButton("left", 1);
  Probe& right = AddButton("right", 2);
  Probe& field = AddChild("field", KindPlain);
  dialog.SetFocus(&field);
  app.lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_TRUE(dialog.OnKey(KeyMenu, 1));
  ASSERT_EQ(left.keys.size(), 1u);
  EXPECT_EQ(left.keys[0].key, KeyAction);
  EXPECT_EQ(dialog.GetFocus(), &left);
  app.lastVirtualKey = kVirtualKeySoftKey2;
  EXPECT_TRUE(dialog.OnKey(KeyNone, 0));
  ASSERT_EQ(right.keys.size(), 1u);
  EXPECT_EQ(right.keys[0].key, KeyAction);
  EXPECT_EQ(right.keys[0].down, 0);
  EXPECT_TRUE(field.keys.empty());
}

// With the roles swapped, the first soft key looks for role 2 and so presses the second button.
TEST_F(NavigateTest, SoftKeyRolesComeFromTheDialog) {
  Probe& first = AddButton("first", 1);
  Probe& second = AddButton("second", 2);
  dialog.SetSoftKeyRoles(2, 1);
  app.lastVirtualKey = kVirtualKeySoftKey1;
  dialog.OnKey(KeyAction, 1);
  EXPECT_TRUE(first.keys.empty());
  EXPECT_EQ(second.keys.size(), 1u);
}

// The press is swallowed but leaves the block in place, so that its release is swallowed too. The
// release then lifts the block from both KeyAction and KeyFire.
TEST_F(NavigateTest, BlockedActionKeySwallowsTheSoftKeyUntilItsRelease) {
  Probe& left = AddButton("left", 1);
  Probe& field = AddChild("field", KindPlain);
  dialog.SetFocus(&field);
  app.BlockKey(KeyAction);
  app.BlockKey(KeyFire);
  app.lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_TRUE(dialog.OnKey(KeyAction, 1));
  EXPECT_TRUE(left.keys.empty());
  EXPECT_TRUE(app.IsKeyBlocked(KeyAction));
  EXPECT_TRUE(dialog.OnKey(KeyAction, 0));
  EXPECT_TRUE(left.keys.empty());
  EXPECT_TRUE(field.keys.empty());
  EXPECT_FALSE(app.IsKeyBlocked(KeyAction));
  EXPECT_FALSE(app.IsKeyBlocked(KeyFire));
  EXPECT_EQ(dialog.GetFocus(), &field);
  // Unblocked, the next press reaches the button.
  EXPECT_TRUE(dialog.OnKey(KeyAction, 1));
  EXPECT_EQ(left.keys.size(), 1u);
}

// The final answer is that of the focus chain, which is why a button that declines twice makes the
// dialog answer false.
TEST_F(NavigateTest, DecliningSoftKeyFallsBackToTheFocusChain) {
  Probe& left = AddButton("left", 1);
  left.keyAnswer = false;
  Probe& field = AddChild("field", KindPlain);
  dialog.SetFocus(&field);
  app.lastVirtualKey = kVirtualKeySoftKey1;
  EXPECT_FALSE(dialog.OnKey(KeyAction, 1));
  // The button took the focus, so the focus chain asks it once more.
  EXPECT_EQ(left.keys.size(), 2u);
  EXPECT_TRUE(field.keys.empty());
}

// The key goes from the application to its focused dialog, and from there through NavigateDialog
// to the focused field.
TEST_F(NavigateTest, AppRoutesKeysDownTheFocusChain) {
  Probe& field = AddChild("field", KindPlain);
  app.SetFocus(&dialog);
  dialog.SetFocus(&field);
  EXPECT_TRUE(app.OnKey(KeyFire, 1));
  ASSERT_EQ(field.keys.size(), 1u);
  EXPECT_EQ(field.keys[0].key, KeyFire);
}

}  // namespace
