// The widget tree: construction, pointer search, drawing, hiding, closing,
// commands and deletion.
#include <gtest/gtest.h>

#include "tests/framework/WidgetTestSupport.h"

namespace {

// An index equal to the child count answers null instead of reading past the end.
TEST(WidgetTreeTest, NewestChildTakesTheFocusAndInheritsTheApp) {
  TestApp app;
  Probe a(&app, "a");
  Probe b(&app, "b");
  EXPECT_EQ(app.GetChildCount(), 2);
  EXPECT_EQ(app.GetChild(0), &a);
  EXPECT_EQ(app.GetChild(1), &b);
  EXPECT_EQ(app.GetChild(2), nullptr);
  EXPECT_EQ(app.GetFocus(), &b);
  EXPECT_EQ(b.GetParent(), &app);
  EXPECT_EQ(b.GetApp(), &app);
  Probe grandchild(&b, "c");
  EXPECT_EQ(grandchild.GetApp(), &app);
  EXPECT_TRUE(b.IsVisible());
  EXPECT_FALSE(b.IsModal());
  EXPECT_EQ(b.GetSoftKeyRole1(), 1);
  EXPECT_EQ(b.GetSoftKeyRole2(), 2);
}

// The two children overlap between 50 and 100 on both axes, and b lies on top because it was added
// later. A tap at 60,60 is inside both, while one at 10,10 is inside a alone.
class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    a.SetRect(0, 0, 100, 100);
    b.SetRect(50, 50, 100, 100);
    app.SetFocus(&a);
    a.focusCalls = 0;
  }
  // The search itself, without the application's coordinate mapping.
  bool Tap(int x, int y) { return app.Widget::OnPointer(x, y, PointerDown); }

  TestApp app;
  Probe a{&app, "a"};
  Probe b{&app, "b"};
};

// The tap changes the focus without calling OnFocus, unlike a move by key.
TEST_F(PointerTest, TopMostChildWinsAndTakesTheFocusWithoutOnFocus) {
  EXPECT_TRUE(Tap(60, 60));
  EXPECT_EQ(b.pointers, 1);
  EXPECT_EQ(a.pointers, 0);
  EXPECT_EQ(app.GetFocus(), &b);
  EXPECT_EQ(b.focusCalls, 0);
}

TEST_F(PointerTest, LowerChildGetsTapsOutsideTheUpperOne) {
  EXPECT_TRUE(Tap(10, 10));
  EXPECT_EQ(a.pointers, 1);
  EXPECT_EQ(b.pointers, 0);
  EXPECT_EQ(app.GetFocus(), &a);
}

// The same point as in the overlap test now falls through to a, so hidden children are left out of
// the search and do not block it.
TEST_F(PointerTest, HiddenChildIsNotHit) {
  b.Hide();
  EXPECT_TRUE(Tap(60, 60));
  EXPECT_EQ(a.pointers, 1);
  EXPECT_EQ(b.pointers, 0);
}

TEST_F(PointerTest, MissAnswersFalse) {
  EXPECT_FALSE(Tap(300, 300));
  EXPECT_EQ(a.pointers + b.pointers, 0);
  EXPECT_FALSE(app.Widget::OnPointer(-1, 10, PointerDown));
}

// The first tap lies inside a but outside the box. It answers true although no child receives it,
// and the focus does not change, so the modal box shields everything below it.
TEST_F(PointerTest, ModalChildSwallowsTapsOutsideItself) {
  Probe box(&app, "box");
  box.SetRect(200, 200, 10, 10);
  box.SetModal(true);
  app.SetFocus(&a);
  EXPECT_TRUE(Tap(10, 10));
  EXPECT_EQ(a.pointers, 0);
  EXPECT_EQ(box.pointers, 0);
  EXPECT_EQ(app.GetFocus(), &a);
  EXPECT_TRUE(Tap(205, 205));
  EXPECT_EQ(box.pointers, 1);
}

// A width of 30 from x 300 covers 300 to 330 inclusive, which is 31 columns. Two widgets placed
// edge to edge therefore share a line, and the upper one takes it.
TEST_F(PointerTest, BothFarEdgesAreInside) {
  struct Case {
    int x, y;
    bool hit;
  };
  Probe target(&app, "target");
  target.SetRect(300, 400, 30, 40);
  const Case cases[] = {{300, 400, true},  {330, 440, true},  {330, 400, true},
                        {300, 440, true},  {331, 440, false}, {330, 441, false},
                        {299, 400, false}, {300, 399, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(target.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  EXPECT_TRUE(Tap(330, 440));
  EXPECT_EQ(target.pointers, 1);
}

// Hiding the root is enough: the children are still visible themselves but are not searched.
TEST_F(PointerTest, InvisibleWidgetTakesNoPointer) {
  app.Hide();
  EXPECT_FALSE(Tap(10, 10));
  EXPECT_EQ(a.pointers, 0);
}

// Mode 0 is a plain parent, 1 a modal one and 2 a highlighted one. The highlight is read inside
// the child's Draw and again afterwards, since the parent lends it for the draw and then takes it
// back.
TEST(WidgetDrawTest, ModalOrHighlightedParentDrawsChildrenHighlightedForOneFrame) {
  for (int mode = 0; mode < 3; ++mode) {
    TestApp app;
    Widget panel(&app);
    Probe a(&panel, "a");
    Probe b(&panel, "b");
    if (mode == 1) panel.SetModal(true);
    if (mode == 2) panel.SetHighlight(true);
    panel.Draw();
    bool expected = mode != 0;
    EXPECT_EQ(a.drawnHighlighted, expected) << "mode " << mode;
    EXPECT_EQ(b.drawnHighlighted, expected) << "mode " << mode;
    EXPECT_FALSE(a.IsHighlighted()) << "mode " << mode;
    EXPECT_FALSE(b.IsHighlighted()) << "mode " << mode;
  }
}

// The second draw is the delicate one: a modal parent that clears the highlight it lent must not
// clear one the child already had.
TEST(WidgetDrawTest, OwnHighlightSurvivesAPlainParent) {
  TestApp app;
  Widget panel(&app);
  Probe a(&panel, "a");
  a.SetHighlight(true);
  panel.Draw();
  EXPECT_TRUE(a.drawnHighlighted);
  panel.SetModal(true);
  panel.Draw();
  EXPECT_TRUE(a.IsHighlighted());
}

// A Probe notes its draw before it draws its children, so "c" comes before "inner". The hidden
// child leaves no entry, and hiding the panel silences the whole branch.
TEST(WidgetDrawTest, DrawsVisibleChildrenInOrderAndNothingWhenHidden) {
  std::vector<std::string> log;
  TestApp app;
  Widget panel(&app);
  Probe a(&panel, "a", &log);
  Probe hidden(&panel, "hidden", &log);
  Probe c(&panel, "c", &log);
  Probe inner(&c, "inner", &log);
  hidden.Hide();
  panel.Draw();
  EXPECT_EQ(log, (std::vector<std::string>{"a:draw", "c:draw", "inner:draw"}));
  log.clear();
  panel.Hide();
  panel.Draw();
  EXPECT_TRUE(log.empty());
}

// The focus does not fall back to a sibling, so keys go unanswered until someone sets it again.
// Code that hides a focused child has to choose the next one itself.
TEST(WidgetVisibilityTest, HidingTheFocusedChildLeavesTheParentWithoutFocus) {
  TestApp app;
  Widget screen(&app);
  Probe a(&screen, "a");
  Probe b(&screen, "b");
  b.Hide();
  EXPECT_EQ(screen.GetFocus(), nullptr);
  EXPECT_FALSE(screen.OnKey(KeyAction, 1));
  EXPECT_TRUE(a.keys.empty());
  EXPECT_TRUE(b.keys.empty());
  EXPECT_EQ(screen.GetChildCount(), 2);  // still in the tree
  screen.SetFocus(&a);
  EXPECT_TRUE(screen.OnKey(KeyAction, 1));
  EXPECT_EQ(a.keys.size(), 1u);
}

TEST(WidgetVisibilityTest, HidingAnotherChildKeepsTheFocus) {
  TestApp app;
  Widget screen(&app);
  Probe a(&screen, "a");
  Probe b(&screen, "b");
  a.Hide();
  EXPECT_EQ(screen.GetFocus(), &b);
}

// Hide changes the widget's own flag and no other, but Show goes through the whole branch. A
// grandchild that was hidden separately therefore reappears and must be hidden again if that is
// not wanted.
TEST(WidgetVisibilityTest, HideLeavesChildrenAndShowReachesThemAll) {
  TestApp app;
  Widget panel(&app);
  Probe child(&panel, "child");
  Probe grandchild(&child, "grandchild");
  grandchild.Hide();
  panel.Hide();
  EXPECT_TRUE(child.IsVisible());
  panel.Show();
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_TRUE(grandchild.IsVisible());
}

// The box is a local variable, so Close may only unlink and hide it; freeing it would be an error.
TEST(WidgetCloseTest, CloseDetachesWithoutDeleting) {
  TestApp app;
  Widget screen(&app);
  bool deleted = false;
  Probe box(&screen, "box");
  box.deleted = &deleted;
  box.Close();
  EXPECT_EQ(screen.GetChildCount(), 0);
  EXPECT_EQ(screen.GetFocus(), nullptr);
  EXPECT_EQ(box.GetParent(), nullptr);
  EXPECT_FALSE(box.IsVisible());
  EXPECT_FALSE(deleted);
  // Detached, it has nobody to send to.
  EXPECT_EQ(box.SendCommand(nullptr, CommandClicked, 1, 2), 0);
  EXPECT_TRUE(app.commands.empty());
}

// Index 2 is one past the end and is ignored just like -1. Removing index 1 takes away b, which
// had the focus as the newest child, so the focus becomes null.
TEST(WidgetChildrenTest, RemoveChildAtIgnoresBadIndexesAndClearsFocus) {
  TestApp app;
  Widget panel(&app);
  Probe a(&panel, "a");
  Probe b(&panel, "b");
  panel.RemoveChildAt(-1);
  panel.RemoveChildAt(2);
  EXPECT_EQ(panel.GetChildCount(), 2);
  panel.RemoveChildAt(1);
  EXPECT_EQ(panel.GetFocus(), nullptr);
  EXPECT_EQ(panel.GetChild(0), &a);
  EXPECT_FALSE(panel.HasChild(&b));
  EXPECT_TRUE(panel.HasChild(&a));
  EXPECT_FALSE(panel.HasChild(nullptr));
  panel.RemoveChild(&b);  // absent: nothing
  EXPECT_EQ(panel.GetChildCount(), 1);
}

// Later children count as higher. The plain child above both is passed over, and once the higher
// modal child is hidden the lower one takes its place.
TEST(WidgetChildrenTest, FindModalChildAnswersTheTopMostVisibleOne) {
  TestApp app;
  Widget screen(&app);
  Probe low(&screen, "low");
  Probe high(&screen, "high");
  Probe plain(&screen, "plain");
  EXPECT_EQ(screen.FindModalChild(), nullptr);
  low.SetModal(true);
  high.SetModal(true);
  EXPECT_EQ(screen.FindModalChild(), &high);
  high.Hide();
  EXPECT_EQ(screen.FindModalChild(), &low);
}

// The first match in child order wins, so left is found before secondLeft. The earliest child has
// the right role but is passed over because it is not a button.
TEST(WidgetChildrenTest, FindSoftKeyChildLooksForButtonsOfTheRole) {
  TestApp app;
  Widget dialog(&app);
  Probe notButton(&dialog, "notButton");
  notButton.softKeyRole = 1;
  Probe right(&dialog, "right");
  right.button = true;
  right.softKeyRole = 2;
  Probe left(&dialog, "left");
  left.button = true;
  left.softKeyRole = 1;
  Probe secondLeft(&dialog, "secondLeft");
  secondLeft.button = true;
  secondLeft.softKeyRole = 1;
  EXPECT_EQ(dialog.FindSoftKeyChild(1), &left);
  EXPECT_EQ(dialog.FindSoftKeyChild(2), &right);
  EXPECT_EQ(dialog.FindSoftKeyChild(0), nullptr);
  EXPECT_EQ(dialog.FindSoftKeyChild(3), nullptr);
}

// Mode 1 falls back to mode 0 when its single reference is released. Mode 2 keeps its mode, and
// its count stops at 0 however often it is released. In mode 3 a release leaves the count at 1.
TEST(WidgetRefTest, ReleaseRefByMode) {
  Widget w;
  w.SetRefMode(1);
  EXPECT_EQ(w.GetRefCount(), 1);
  EXPECT_EQ(w.ReleaseRef(), 0);
  EXPECT_EQ(w.GetRefMode(), 0);
  EXPECT_EQ(w.GetRefCount(), 0);
  w.SetRefMode(2);
  w.ReleaseRef();
  w.ReleaseRef();
  EXPECT_EQ(w.GetRefMode(), 2);
  EXPECT_EQ(w.GetRefCount(), 0);
  w.SetRefMode(3);
  w.ReleaseRef();
  EXPECT_EQ(w.GetRefCount(), 1);
}

}  // namespace
