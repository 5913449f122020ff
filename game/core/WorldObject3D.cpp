/*
 * Runs a building from loading through damage to its replacement by a ruin. EventReleaseContent
 * makes the contained object ahead of time; EventHit lowers the hit points and starts the
 * destruction, which Update then counts down until ReleaseContent hands the content to the level
 * and kills the building. Draw only projects the model, so TransformModel must have run after
 * LoadModel. Bit 0 of levelByte marks a target, and on the two base types it also decides whose
 * hits count.
 */
#include "game/core/WorldObject3D.h"

#include <algorithm>
#include <new>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/File.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/Matrix4.h"
#include "game/core/Mesh.h"
#include "game/core/ObjectFactory.h"
#include "game/core/Renderer3D.h"
#include "game/core/WorldObjectHooks.h"

namespace {

constexpr int kBigExplosion = 2;
constexpr int kExplosionGap = 8;
constexpr int kFollowingExplosions = 2;
constexpr uint8_t kHitShake = 10;
constexpr int kRegenerationFrames = 30;
constexpr int kMarkerAlphaMax = 255;
constexpr int32_t kOne = 65536;
constexpr int kHealthBarLift = 10;
constexpr int kBase2BarShift = 3;

// The product needs 64 bits before the shift: 1.5 x 2.0 is 98304 x 131072, far beyond 32 bits, and
// gives 196608, which is 3.0.
int32_t FixedMul(int32_t a, int32_t b) {
  return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

// Clamped before narrowing, as 256 would otherwise become 0.
uint8_t Channel(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

WorldObject3D::WorldObject3D(GameApp* application) : StaticObject(application) {
  flags |= FlagBuilding | FlagSolid;
}

// The content belongs to the building only until ReleaseContent passes it on and clears the
// pointer; what is still here was never placed.
WorldObject3D::~WorldObject3D() {
  delete content;
  content = nullptr;
  delete model;
  model = nullptr;
  ReleaseSet(markerSet);
}

void WorldObject3D::ReleaseSet(SpriteSet*& set) {
  if (owner) {
    owner->DropSpriteSet(set);
  } else if (set) {
    set->Release();
    set = nullptr;
  }
}

// A base with the target bit set is one to be destroyed, so it counts as an ordinary building for
// damage, health bar and regeneration.
bool WorldObject3D::IsDefendedBase() const {
  int type = GetTypeId();
  return (type == kBase1TypeId || type == kBase2TypeId) && (levelByte & 1) == 0;
}

bool RaiseSightingHint(const WorldObject& object, uint32_t kind) {
  GameApp* owner = object.owner;
  if (!owner || !owner->gameScreen || !owner->Settings() || !owner->backBuffer) return false;
  const GameSettings& settings = *owner->Settings();
  // A hint needs hints switched on, its own bit still clear and the kStart bit already set, so no
  // sighting hint comes before the start one.
  if (!settings.hintsOn || (settings.hintFlags & kind) || !(settings.hintFlags & Hint::kStart)) {
    return false;
  }
  GameplayScreen& screen = *owner->gameScreen;
  if (screen.ShowsResultBox() || screen.IsHintShowing()) return false;
  const FixedRect& rect = object.rect;
  int sx = ((rect.x + rect.w / 2) >> 16) - screen.CameraX();
  int sy = ((rect.y + rect.h / 2) >> 16) - screen.CameraY();
  int marginX = owner->metrics.Entry(Metric::kHintMargins + 1);
  int marginY = owner->metrics.Entry(Metric::kHintMargins + 2);
  int bottom = owner->backBuffer->Height() - owner->metrics.Entry(Metric::kBottomBar) - marginY;
  // The object's centre must lie strictly inside the margins, and above the bottom bar, for the
  // hint to point at something in view.
  if (sx <= marginX || sx >= owner->backBuffer->Width() - marginX || sy <= marginY || sy >= bottom) {
    return false;
  }
  screen.ShowHint(static_cast<int>(kind), sx, sy);
  return true;
}

// ---------------------------------------------------------------- resources

Mesh* LoadWorldMesh(GameApp* owner, const String& path, int textureSize) {
  // The caller owns the returned mesh; on failure it is null and nothing is left allocated.
  if (!owner) return nullptr;
  Mesh* mesh = new (std::nothrow) Mesh();
  if (!mesh) return nullptr;
  MemoryFile file;
  uint32_t skipped = 0;
  // The first four bytes are not used, but must be read to bring the file to the mesh data.
  if (!file.Open(owner, path, kFileRead) || file.ReadUInt32(&skipped) != 4 ||
      !mesh->Read(&file, textureSize)) {
    delete mesh;
    return nullptr;
  }
  int32_t scale = owner->metrics.Speed(SpeedMetric::kWorldScale);
  // 65536 is 1.0 and would change nothing. Only vertices are scaled; normals give directions.
  if (scale != kOne) {
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
      Point3& v = mesh->vertices[i];
      v = {FixedMul(v.x, scale), FixedMul(v.y, scale), FixedMul(v.z, scale)};
    }
  }
  return mesh;
}

bool WorldObject3D::LoadModel(const char* modelName, int textureSize) {
  // Uses points as they are now, so a subclass must set them before loading the model.
  pointsText.Format("+%d", points);
  if (!owner) return false;
  ReleaseSet(markerSet);
  if (!owner->LookUpSpriteSet(markerSet, "SpecialTarget")) return false;
  // The new mesh is loaded before the old one is deleted, so a failed load keeps the previous
  // model.
  Mesh* mesh = LoadWorldMesh(owner, owner->GetImagesFolder() + String(modelName), textureSize);
  if (!mesh) return false;
  delete model;
  model = mesh;
  return true;
}

void WorldObject3D::TransformModel() {
  if (!model || !owner || !owner->renderer) return;
  Matrix4 base;
  // The base orientation does not depend on position or camera, which enter only when Draw
  // projects the mesh.
  owner->renderer->MakeBaseMatrix(base);
  owner->renderer->TransformMesh(*model, base);
}

// ---------------------------------------------------------------- state

bool WorldObject3D::ReadState(File& file) {
  int32_t hp = 0, left = 0, timer = 0;
  uint8_t wasDestroyed = 0, byEnemy = 0;
  // The order must match WriteState. The building's own fields are assigned only after all of them
  // have been read. The content is not part of the record.
  if (!WorldObject::ReadState(file) || file.ReadInt32(&hp) != 4 ||
      file.ReadByte(&wasDestroyed) != 1 || file.ReadInt32(&left) != 4 ||
      file.ReadInt32(&timer) != 4 || file.ReadByte(&byEnemy) != 1) {
    return false;
  }
  hitPoints = hp;
  destroyed = wasDestroyed ? 1 : 0;
  explosionsLeft = left;
  explosionTimer = timer;
  hitByEnemy = byEnemy ? 1 : 0;
  return true;
}

bool WorldObject3D::WriteState(File& file) {
  return WorldObject::WriteState(file) && file.WriteInt32(hitPoints) == 4 &&
         file.WriteByte(destroyed ? 1 : 0) == 1 && file.WriteInt32(explosionsLeft) == 4 &&
         file.WriteInt32(explosionTimer) == 4 && file.WriteByte(hitByEnemy ? 1 : 0) == 1;
}

// ---------------------------------------------------------------- events

void WorldObject3D::OnEvent(uint32_t event, WorldObject* other, intptr_t arg) {
  if (event & EventReleaseContent) {
    if (containedType == -1) return;
    // The ruin is made and loaded now and kept aside, so nothing has to be loaded when the
    // building falls.
    WorldObject* made = ObjectFactory(owner).Create(containedType);
    if (!made) return;
    if (!made->LoadResources()) {
      delete made;
      return;
    }
    delete content;
    content = made;
  } else if (event & EventHit) {
    // Such a building ignores hits altogether, and hitByEnemy keeps its value too.
    if (hitPoints == kIndestructible) return;
    bool defended = IsDefendedBase();
    if (other) {
      int damage = HitDamageOf(other);
      // A defended base is hurt only by enemy missiles, and other buildings only by hits that are
      // not. hitByEnemy is noted even when no damage is done, since StepDestruction reads it to
      // decide on the score.
      if (other->Has(FlagEnemyMissile)) {
        hitByEnemy = 1;
        if (defended) hitPoints -= damage;
      } else {
        hitByEnemy = 0;
        if (!defended) hitPoints -= damage;
      }
    }
    // The destroyed flag lets this run once; later hits during the explosions would otherwise
    // restart the countdown.
    if (hitPoints <= 0 && !destroyed) {
      destroyed = 1;
      SpawnExplosion(kBigExplosion);
      explosionsLeft = kFollowingExplosions;
      explosionTimer = kExplosionGap;
      if (owner) owner->screenShake = kHitShake;
    }
    return;
  }
  WorldObject::OnEvent(event, other, arg);
}

// ---------------------------------------------------------------- update

void WorldObject3D::Update() {
  PulseMarker();
  ShowBuildingHint();
  // Once destruction is running, the building must not regain hit points.
  if (StepDestruction()) return;
  Regenerate();
}

void WorldObject3D::PulseMarker() {
  if ((levelByte & 1) == 0) return;
  // The value swings between 0 and 255. It is set back to the limit when the step turns round, so
  // it cannot stick outside the range.
  markerAlpha += markerStep;
  if (markerAlpha > kMarkerAlphaMax) {
    markerAlpha = kMarkerAlphaMax;
    markerStep = -markerStep;
  } else if (markerAlpha < 0) {
    markerAlpha = 0;
    markerStep = -markerStep;
  }
}

void WorldObject3D::ShowBuildingHint() { RaiseSightingHint(*this, Hint::kBuilding); }

bool WorldObject3D::StepDestruction() {
  // A building that contains nothing is not counted down or removed here.
  if (containedType == -1 || !destroyed) return false;
  --explosionTimer;
  // A destroying hit sets the timer to 8 with two explosions left. They come at the 8th and 16th
  // update, and at the 17th the branch below releases the ruin.
  if (explosionTimer <= 0 && explosionsLeft > 0) {
    explosionTimer = kExplosionGap;
    --explosionsLeft;
    if (owner) {
      const LayoutMetrics& m = owner->metrics;
      int x = rect.x >> 16, y = rect.y >> 16, w = rect.w >> 16, h = rect.h >> 16;
      int ex = x + m.Entry(Metric::kRuinExplosionStep) +
               owner->Random(w - m.Entry(Metric::kRuinExplosionWidthCut));
      int ey = y + owner->Random(h - m.Entry(Metric::kRuinExplosionHeightCut));
      SpawnExplosionAt(kBigExplosion, ex, ey);
    }
  } else if (explosionsLeft < 1) {
    // Points are given only when the last hit was not an enemy missile. This comes before
    // ReleaseContent, which kills the building.
    if (points > 0 && !hitByEnemy && owner && owner->gameScreen) {
      owner->gameScreen->AddScore(points);
      owner->gameScreen->ShowScoreText(pointsText, (rect.x + rect.w / 2) >> 16,
                                       (rect.y + rect.h / 2) >> 16);
    }
    ReleaseContent();
  }
  return true;
}

void WorldObject3D::Regenerate() {
  // A base at 0 hit points stays there, and a full one needs no repair.
  if (!IsDefendedBase() || hitPoints < 1 || hitPoints > kFullHitPoints - 1) return;
  // The counter has to pass 30, so one hit point returns every 31 updates.
  if (++regenerationCounter > kRegenerationFrames) {
    regenerationCounter = 0;
    hitPoints = std::min(hitPoints + 1, kFullHitPoints);
  }
}

void WorldObject3D::ReleaseContent() {
  // Without an owner there is no registry to take the object, so it is deleted here.
  if (content && !owner) {
    delete content;
    content = nullptr;
  }
  if (content) {
    WorldObject* ruin = content;
    // Cleared before the handover, so the destructor cannot delete an object the registry now
    // holds. After a failed Add the ruin must not be touched, because the registry has deleted it.
    content = nullptr;
    SetObjectRect(*ruin, rect);
    if ((levelByte & 1) != 0) ruin->levelByte |= 2;
    if (owner->levelObjects.Add(ruin)) {
      // Must come after the rectangle is set and before the loop below: the base handler of this
      // event works out column and row from the rectangle.
      ruin->OnEvent(EventPlaced, nullptr, 0);
      if (auto* occupant = dynamic_cast<StaticObject*>(ruin); occupant && owner->occupancyRows) {
        for (int r = ruin->row; r < ruin->row + occupant->heightInCells; ++r) {
          for (int c = ruin->column; c < ruin->column + occupant->widthInCells; ++c) {
            // A ruin may reach over the map's edge; cells outside would index past the occupancy
            // rows.
            if (c < 0 || r < 0 || c >= owner->gridColumns || r >= owner->gridRows) continue;
            // Cells the ruin does not block keep their present entry.
            if (occupant->BlocksCell(c, r)) owner->occupancyRows[r][c] = ruin;
          }
        }
      }
      owner->NoteContentReleased();
    }
  }
  // The building goes even when it had no content to leave behind.
  Kill();
}

// ---------------------------------------------------------------- drawing

void WorldObject3D::Draw(Surface* surface, int cameraX, int cameraY) {
  if (model && owner && owner->renderer) {
    Renderer3D& renderer = *owner->renderer;
    Matrix4 placement;
    renderer.MakeBaseMatrix(placement);
    PlaceOnScreen(placement, cameraX, cameraY);
    // The matrix must hold the screen position by now. The model is drawn into the renderer's own
    // bound target, while the marker and health bar go to the given surface.
    renderer.ProjectMesh(*model, placement);
    renderer.DrawMesh(*model);
  }
  DrawMarker(surface, cameraX, cameraY);
  DrawHealthBar(surface, cameraX, cameraY);
}

void WorldObject3D::PlaceOnScreen(Matrix4& placement, int cameraX, int cameraY) const {
  // The projection reads the screen position from entries 3 and 7.
  placement.m[3] = ((rect.x >> 16) - cameraX) * 65536;
  // Multiplied, not shifted, because the difference is negative for a building left of or above
  // the view.
  placement.m[7] = ((rect.y >> 16) - cameraY) * 65536;
}

void WorldObject3D::DrawMarker(Surface* surface, int cameraX, int cameraY) {
  if ((levelByte & 1) == 0 || !surface || !markerSet || !owner) return;
  Surface* frame = markerSet->Frame(0);
  if (!frame) return;
  int offset = owner->metrics.Entry(Metric::kHintMargins);
  int x = ((rect.x + rect.w / 2) >> 16) - cameraX - offset;
  int y = ((rect.y + rect.h / 2) >> 16) - cameraY - offset;
  bool hint = owner->gameScreen && owner->gameScreen->IsHintShowing();
  // The last argument runs from -255 at alpha 0 to 0 at alpha 255. While a hint shows it is fixed
  // at 0, so the marker stops pulsing.
  frame->DrawMask(surface, 255, 0, 0, x, y, frame->Width(), frame->Height(), 0,
                  hint ? 0 : markerAlpha - kMarkerAlphaMax);
}

void WorldObject3D::UpdateHealthBar() {
  // Width and colour are worked out again only when the hit points have changed since the last
  // drawing.
  if (hitPoints == barHitPoints) return;
  barHitPoints = hitPoints;
  int w = rect.w >> 16;
  if (hitPoints >= kFullHitPoints) {
    barWidth = w;
    barRed = 0, barGreen = 255, barBlue = 0;
  } else if (hitPoints < 1) {
    barWidth = 0;
    barRed = 255, barGreen = 0, barBlue = 0;
  } else {
    barWidth = hitPoints * w / kFullHitPoints;
    const int half = kFullHitPoints / 2;
    // At half the full points red and green are both 255, which is yellow. Below that green fades
    // towards red, at a quarter to about 127; above it red fades until the bar is green.
    if (hitPoints < half) {
      barRed = 255, barGreen = Channel(hitPoints * 255 / half), barBlue = 0;
    } else {
      barRed = Channel(255 - ((hitPoints * 255 - half * 255) / half)), barGreen = 255, barBlue = 0;
    }
  }
}

void WorldObject3D::DrawHealthBar(Surface* surface, int cameraX, int cameraY) {
  if (!IsDefendedBase()) return;
  UpdateHealthBar();
  int w = rect.w >> 16;
  if (!surface || w < 1) return;
  int x = ((rect.x + rect.w / 2) >> 16) - cameraX - w / 2;
  if (GetTypeId() == kBase2TypeId) x -= kBase2BarShift;
  int y = (rect.y >> 16) - cameraY - kHealthBarLift;
  // The black box is one pixel larger on each side, framing the bar and showing through where hit
  // points are lost.
  surface->FillRect(x - 1, y - 1, w + 2, 5, 0, 0, 0);
  surface->FillRect(x, y, barWidth, 3, barRed, barGreen, barBlue);
}
