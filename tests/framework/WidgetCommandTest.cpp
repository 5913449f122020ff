// Command routing and widget deletion, including deletion from inside the
// deleted widget's own handlers.
#include <gtest/gtest.h>

#include "tests/framework/WidgetTestSupport.h"

namespace {

// Answers one code itself and passes the rest up.
class Handler : public Widget {
 public:
  Handler(Widget* parent, int code, intptr_t answer) : Widget(parent), code(code), answer(answer) {}
  // Codes other than the chosen one go to the base class, which hands them to the parent, so a
  // Handler can sit in the middle of a chain without hiding other commands.
  intptr_t OnCommand(Widget* sender, int c, intptr_t id, intptr_t arg) override {
    if (c == code) {
      ++handled;
      return answer;
    }
    return Widget::OnCommand(sender, c, id, arg);
  }
  int code;
  intptr_t answer;
  int handled = 0;
};

// The command passes button, panel and screen before the application records it. The id and the
// answer lie close to the ends of the intptr_t range, so a cut to int anywhere on a 64-bit build
// would change them.
TEST(WidgetCommandTest, UnhandledCommandClimbsToTheRootUnchanged) {
  TestApp app;
  Widget screen(&app);
  Widget panel(&screen);
  Probe button(&panel, "button");
  int payload = 0;
  const auto arg = reinterpret_cast<intptr_t>(&payload);
  const intptr_t bigId = static_cast<intptr_t>(INTPTR_MAX - 5);
  app.handler = [](Widget*, int, intptr_t, intptr_t) { return static_cast<intptr_t>(INTPTR_MIN + 9); };
  EXPECT_EQ(button.SendCommand(nullptr, CommandClicked, bigId, arg), INTPTR_MIN + 9);
  ASSERT_EQ(app.commands.size(), 1u);
  EXPECT_EQ(app.commands[0].sender, &button);
  EXPECT_EQ(app.commands[0].code, CommandClicked);
  EXPECT_EQ(app.commands[0].id, bigId);
  EXPECT_EQ(app.commands[0].arg, arg);
}

// With no handler set, TestApp records the command and then falls back to the EngineApp answer.
TEST(WidgetCommandTest, TheApplicationBaseAnswersZero) {
  TestApp app;
  Probe button(&app, "button");
  EXPECT_EQ(button.SendCommand(nullptr, 99, 1, 2), 0);
  EXPECT_EQ(app.commands.size(), 1u);
}

// The second command has a code the screen does not handle, so it shows that the climb stops
// because of the code and not because of the widget.
TEST(WidgetCommandTest, AHandlerOnTheWayStopsTheClimb) {
  TestApp app;
  Handler screen(&app, CommandChosen, 42);
  Probe button(&screen, "button");
  EXPECT_EQ(button.SendCommand(nullptr, CommandChosen, 0, 0), 42);
  EXPECT_EQ(screen.handled, 1);
  EXPECT_TRUE(app.commands.empty());
  button.SendCommand(nullptr, CommandToggled, 0, 0);
  EXPECT_EQ(app.commands.size(), 1u);
}

// Both handlers accept the same code, so the answer tells which one was asked: 1 for the parent, 2
// for the target.
TEST(WidgetCommandTest, AnExplicitTargetGetsTheCommandInsteadOfTheParent) {
  TestApp app;
  Handler screen(&app, CommandClicked, 1);
  Handler other(&app, CommandClicked, 2);
  Probe button(&screen, "button");
  EXPECT_EQ(button.SendCommand(&other, CommandClicked, 0, 0), 2);
  EXPECT_EQ(screen.handled, 0);
  EXPECT_EQ(other.handled, 1);
}

TEST(WidgetCommandTest, WidgetWithoutParentOrTargetAnswersZero) {
  Widget lone;
  EXPECT_EQ(lone.SendCommand(nullptr, CommandClicked, 1, 2), 0);
  EXPECT_EQ(lone.OnCommand(&lone, CommandClicked, 1, 2), 0);
  EXPECT_EQ(lone.SendPendingCommand(), 0);
}

// A menu that was never given a command sends nothing. After the four values are set, a null
// target means the parent, here the application.
TEST(WidgetCommandTest, PendingCommandGoesOnlyOnceItHasACode) {
  TestApp app;
  Probe menu(&app, "menu");
  EXPECT_EQ(menu.SendPendingCommand(), 0);
  EXPECT_TRUE(app.commands.empty());
  menu.SetPendingCommand(nullptr, 64, 3, 4);
  menu.SendPendingCommand();
  ASSERT_EQ(app.commands.size(), 1u);
  EXPECT_EQ(app.commands[0].code, 64);
  EXPECT_EQ(app.commands[0].id, 3);
  EXPECT_EQ(app.commands[0].arg, 4);
}

// The newest child holds the focus, so box has it until it is deleted. The focus then becomes null
// and does not pass to the remaining sibling.
TEST(WidgetDeletionTest, DeletedWidgetLeavesItsParent) {
  TestApp app;
  Widget screen(&app);
  Probe keep(&screen, "keep");
  auto* box = new Probe(&screen, "box");
  EXPECT_EQ(screen.GetFocus(), box);
  delete box;
  EXPECT_EQ(screen.GetChildCount(), 1);
  EXPECT_EQ(screen.GetChild(0), &keep);
  EXPECT_EQ(screen.GetFocus(), nullptr);
}

// A parent does not own its children: deleting it clears their parent pointer, and each child must
// still be deleted by whoever created it.
TEST(WidgetDeletionTest, ChildrenOutliveTheirParentSafely) {
  TestApp app;
  auto* screen = new Widget(&app);
  auto* orphan = new Probe(screen, "orphan");
  delete screen;
  EXPECT_EQ(orphan->GetParent(), nullptr);
  EXPECT_EQ(orphan->SendCommand(nullptr, CommandClicked, 0, 0), 0);
  delete orphan;  // must not reach into the freed parent
  EXPECT_EQ(app.GetChildCount(), 0);
}

// The screen is both the parent and the stored target, so its deletion has to clear both
// references before the menu sends.
TEST(WidgetDeletionTest, PendingCommandOfAnOrphanDoesNotReachTheDeletedParent) {
  TestApp app;
  auto* screen = new Widget(&app);
  Probe menu(screen, "menu");
  menu.SetPendingCommand(screen, 64, 0, 0);
  delete screen;
  EXPECT_EQ(menu.SendPendingCommand(), 0);
  EXPECT_TRUE(app.commands.empty());
}

TEST(WidgetDeletionTest, DeletionReleasesThePointerCapture) {
  TestApp app;
  auto* slider = new Probe(&app, "slider");
  app.SetPointerCapture(slider);
  delete slider;
  EXPECT_EQ(app.GetPointerCapture(), nullptr);
}

// With no dispatch running, no caller further up can still be using the widget, so Destroy need
// not queue it.
TEST(WidgetDeletionTest, DestroyOutsideADispatchDeletesAtOnce) {
  TestApp app;
  bool deleted = false;
  auto* box = new Probe(&app, "box");
  box->deleted = &deleted;
  EXPECT_FALSE(Widget::IsDispatching());
  box->Destroy();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app.GetChildCount(), 0);
}

// A screen whose button tells the application it was clicked; the
// application deletes the screen in answer, and both the button and the
// screen still run code on themselves after the command returns.
class Screen : public Widget {
 public:
  explicit Screen(Widget* parent) : Widget(parent) {
    button = new Probe(this, "button");
    SetFocus(button);
  }
  ~Screen() override {
    SafeDestroy(button);
    if (deleted) *deleted = true;
  }
  // The base call passes the key to the focused button, whose command can lead the application to
  // destroy this screen. The counter below is valid memory only because deletion waits for the
  // dispatch to end.
  bool OnKey(int key, int down) override {
    bool answer = Widget::OnKey(key, down);
    ++keysAfterCommand;  // touches this after the command has returned
    return answer;
  }
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    intptr_t result = Widget::OnCommand(sender, code, id, arg);
    ++commandsSeen;
    return result;
  }
  // The command goes to the application while its own Update is still on the stack, so the screen
  // must outlive this call as well.
  void Update() override {
    SendCommand(nullptr, 600, 0, 0);
    ++updatesAfterCommand;
  }

  Probe* button = nullptr;
  bool* deleted = nullptr;
  int keysAfterCommand = 0;
  int commandsSeen = 0;
  int updatesAfterCommand = 0;
};

// Sends a click on a key press and then touches itself.
class ClickButton : public Probe {
 public:
  using Probe::Probe;
  // The key is recorded after the command on purpose: by then the screen that owns this button may
  // already be queued for deletion.
  bool OnKey(int key, int down) override {
    SendCommand(nullptr, CommandClicked, 1024, 0);
    keys.push_back({key, down});
    return true;
  }
};

// Sets up an application that replaces its screen whenever a command arrives. The handler stores
// what it saw in the middle of the dispatch, and the tests compare that with the state after the
// outer call has returned.
class DeferredDeletionTest : public ::testing::Test {
 protected:
  DeferredDeletionTest() {
    screen = new Screen(&app);
    screen->deleted = &screenDeleted;
    app.SetFocus(screen);
    // The application's screen change: the old screen goes, a new one comes.
    app.handler = [this](Widget*, int, intptr_t, intptr_t) {
      // A command that arrives after the change finds no screen and must not create a second
      // replacement. This relies on SafeDestroy clearing the pointer.
      if (!screen) return intptr_t{0};
      // Two steps are told apart here: the child count falls from 1 to 0 at once, while
      // screenDeleted stays false because the destructor has not run yet.
      detachedAtOnce = app.GetChildCount() == 1;
      SafeDestroy(screen);
      detachedAtOnce = detachedAtOnce && app.GetChildCount() == 0 && !screenDeleted;
      pendingInside = Widget::PendingDeletionCount();
      next = new Probe(&app, "next");
      return intptr_t{1};
    };
  }
  // This body runs before the members are destroyed, so app and screenDeleted still exist when the
  // widgets' destructors use them. After a screen change, screen is null and its delete does
  // nothing.
  ~DeferredDeletionTest() override {
    delete screen;
    delete next;
  }

  TestApp app;
  Screen* screen = nullptr;
  Probe* next = nullptr;
  bool screenDeleted = false;
  bool detachedAtOnce = false;
  int pendingInside = 0;
};

TEST_F(DeferredDeletionTest, ScreenDestroyedByItsOwnButtonDuringAKeyPress) {
  // Swap the plain button for one that clicks.
  SafeDestroy(screen->button);
  screen->button = new ClickButton(screen, "click");
  screen->SetFocus(screen->button);

  EXPECT_TRUE(app.OnKey(KeyAction, 1));
  EXPECT_TRUE(detachedAtOnce);
  // The screen is queued at this point, and the checks below require the queue to be empty once
  // the key call is over.
  EXPECT_GE(pendingInside, 1);
  EXPECT_TRUE(screenDeleted);
  EXPECT_EQ(Widget::PendingDeletionCount(), 0);
  EXPECT_FALSE(Widget::IsDispatching());
  EXPECT_EQ(app.GetChildCount(), 1);
  EXPECT_EQ(app.GetFocus(), next);
}

TEST_F(DeferredDeletionTest, ScreenDestroyedWhileItsUpdateRuns) {
  app.Update();
  EXPECT_TRUE(detachedAtOnce);
  EXPECT_TRUE(screenDeleted);
  EXPECT_EQ(Widget::PendingDeletionCount(), 0);
}

// The old button shares the log, so a stale draw would appear as "button:draw". The new screen
// gets the log only after the update, which leaves its draw as the single entry.
TEST_F(DeferredDeletionTest, TheNextFrameDrawsOnlyTheNewScreen) {
  std::vector<std::string> log;
  screen->button->log = &log;
  app.Update();
  next->log = &log;
  app.Draw();
  EXPECT_EQ(log, (std::vector<std::string>{"next:draw"}));
}

// The guard keeps a dispatch open until its scope ends. A second queue entry for the same widget
// would mean a double delete at that point.
TEST(WidgetDeletionTest, DestroyTwiceInOneDispatchDeletesOnce) {
  TestApp app;
  bool deleted = false;
  auto* box = new Probe(&app, "box");
  box->deleted = &deleted;
  {
    DispatchGuard guard;
    box->Destroy();
    box->Destroy();
    EXPECT_EQ(Widget::PendingDeletionCount(), 1);
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
}

// The destructor has to take the widget out of the queue, or the end of the guard would delete
// freed memory.
TEST(WidgetDeletionTest, PlainDeleteOfAQueuedWidgetIsNotRepeated) {
  TestApp app;
  auto* box = new Probe(&app, "box");
  {
    DispatchGuard guard;
    box->Destroy();
    delete box;
    EXPECT_EQ(Widget::PendingDeletionCount(), 0);
  }
}

// The capture goes when Destroy is called, not when the queue is emptied, so no pointer event can
// be steered to a widget that is waiting for deletion.
TEST(WidgetDeletionTest, DestroyDuringADispatchReleasesTheCaptureAtOnce) {
  TestApp app;
  auto* slider = new Probe(&app, "slider");
  app.SetPointerCapture(slider);
  {
    DispatchGuard guard;
    slider->Destroy();
    EXPECT_EQ(app.GetPointerCapture(), nullptr);
  }
}

// Ending the inner guard must not flush, because code under the outer one may still be using the
// widget.
TEST(WidgetDeletionTest, NestedDispatchesFlushOnlyAtTheOutermost) {
  TestApp app;
  bool deleted = false;
  auto* box = new Probe(&app, "box");
  box->deleted = &deleted;
  {
    DispatchGuard outer;
    {
      DispatchGuard inner;
      box->Destroy();
    }
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(Widget::IsDispatching());
  }
  EXPECT_TRUE(deleted);
}

}  // namespace
