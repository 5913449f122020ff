/*
 * Builds, updates and draws the 3D buildings from one constant row per class. The Building
 * constructor copies size, hit points, points and ruin id from the row; LoadResources then fetches
 * the texture set, loads the model and gives its faces their textures. Buildings with a moving
 * part keep two meshes: the standing one is transformed once at loading, the turning one again at
 * each draw. Bases add warnings to the shared event handling. NewBuilding maps a type id to its
 * class, and those ids are the same numbers that the rows use for themselves and their ruins.
 */
#include "game/battlefield/Buildings.h"

#include <new>

#include "engine/graphics/SpriteSet.h"
#include "engine/io/MemoryFile.h"
#include "game/battlefield/ObjectMetrics.h"
#include "game/battlefield/ScreenCues.h"
#include "game/core/GameplayScreen.h"
#include "game/core/Localization.h"
#include "game/core/Mesh.h"
#include "game/core/Renderer3D.h"

namespace {

constexpr int32_t kNone = WorldObject3D::kIndestructible;
constexpr int32_t kOne = 65536;
constexpr int kFixedTextureSize = 64;
constexpr char kModelFolder[] = "img_final\\xml2\\";
constexpr int kBaseWarningSound = 0;
constexpr TextColour kWarningColour = {255, 96, 96};
constexpr int kFullTurn = 360;
constexpr int32_t kHubTilt = 10 << 16;  // degrees

// The faces keep pointers to the set's frames, so this has to run again whenever the mesh or the
// set is replaced.
void AssignTextures(Mesh& mesh, FaceRule rule, const SpriteSet& set) {
  for (int32_t i = 0; i < mesh.faceCount; ++i) {
    MeshFace& face = mesh.faces[i];
    face.texture = set.Frame(FaceFrame(rule, face.material, set.frameCount));
  }
}

}  // namespace

int FaceFrame(FaceRule rule, int material, int frameCount) {
  int frame = 0;
  switch (rule) {
    case FaceRule::MaterialOrFirst: frame = material; break;
    case FaceRule::FourMaterials: frame = material <= 3 ? material : 0; break;
    case FaceRule::WindmillWings: frame = 0; break;
    case FaceRule::WindmillBase: frame = material == 2 ? 2 : material == 3 ? 3 : 1; break;
    case FaceRule::WindmillRuin: frame = material == 2 ? 1 : material == 3 ? 2 : 0; break;
    case FaceRule::RadarDish: frame = 2; break;
    case FaceRule::RadarBase: frame = material == 0 ? 1 : 0; break;
  }
  // Applies to every rule: material 3 under WindmillBase asks for frame 3, but a set of three
  // frames ends at 2, so the face gets frame 0.
  return frame < frameCount ? frame : 0;
}

// clang-format off
const BuildingClass House::kClass = {12, "House", Metric::kHouseWidth, Metric::kHouseHeight, 50, 50,
    "house.xml2", false, false, 25, 100, 13, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
// Ruin rows share a pattern: no hit points to lose, no points to earn, and -1 as the ruin id. The
// constructor reads that -1 as the sign that the object needs no updates.
const BuildingClass HouseDestroyed::kClass = {13, "HouseDestroyed", Metric::kHouseRuinWidth, Metric::kHouseRuinHeight, 50, 50,
    "house_d.xml2", false, false, kNone, 0, -1, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass Factory::kClass = {14, "Factory", Metric::kFactoryWidth, Metric::kFactoryHeight, 75, 100,
    "factory2.xml2", false, false, 100, 150, 15, FaceRule::FourMaterials, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass FactoryDestroyed::kClass = {15, "FactoryDestroyed", Metric::kFactoryRuinWidth, Metric::kFactoryRuinHeight, 75, 100,
    "factory2_d.xml2", false, false, kNone, 0, -1, FaceRule::FourMaterials, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass Base1::kClass = {16, "Base1", Metric::kBase1Width, Metric::kBase1Height, 100, 100,
    "base1.xml2", true, false, 300, 0, 17, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass Base1Destroyed::kClass = {17, "Base1Destroyed", Metric::kBase1Width, Metric::kBase1Height, 100, 100,
    "base1_d.xml2", true, false, kNone, 0, -1, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
// Uses the same model file as Base1 but with the halved flag, and keeps the ordinary texture size.
// The texture set still differs, because its name comes from the class name.
const BuildingClass Base2::kClass = {18, "Base2", Metric::kBase2Width, Metric::kBase2Height, 50, 50,
    "base1.xml2", false, true, 300, 0, 19, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass Base2Destroyed::kClass = {19, "Base2Destroyed", Metric::kBase2Width, Metric::kBase2Height, 50, 50,
    "base1_d.xml2", false, true, kNone, 0, -1, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
// The main model is the part that turns; the standing base is the second model. Each has its own
// face rule, yet both draw from the one set Tex_3DWindmill.
const BuildingClass Windmill::kClass = {20, "Windmill", Metric::kWindmillWidth, Metric::kWindmillHeight, 75, 75,
    "windmill_wings.xml2", false, false, 75, 100, 21, FaceRule::WindmillWings, "windmill_base.xml2", FaceRule::WindmillBase};
const BuildingClass WindmillDestroyed::kClass = {21, "WindmillDestroyed", Metric::kWindmillWidth, Metric::kWindmillHeight, 75, 75,
    "windmill_base_d.xml2", false, false, kNone, 0, -1, FaceRule::WindmillRuin, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass Radar::kClass = {22, "Radar", Metric::kRadarWidth, Metric::kRadarHeight, 50, 50,
    "radar_wing.xml2", false, false, 100, 150, 23, FaceRule::RadarDish, "radar_base.xml2", FaceRule::RadarBase};
// The ruin shows only a base, so it takes the rule that the intact radar applies to its fixed
// model.
const BuildingClass RadarDestroyed::kClass = {23, "RadarDestroyed", Metric::kRadarWidth, Metric::kRadarHeight, 50, 50,
    "radar_base_d.xml2", false, false, kNone, 0, -1, FaceRule::RadarBase, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass House2::kClass = {28, "House2", Metric::kHouseWidth, Metric::kHouseHeight, 50, 50,
    "house2.xml2", false, false, 25, 100, 29, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass House2Destroyed::kClass = {29, "House2Destroyed", Metric::kHouseRuinWidth, Metric::kHouseRuinHeight, 50, 50,
    "house2_d.xml2", false, false, kNone, 0, -1, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
const BuildingClass House3::kClass = {30, "House3", Metric::kHouseWidth, Metric::kHouseHeight, 50, 50,
    "house3.xml2", false, false, 25, 100, 31, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
// The intact model under the ruin's textures.
const BuildingClass House3Destroyed::kClass = {31, "House3Destroyed", Metric::kHouseRuinWidth, Metric::kHouseRuinHeight, 50, 50,
    "house3.xml2", false, false, kNone, 0, -1, FaceRule::MaterialOrFirst, nullptr, FaceRule::MaterialOrFirst};
// clang-format on

Building::Building(GameApp* application, const BuildingClass& kind)
    : WorldObject3D(application), kind_(kind) {
  // The row is kept by reference, so it must outlive the building; the static kClass members do.
  flags |= FlagMultiCell;
  // Intact buildings are updated; ruins never are.
  if (kind.ruinType != -1) flags &= ~static_cast<uint32_t>(FlagNoUpdate);
  int32_t w = MetricOf(owner, kind.widthMetric, kind.width);
  int32_t h = MetricOf(owner, kind.heightMetric, kind.height);
  rect.w = w << 16;
  rect.h = h << 16;
  int cell = MetricOf(owner, Metric::kCellSize, 25);
  // Whole cells only, any remainder is dropped: a factory of 75 by 100 pixels with cells of 25
  // covers 3 by 4 cells.
  widthInCells = w / cell;
  heightInCells = h / cell;
  // The ruin travels as contained content, which ties the row's ruinType to the type ids that
  // NewBuilding accepts.
  containedType = kind.ruinType;
  hitPoints = kind.hitPoints;
  points = kind.points;
}

Building::~Building() {
  // The standing mesh goes before the set, since its faces point at the set's frames.
  delete fixedModel;
  fixedModel = nullptr;
  ReleaseSet(spriteSet);
}

bool Building::LoadResources() {
  if (!owner) return false;
  ReleaseSet(spriteSet);
  String setName = String("Tex_3D") + String(kind_.name);
  // The set comes first because both meshes take their face textures from it.
  if (!owner->LookUpSpriteSet(spriteSet, setName.CStr())) return false;
  int textureSize = kind_.largeTexture ? MetricOf(owner, Metric::kBaseTextureSize, 128)
                                       : MetricOf(owner, Metric::kBuildingTextureSize, 64);
  String modelName = String(kModelFolder) + String(kind_.model);
  if (!LoadModel(modelName.CStr(), textureSize)) return false;
  // Halving has to come before TransformModel, which would otherwise work on the full-size
  // vertices.
  if (kind_.halved) {
    for (int32_t i = 0; i < model->vertexCount; ++i) {
      Point3& v = model->vertices[i];
      v = {v.x / 2, v.y / 2, v.z / 2};
    }
  }
  AssignTextures(*model, kind_.rule, *spriteSet);
  if (kind_.fixedModel && !LoadFixedModel()) return false;
  if (!LoadMore()) return false;
  TransformModel();
  // One transformation is enough for a part that never turns; Draw only projects it. Without a
  // renderer this step is skipped and loading still succeeds.
  if (fixedModel && owner->renderer) {
    Matrix4 base;
    owner->renderer->MakeBaseMatrix(base);
    owner->renderer->TransformMesh(*fixedModel, base);
  }
  return true;
}

bool Building::LoadFixedModel() {
  Mesh* mesh = LoadWorldMesh(
      owner, owner->GetImagesFolder() + String(kModelFolder) + String(kind_.fixedModel), kFixedTextureSize);
  // The old mesh is deleted only after the new one has loaded, so a failure leaves fixedModel as
  // it was.
  if (!mesh) return false;
  delete fixedModel;
  fixedModel = mesh;
  AssignTextures(*fixedModel, kind_.fixedRule, *spriteSet);
  return true;
}

bool DefendedBase::LoadMore() {
  // Half of the hit points held at loading: a base that starts with 300 gets a threshold of 150.
  warningThreshold = hitPoints >> 1;
  return true;
}

void DefendedBase::Update() {
  // Bit 0 of levelByte makes the base a target. The same bit silences the warnings in OnEvent.
  RaiseSightingHint(*this, (levelByte & 1) ? Hint::kBaseTarget : Hint::kBase);
  WorldObject3D::Update();
}

void DefendedBase::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  // Saved before the shared handler runs, because only a comparison with the value afterwards
  // tells whether this hit did damage.
  int32_t before = hitPoints;
  WorldObject3D::OnEvent(event, other, arg);
  if (!(event & EventHit) || (event & EventReleaseContent)) return;
  // A destroyed base, a hit without damage and a target base give no warning.
  if (hitPoints < 1 || hitPoints >= before || (levelByte & 1) != 0) return;
  if (!other || !other->Has(FlagEnemyMissile) || !owner) return;
  if (owner->gameScreen && owner->gameScreen->IsMissionWon()) return;
  // With a threshold of 150, a hit that leaves 151 shows the first text and one that leaves
  // exactly 150 shows the last.
  int id = hitPoints > warningThreshold ? kWarningText : kLastWarningText;
  const char* text = owner->language ? owner->language->GetText(id) : nullptr;
  ShowCentredLine(owner, String(text ? text : ""), kWarningColour, true);
  PlayListedSound(owner, kBaseWarningSound);
}

void TurningBuilding::Update() {
  if (!destroyed) {
    angle += step_;
    // One subtraction is enough while the step is below a full turn: 354 + 6 gives 360, which
    // becomes 0.
    if (angle >= kFullTurn) angle -= kFullTurn;
  }
  WorldObject3D::Update();
}

void TurningBuilding::Draw(Surface* surface, int cameraX, int cameraY) {
  // These checks also cover TurningMatrix, which uses owner and its renderer without testing them.
  if (owner && owner->renderer && model) {
    Renderer3D& renderer = *owner->renderer;
    if (fixedModel) {
      Matrix4 placement;
      Matrix4::SetIdentity(placement);
      // The camera enters only through this placement, so scrolling needs no new transformation of
      // the standing mesh.
      PlaceOnScreen(placement, cameraX, cameraY);
      renderer.ProjectMesh(*fixedModel, placement);
      renderer.DrawMesh(*fixedModel);
    }
    Matrix4 turning;
    TurningMatrix(turning);
    // The angle may have changed since the last draw, so the turning mesh is transformed anew
    // before the shared Draw below uses it.
    renderer.TransformMesh(*model, turning);
  }
  WorldObject3D::Draw(surface, cameraX, cameraY);
}

// RotateY(angle) x base x RotateZ(tilt) x Translate(hub).
void Windmill::TurningMatrix(Matrix4& out) const {
  const Renderer3D& renderer = *owner->renderer;
  Matrix4 base, tilt, hub;
  // The angle is kept in whole degrees, while the rotation takes 16.16 like kHubTilt.
  renderer.RotateY(out, angle << 16);
  renderer.MakeBaseMatrix(base);
  renderer.RotateZ(tilt, kHubTilt);
  // The three offsets are read from consecutive metric ids, so the x, y and z entries must stay
  // next to each other in that order.
  Renderer3D::Translate(hub, MetricOf(owner, Metric::kWindmillHubOffset, 34) << 16,
                        MetricOf(owner, Metric::kWindmillHubOffset + 1, 58) << 16,
                        MetricOf(owner, Metric::kWindmillHubOffset + 2, 72) << 16);
  // Matrix products depend on their order: the spin is the first factor and the shift to the hub
  // the last. The running product is both input and output of each step.
  Matrix4::Multiply(out, base, out);
  Matrix4::Multiply(out, tilt, out);
  Matrix4::Multiply(out, hub, out);
}

// RotateZ(angle) x base x RotateZ(tilt) x Translate(centre, dish height).
void Radar::TurningMatrix(Matrix4& out) const {
  const Renderer3D& renderer = *owner->renderer;
  Matrix4 base, tilt, dish;
  renderer.RotateZ(out, angle << 16);
  renderer.MakeBaseMatrix(base);
  renderer.RotateZ(tilt, kHubTilt);
  // The centre is halved in whole pixels before going back to 16.16, so a width of 51 gives 25,
  // not 25.5.
  Renderer3D::Translate(dish, ((rect.w >> 16) / 2) << 16, ((rect.h >> 16) / 2) << 16,
                        MetricOf(owner, Metric::kRadarDishHeight, 30) << 16);
  Matrix4::Multiply(out, base, out);
  Matrix4::Multiply(out, tilt, out);
  Matrix4::Multiply(out, dish, out);
}

// Null means either an id that is not a building, such as 24 to 27, or a lack of memory. A new
// class needs a case here whose number equals the typeId in its row.
WorldObject3D* NewBuilding(GameApp* owner, int typeId) {
  switch (typeId) {
    case 12: return new (std::nothrow) House(owner);
    case 13: return new (std::nothrow) HouseDestroyed(owner);
    case 14: return new (std::nothrow) Factory(owner);
    case 15: return new (std::nothrow) FactoryDestroyed(owner);
    case 16: return new (std::nothrow) Base1(owner);
    case 17: return new (std::nothrow) Base1Destroyed(owner);
    case 18: return new (std::nothrow) Base2(owner);
    case 19: return new (std::nothrow) Base2Destroyed(owner);
    case 20: return new (std::nothrow) Windmill(owner);
    case 21: return new (std::nothrow) WindmillDestroyed(owner);
    case 22: return new (std::nothrow) Radar(owner);
    case 23: return new (std::nothrow) RadarDestroyed(owner);
    case 28: return new (std::nothrow) House2(owner);
    case 29: return new (std::nothrow) House2Destroyed(owner);
    case 30: return new (std::nothrow) House3(owner);
    case 31: return new (std::nothrow) House3Destroyed(owner);
    default: return nullptr;
  }
}
