// The game started headless on the demo archive, a gameplay screen over it
// with recording front-end widgets, and world objects that record what the
// screen asks of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/battlefield/BattlefieldParts.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/HintKinds.h"
#include "game/core/ObjectFactory.h"
#include "game/frontend/FrontendParts.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/GameAppSupport.h"
#include "tests/support/TestFolder.h"

// Everything a recorder saw, in order.
using Log = std::vector<std::string>;

// A widget that keeps the commands that reach it.
class RecordingParent : public Widget {
 public:
  using Widget::Widget;
  intptr_t OnCommand(Widget*, int code, intptr_t id, intptr_t arg) override {
    // The score table reads its entry through the pointer while it opens.
    int32_t pointed = code == CommandHighScores && arg ? *reinterpret_cast<const int32_t*>(arg) : -1;
    commands.push_back({code, id, arg, pointed});
    return 1;
  }
  struct Command {
    int code;
    intptr_t id, arg;
    int32_t pointed;
  };
  std::vector<Command> commands;
};

// A front-end stand-in: a rectangle that sends its id on a tap.
class FakeButton : public Widget {
 public:
  FakeButton(Widget* parent, int buttonId) : Widget(parent), id(buttonId) { SetRect(0, 0, 40, 16); }
  bool OnPointer(int, int, int kind) override {
    if (kind == PointerUp) SendCommand(parent, CommandClicked, id, 0);
    return true;
  }
  void Draw() override {
    if (app && app->backBuffer) app->backBuffer->FillRect(x, y, w, h, 250, 250, 250);
  }
  int id;
};

inline Widget* NewFakeMenuButton(Widget* parent, GameApp*, int id, const char*) {
  return new FakeButton(parent, id);
}
inline Widget* NewFakePauseMenu(Widget* parent, GameApp*) {
  Widget* column = new FakeButton(parent, IdResumeGame);
  column->SetRect(0, 0, 100, 60);
  return column;
}

// The player's tank, keeping the events it gets.
class RecordingTank : public GoodTank {
 public:
  using GoodTank::GoodTank;
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    std::string entry;
    switch (event) {
      case EventMoveOrder: {
        const int32_t* pair = reinterpret_cast<const int32_t*>(arg);
        entry = "move " + std::to_string(pair[0] >> 16) + "," + std::to_string(pair[1] >> 16);
        break;
      }
      case EventStop: entry = "stop"; break;
      case EventSetFire: entry = arg ? "fire on" : "fire off"; break;
      default: return;
    }
    events.push_back(entry);
  }
  Log events;
};

// Any kind of world object: it notes its name in the log when drawn.
class DrawnObject : public StaticObject {
 public:
  DrawnObject(GameApp* owner, Log* drawLog, std::string objectName, uint32_t objectFlags)
      : StaticObject(owner), log(drawLog), name(std::move(objectName)) {
    flags = objectFlags;
  }
  void Draw(Surface*, int, int) override { log->push_back(name); }
  void Update() override { ++updates; }
  Log* log;
  std::string name;
  int updates = 0;
};

// A building of any type id with a level byte, drawn as nothing.
class TypedBuilding : public DrawnObject {
 public:
  TypedBuilding(GameApp* owner, int type, uint8_t byte)
      : DrawnObject(owner, nullptr, "building", FlagStatic | FlagBuilding | FlagAlive), type_(type) {
    levelByte = byte;
  }
  int GetTypeId() const override { return type_; }
  void Draw(Surface*, int, int) override {}

 private:
  int type_;
};

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { StartAt(240, 320); }

  void StartAt(int width, int height) {
    screen_.reset();
    parent_.reset();  // it knows the application
    game_.reset();
    if (!host_) {
      ASSERT_FALSE(dir_.empty());
      host_ = std::make_unique<host::HeadlessHost>();
      host_->SetProgramPath((dir_ / "brastle").string());
      host::Install(host_.get());
      ASSERT_TRUE(CopyDemoArchive(dir_));
    }
    GameParts parts;
    AddBattlefieldParts(parts);
    AddFrontendParts(parts);
    parts.newMenuButton = &NewFakeMenuButton;
    parts.newPauseMenu = &NewFakePauseMenu;
    game_ = std::make_unique<GameApp>(parts);
    ASSERT_TRUE(game_->LoadOptions());
    ASSERT_TRUE(game_->Initialise(width, height)) << game_->FailedStep() << " " << (game_->initFailureText.CStr() ? game_->initFailureText.CStr() : "") << " " << (game_->initFailurePath.CStr() ? game_->initFailurePath.CStr() : "");
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
    // The player has seen the start hint: a level runs without a hint unless
    // a test asks for one.
    game_->Settings()->hintFlags |= Hint::kStart;
    parent_ = std::make_unique<RecordingParent>(nullptr, game_.get());
  }

  void TearDown() override {
    screen_.reset();
    parent_.reset();
    game_.reset();
    host::Install(nullptr);
    host_.reset();
  }

  GameApp& Game() { return *game_; }
  GameSettings& Settings() { return *game_->Settings(); }

  // A level of the given size in pixels with the player's tank centred at
  // (x, y); the screen made, loaded and given its tank.
  template <class Screen = GameScreen>
  Screen& MakeScreen(int mapWidth = 1000, int mapHeight = 1000, int tankX = 500, int tankY = 500) {
    Game().SetMapSize(mapWidth, mapHeight);
    // Unless the test says otherwise, one enemy is still to destroy: the
    // mission stays open.
    if (Game().enemyTotal == 0) Game().enemyTotal = 1;
    tank_ = new RecordingTank(game_.get());
    PlaceCentre(*tank_, tankX, tankY);
    Game().levelObjects.Add(tank_);
    auto* screen = new Screen(game_.get(), parent_.get());
    screen_.reset(screen);
    EXPECT_TRUE(screen->Load());
    screen->FindPlayerTank(nullptr);
    return *screen;
  }

  // Centres an object on a pixel, keeping its size; the cell follows.
  void PlaceCentre(WorldObject& object, int x, int y) {
    object.rect.x = x * 65536 - object.rect.w / 2;
    object.rect.y = y * 65536 - object.rect.h / 2;
    Game().PixelToCell(x, y, object.column, object.row);
  }

  void Updates(int n) {
    for (int i = 0; i < n; ++i) screen_->Update();
  }

  TestFolder folder_{"brastle_gamescreen"};
  std::filesystem::path dir_ = folder_.Path();
  std::unique_ptr<host::HeadlessHost> host_;
  std::unique_ptr<GameApp> game_;
  std::unique_ptr<RecordingParent> parent_;
  std::unique_ptr<GameScreen> screen_;
  RecordingTank* tank_ = nullptr;
};
