// A game started headless on the demo archive, its start-up screen removed,
// so that a test can put front-end widgets straight under the application.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/Widget.h"
#include "game/core/GameApp.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/GameAppSupport.h"
#include "tests/support/TestFolder.h"

// A parent that keeps every command that reaches it.
class CommandLog : public Widget {
 public:
  // The id and argument are pointer-sized because a command may carry a widget's address in place
  // of a number.
  struct Entry {
    int code;
    intptr_t id;
    intptr_t arg;
    bool operator==(const Entry& o) const { return code == o.code && id == o.id && arg == o.arg; }
  };

  explicit CommandLog(Widget* parent) : Widget(parent) {}

  intptr_t OnCommand(Widget*, int code, intptr_t id, intptr_t arg) override {
    entries.push_back({code, id, arg});
    // Answers 1 to each command and passes nothing on, so the game above never acts on it.
    return 1;
  }

  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const Entry& e : entries) codes.push_back(e.code);
    return codes;
  }

  std::vector<Entry> entries;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandLog; without it a failed comparison would print raw bytes.
inline void PrintTo(const CommandLog::Entry& e, std::ostream* os) {
  *os << "{code " << e.code << ", id " << e.id << ", arg " << e.arg << "}";
}

// Table rows name themselves.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_FALSE(folder_.Path().empty());
    host_ = std::make_unique<host::HeadlessHost>();
    host_->SetProgramPath((folder_.Path() / "brastle").string());
    host::Install(host_.get());
  }

  void TearDown() override {
    // The reverse of the set-up: the game goes while its host is still installed, and the host is
    // uninstalled before it is freed, so the installed pointer never dangles.
    game_.reset();
    host::Install(nullptr);
    host_.reset();
  }

  // The pointer returned stays owned by game_, so tests must not delete it, but they do delete the
  // widgets they put under it.
  GameApp* StartGame(int width, int height) {
    EXPECT_TRUE(CopyDemoArchive(folder_.Path()));
    game_ = MakeGameApp();
    EXPECT_TRUE(game_->LoadOptions());
    EXPECT_TRUE(game_->Initialise(width, height)) << game_->initFailureText.CStr();
    game_->DestroyScreens();
    return game_.get();
  }

  // Declared first and therefore destroyed last, after the host and the game that use the folder.
  TestFolder folder_{"brastle_frontend"};
  std::unique_ptr<host::HeadlessHost> host_;
  std::unique_ptr<GameApp> game_;
};
