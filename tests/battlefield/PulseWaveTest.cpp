// The pulse wave: where it starts, the squares it sweeps frame by frame, when
// it ends, and the glow it paints over the back buffer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/battlefield/PulseWave.h"
#include "tests/battlefield/BattlefieldFixture.h"

namespace {

struct Square {
  int x, y, w, h;
  // EXPECT_EQ needs this operator to compare the recorded squares.
  bool operator==(const Square& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Takes the place of the gameplay screen and writes down each square the wave asks it to clear, in
// order, instead of acting on tanks.
class SweepScreen : public RecordingScreen {
 public:
  void KillTanksInSquare(int x, int y, int w, int h) override { squares.push_back({x, y, w, h}); }
  std::vector<Square> squares;
};

class PulseWaveTest : public BattlefieldTest {
 protected:
  std::unique_ptr<PulseWave> Wave(GameApp& game, int x, int y) {
    auto wave = std::make_unique<PulseWave>(&game);
    EXPECT_TRUE(wave->LoadResources());
    // The tank is gone when this helper returns. What the tests read afterwards is the centre that
    // Attach left in the wave's glow.
    WorldObject tank(&game);
    // The corner lies 12 pixels before the centre of a 25-pixel tank. Multiplying instead of
    // shifting matters because the corner can be negative, as for a wave at (10, 10), where it is
    // -2.
    tank.rect = {(x - 12) * 65536, (y - 12) * 65536, 25 << 16, 25 << 16};
    wave->Attach(tank);
    return wave;
  }

  // Makes a black picture in any pixel format, so each pixel that is not zero later was painted by
  // the glow.
  std::unique_ptr<Surface> Screen(GameApp& game, PixelFormat format, int bits, int w, int h) {
    auto s = std::make_unique<Surface>(&game, format, bits);
    EXPECT_TRUE(s->Create(w, h));
    s->Clear(0, 0, 0);
    return s;
  }
};

TEST_F(PulseWaveTest, ItSweepsThirteenGrowingSquaresAroundWhereTheTankStood) {
  GameApp& game = Game();
  SweepScreen screen;
  // The screen has to be in place before the first update, or the early squares would go
  // unrecorded.
  game.gameScreen = &screen;
  auto wave = Wave(game, 300, 200);
  EXPECT_EQ(wave->glow.centreX, 300);
  EXPECT_EQ(wave->glow.centreY, 200);
  EXPECT_EQ(wave->glow.radius, 40);
  int updates = 0;
  // The limit of 100 ends the loop if the wave fails to remove itself, so the test fails instead
  // of hanging.
  while (!wave->Has(FlagRemoved) && updates < 100) {
    wave->Update();
    ++updates;
  }
  EXPECT_EQ(updates, 13);
  ASSERT_EQ(screen.squares.size(), 13u);
  // The radius grows before the sweep: from 40 it is 50 on the first update, giving 300 - 50 =
  // 250, 200 - 50 = 150 and a side of 100.
  EXPECT_EQ(screen.squares.front(), (Square{250, 150, 100, 100}));
  // The thirteenth update reaches radius 170 and still sweeps before the wave is gone: 300 - 170 =
  // 130, 200 - 170 = 30 and a side of 340.
  EXPECT_EQ(screen.squares.back(), (Square{130, 30, 340, 340}));
}

TEST_F(PulseWaveTest, WithoutTheGameplayScreenItStillGrowsAndEnds) {
  GameApp& game = Game();
  auto wave = Wave(game, 10, 10);
  // Twelve updates are one short of the full life, so the wave must still be there; the next one
  // ends it on the same count as with a screen.
  for (int i = 0; i < 12; ++i) wave->Update();
  EXPECT_FALSE(wave->Has(FlagRemoved));
  wave->Update();
  EXPECT_TRUE(wave->Has(FlagRemoved));
}

// A resumed wave's centre may be any 32-bit value; neither its sweep nor
// its glow may wrap around onto the map or the screen.
TEST_F(PulseWaveTest, AWaveAtTheEdgeOfTheNumbersNeitherSweepsNorPaintsAcrossThem) {
  GameApp& game = Game();
  SweepScreen screen;
  game.gameScreen = &screen;
  PulseWave wave(&game);
  wave.glow.SetCentre(INT32_MIN + 5, INT32_MAX - 5, 40);
  wave.Update();
  ASSERT_EQ(screen.squares.size(), 1u);
  // The left edge would be INT32_MIN + 5 - 50, below the smallest number, so it is held at
  // INT32_MIN. The top edge, INT32_MAX - 5 - 50, still fits and is left as it is.
  EXPECT_EQ(screen.squares[0], (Square{INT32_MIN, INT32_MAX - 55, 100, 100}));

  auto picture = Screen(game, kPixelFormat565, 16, 100, 100);
  wave.glow.screenWidth = wave.glow.screenHeight = 100;
  // With a radius of 170 a wrapped centre of -1 would cover the whole 100 x 100 picture, so a wrap
  // could not go unnoticed.
  wave.glow.SetCentre(INT32_MAX, 20, 170);
  wave.glow.Draw(picture.get(), INT32_MIN, 0);  // 2^32 - 1 pixels off, not -1
  const SurfaceView v = picture->View();
  // ASSERT stops at the first painted pixel instead of reporting up to ten thousand of them.
  for (int i = 0; i < 100 * 100; ++i) ASSERT_EQ(v.Words()[i], 0) << i;
}

struct TurnRow {
  const char* name;
  OrientationMode mode;
  int centreX, centreY;  // in the 40 x 60 buffer
};

class GlowTurned : public PulseWaveTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(GlowTurned, OnATurnedScreenTheSquareLiesAroundTheTurnedCentre) {
  GameApp& game = Game();
  // The turn maps the logical centre (10, 15) into the 40 x 60 buffer. Turned by 90 it lies at x =
  // 15, y = 59 - 10 = 49; turned by 270 at x = 39 - 15 = 24, y = 10.
  game.orientationMode = GetParam().mode;
  auto buffer = Screen(game, kPixelFormat565, 16, 40, 60);
  PulseWaveGlow glow;
  // This glow belongs to no wave, so the game whose orientation it needs is handed to it directly.
  glow.app = &game;
  glow.screenWidth = 60;  // the logical screen, turned against the buffer
  glow.screenHeight = 40;
  glow.SetCentre(10, 15, 8);
  glow.Draw(buffer.get(), 0, 0);
  // The limits start outside the buffer on the wrong side, so the first painted pixel replaces all
  // four. If nothing is painted they stay as they are and the checks fail.
  int left = 99, right = -1, top = 99, bottom = -1;
  const SurfaceView v = buffer->View();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x)
      if (v.WordRow(y)[x] != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  game.orientationMode = OrientationNormal;
  // Every second pixel from the corner (centre - 8) to just before centre + 8.
  EXPECT_EQ(left, GetParam().centreX - 8);
  // For the 90-degree case the painted columns are 7, 9 and so on up to 21, which is 15 + 6.
  EXPECT_EQ(right, GetParam().centreX + 6);
  EXPECT_EQ(top, GetParam().centreY - 8);
  EXPECT_EQ(bottom, GetParam().centreY + 6);
}

INSTANTIATE_TEST_SUITE_P(Modes, GlowTurned,
                         ::testing::Values(TurnRow{"Turned90", OrientationTurned90, 15, 49},
                                           TurnRow{"Turned270", OrientationTurned270, 24, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadiusRow {
  const char* name;
  int32_t radius;
  bool accepted;
};

class ResumedRadius : public BattlefieldTest, public ::testing::WithParamInterface<RadiusRow> {};

TEST_P(ResumedRadius, OnlyRadiiAWaveReachesAreRead) {
  PulseWave wave(&Game());
  MemoryFile in;
  // The radius is the last number of the record, so the fields before it must be present and in
  // this order for it to be read at all.
  ASSERT_TRUE(Fill(in, Record().I16(5).I16(6).U8(0).I32(70).I32(80).I32(GetParam().radius).bytes()));
  EXPECT_EQ(wave.ReadDefinition(in), GetParam().accepted);
  if (GetParam().accepted) { EXPECT_EQ(wave.glow.radius, GetParam().radius); }
}

// The rows sit on both sides of each limit: 39 and 171 are refused, 40 and 170 accepted. Zero lies
// outside that range but passes as the radius of a wave not yet attached.
INSTANTIATE_TEST_SUITE_P(Radii, ResumedRadius,
                         ::testing::Values(RadiusRow{"ZeroAsMade", 0, true}, RadiusRow{"Negative", -10, false},
                                           RadiusRow{"BelowStart", 39, false},
                                           RadiusRow{"Start", 40, true}, RadiusRow{"Last", 170, true},
                                           RadiusRow{"PastLast", 171, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PulseWaveTest, TheGlowIsADitheredSquareClearAtItsCentre) {
  GameApp& game = Game();
  auto screen = Screen(game, kPixelFormat565, 16, 240, 320);
  PulseWave wave(&game);
  wave.glow.screenWidth = 240;
  wave.glow.screenHeight = 320;
  wave.glow.SetCentre(121, 161, 60);  // camera at 1, 1: screen centre (120, 160)
  wave.Draw(screen.get(), 1, 1);
  const SurfaceView v = screen->View();
  auto at = [&](int x, int y) { return v.WordRow(y)[x]; };
  // Painted only on every second pixel of every second row from the block's corner (60, 100).
  EXPECT_NE(at(60, 100), 0);
  EXPECT_EQ(at(61, 100), 0);
  EXPECT_EQ(at(60, 101), 0);
  // The last painted pixel is 118 past the corner in both directions, because the next step of two
  // would land on the excluded far side.
  EXPECT_NE(at(178, 218), 0);
  EXPECT_EQ(at(180, 160), 0);  // the square's far side is not part of it
  EXPECT_EQ(at(59, 160), 0);
  EXPECT_EQ(at(120, 160), 0);  // clear at the centre
  // Red and green grow toward the corners; blue stays out.
  int previousRed = -1;
  // Walks the diagonal from the centre toward the upper left. Steps of two keep it on painted
  // pixels; an odd distance would hit the gaps and read 0.
  for (int d = 0; d <= 58; d += 2) {
    uint16_t p = at(120 - d, 160 - d);
    // In the 565 layout red fills the top five bits and blue the lowest five.
    int red = p >> 11;
    EXPECT_GE(red, previousRed) << d;
    EXPECT_EQ(p & 31, 0) << d;
    previousRed = red;
  }
  // One pixel worked out by hand: d = 116, u = 255, m = 2048 / 60 = 34, so
  // w = 116 x 255 x 34 x 16 >> 16 = 245 and red = 31 x 245 >> 8.
  EXPECT_EQ(at(62, 102) >> 11, (31 * 245) >> 8);
}

TEST_F(PulseWaveTest, TheGlowStaysOffTheScreensOutermostRowsAndColumns) {
  GameApp& game = Game();
  auto screen = Screen(game, kPixelFormat565, 16, 50, 40);
  PulseWave wave(&game);
  wave.glow.screenWidth = 50;
  wave.glow.screenHeight = 40;
  // A radius of 170 around the corner reaches past all four sides of the 50 x 40 picture, so what
  // stays black is the work of clipping.
  wave.glow.SetCentre(0, 0, 170);
  wave.Draw(screen.get(), 0, 0);
  const SurfaceView v = screen->View();
  for (int x = 0; x < 50; ++x) EXPECT_EQ(v.WordRow(0)[x], 0) << x;
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(v.WordRow(y)[0], 0) << y;
    EXPECT_EQ(v.WordRow(y)[49], 0) << y;
  }
  for (int x = 0; x < 50; ++x) EXPECT_EQ(v.WordRow(39)[x], 0) << x;
  // The pattern counts from the clipped corner (1, 1), so odd coordinates are painted. Row 39 and
  // column 49 are odd too and would be lit without the border; 37 and 47 are the last ones inside
  // it.
  EXPECT_NE(v.WordRow(37)[1], 0);
  EXPECT_NE(v.WordRow(37)[47], 0);
}

struct GlowRow {
  const char* name;
  int32_t radius;
  bool paints;
};

class GlowRadius : public PulseWaveTest, public ::testing::WithParamInterface<GlowRow> {};

// Both ends of the scale paint nothing: a radius of zero or less has no square, and one that has
// grown far past the screen has faded away. Radius 1 is the smallest that shows.
TEST_P(GlowRadius, ARadiusWithNothingToShowPaintsNothing) {
  GameApp& game = Game();
  auto screen = Screen(game, kPixelFormat565, 16, 100, 100);
  PulseWaveGlow glow;
  glow.screenWidth = glow.screenHeight = 100;
  glow.SetCentre(50, 50, GetParam().radius);
  glow.Draw(screen.get(), 0, 0);
  // Looks for any painted pixel at all; where it lies and how bright it is belongs to the other
  // glow tests.
  bool painted = false;
  const SurfaceView v = screen->View();
  for (int i = 0; i < 100 * 100; ++i) painted = painted || v.Words()[i] != 0;
  EXPECT_EQ(painted, GetParam().paints);
}

struct WeightRow {
  const char* name;
  int32_t d, radius, weight;
};

class GlowWeight : public ::testing::TestWithParam<WeightRow> {};

TEST_P(GlowWeight, GrowsWithTheDistanceAndIsZeroWithoutARadius) {
  // The last argument is where fading begins. The rows fit a strength of 255 up to radius 100 and
  // one less for each step beyond: radius 120 leaves 235, and 120 x 235 x 17 x 16 >> 16 = 117. At
  // 355 the strength is 0.
  EXPECT_EQ(PulseWaveGlow::Weight(GetParam().d, GetParam().radius, 100), GetParam().weight);
}

// The zero and negative radii must be caught before the weight is worked out, since 2048 is
// divided by the radius.
INSTANTIATE_TEST_SUITE_P(Weights, GlowWeight,
                         ::testing::Values(WeightRow{"Centre", 0, 60, 0},
                                           WeightRow{"Corner", 116, 60, 245},
                                           WeightRow{"Diamond", 60, 60, 127},
                                           WeightRow{"Fading", 120, 120, 117},
                                           WeightRow{"FadedOut", 300, 355, 0},
                                           WeightRow{"ZeroRadius", 10, 0, 0},
                                           WeightRow{"NegativeRadius", 10, -5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// On this 100-pixel screen radius 200 still has strength 155 and paints, while 355 has none left.
INSTANTIATE_TEST_SUITE_P(Radii, GlowRadius,
                         ::testing::Values(GlowRow{"Zero", 0, false}, GlowRow{"Negative", -40, false},
                                           GlowRow{"One", 1, true},
                                           GlowRow{"Small", 10, true}, GlowRow{"Fading", 200, true},
                                           GlowRow{"FadedOut", 355, false},
                                           GlowRow{"PastFourScreens", 401, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatRow {
  const char* name;
  PixelFormat format;
  int bits;
  bool painted;
};

class GlowFormat : public PulseWaveTest, public ::testing::WithParamInterface<FormatRow> {};

TEST_P(GlowFormat, EachPixelFormatTurnsOrangeOr32BitStaysAsItWas) {
  GameApp& game = Game();
  auto screen = Screen(game, GetParam().format, GetParam().bits, 60, 60);
  PulseWaveGlow glow;
  glow.screenWidth = glow.screenHeight = 60;
  // The centre less the radius puts the square's first painted pixel at 30 - 28 = 2 in both
  // directions, which is the pixel read below.
  glow.SetCentre(30, 30, 28);
  glow.Draw(screen.get(), 0, 0);
  const SurfaceView v = screen->View();
  int r = 0, g = 0, b = 0;
  // A corner pixel of the square: the strongest weight.
  const int x = 2, y = 2;
  // The 565, 555 and 444 formats all sit in two-byte words; the other two are read byte by byte.
  if (v.bytesPerPixel == 2) {
    uint16_t p = v.WordRow(y)[x];
    // Each field is shifted up to the 0 to 255 scale so that one set of limits serves all formats:
    // a full red of 31 becomes 248, a full green of 63 becomes 252.
    if (GetParam().format == kPixelFormat565) r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    if (GetParam().format == kPixelFormat555) r = ((p >> 10) & 31) << 3, g = ((p >> 5) & 31) << 3, b = (p & 31) << 3;
    if (GetParam().format == kPixelFormat444) r = ((p >> 8) & 15) << 4, g = ((p >> 4) & 15) << 4, b = (p & 15) << 4;
  } else {
    const uint8_t* p = v.ByteRow(y) + x * v.bytesPerPixel;
    // The byte formats store blue first and red last.
    b = p[0], g = p[1], r = p[2];
  }
  if (!GetParam().painted) {
    // The picture was cleared to black, so a sum of 0 shows that the 32-bit pixels were left
    // alone.
    EXPECT_EQ(r + g + b, 0);
    return;
  }
  // Orange: green about half of red, no blue. The 24-bit routine weighs by
  // half the distance, so its corners reach only half way.
  EXPECT_GT(r, 100);
  // Twice the green is compared with red; the margin takes up the rounding of the narrow colour
  // fields.
  EXPECT_NEAR(2 * g, r, 24);
  EXPECT_EQ(b, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, GlowFormat,
                         ::testing::Values(FormatRow{"Rgb565", kPixelFormat565, 16, true},
                                           FormatRow{"Rgb555", kPixelFormat555, 15, true},
                                           FormatRow{"Rgb444", kPixelFormat444, 12, true},
                                           FormatRow{"Bgr24", kPixelFormat24, 24, true},
                                           FormatRow{"Bgra32", kPixelFormat32, 32, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
