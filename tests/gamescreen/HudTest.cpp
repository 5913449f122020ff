// The HUD: the counting score, the health bar and heart, the texts and the
// pictures per screen size.
#include <gtest/gtest.h>

#include "game/battlefield/Hud.h"
#include "tests/gamescreen/GameScreenFixture.h"

namespace {

class HudTest : public GameScreenTest {
 protected:
  // Settings and counters have to be set before this call, since the HUD takes its first values
  // while the screen is made and does not animate toward them. The check is an EXPECT because an
  // ASSERT cannot stand in a function that returns a value.
  Hud& LoadedHud() {
    auto& screen = MakeScreen();
    EXPECT_NE(screen.GetHud(), nullptr);
    return *screen.GetHud();
  }
};

struct ScoreRow {
  const char* name;
  uint32_t score;
  // Zeros and digits together fill six places: 42 gives four zeros and two digits. A longer score
  // gets no zeros and is not cut.
  const char* zeros;
  const char* digits;
};

class HudScoreTest : public HudTest, public ::testing::WithParamInterface<ScoreRow> {};

TEST_P(HudScoreTest, SixDigitsWithGreyZeros) {
  Settings().score = GetParam().score;
  Hud& hud = LoadedHud();
  EXPECT_STREQ(hud.zerosText.CStr() ? hud.zerosText.CStr() : "", GetParam().zeros);
  EXPECT_STREQ(hud.scoreText.CStr(), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Rows, HudScoreTest,
                         ::testing::Values(ScoreRow{"Zero", 0, "00000", "0"},
                                           ScoreRow{"TwoDigits", 42, "0000", "42"},
                                           ScoreRow{"SixDigits", 123456, "", "123456"},
                                           ScoreRow{"SevenDigits", 1234567, "", "1234567"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, ShownScoreCountsUpByTwoAndDropsAtOnce) {
  Settings().score = 1000;
  Hud& hud = LoadedHud();
  EXPECT_EQ(hud.shownScore, 1000);  // the first value is taken as it is
  Settings().score = 1100;
  int frames = 0;
  while (hud.shownScore != 1100 && frames < 1000) {
    hud.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  Settings().score = 1101;
  hud.Update();
  EXPECT_EQ(hud.shownScore, 1101);  // never past the real score
  Settings().score = 10;
  hud.Update();
  EXPECT_EQ(hud.shownScore, 10);
  EXPECT_STREQ(hud.scoreText.CStr(), "10");
}

TEST_F(HudTest, TextsFollowTheirValues) {
  Settings().lives = 3;
  Settings().weaponLevel = 2;
  Game().enemyTotal = 12;
  Game().enemiesDestroyed = 5;
  Hud& hud = LoadedHud();
  EXPECT_STREQ(hud.livesText.CStr(), "x 3");
  // The weapon level counts from 0 but is shown from 1, so level 2 reads R3. The enemies text is
  // the total less the destroyed: 12 - 5 = 7.
  EXPECT_STREQ(hud.weaponText.CStr(), "R3");
  EXPECT_STREQ(hud.enemiesText.CStr(), "7");
  Settings().lives = 2;
  Game().enemiesDestroyed = 12;
  hud.Update();
  EXPECT_STREQ(hud.livesText.CStr(), "x 2");
  EXPECT_STREQ(hud.enemiesText.CStr(), "0");
}

struct HealthRow {
  const char* name;
  int health;
  int length, red, green;
};

class HudHealthTest : public HudTest, public ::testing::WithParamInterface<HealthRow> {};

// Full length 54.
TEST_P(HudHealthTest, BarLengthAndColour) {
  const HealthRow& row = GetParam();
  Settings().health = static_cast<uint16_t>(row.health);
  Hud& hud = LoadedHud();
  EXPECT_EQ(hud.barLength, row.length);
  EXPECT_EQ(hud.barRed, row.red);
  EXPECT_EQ(hud.barGreen, row.green);
  EXPECT_EQ(hud.barBlue, 0);
}

// The length is 54 * health / 100 rounded down: 25 gives 13.5, so 13. Up to 50, red stays at 255
// and green is 255 * health / 50. Above 50, green stays at 255 and red is 255 - 255 * (health -
// 50) / 50 with the quotient rounded down, so 75 gives 255 - 127 = 128. Health above 100 counts as
// 100.
INSTANTIATE_TEST_SUITE_P(Rows, HudHealthTest,
                         ::testing::Values(HealthRow{"Full", 100, 54, 0, 255},
                                           HealthRow{"Dead", 0, 0, 255, 0},
                                           HealthRow{"Quarter", 25, 13, 255, 127},
                                           HealthRow{"Half", 50, 27, 255, 255},
                                           HealthRow{"ThreeQuarters", 75, 40, 128, 255},
                                           HealthRow{"AlmostFull", 99, 53, 6, 255},
                                           HealthRow{"One", 1, 0, 255, 5},
                                           HealthRow{"AboveTheMaximum", 150, 54, 0, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged record can carry more than full health: the bar stays inside the
// lives panel.
TEST_F(HudTest, BarNeverPaintsPastItsPanel) {
  Settings().health = 400;
  auto& screen = MakeScreen();
  screen.StartLevel();
  Hud& hud = *screen.GetHud();
  Surface* buffer = Game().backBuffer;
  buffer->Clear(0, 0, 0);
  hud.Draw(buffer);
  const LayoutMetrics& m = Game().metrics;
  int barX = m.Entry(Metric::kLivesPanelX) + m.Entry(Metric::kHealthBarOffsetX);
  int barY = hud.barY + m.Entry(Metric::kLivesPanelY) + m.Entry(Metric::kHealthBarOffsetY);
  int full = m.Entry(Metric::kHealthBarLength);
  auto pixel = [&](int x, int y) {
    return static_cast<const uint16_t*>(buffer->Pixels())[y * buffer->BufferWidth() + x];
  };
  const uint16_t green = 0x07E0;
  EXPECT_EQ(pixel(barX + full - 1, barY), green);
  // Without the limit, health 400 would give a bar of four full lengths, so that stretch is
  // searched for green as far as the buffer reaches.
  for (int x = barX + full; x < barX + 4 * full && x < buffer->Width(); ++x) {
    EXPECT_NE(pixel(x, barY), green) << "x " << x;
  }
}

// ------------------------------------------------------------ the heart

std::vector<int32_t> Scales(Hud& hud, int frames, int32_t Hud::*scale) {
  // Records the scale after each update; the member pointer picks growScale or shrinkScale. The
  // first entry is already one step into the animation.
  std::vector<int32_t> out;
  for (int i = 0; i < frames; ++i) {
    hud.Update();
    out.push_back(hud.*scale);
  }
  return out;
}

TEST_F(HudTest, FirstValueDoesNotAnimate) {
  Settings().health = 30;
  Hud& hud = LoadedHud();
  EXPECT_EQ(hud.growStep, 0);
  EXPECT_EQ(hud.shrinkStep, 0);
  EXPECT_EQ(hud.HeartScale(), Hud::kUnit);
}

TEST_F(HudTest, HeartSwellsForEightFramesOnARise) {
  Settings().health = 50;
  Hud& hud = LoadedHud();
  Settings().health = 60;
  // A step is 6554, a tenth of the unit 65536. Four steps lead up to the peak 91750, 1.4 times the
  // unit, where the last is cut short from 91752. Four lead back, and the final 65534 is raised to
  // 65536.
  EXPECT_EQ(Scales(hud, 9, &Hud::growScale),
            (std::vector<int32_t>{72090, 78644, 85198, 91750, 85196, 78642, 72088, 65536, 65536}));
  EXPECT_EQ(hud.shrinkScale, Hud::kUnit);
}

TEST_F(HudTest, HeartShrinksOnceWhenHealthDropsToZero) {
  Settings().health = 100;
  Hud& hud = LoadedHud();
  Settings().health = 0;
  // The same step of 6554, downward: the fourth would reach 39320 and stops at 39322, 0.6 of the
  // unit. On the way back 65538 is limited to 65536. The ninth value shows that the animation does
  // not start again while health stays at 0.
  EXPECT_EQ(Scales(hud, 9, &Hud::shrinkScale),
            (std::vector<int32_t>{58982, 52428, 45874, 39322, 45876, 52430, 58984, 65536, 65536}));
  EXPECT_EQ(hud.barLength, 0);
  EXPECT_EQ(hud.barRed, 255);
  EXPECT_EQ(hud.growScale, Hud::kUnit);
}

TEST_F(HudTest, ShrinkingHeartIsDrawnAtItsScale) {
  Settings().health = 100;
  Hud& hud = LoadedHud();
  Settings().health = 40;
  Scales(hud, 3, &Hud::shrinkScale);
  // This is the third value of the shrinking sequence. A drop from 100 to 40 gives the same scale
  // here as one to 0, so the size of the loss does not matter.
  EXPECT_EQ(hud.HeartScale(), 45874);
}

// ------------------------------------------------------------ size variants

struct SizeRow {
  const char* name;
  int width, height;
  int barWidth, upperWidth, enemiesWidth;
};

class HudSizeTest : public HudTest, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(HudSizeTest, PicturesByDisplayType) {
  const SizeRow& row = GetParam();
  StartAt(row.width, row.height);
  Hud& hud = LoadedHud();
  ASSERT_TRUE(hud.loaded);
  EXPECT_EQ(hud.bottomBar->Width(), row.barWidth);
  EXPECT_EQ(hud.upperStrip->Width(), row.upperWidth);
  EXPECT_EQ(hud.enemiesPanel->Width(), row.enemiesWidth);
  EXPECT_EQ(hud.barY, row.height - Game().metrics.Entry(Metric::kBottomBar));
  EXPECT_EQ(hud.bottomBar->Alpha(), nullptr);  // drawn opaque
  EXPECT_GT(hud.digitWidth, 0);
}

// The rows fit a bottom bar chosen by width, 320 pixels up to a 320 wide screen and 800 above, and
// panels chosen by the shorter side, so 480 x 320 pairs the wide bar with the small panels. The
// bar picture can be wider than the screen, as at 240.
INSTANTIATE_TEST_SUITE_P(Rows, HudSizeTest,
                         ::testing::Values(SizeRow{"S240x320", 240, 320, 320, 100, 52},
                                           SizeRow{"S320x240", 320, 240, 320, 100, 52},
                                           SizeRow{"S320x480", 320, 480, 320, 100, 52},
                                           SizeRow{"S480x320", 480, 320, 800, 100, 52},
                                           SizeRow{"S480x640", 480, 640, 800, 200, 80},
                                           SizeRow{"S480x800", 480, 800, 800, 200, 80},
                                           SizeRow{"S800x480", 800, 480, 800, 200, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
