// The building family: face frames, texture sets, base warnings and hints,
// the turning parts and where a building is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/SpriteSet.h"
#include "game/battlefield/Buildings.h"
#include "game/battlefield/Missile.h"
#include "game/core/GameSettings.h"
#include "game/core/Localization.h"
#include "game/core/Mesh.h"
#include "tests/battlefield/BattlefieldFixture.h"
#include "tests/battlefield/DrawnArea.h"

namespace {

// Builds the object the factory registers for `id` and hands its ownership to the caller. The cast
// is unchecked, so T must be the real class of that id or a base of it: the tests below ask for
// DefendedBase with ids 16 and 18 and for TurningBuilding with 20 and 22.
template <class T = Building>
std::unique_ptr<T> Make(GameApp& game, int id) {
  return std::unique_ptr<T>(static_cast<T*>(ObjectFactory(&game).Create(id)));
}

// A missile that belongs to no game, enough for passing to OnEvent. The default damage of 25 is
// what the hit points in kWarnings are worked out from, so changing it breaks those rows.
std::unique_ptr<Missile> MakeMissile(bool enemy, int damage = 25) {
  auto missile = std::make_unique<Missile>(nullptr);
  if (enemy) missile->flags |= FlagEnemyMissile;
  missile->damage = damage;
  return missile;
}

// ---------------------------------------------------------------- face frames

struct FaceRow {
  const char* name;
  FaceRule rule;
  // The first two are the inputs of FaceFrame, the last is the frame it must return.
  int material, frameCount, frame;
};

// Each rule maps a material to a frame, and a frame the set does not have falls back to 0.
// MaterialOrFirst with material 1 of 2 frames gives 1, but material 2 of 2 gives 0. FourMaterials
// accepts only materials 0 to 3, so material 4 gives 0 even with 8 frames present. WindmillBase
// sends materials other than 2 and 3 to frame 1, or to 0 when the set has a single frame.
const FaceRow kFaces[] = {
    {"OwnFrame", FaceRule::MaterialOrFirst, 1, 2, 1},
    {"OwnFrameMissing", FaceRule::MaterialOrFirst, 2, 2, 0},
    {"FactoryFront", FaceRule::FourMaterials, 3, 4, 3},
    {"FactoryFifthMaterial", FaceRule::FourMaterials, 4, 8, 0},
    {"FactoryFrameMissing", FaceRule::FourMaterials, 3, 3, 0},
    {"WingsAlwaysFirst", FaceRule::WindmillWings, 3, 4, 0},
    {"WindmillBaseTwo", FaceRule::WindmillBase, 2, 4, 2},
    {"WindmillBaseThree", FaceRule::WindmillBase, 3, 4, 3},
    {"WindmillBaseOther", FaceRule::WindmillBase, 0, 4, 1},
    {"WindmillBaseOtherMissing", FaceRule::WindmillBase, 7, 1, 0},
    {"WindmillRuinTwo", FaceRule::WindmillRuin, 2, 3, 1},
    {"WindmillRuinThree", FaceRule::WindmillRuin, 3, 3, 2},
    {"WindmillRuinOther", FaceRule::WindmillRuin, 1, 3, 0},
    {"RadarDish", FaceRule::RadarDish, 0, 3, 2},
    {"RadarDishMissing", FaceRule::RadarDish, 0, 2, 0},
    {"RadarBaseZero", FaceRule::RadarBase, 0, 2, 1},
    {"RadarBaseOther", FaceRule::RadarBase, 5, 2, 0},
};

class FaceFrameTest : public ::testing::TestWithParam<FaceRow> {};

TEST_P(FaceFrameTest, MaterialPicksTheFrameOfItsRule) {
  const FaceRow& row = GetParam();
  EXPECT_EQ(FaceFrame(row.rule, row.material, row.frameCount), row.frame);
}

INSTANTIATE_TEST_SUITE_P(Rules, FaceFrameTest, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<FaceRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the family

struct FamilyRow {
  int id;
  const char* name;
};

// An intact building has an even id and its ruin the odd id that follows. The name is also the
// tail of the texture set's name, so it is test data and not just a label.
const FamilyRow kFamily[] = {
    {12, "House"},   {13, "HouseDestroyed"},   {14, "Factory"},  {15, "FactoryDestroyed"},
    {16, "Base1"},   {17, "Base1Destroyed"},   {18, "Base2"},    {19, "Base2Destroyed"},
    {20, "Windmill"}, {21, "WindmillDestroyed"}, {22, "Radar"}, {23, "RadarDestroyed"},
    {28, "House2"},  {29, "House2Destroyed"},  {30, "House3"},   {31, "House3Destroyed"},
};

// BattlefieldTest is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FamilyTest : public BattlefieldTest, public ::testing::WithParamInterface<FamilyRow> {};

// Every face of both parts shows the frame of its class's rule, from the
// class's own texture set.
TEST_P(FamilyTest, FacesShowTheFramesOfTheClassesOwnSet) {
  const FamilyRow& row = GetParam();
  GameApp& game = StartedGame();
  auto building = Make(game, row.id);
  ASSERT_TRUE(building->LoadResources());
  ASSERT_NE(building->spriteSet, nullptr);
  EXPECT_STREQ(building->spriteSet->name.CStr(), (std::string("Tex_3D") + row.name).c_str());
  const SpriteSet& set = *building->spriteSet;
  // The expected frame is computed with FaceFrame itself, so this checks only that loading applied
  // the class's rule to each face and took the texture from the class's set. Whether the rule is
  // right is settled by kFaces above.
  auto check = [&](const Mesh& mesh, FaceRule rule, const char* part) {
    for (int32_t i = 0; i < mesh.faceCount; ++i) {
      const MeshFace& face = mesh.faces[i];
      EXPECT_EQ(face.texture, set.Frame(FaceFrame(rule, face.material, set.frameCount)))
          << part << " face " << i << " material " << int{face.material};
    }
  };
  check(*building->model, building->Kind().rule, "model");
  // The standing part is optional and has a rule of its own, so it is checked only when the class
  // loaded one.
  if (building->fixedModel) check(*building->fixedModel, building->Kind().fixedRule, "fixed part");
}

INSTANTIATE_TEST_SUITE_P(SixteenIds, FamilyTest, ::testing::ValuesIn(kFamily),
                         [](const ::testing::TestParamInfo<FamilyRow>& info) { return std::string(info.param.name); });

TEST_F(BattlefieldTest, ThirdHousesRuinIsTheIntactModelUnderRuinTextures) {
  GameApp& game = StartedGame();
  auto house = Make(game, 30);
  auto ruin = Make(game, 31);
  ASSERT_TRUE(house->LoadResources());
  ASSERT_TRUE(ruin->LoadResources());
  // Must stop the test on a mismatch, because the loop indexes both vertex arrays with the house's
  // count.
  ASSERT_EQ(ruin->model->vertexCount, house->model->vertexCount);
  for (int32_t i = 0; i < house->model->vertexCount; ++i) {
    EXPECT_EQ(ruin->model->vertices[i].x, house->model->vertices[i].x) << i;
    EXPECT_EQ(ruin->model->vertices[i].z, house->model->vertices[i].z) << i;
  }
  // The shapes match, so the textures are what tells the two apart: the sets must be different
  // objects, and the first face must really point into a different one.
  EXPECT_NE(ruin->spriteSet, house->spriteSet);
  EXPECT_NE(ruin->model->faces[0].texture, house->model->faces[0].texture);
}

// ---------------------------------------------------------------- warnings

struct WarningRow {
  const char* name;
  int id;
  uint8_t levelByte;
  bool enemy;
  // Before and after a single hit of 25; the value after may be negative, as nothing clamps it at
  // zero.
  int32_t hitPoints, hitPointsAfter;
  int text;  // 0: none
  bool missionWon = false;
  bool textsFree = true;
};

// With the threshold at 150, a hit from 175 lands exactly on it and already gives the last
// warning, while 176 ends at 151 and gives the ordinary one. A base with levelByte 0 is hurt by
// enemy missiles only, one with levelByte 1 by the player's only. A fatal hit (20 - 25 = -5) shows
// no text. A won mission or the lack of a free text silences the warning but not the damage.
const WarningRow kWarnings[] = {
    {"EnemyHitAtFullHealth", 16, 0, true, 300, 275, DefendedBase::kWarningText},
    {"EnemyHitDownToTheThreshold", 16, 0, true, 175, 150, DefendedBase::kLastWarningText},
    {"EnemyHitJustAboveTheThreshold", 16, 0, true, 176, 151, DefendedBase::kWarningText},
    {"EnemyHitAtSmallBase", 18, 0, true, 300, 275, DefendedBase::kWarningText},
    {"PlayerHitAtBase", 16, 0, false, 300, 300, 0},
    {"EnemyHitAtIndicatedBase", 16, 1, true, 300, 300, 0},
    {"PlayerHitAtIndicatedBase", 16, 1, false, 300, 275, 0},
    {"FatalEnemyHit", 16, 0, true, 20, -5, 0},
    {"EnemyHitOnceTheMissionIsWon", 16, 0, true, 300, 275, 0, true},
    {"EnemyHitWithoutAFreeText", 16, 0, true, 300, 275, 0, false, false},
};

class WarningTest : public BattlefieldTest, public ::testing::WithParamInterface<WarningRow> {};

TEST_P(WarningTest, EnemyDamageToADefendedBaseWarnsThePlayer) {
  const WarningRow& row = GetParam();
  GameApp& game = StartedGame();
  RecordingScreen screen;
  screen.missionWon = row.missionWon;
  screen.textsFree = row.textsFree;
  // The recording screen takes the place of the real one, so the warning ends up in screen.lines
  // instead of being drawn.
  game.gameScreen = &screen;
  auto base = Make<DefendedBase>(game, row.id);
  base->levelByte = row.levelByte;
  ASSERT_TRUE(base->LoadResources());  // the threshold: half of 300
  // Comes after LoadResources, so the threshold is already fixed at 150 when the row's own value
  // replaces the starting hit points.
  base->hitPoints = row.hitPoints;
  // The temporary missile lives until the end of this statement, which covers the whole call.
  base->OnEvent(EventHit, MakeMissile(row.enemy).get(), 0);
  EXPECT_EQ(base->hitPoints, row.hitPointsAfter);
  if (row.text == 0) {
    EXPECT_TRUE(screen.lines.empty());
    return;
  }
  ASSERT_EQ(screen.lines.size(), 1u);
  const RecordedLine& line = screen.lines[0];
  EXPECT_EQ(line.text, game.language->GetText(row.text));
  // Without this, a text id missing from the language data could pass the comparison above as
  // empty against empty.
  EXPECT_FALSE(line.text.empty());
  EXPECT_EQ(line.red, 255);
  EXPECT_EQ(line.green, 96);
  EXPECT_EQ(line.blue, 96);
  EXPECT_EQ(line.style, 1);
  EXPECT_TRUE(line.fastFade);
  // The middle of the 240 x 320 view above the 26-pixel bottom bar.
  EXPECT_EQ(line.anchorX, 120);
  // (320 - 26) / 2 = 147, and 240 / 2 = 120 across.
  EXPECT_EQ(line.anchorY, 147);
}

INSTANTIATE_TEST_SUITE_P(Bases, WarningTest, ::testing::ValuesIn(kWarnings),
                         [](const ::testing::TestParamInfo<WarningRow>& info) { return std::string(info.param.name); });

struct BaseHintRow {
  const char* name;
  int id;
  uint8_t levelByte;
  int hint;
};

// The hint follows levelByte and not the size of the base: ids 16 and 18 share 512 while both are
// defended, and id 16 changes to 1024 once levelByte is 1.
const BaseHintRow kBaseHints[] = {
    {"DefendedBase", 16, 0, 512},
    {"DefendedSmallBase", 18, 0, 512},
    {"IndicatedBase", 16, 1, 1024},
};

class BaseHintTest : public BattlefieldTest, public ::testing::WithParamInterface<BaseHintRow> {};

TEST_P(BaseHintTest, BaseInViewRaisesItsHint) {
  const BaseHintRow& row = GetParam();
  GameApp& game = StartedGame();
  RecordingScreen screen;
  game.gameScreen = &screen;
  game.Settings()->hintsOn = 1;
  game.Settings()->hintFlags = Hint::kStart | Hint::kBuilding;
  auto base = Make(game, row.id);
  base->levelByte = row.levelByte;
  // Positions are 16.16 fixed point, so this is pixel 60; together with y = 80 it puts the corner
  // inside the 240 x 320 view.
  base->rect.x = 60 << 16;
  base->rect.y = 80 << 16;
  base->Update();
  // Comparing the whole list also fails if one update raises the hint twice or raises another
  // beside it.
  EXPECT_EQ(screen.hints, std::vector<int>{row.hint});
}

INSTANTIATE_TEST_SUITE_P(Tutorial, BaseHintTest, ::testing::ValuesIn(kBaseHints),
                         [](const ::testing::TestParamInfo<BaseHintRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- turning

struct TurnRow {
  const char* name;
  int id;
  // Degrees added by one Update. It must divide 360 evenly, or the full circle in the test would
  // not end on 0.
  int step;
};

const TurnRow kTurns[] = {{"WindmillWings", 20, 6}, {"RadarDish", 22, 3}};

class TurningTest : public BattlefieldTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(TurningTest, TurnsAFullCircleThenStopsOnceDestroyed) {
  const TurnRow& row = GetParam();
  GameApp& game = StartedGame();
  auto building = Make<TurningBuilding>(game, row.id);
  const int frames = 360 / row.step;
  // Stops one update short of the circle: the wings take 59 steps of 6 degrees to 354, and the
  // next update has to wrap.
  for (int frame = 1; frame < frames; ++frame) {
    building->Update();
    ASSERT_EQ(building->angle, frame * row.step) << "frame " << frame;
  }
  building->Update();
  EXPECT_EQ(building->angle, 0);  // a full turn wraps to the start
  // Moves off 0 before the hit, so that a part frozen where it stood can be told from one reset to
  // the start.
  building->Update();
  // Damage of 1000 is meant to destroy the building in one hit; the assertion below confirms it
  // before the frozen angle is judged.
  building->OnEvent(EventHit, MakeMissile(false, 1000).get(), 0);
  ASSERT_EQ(building->destroyed, 1);
  for (int frame = 0; frame < 5; ++frame) building->Update();
  EXPECT_EQ(building->angle, row.step);
}

INSTANTIATE_TEST_SUITE_P(Parts, TurningTest, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- drawing

class DrawTest : public BattlefieldTest {
 protected:
  // Hands out the game's own back buffer, already cleared to the colour AreaDrawn treats as
  // untouched. The tests call StartedGame first.
  Surface& View() {
    Surface& view = *game_->backBuffer;
    ClearForDrawing(view);
    return view;
  }
};

// The camera moves the picture; the building lands around its own corner.
TEST_F(DrawTest, BuildingIsDrawnWhereTheCameraSeesIt) {
  GameApp& game = StartedGame();
  auto house = Make(game, 12);
  ASSERT_TRUE(house->LoadResources());
  house->rect.x = 140 << 16;
  house->rect.y = 180 << 16;
  Surface& view = View();
  // Draw takes the camera position, and the screen position is world minus camera: 140 - 40 = 100
  // and 180 - 60 = 120.
  house->Draw(&view, 40, 60);
  DrawnArea near = AreaDrawn(view);
  ASSERT_FALSE(near.Empty());
  // Without a second clear the first picture would still be there, and the measured area would
  // span both.
  view.Clear(8, 4, 8);
  house->Draw(&view, 90, 20);
  DrawnArea moved = AreaDrawn(view);
  ASSERT_FALSE(moved.Empty());
  // The view's perspective bends the picture by a pixel or two as it moves.
  EXPECT_NEAR(moved.CentreX() - near.CentreX(), -50, 3);
  // The camera went from (40, 60) to (90, 20), so the picture shifts the opposite way: 50 left and
  // 40 down.
  EXPECT_NEAR(moved.CentreY() - near.CentreY(), 40, 3);
  // On screen the house's corner is (100, 120); it covers 50 x 50 pixels.
  EXPECT_NEAR(near.CentreX(), 125, 20);
  EXPECT_NEAR(near.CentreY(), 145, 25);
}

TEST_F(DrawTest, TurningPartMovesOverTheStandingPart) {
  GameApp& game = StartedGame();
  auto windmill = Make<TurningBuilding>(game, 20);
  ASSERT_TRUE(windmill->LoadResources());
  windmill->rect.x = 80 << 16;
  windmill->rect.y = 100 << 16;
  Surface& view = View();
  windmill->Draw(&view, 0, 0);
  // A copy, because the same buffer is cleared and drawn again below.
  std::vector<uint16_t> first = PixelsOf(view);
  DrawnArea area = AreaDrawn(view);
  ASSERT_FALSE(area.Empty());
  EXPECT_NEAR(area.CentreX(), 80 + 37, 30);
  for (int frame = 0; frame < 5; ++frame) windmill->Update();  // 30 degrees on
  view.Clear(8, 4, 8);
  windmill->Draw(&view, 0, 0);
  EXPECT_NE(PixelsOf(view), first);
  // A whole turn later the picture is the same again.
  for (int frame = 0; frame < 55; ++frame) windmill->Update();
  view.Clear(8, 4, 8);
  windmill->Draw(&view, 0, 0);
  // 5 + 55 updates of 6 degrees make 360, so the angle is back where the first picture was taken.
  EXPECT_EQ(PixelsOf(view), first);
}

}  // namespace
