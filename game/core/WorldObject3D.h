// The textured 3D buildings: hit points by owner, the destruction sequence of
// three big explosions, the ruin left behind, the pulsing marker over an
// indicated target and the health bar of the player's own bases.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/HintKinds.h"
#include "game/core/WorldObject.h"

class Mesh;
struct Matrix4;

// Raises a not yet seen hint over the object once the player has seen the
// start hint, while the screen is free for it and the object's centre is well
// inside the view. True when it was raised.
bool RaiseSightingHint(const WorldObject& object, uint32_t kind);

class WorldObject3D : public StaticObject {
 public:
  static constexpr int32_t kIndestructible = -10000;
  static constexpr int32_t kFullHitPoints = 300;
  static constexpr int32_t kBase1TypeId = 16;
  static constexpr int32_t kBase2TypeId = 18;

  explicit WorldObject3D(GameApp* owner);
  ~WorldObject3D() override;

  // The base state, then hit points, destroyed, explosions left, explosion
  // timer and hit by enemy.
  bool ReadState(File& file) override;
  bool WriteState(File& file) override;
  void Update() override;
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Draw(Surface* surface, int cameraX, int cameraY) override;
  // The defended bases restore their hit points.
  virtual void Repair() {}

  // The points text, the marker set and the mesh under the images folder.
  bool LoadModel(const char* modelName, int textureSize);
  // The model through the renderer's base matrix, once after loading.
  void TransformModel();
  // Puts the ruin in the building's place and kills the building.
  void ReleaseContent();
  // A base of the player: type 16 or 18 that is not an indicated target.
  bool IsDefendedBase() const;
  // Recomputed only when the hit points changed since the last time.
  void UpdateHealthBar();
  // The object's corner on screen, where the projection puts a model.
  void PlaceOnScreen(Matrix4& placement, int cameraX, int cameraY) const;

  Mesh* model = nullptr;
  int32_t containedType = -1;
  int32_t points = 0;
  int32_t hitPoints = kIndestructible;
  uint8_t destroyed = 0;
  int32_t explosionsLeft = 0;
  int32_t explosionTimer = 0;
  uint8_t hitByEnemy = 0;
  WorldObject* content = nullptr;
  SpriteSet* markerSet = nullptr;
  int32_t markerAlpha = 0;
  int32_t markerStep = 12;
  String pointsText;
  int32_t barWidth = 0;
  uint8_t barRed = 0, barGreen = 0, barBlue = 0;
  int32_t barHitPoints = -100;
  int16_t regenerationCounter = 0;

 protected:
  void ReleaseSet(SpriteSet*& set);

 private:
  void PulseMarker();
  void ShowBuildingHint();
  // True when the sequence ran this frame (regeneration is skipped).
  bool StepDestruction();
  void Regenerate();
  void DrawMarker(Surface* surface, int cameraX, int cameraY);
  void DrawHealthBar(Surface* surface, int cameraX, int cameraY);
};

// A mesh file (a u32 to skip, then the mesh) under its full path, scaled by
// the world scale; null when it does not read. The caller owns it.
Mesh* LoadWorldMesh(GameApp* owner, const String& path, int textureSize);
