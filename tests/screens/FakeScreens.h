// Screens that record what the application does with them, for every kind;
// a test removes a kind's creator to play a program without that class.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/core/GameApp.h"
#include "game/core/GameParts.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ScreenRoles.h"

// How the next screens made behave, and what happened to them.
struct FakeScreenLog {
  bool loadingFails = false;     // Create, Setup and Load answer false
  bool allocationFails = false;  // the creators answer null
  // Constructors add one and destructors take one away, so 0 means that every fake made has been
  // destroyed.
  int alive = 0;
  int unlockAnimations = 0;
  int gameStarts = 0;
  std::vector<std::pair<int, intptr_t>> gameCommands;  // commands the gameplay screen took
};

// One log for the whole test program, shared by all files that include this header. It keeps its
// values from test to test unless a test resets it.
inline FakeScreenLog& ScreenLog() {
  static FakeScreenLog log;
  return log;
}

// Takes on all the screen roles at once, so one class can stand for every kind but the gameplay
// screen.
class FakeScreen : public Widget,
                   public SetUpScreen,
                   public CampaignMapScreen,
                   public HighScoreScreen,
                   public PagedScreen,
                   public HowToPlayScreen {
 public:
  FakeScreen(GameApp* app, ScreenKind screenKind) : Widget(app), kind(screenKind) {
    ++ScreenLog().alive;
  }
  ~FakeScreen() override { --ScreenLog().alive; }

  bool Create() override { return !ScreenLog().loadingFails; }
  bool Setup() override {
    // Noted before the answer, so a Setup that fails still shows as called.
    setUp = true;
    return !ScreenLog().loadingFails;
  }
  void StartUnlockAnimation() override { ++ScreenLog().unlockAnimations; }
  // Appends, so repeated calls can be counted and their order seen.
  void SetNewEntry(int index) override { newEntries.push_back(index); }
  void SetPage(int value) override { page = value; }
  void SetCloseCommand(int code, intptr_t param, intptr_t data) override {
    closeCommand = {code, param};
  }

  ScreenKind kind;
  bool setUp = false;
  std::vector<int> newEntries;
  // Stays -1 until SetPage is called.
  int page = -1;
  std::pair<int, intptr_t> closeCommand{0, 0};
};

class FakeGameplay : public GameplayScreen {
 public:
  explicit FakeGameplay(GameApp* app) : GameplayScreen(app) { ++ScreenLog().alive; }
  ~FakeGameplay() override { --ScreenLog().alive; }

  bool Load() override { return !ScreenLog().loadingFails; }
  void StartLevel() override { ++ScreenLog().gameStarts; }
  void FindPlayerTank(WorldObject*) override {}
  void CreateMenuButton() override {}
  bool IsPauseMenuOpen() const override { return pauseOpen; }
  void AddScore(int) override {}
  void ShowScoreText(const String&, int, int) override {}
  bool ShowsResultBox() const override { return false; }
  bool IsHintShowing() const override { return false; }
  void ShowHint(int, int, int) override {}
  int CameraX() const override { return 0; }
  int CameraY() const override { return 0; }
  // Keeps the code and the id, and answers 1 without passing the command to the base class.
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    ScreenLog().gameCommands.emplace_back(code, id);
    return 1;
  }

  bool pauseOpen = false;
};

template <int Kind>
Widget* NewFakeScreen(GameApp* app) {
  // Checked before anything is constructed, so a refused screen does not touch the alive count.
  if (ScreenLog().allocationFails) return nullptr;
  // The kind is a template argument, so each kind has its own plain function whose address fits
  // the creator table.
  if (Kind == ScreenGame) return new FakeGameplay(app);
  return new FakeScreen(app, static_cast<ScreenKind>(Kind));
}

template <int... Kinds>
void AddFakeScreens(GameParts& parts, std::integer_sequence<int, Kinds...>) {
  ((parts.newScreen[Kinds] = &NewFakeScreen<Kinds>), ...);
}

// A creator for every kind.
inline GameParts FakeScreenParts() {
  GameParts parts;
  // The sequence runs from 0 to ScreenKindCount - 1 and fills one slot for each. The parts are
  // returned by value, so a test can clear a slot in its own copy.
  AddFakeScreens(parts, std::make_integer_sequence<int, ScreenKindCount>());
  return parts;
}
