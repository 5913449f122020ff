// The player's tank pictures as the game loads them: the frames the tank
// picks, the seven tints, and the effects around it. With BRASTLE_TANK_SHEET
// naming a PNG path, the frames in every tint are also written there as a
// contact sheet to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/GoodTank.h"
#include "game/core/GameSettings.h"
#include "tests/battlefield/BattlefieldFixture.h"
#include "tools/pakgen/ImageWriters.h"

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb PixelAt(Surface& s, int x, int y) {
  uint16_t p = static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x];
  return {static_cast<double>((p >> 11) << 3), static_cast<double>(((p >> 5) & 63) << 2),
          static_cast<double>((p & 31) << 3)};
}

int AlphaAt(Surface& s, int x, int y) {
  const uint8_t* a = s.Alpha();
  return a ? a[y * s.BufferWidth() + x] : 255;
}

// The average colour of the opaque pixels of a frame.
Rgb MeanOpaque(Surface& s) {
  Rgb sum;
  int n = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (AlphaAt(s, x, y) < 250) continue;
      Rgb c = PixelAt(s, x, y);
      sum.r += c.r, sum.g += c.g, sum.b += c.b;
      ++n;
    }
  }
  if (n) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

double Distance(const Rgb& a, const Rgb& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The sum of differences between two frames of one size.
double FrameDifference(Surface& a, Surface& b) {
  double d = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      d += Distance(PixelAt(a, x, y), PixelAt(b, x, y)) + std::abs(AlphaAt(a, x, y) - AlphaAt(b, x, y));
    }
  }
  return d;
}

// Frames composed 3x on a checker of grass, one row per tint.
class ContactSheet {
 public:
  ContactSheet(int columns, int rows, int cell) : cell_(cell), w_(columns * cell * 3), h_(rows * cell * 3) {
    rgb_.resize(static_cast<size_t>(w_) * h_ * 3);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        bool dark = ((x / 75) + (y / 75)) & 1;
        uint8_t* p = &rgb_[(static_cast<size_t>(y) * w_ + x) * 3];
        p[0] = dark ? 88 : 126, p[1] = dark ? 128 : 160, p[2] = dark ? 56 : 78;
      }
    }
  }
  void Put(int column, int row, Surface& s, Rgb maskColour = {-1, 0, 0}) {
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        double a = AlphaAt(s, x, y) / 255.0;
        Rgb c = maskColour.r >= 0 ? maskColour : PixelAt(s, x, y);
        for (int j = 0; j < 9; ++j) {
          int px = (column * cell_ + x) * 3 + j % 3, py = (row * cell_ + y) * 3 + j / 3;
          if (px >= w_ || py >= h_) continue;
          uint8_t* p = &rgb_[(static_cast<size_t>(py) * w_ + px) * 3];
          p[0] = static_cast<uint8_t>(c.r * a + p[0] * (1 - a));
          p[1] = static_cast<uint8_t>(c.g * a + p[1] * (1 - a));
          p[2] = static_cast<uint8_t>(c.b * a + p[2] * (1 - a));
        }
      }
    }
  }
  void Write(const char* path) const {
    std::vector<uint8_t> png = EncodePng(w_, h_, PngColour::Rgb, rgb_);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
  }

 private:
  int cell_, w_, h_;
  std::vector<uint8_t> rgb_;
};

class TankPicturesTest : public BattlefieldTest {
 protected:
  SpriteSet* PlayerSet(GameApp& game) { return game.GetSpriteSetManager()->Find("GoodTank"); }
};

TEST_F(TankPicturesTest, PlayerSetHoldsTheTwentyFramesTheTankPicks) {
  GameApp& game = StartedGame();
  GoodTank tank(&game);
  ASSERT_TRUE(tank.LoadResources());
  ASSERT_NE(tank.spriteSet, nullptr);
  ASSERT_EQ(tank.spriteSet->frameCount, 20);
  for (int i = 0; i < 20; ++i) {
    Surface* frame = tank.spriteSet->Frame(i);
    ASSERT_NE(frame, nullptr) << i;
    // Larger than the tank's 24-pixel cell: the barrel and the shadow stick out.
    EXPECT_GE(frame->Width(), 24) << i;
    EXPECT_EQ(frame->Width(), frame->Height()) << i;
    EXPECT_GT(AlphaAt(*frame, frame->Width() / 2, frame->Height() / 2), 250) << i;
    EXPECT_EQ(AlphaAt(*frame, 0, 0), 0) << i;
  }
}

// The start-up screen shows frames 5..8 one after another as a tank driving
// right: each differs from the last (the treads run), all face the same way.
TEST_F(TankPicturesTest, FramesFiveToEightDriveRight) {
  GameApp& game = StartedGame();
  GoodTank tank(&game);
  ASSERT_TRUE(tank.LoadResources());
  SpriteSet& set = *tank.spriteSet;
  for (int i = 5; i < 8; ++i) {
    EXPECT_GT(FrameDifference(*set.Frame(i), *set.Frame(i + 1)), 0.0) << i;
  }
  EXPECT_GT(FrameDifference(*set.Frame(8), *set.Frame(5)), 0.0);
  // The barrel reaches further right than left of the centre.
  Surface& right = *set.Frame(5);
  int c = right.Height() / 2, w = right.Width();
  EXPECT_GT(AlphaAt(right, w - 4, c), 200);
  EXPECT_LT(AlphaAt(right, 2, c), 60);
}

TEST_F(TankPicturesTest, SevenTintsTellTanksApart) {
  GameApp& game = StartedGame();
  ContactSheet sheet(21, 9, 36);
  std::vector<Rgb> means;
  for (int colour = 0; colour < GoodTank::kTints; ++colour) {
    game.Settings()->tankColour = static_cast<uint8_t>(colour);
    auto tank = std::make_unique<GoodTank>(&game);
    ASSERT_TRUE(tank->LoadResources()) << colour;
    means.push_back(MeanOpaque(*tank->spriteSet->Frame(0)));
    for (int i = 0; i < tank->spriteSet->frameCount; ++i) sheet.Put(i, colour, *tank->spriteSet->Frame(i));
  }
  for (int a = 0; a < GoodTank::kTints; ++a) {
    for (int b = a + 1; b < GoodTank::kTints; ++b) {
      EXPECT_GT(Distance(means[a], means[b]), 12.0) << a << " and " << b;
    }
  }
  // The pad, the stars and the alpha pictures on the last row.
  SpriteSet* pad = game.GetSpriteSetManager()->Find("TankCreator");
  SpriteSet* stars = game.GetSpriteSetManager()->Find("Stars");
  ASSERT_TRUE(pad && pad->Acquire());
  ASSERT_TRUE(stars && stars->Acquire());
  int column = 0;
  for (int i = 0; i < pad->frameCount; ++i) sheet.Put(column++, 7, *pad->Frame(i));
  for (int i = 0; i < stars->frameCount; i += 3) sheet.Put(column++, 7, *stars->Frame(i), {255, 255, 255});
  for (const char* name : {"img_final\\_pak_smoke_a.jpg", "img_final\\_pak_frozentank_a.jpg",
                           "img_final\\_pak_tutorial_target.jpg"}) {
    std::unique_ptr<Surface> image(DecodeJpegAlpha(&game, game.GetImagesFolder() + String(name)));
    ASSERT_NE(image, nullptr) << name;
    Rgb tint = column == 10 ? Rgb{0, 0, 0} : column == 11 ? Rgb{192, 192, 255} : Rgb{255, 0, 0};
    sheet.Put(column, 7, *image, tint);
    column += (image->Width() + 35) / 36;
  }
  pad->Release();
  stars->Release();
  if (const char* path = std::getenv("BRASTLE_TANK_SHEET")) sheet.Write(path);
}

}  // namespace
