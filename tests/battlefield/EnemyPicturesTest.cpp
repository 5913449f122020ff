// The enemy tank and missile pictures as the game loads them from the demo
// data, and where missiles draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Missile.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

// Loads the enemy tank and missile sprite sets through a started game and judges them by colour:
// the opaque pixels of a frame are averaged into an Rgb, and two frames count as different when
// their averages lie far enough apart. Missile drawing is checked on a small surface cleared to
// zero, where a nonzero pixel proves that something was drawn. Positions are 16.16 fixed point, so
// P is one pixel.
constexpr int32_t P = 65536;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

uint16_t PixelAt(Surface& s, int x, int y) {
  // Rows are BufferWidth apart, which need not equal the visible Width, and pixels are read as
  // 16-bit words.
  return static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x];
}

// The average colour of the clearly opaque pixels of a frame.
Rgb MeanOpaque(Surface& s) {
  Rgb sum;
  int n = 0;
  const uint8_t* alpha = s.Alpha();
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      // Pixels below alpha 200 are left out so soft edges do not pull the average. A null alpha
      // plane makes all pixels count.
      if (alpha && alpha[y * s.BufferWidth() + x] < 200) continue;
      uint16_t p = PixelAt(s, x, y);
      // Unpacks 5-6-5 and shifts each channel up to an 8-bit scale, so 0xFFFF adds 248, 252 and
      // 248.
      sum.r += (p >> 11) << 3, sum.g += ((p >> 5) & 63) << 2, sum.b += (p & 31) << 3;
      ++n;
    }
  }
  // A frame without opaque pixels keeps the zero sum, which avoids dividing by zero.
  if (n) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

double Distance(const Rgb& a, const Rgb& b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

// Works only on a surface cleared to 0 beforehand. Pure black drawing would not be noticed.
bool AnythingDrawn(Surface& s) {
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (PixelAt(s, x, y) != 0) return true;
    }
  }
  return false;
}

}  // namespace

// Twenty frames per class (four headings of four driving frames and a
// diagonal), and no two classes in the same colours.
TEST_F(BattlefieldTest, EnemyClassesHaveTheirOwnLook) {
  GameApp& game = StartedGame();
  std::vector<std::unique_ptr<Tank>> tanks;
  tanks.push_back(std::make_unique<Tank1>(&game));
  tanks.push_back(std::make_unique<Tank2>(&game));
  tanks.push_back(std::make_unique<Tank3>(&game));
  tanks.push_back(std::make_unique<Tank4>(&game));
  tanks.push_back(std::make_unique<Tank5>(&game));
  tanks.push_back(std::make_unique<GoodTankBonus>(&game));
  std::vector<Rgb> looks;
  for (auto& tank : tanks) {
    SCOPED_TRACE(tank->GetTypeId());
    ASSERT_TRUE(tank->LoadResources());
    ASSERT_NE(tank->spriteSet, nullptr);
    EXPECT_EQ(tank->spriteSet->frameCount, 20);
    Surface* frame = tank->spriteSet->Frame(0);
    ASSERT_NE(frame, nullptr);
    looks.push_back(MeanOpaque(*frame));
  }
  for (size_t i = 0; i < looks.size(); ++i) {
    // Starting at i + 1 compares each pair once: six looks give 15 comparisons.
    for (size_t j = i + 1; j < looks.size(); ++j) {
      EXPECT_GT(Distance(looks[i], looks[j]), 12.0) << i << " " << j;
    }
  }
}

// Three kinds of four directions, each with a blink frame that differs.
TEST_F(BattlefieldTest, MissileSetHasABlinkFrameForEveryDirection) {
  GameApp& game = StartedGame();
  Missile missile(&game);
  ASSERT_TRUE(missile.LoadResources());
  ASSERT_NE(missile.spriteSet, nullptr);
  ASSERT_EQ(missile.spriteSet->frameCount, 24);
  for (int kind = 0; kind < 3; ++kind) {
    for (int direction = 0; direction < 4; ++direction) {
      // A kind takes eight frames, four plain and then four blinking. Kind 2 with direction 3 is
      // frame 19 and its blink frame is 23, the last of the 24.
      int base = kind * 8 + direction;
      Rgb plain = MeanOpaque(*missile.spriteSet->Frame(base));
      Rgb blink = MeanOpaque(*missile.spriteSet->Frame(base + 4));
      EXPECT_GT(Distance(plain, blink), 8.0) << base;
    }
  }
}

struct MissileDrawCase {
  const char* name;
  int x, y;  // pixels; the surface is 40 x 40, camera at (0, 0)
  bool dying;
  bool drawn;
};

// Columns and rows run from 0 to 39, so position 40 starts just outside while 34 still overlaps.
// DyingInside repeats the position of Inside, so the flag alone decides its result.
const MissileDrawCase kMissileDrawCases[] = {
    {"Inside", 17, 17, false, true},
    {"OverlappingTheRightEdge", 34, 17, false, true},
    {"OnTheRightEdge", 40, 17, false, false},
    {"EndingOnTheLeftEdge", -6, 17, false, false},
    {"EndingOnTheTopEdge", 17, -6, false, false},
    {"OnTheBottomEdge", 17, 40, false, false},
    {"DyingInside", 17, 17, true, false},
};

class MissileDrawTest : public BattlefieldTest, public ::testing::WithParamInterface<MissileDrawCase> {};

TEST_P(MissileDrawTest, DrawsOnlyWhenOverlappingTheScreen) {
  const MissileDrawCase& row = GetParam();
  GameApp& game = StartedGame();
  Missile missile(&game);
  ASSERT_TRUE(missile.LoadResources());
  missile.rect.x = row.x * P;
  missile.rect.y = row.y * P;
  missile.SetKind(4, 0, 4 * P);
  if (row.dying) missile.flags |= FlagDying;
  Surface target(&game);
  ASSERT_TRUE(target.Create(40, 40));
  target.Clear(0, 0, 0);
  missile.Draw(&target, 0, 0);
  EXPECT_EQ(AnythingDrawn(target), row.drawn);
}

INSTANTIATE_TEST_SUITE_P(Missiles, MissileDrawTest, ::testing::ValuesIn(kMissileDrawCases),
                         [](const ::testing::TestParamInfo<MissileDrawCase>& info) { return std::string(info.param.name); });
