// A headless host with a program folder of its own, the battlefield's classes
// in the factory, and helpers for the byte records of level and resume files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameApp.h"
#include "game/core/GameplayScreen.h"
#include "game/core/ObjectFactory.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/GameAppSupport.h"
#include "tests/support/TestFolder.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Written(MemoryFile& file) {
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  return Bytes(start, start + file.Tell());
}

// A file holding exactly these bytes, read from the start.
inline bool Fill(MemoryFile& file, const Bytes& bytes) {
  if (!file.Allocate(static_cast<int32_t>(bytes.size()))) return false;
  if (!bytes.empty() &&
      file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
    return false;
  }
  return file.Seek(0, kSeekBegin);
}

// Little-endian record bytes.
class Record {
 public:
  Record& U8(int v) { bytes_.push_back(static_cast<uint8_t>(v)); return *this; }
  Record& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Record& I32(int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  Record& Append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The lines given to the screen's rising texts.
struct RecordedLine {
  std::string text;
  int anchorX, anchorY;
  uint8_t red, green, blue;
  int style;
  bool fastFade;
};

class RecordingText : public ScoreText {
 public:
  explicit RecordingText(std::vector<RecordedLine>& lines) : lines_(lines) {}
  void FastFade() override { fast_ = true; }
  void SetAnchor(int x, int y) override { x_ = x, y_ = y; }
  void AddLine(const String& text, uint8_t r, uint8_t g, uint8_t b, int style) override {
    lines_.push_back({text.CStr() ? text.CStr() : "", x_, y_, r, g, b, style, fast_});
  }

 private:
  std::vector<RecordedLine>& lines_;
  int x_ = 0, y_ = 0;
  bool fast_ = false;
};

// What the world objects asked of the gameplay screen.
class RecordingScreen : public GameplayScreen {
 public:
  ScoreText* NextScoreText() override {
    if (!textsFree) return nullptr;
    risingTexts.push_back(std::make_unique<RecordingText>(lines));
    return risingTexts.back().get();
  }
  WorldObject* PlayerTank() const override { return player; }
  bool IsMissionWon() const override { return missionWon; }
  bool Load() override { return true; }
  void StartLevel() override {}
  void FindPlayerTank(WorldObject* except) override { playerSearches.push_back(except); }
  void CreateMenuButton() override {}
  bool IsPauseMenuOpen() const override { return false; }
  void AddScore(int points) override { scores.push_back(points); }
  void ShowScoreText(const String& text, int x, int y) override {
    texts.push_back({std::string(text.CStr() ? text.CStr() : ""), x, y});
  }
  bool ShowsResultBox() const override { return false; }
  bool IsHintShowing() const override { return false; }
  void ShowHint(int hint, int, int) override { hints.push_back(hint); }
  int CameraX() const override { return 0; }
  int CameraY() const override { return 0; }

  struct Text {
    std::string text;
    int x, y;
  };
  std::vector<int> scores;
  std::vector<Text> texts;
  std::vector<int> hints;
  std::vector<WorldObject*> playerSearches;
  std::vector<RecordedLine> lines;
  std::vector<std::unique_ptr<RecordingText>> risingTexts;
  bool textsFree = true;  // false: every rising text is in use
  WorldObject* player = nullptr;
  bool missionWon = false;
};

class BattlefieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    host_ = std::make_unique<host::HeadlessHost>();
    host_->SetProgramPath((dir_ / "brastle").string());
    host::Install(host_.get());
    savedClasses_ = ObjectFactory::InstalledClasses();
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
  }

  void TearDown() override {
    if (game_) game_->gameScreen = nullptr;
    game_.reset();
    ObjectFactory::InstallClasses(savedClasses_);
    host::Install(nullptr);
    host_.reset();
  }

  // The application as the program makes it, not started: no resources,
  // layout values from the objects' own fallbacks.
  GameApp& Game() {
    if (!game_) game_ = MakeGameApp();
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
    return *game_;
  }

  // Started on the demo archive at 240 x 320.
  GameApp& StartedGame() {
    EXPECT_TRUE(CopyDemoArchive(dir_));
    game_ = MakeGameApp();
    EXPECT_TRUE(game_->LoadOptions());
    EXPECT_TRUE(game_->Initialise(240, 320));
    // The start-up screen's own tank would hold the player's pictures and
    // the shared tank images; these tests want them to themselves.
    game_->DestroyScreens();
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
    return *game_;
  }

  TestFolder folder_{"brastle_battlefield"};
  std::filesystem::path dir_ = folder_.Path();
  std::unique_ptr<host::HeadlessHost> host_;
  std::unique_ptr<GameApp> game_;
  WorldObjectCreator savedClasses_ = nullptr;
};
