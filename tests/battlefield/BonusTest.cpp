// Bonuses: pickup by the player's tank, the pulses that end them, fade-in,
// their names and pictures; burnt patches fading out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "game/battlefield/Bonus.h"
#include "game/battlefield/ParticleStars.h"
#include "game/battlefield/BurntGround.h"
#include "game/core/Localization.h"
#include "tests/battlefield/BattlefieldFixture.h"
#include "tests/battlefield/DrawnArea.h"

namespace {

// Stands in for the player's tank: keeps the events it is sent.
class EventSink : public WorldObject {
 public:
  explicit EventSink(GameApp* owner) : WorldObject(owner) {
    rect.w = 24 << 16;
    rect.h = 24 << 16;
  }
  // The event is recorded and nothing else happens, so a pickup has no effect on the tank that
  // could disturb the test.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override {
    events.push_back({event, other, arg});
  }
  struct Event {
    uint32_t event;
    WorldObject* other;
    intptr_t arg;
  };
  std::vector<Event> events;
};

class BonusTest : public BattlefieldTest {
 protected:
  // A bonus of the kind at (100, 100), loaded on the demo data, with the
  // tank at (x, y) on the screen.
  Bonus& Place(uint8_t kind, int x, int y, uint32_t tankFlags = 0) {
    // The application must exist first: the screen is attached to it, and both the tank and the
    // bonus take it as their owner.
    GameApp& game = StartedGame();
    game.gameScreen = &screen_;
    screen_.player = &tank_;
    tank_.owner = &game;
    tank_.rect.x = x << 16;
    tank_.rect.y = y << 16;
    tank_.flags |= tankFlags;
    bonus_ = std::make_unique<Bonus>(&game);
    // The kind comes before loading, because loading derives the bonus's name and frame from it.
    bonus_->kind = kind;
    bonus_->rect.x = 100 << 16;
    bonus_->rect.y = 100 << 16;
    EXPECT_TRUE(bonus_->LoadResources());
    return *bonus_;
  }

  void TearDown() override {
    bonus_.reset();  // its sprite set goes back before the application ends
    BattlefieldTest::TearDown();
  }

  // Updates until the bonus is removed; the number of that update, or 0.
  int UpdatesUntilRemoved(Bonus& bonus, int limit) {
    // Counting starts at 1 so that the result is the ordinal of the removing update, which leaves
    // 0 free to mean that the limit was reached.
    for (int update = 1; update <= limit; ++update) {
      bonus.Update();
      if (bonus.Has(FlagRemoved)) return update;
    }
    return 0;
  }

  RecordingScreen screen_;
  // No application exists while the fixture is being constructed, so the owner stays null until
  // Place sets it.
  EventSink tank_{nullptr};
  std::unique_ptr<Bonus> bonus_;
};

struct PickupRow {
  const char* name;
  int tankX, tankY;
  uint32_t tankFlags;
  bool taken;
};

// The bonus covers 100..125 on both axes; the tank is 24 pixels square.
const PickupRow kPickups[] = {
    {"Overlapping", 110, 108, 0, true},
    {"TouchingTheRightEdge", 125, 100, 0, true},
    {"TouchingTheTopEdge", 100, 76, 0, true},
    {"TouchingOnlyAtACorner", 125, 125, 0, true},
    {"OnePixelApart", 126, 100, 0, false},
    {"DyingTank", 110, 108, FlagDying, false},
    {"RemovedTank", 110, 108, FlagRemoved, false},
};

class PickupTest : public BonusTest, public ::testing::WithParamInterface<PickupRow> {};

TEST_P(PickupTest, TankThatTouchesTheBonusTakesIt) {
  const PickupRow& row = GetParam();
  // Touching edges count: a tank at y 76 ends at 76 + 24 = 100, where the bonus begins, and one at
  // x 125 starts where it ends. At 126 there is a gap.
  Bonus& bonus = Place(BonusWeapon, row.tankX, row.tankY, row.tankFlags);
  bonus.Update();
  if (!row.taken) {
    EXPECT_TRUE(tank_.events.empty());
    EXPECT_FALSE(bonus.Has(FlagDying));
    EXPECT_TRUE(screen_.lines.empty());
    return;
  }
  ASSERT_EQ(tank_.events.size(), 1u);
  EXPECT_EQ(tank_.events[0].event, EventBonus);
  EXPECT_EQ(tank_.events[0].other, &bonus);
  EXPECT_EQ(tank_.events[0].arg, BonusWeapon);
  EXPECT_TRUE(bonus.Has(FlagDying));
  // A taken bonus gets one last pulse, against six for one that times out.
  EXPECT_EQ(bonus.pulsesLeft, 1);
  ASSERT_EQ(screen_.lines.size(), 1u);
  const RecordedLine& line = screen_.lines[0];
  EXPECT_EQ(line.text, game_->language->GetText(4));
  // Without this, the comparison above would also pass if both texts were empty.
  EXPECT_FALSE(line.text.empty());
  EXPECT_EQ(line.red, 255);
  EXPECT_EQ(line.green, 128);
  EXPECT_EQ(line.blue, 0);
  EXPECT_EQ(line.style, 1);
  EXPECT_FALSE(line.fastFade);
  EXPECT_EQ(line.anchorX, 120);
  EXPECT_EQ(line.anchorY, 147);
}

INSTANTIATE_TEST_SUITE_P(Touch, PickupTest, ::testing::ValuesIn(kPickups),
                         [](const ::testing::TestParamInfo<PickupRow>& info) { return std::string(info.param.name); });

struct TakenRow {
  const char* name;
  bool textsFree;
};

const TakenRow kTaken[] = {{"WithItsName", true}, {"WithoutAFreeText", false}};

class TakenTest : public BonusTest, public ::testing::WithParamInterface<TakenRow> {};

// Taken once, then gone on the 26th update counting the pickup's, whether
// or not the screen had a text for its name.
TEST_P(TakenTest, IsTakenOnceAndFadesOutInOnePulse) {
  Bonus& bonus = Place(BonusShield, 110, 110);
  // With no text free the screen returns null, and the pickup has to go on without showing a name.
  screen_.textsFree = GetParam().textsFree;
  EXPECT_EQ(UpdatesUntilRemoved(bonus, 100), 26);
  // The tank keeps overlapping the bonus throughout the fade, yet it is told once.
  EXPECT_EQ(tank_.events.size(), 1u);
  EXPECT_EQ(screen_.lines.size(), GetParam().textsFree ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pickup, TakenTest, ::testing::ValuesIn(kTaken),
                         [](const ::testing::TestParamInfo<TakenRow>& info) { return std::string(info.param.name); });

TEST_F(BonusTest, UntakenBonusBlinksOutInSixDeepeningPulses) {
  Bonus& bonus = Place(BonusFreeze, 0, 0);
  // The tank at (0, 0) is far from the bonus, so nothing but the timeout can end it.
  for (int update = 1; update < Bonus::kTimeout; ++update) {
    bonus.Update();
    ASSERT_EQ(bonus.pulsesLeft, 0) << update;
  }
  bonus.Update();  // the 990th
  EXPECT_EQ(bonus.pulsesLeft, 6);
  std::vector<int> troughs;
  int update = Bonus::kTimeout;
  int step = bonus.offsetStep;
  // The limit of 2000 turns a bonus that is never removed into a failure instead of an endless
  // loop.
  while (!bonus.Has(FlagRemoved) && update < 2000) {
    bonus.Update();
    ++update;
    // The step changing from negative to positive marks the bottom of a pulse, and the offset at
    // that moment is its depth.
    if (step < 0 && bonus.offsetStep > 0) troughs.push_back(bonus.offset);
    step = bonus.offsetStep;
  }
  // Each trough is 30 deeper than the one before. The six pulses together take 1191 - 990 = 201
  // updates.
  EXPECT_EQ(troughs, (std::vector<int>{-110, -140, -170, -200, -230, -260}));
  EXPECT_EQ(update, 1191);
  EXPECT_TRUE(tank_.events.empty());
}

TEST_F(BonusTest, BonusPlacedDuringPlayFadesInAndKeepsItsFullTime) {
  Bonus& bonus = Place(BonusSpeed, 0, 0);
  // A timeout of 5 would start the pulses almost at once; FadeIn has to restore the full time for
  // the rest of the test to hold.
  bonus.timeout = 5;
  bonus.FadeIn();
  EXPECT_EQ(bonus.offset, -255);
  for (int update = 1; update <= 25; ++update) bonus.Update();
  // The fade adds 10 per update: -255 + 25 * 10 = -5. The 26th step would overshoot to 5, so it
  // stops at 0 and ends the fade.
  EXPECT_EQ(bonus.offset, -5);
  EXPECT_EQ(bonus.fadingIn, 1);
  bonus.Update();
  EXPECT_EQ(bonus.offset, 0);
  EXPECT_EQ(bonus.fadingIn, 0);
  // Updates spent fading in count towards the full time, so the pulses start on the 990th update
  // after FadeIn.
  for (int update = 27; update < Bonus::kTimeout; ++update) bonus.Update();
  EXPECT_EQ(bonus.pulsesLeft, 0);
  bonus.Update();
  EXPECT_EQ(bonus.pulsesLeft, 6);
}

struct NameRow {
  const char* name;
  uint8_t kind;
  int text;
};

const NameRow kNames[] = {
    {"Shield", BonusShield, 1}, {"Freeze", BonusFreeze, 2}, {"Repair", BonusRepair, 5},
    {"Weapon", BonusWeapon, 4}, {"Pulse", BonusPulse, 6},   {"Speed", BonusSpeed, 3},
};

class NameTest : public BonusTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(NameTest, KindIsNamedByItsText) {
  const NameRow& row = GetParam();
  Bonus& bonus = Place(row.kind, 0, 0);
  EXPECT_EQ(Bonus::NameTextId(row.kind), row.text);
  EXPECT_STREQ(bonus.name.CStr(), game_->language->GetText(row.text));
  // The frame is fixed point, so the kind sits in its whole part.
  EXPECT_EQ(bonus.frame, row.kind << 16);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NameTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameRow>& info) { return std::string(info.param.name); });

TEST_F(BonusTest, EachKindShowsItsOwnPictureAtTheCorner) {
  Bonus& bonus = Place(BonusShield, 0, 0);
  ASSERT_EQ(bonus.spriteSet->frameCount, 6);
  Surface& view = *game_->backBuffer;
  std::vector<std::vector<uint16_t>> pictures;
  for (uint8_t kind = 0; kind <= Bonus::kLastKind; ++kind) {
    // The kind changes on an already loaded bonus, so one sprite set has to serve all six
    // pictures.
    bonus.kind = kind;
    bonus.Update();
    ClearForDrawing(view);
    // The view origin is subtracted from the position: 100 - 60 = 40 across and 100 - 40 = 60
    // down.
    bonus.Draw(&view, 60, 40);
    DrawnArea area = AreaDrawn(view);
    ASSERT_FALSE(area.Empty()) << int{kind};
    // Drawn from the corner (40, 60), not centred on the 25-pixel cell.
    EXPECT_GE(area.left, 40);
    EXPECT_GE(area.top, 60);
    EXPECT_LT(area.right, 40 + 30);
    EXPECT_LT(area.bottom, 60 + 30);
    for (const auto& other : pictures) EXPECT_NE(PixelsOf(view), other) << int{kind};
    pictures.push_back(PixelsOf(view));
  }
  // Still invisible at the start of a fade-in (its stars from before aside).
  bonus.FadeIn();
  ASSERT_NE(bonus.stars, nullptr);
  // A star is alive while its value is below zero, so zero puts it out and leaves the bonus as the
  // one thing that could be drawn.
  for (auto& star : bonus.stars->particles) star.value = 0;
  ClearForDrawing(view);
  bonus.Draw(&view, 60, 40);
  EXPECT_TRUE(AreaDrawn(view).Empty());
}

// ---------------------------------------------------------------- burnt ground

struct PatchRow {
  const char* name;
  int32_t countBefore, countAfter;
};

const PatchRow kPatches[] = {{"LowersTheCount", 3, 2}, {"NeverBelowZero", 0, 0}};

class PatchTest : public BattlefieldTest, public ::testing::WithParamInterface<PatchRow> {};

TEST_P(PatchTest, FadesOutOver128Frames) {
  GameApp& game = Game();
  game.burntGroundCount = GetParam().countBefore;
  // No pictures are loaded and the application is not started, so the fade must work without
  // either.
  BurntGround patch(&game);
  for (int update = 1; update < 128; ++update) {
    patch.Update();
    ASSERT_FALSE(patch.Has(FlagRemoved)) << update;
  }
  // The offset falls by 2 per update in fixed point: 127 * 2 = 254. The 128th update removes the
  // patch, and the count changes then and not earlier.
  EXPECT_EQ(patch.offset, -254 * 65536);
  EXPECT_EQ(game.burntGroundCount, GetParam().countBefore);
  patch.Update();
  EXPECT_TRUE(patch.Has(FlagRemoved));
  EXPECT_EQ(game.burntGroundCount, GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(Count, PatchTest, ::testing::ValuesIn(kPatches),
                         [](const ::testing::TestParamInfo<PatchRow>& info) { return std::string(info.param.name); });

TEST_F(BattlefieldTest, BurntPatchesHaveFourLooks) {
  GameApp& game = StartedGame();
  Surface& view = *game.backBuffer;
  std::vector<std::vector<uint16_t>> looks;
  for (int frame = 0; frame < BurntGround::kFrames; ++frame) {
    BurntGround patch(&game);
    ASSERT_TRUE(patch.LoadResources());
    patch.frame = frame << 16;
    ClearForDrawing(view);
    patch.Draw(&view, 0, 0);
    ASSERT_FALSE(AreaDrawn(view).Empty()) << frame;
    // Each look is compared with all those before it, so two equal frames fail wherever they stand
    // in the set.
    for (const auto& other : looks) EXPECT_NE(PixelsOf(view), other) << frame;
    looks.push_back(PixelsOf(view));
  }
}

}  // namespace

namespace {

// A bonus on the ground gives a star every third frame, at most six at once,
// and none once it has been taken.
TEST_F(BonusTest, SparklesEveryThirdFrameUntilTaken) {
  Bonus& bonus = Place(BonusWeapon, 0, 0);
  ASSERT_NE(bonus.stars, nullptr);
  EXPECT_EQ(bonus.stars->count, 6);
  // Counts the particles in use, which are those with a negative value.
  auto alive = [&bonus] {
    int n = 0;
    for (int i = 0; i < bonus.stars->count; ++i) n += bonus.stars->particles[i].value < 0;
    return n;
  };
  bonus.Update();
  bonus.Update();
  EXPECT_EQ(alive(), 0);
  bonus.Update();
  EXPECT_EQ(alive(), 1);
  // Thirty updates would bring ten more stars, but six slots exist, so the number stops there.
  for (int i = 0; i < 3 * 10; ++i) bonus.Update();
  EXPECT_EQ(alive(), 6);
  // Setting the flag directly stops new stars without a pickup; 70 updates are then enough for the
  // remaining ones to burn out, well before the timeout.
  bonus.flags |= FlagDying;
  for (int i = 0; i < 70; ++i) bonus.Update();
  EXPECT_EQ(alive(), 0);
}

}  // namespace
