/*
 * Checks how GameSettings travels to the options file and back, and how its ten-entry score table
 * ranks and changes. SettingsApp plugs a GameSettings object into the app's option loading and
 * saving, so a test can save, edit raw bytes at fixed offsets and load the result with another
 * app. LoadOptions has to run before Get, which reads the app's options pointer. The score,
 * campaign and control mode tests skip the file and use a GameSettings built without an app.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/LittleEndian.h"
#include "game/core/GameSettings.h"
#include "game/core/LayoutMetrics.h"
#include "tests/app/OptionsFileFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class SettingsApp : public TestApp {
 public:
  // Get casts this pointer back to GameSettings, so storing another type here would break it.
  bool CreateOptions() override {
    options = new GameSettings(this);
    return true;
  }
  GameSettings& Get() { return *static_cast<GameSettings*>(options); }
};

class GameSettingsTest : public OptionsFileTest {
 protected:
  // A fresh file written from the defaults.
  Bytes DefaultFile() {
    // The expectations are non-fatal because a gtest ASSERT needs a function that returns void.
    SettingsApp app;
    EXPECT_TRUE(app.LoadOptions());
    EXPECT_TRUE(app.SaveOptions());
    return ReadFile();
  }
  // Picks values inside the limits that loading enforces, for example lives 7 under 99 and
  // playerSpeed 150000 under 170394, so a round trip must return them unchanged.
  static void Customise(GameSettings& s) {
    s.progress = 41;
    s.language = 1;
    s.displayMode = 1;
    s.lives = 7;
    s.score = 123456;
    s.playerSpeed = 150000;
    s.health = 55;
    s.weaponLevel = 4;
    s.hintsOn = 0;
    s.hintFlags = 0x1234;
    s.tankHighlight = 0;
    s.tankColour = 5;
    s.controlMode = 3;
    s.tiltCalibration = 0xDEADBEEF;
    s.tiltOn = 0;
    s.fireButtonMode = 2;
    s.reserved200 = 9;
    s.reserved214 = 81;
    s.reserved208[2] = 7;
  }
};

TEST_F(GameSettingsTest, FreshFileLayoutHasTheFourTagsAndTheDefaults) {
  Bytes file = DefaultFile();
  ASSERT_GE(file.size(), 268u);
  auto tag = [&](size_t at) { return std::string(file.begin() + at, file.begin() + at + 4); };
  EXPECT_EQ(tag(0), "APPS");
  EXPECT_EQ(tag(188), "APPE");
  EXPECT_EQ(tag(192), "DRVS");
  EXPECT_EQ(tag(264), "DRVE");
  EXPECT_EQ(LoadLe16(&file[196]), 292);  // block size
  EXPECT_EQ(LoadLe16(&file[198]), 1);    // block version
  EXPECT_EQ(file[208], 1);
  EXPECT_EQ(file[209], 1);
  EXPECT_EQ(file[212], 2);                 // display mode VGA
  EXPECT_EQ(LoadLe16(&file[214]), 80);
  EXPECT_EQ(file[216], 3);                 // lives
  // 16.16 fixed point: 2 * 65536 = 131072.
  EXPECT_EQ(LoadLe32(&file[224]), 131072u);  // 2.0
  EXPECT_EQ(LoadLe16(&file[228]), 100);    // health
  EXPECT_EQ(file[232], 1);                 // hints on
  EXPECT_EQ(file[240], 1);                 // tank highlight
  EXPECT_EQ(LoadLe32(&file[248]), 1u);     // tilt on
  // Key entries 6 and 7 are the soft keys, 8..10 unbound.
  EXPECT_EQ(LoadLe32(&file[24 + 4 * 6]), 112u);
  EXPECT_EQ(LoadLe32(&file[24 + 4 * 7]), 113u);
  EXPECT_EQ(LoadLe32(&file[24 + 4 * 8]), 0u);
  // The table: "Arvo" 4500 first.
  EXPECT_EQ(LoadLe16(&file[268]), 4);
  // A table entry is a 16-bit length, the characters and a 32-bit score, so a four-letter name at
  // 270 puts its score at 274.
  EXPECT_EQ(std::string(file.begin() + 270, file.begin() + 274), "Arvo");
  EXPECT_EQ(LoadLe32(&file[274]), 4500u);
}

TEST_F(GameSettingsTest, EveryFieldAndTheTableSurviveARoundTrip) {
  {
    // The inner scope destroys this app before the second one loads, so the values checked below
    // have to come from the file.
    SettingsApp app;
    ASSERT_TRUE(app.LoadOptions());
    Customise(app.Get());
    app.Get().SetScoreName(0, String(""));  // an empty name
    // A length of 300 does not fit in one byte, so this name needs both bytes of the stored
    // length.
    app.Get().SetScoreName(9, String(std::string(300, 'n').c_str()));
    app.Get().highScores->rememberedName = String("Zed");
    ASSERT_TRUE(app.SaveOptions());
  }
  SettingsApp app;
  ASSERT_TRUE(app.LoadOptions());
  // LoadOptions also returns true when it falls back to the defaults, so this flag is what shows
  // that the file was accepted.
  EXPECT_EQ(app.optionsLoadFailed, 0);
  GameSettings& s = app.Get();
  EXPECT_EQ(s.progress, 41);
  EXPECT_EQ(s.language, 1);
  EXPECT_EQ(s.displayMode, 1);
  EXPECT_EQ(s.lives, 7);
  EXPECT_EQ(s.score, 123456u);
  EXPECT_EQ(s.playerSpeed, 150000);
  EXPECT_EQ(s.health, 55);
  EXPECT_EQ(s.weaponLevel, 4);
  EXPECT_EQ(s.hintsOn, 0);
  EXPECT_EQ(s.hintFlags, 0x1234u);
  EXPECT_EQ(s.tankHighlight, 0);
  EXPECT_EQ(s.tankColour, 5);
  EXPECT_EQ(s.controlMode, 3);
  EXPECT_EQ(s.tiltCalibration, 0xDEADBEEFu);
  EXPECT_EQ(s.tiltOn, 0u);
  EXPECT_EQ(s.fireButtonMode, 2u);
  EXPECT_EQ(s.reserved200, 9u);
  EXPECT_EQ(s.reserved214, 81);
  EXPECT_EQ(s.reserved208[2], 7);
  EXPECT_TRUE(s.highScores->names[0].IsEmpty());
  EXPECT_EQ(s.highScores->names[9].Length(), 300);
  EXPECT_TRUE(String::EqualsText(s.highScores->names[1], "Brisanela"));
  EXPECT_EQ(s.highScores->scores[9], 450u);
  EXPECT_TRUE(String::EqualsText(s.highScores->rememberedName, "Zed"));
}

TEST_F(GameSettingsTest, ADamagedFileGivesTheDefaults) {
  Bytes good;
  {
    SettingsApp app;
    ASSERT_TRUE(app.LoadOptions());
    Customise(app.Get());
    ASSERT_TRUE(app.SaveOptions());
    good = ReadFile();
  }
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes badEnd = good;
  // DRVE fills bytes 264 to 267, so this spoils its second letter.
  badEnd[265] = 'X';
  Bytes truncatedTable(good.begin(), good.end() - 3);
  // Keeps bytes 0 to 267, which ends the file right after DRVE.
  Bytes noTable(good.begin(), good.begin() + 268);
  Bytes badStart = good;
  // One letter in the wrong case is enough to reject the tag.
  badStart[192] = 'd';
  for (const Case& c : {Case{"bad DRVE", badEnd}, Case{"truncated table", truncatedTable},
                        Case{"no table", noTable}, Case{"bad DRVS", badStart}}) {
    WriteFile(c.bytes);
    SettingsApp app;
    ASSERT_TRUE(app.LoadOptions());
    EXPECT_EQ(app.optionsLoadFailed, 1) << c.what;
    // Customise saved 7 lives. In the truncated table case the fixed fields are intact, yet they
    // too must go back to the defaults instead of being half kept.
    EXPECT_EQ(app.Get().lives, 3) << c.what;
    EXPECT_EQ(app.Get().progress, 0) << c.what;
    EXPECT_EQ(app.Get().health, 100) << c.what;
    EXPECT_EQ(app.Get().score, 0u) << c.what;
    EXPECT_TRUE(String::EqualsText(app.Get().highScores->names[0], "Arvo")) << c.what;
  }
}

TEST_F(GameSettingsTest, OutOfRangeFieldsAreClamped) {
  Bytes file = DefaultFile();
  StoreLe16(&file[204], 500);  // progress
  file[216] = 250;             // lives
  // The largest positive signed 32-bit value; it comes back as 170394, about 2.6 in 16.16 fixed
  // point.
  StoreLe32(&file[224], 0x7FFFFFFF);  // speed
  StoreLe16(&file[228], 900);  // health
  file[230] = 77;              // weapon level
  file[241] = 200;             // tank colour
  file[242] = 9;               // control mode
  StoreLe16(&file[196], 0xFFFF);  // block size is kept, never used as a length
  WriteFile(file);
  SettingsApp app;
  ASSERT_TRUE(app.LoadOptions());
  GameSettings& s = app.Get();
  // An out-of-range value is corrected in place and does not count as a damaged file.
  EXPECT_EQ(app.optionsLoadFailed, 0);
  EXPECT_EQ(s.progress, GameSettings::kMaxProgress);
  EXPECT_EQ(s.lives, 99);
  EXPECT_EQ(s.playerSpeed, 170394);
  EXPECT_EQ(s.health, 100);
  EXPECT_EQ(s.weaponLevel, 5);
  EXPECT_EQ(s.tankColour, 6);
  EXPECT_EQ(s.controlMode, 4);
  EXPECT_EQ(s.blockSize, 0xFFFF);
  EXPECT_TRUE(String::EqualsText(s.highScores->names[0], "Arvo"));
}

using GameSettingsScores = AppTest;

// Ranks count from 0, and a score must beat an entry to take its place: 900 only ties with index
// 8, so it gets 9, while 901 gets 8.
TEST_F(GameSettingsScores, RankTable) {
  GameSettings s(nullptr);
  s.SetDefaults();
  struct Case {
    uint32_t score;
    int rank;
  } cases[] = {
      {0, -1},    {449, -1}, {450, -1},  // equal to the 10th stays out
      {451, 9},   {4499, 1}, {4500, 1},  // ties go below the existing entry
      {4501, 0},  {900, 9},  {901, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(s.FindScoreRank(c.score), c.rank) << c.score;
}

TEST_F(GameSettingsScores, InsertingAtTheTopMovesEveryEntryDown) {
  GameSettings s(nullptr);
  s.SetDefaults();
  EXPECT_EQ(s.InsertScore(9999, String("Top")), 0);
  EXPECT_TRUE(String::EqualsText(s.highScores->names[0], "Top"));
  EXPECT_EQ(s.highScores->scores[0], 9999u);
  EXPECT_TRUE(String::EqualsText(s.highScores->names[1], "Arvo"));
  EXPECT_TRUE(String::EqualsText(s.highScores->names[9], "Istvo"));  // Jorna dropped out
  EXPECT_EQ(s.InsertScore(10, String("Low")), -1);
  EXPECT_EQ(s.InsertScore(901, String("Last")), 9);  // Istvo 900 is now the 10th
  EXPECT_TRUE(String::EqualsText(s.highScores->names[9], "Last"));
  s.SetScoreName(9, String("Renamed"));
  // Indexes outside 0 to 9 leave the table alone.
  s.SetScoreName(10, String("Ignored"));
  s.SetScoreName(-1, String("Ignored"));
  EXPECT_TRUE(String::EqualsText(s.highScores->names[9], "Renamed"));
  s.ResetHighScores();
  EXPECT_TRUE(String::EqualsText(s.highScores->names[0], "Arvo"));
  EXPECT_EQ(s.highScores->scores[9], 450u);
}

TEST_F(GameSettingsScores, WithoutATableNothingRanks) {
  GameSettings s(nullptr);
  s.SetDefaults();
  s.highScores.reset();
  EXPECT_EQ(s.FindScoreRank(99999), -1);
  EXPECT_EQ(s.InsertScore(99999, String("x")), -1);
  // There is no result to check here; the call only has to return although the table is gone.
  s.SetScoreName(0, String("x"));
}

TEST_F(GameSettingsScores, ResetCampaign) {
  GameSettings s(nullptr);
  s.SetDefaults();
  s.lives = 9;
  s.score = 77;
  s.ResetCampaign();
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.score, 0u);
}

TEST_F(GameSettingsTest, ControlModeDefaultFollowsTheDevice) {
  struct Case {
    const char* oem;
    int mode;
  } cases[] = {{"SAMSUNG SGH-i900", 1}, {"Brastle Desktop", 0}, {"MotoQ", 0}};
  for (const Case& c : cases) {
    std::string oem(c.oem);
    // Set before the settings are built, since the default control mode depends on the device
    // name. Copying char by char widens correctly because these names are plain ASCII.
    host_->SetOemInfo(std::u16string(oem.begin(), oem.end()));
    GameSettings s(nullptr);
    s.SetDefaults();
    EXPECT_EQ(s.controlMode, c.mode) << c.oem;
  }
}

}  // namespace
