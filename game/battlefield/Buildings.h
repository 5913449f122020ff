// The sixteen 3D buildings: eight intact kinds and the ruin each leaves. A
// table row fixes a class's size, model, texture set, hit points, points,
// ruin and the way its model faces find their texture frames.
#pragma once

#include <cstdint>

#include "game/core/Matrix4.h"
#include "game/core/WorldObject3D.h"

// How a face's material byte picks a frame of the texture set.
enum class FaceRule : uint8_t {
  MaterialOrFirst,  // the material's frame when the set has it, else frame 0
  FourMaterials,    // materials 0..3 their own frame, others frame 0
  WindmillWings,    // frame 0
  WindmillBase,     // 2 -> 2, 3 -> 3, others 1
  WindmillRuin,     // 2 -> 1, 3 -> 2, others 0
  RadarDish,        // frame 2
  RadarBase,        // 0 -> 1, others 0
};

// The texture frame of a face with that material in a set of frameCount
// frames; frame 0 stands in for one the set lacks.
int FaceFrame(FaceRule rule, int material, int frameCount);

struct BuildingClass {
  int typeId;
  const char* name;  // the texture set is "Tex_3D" + name
  int widthMetric, heightMetric;
  int32_t width, height;  // pixels, the same on every layout
  const char* model;      // under "img_final\xml2\"
  bool largeTexture;      // 128 instead of 64
  bool halved;            // the model at half size
  int32_t hitPoints;      // WorldObject3D::kIndestructible for the ruins
  int32_t points;
  int32_t ruinType;  // -1 for the ruins
  FaceRule rule;
  const char* fixedModel;  // the part that stands still, or null
  FaceRule fixedRule;
};

class Building : public WorldObject3D {
 public:
  Building(GameApp* owner, const BuildingClass& kind);
  ~Building() override;

  // The texture set and the model with its face frames, transformed once.
  bool LoadResources() override;
  int GetTypeId() const override { return kind_.typeId; }

  const BuildingClass& Kind() const { return kind_; }

  Mesh* fixedModel = nullptr;  // Windmill and Radar only

 protected:
  // Loading goes on with what the class adds; false fails it.
  virtual bool LoadMore() { return true; }

 private:
  bool LoadFixedModel();

  const BuildingClass& kind_;
};

// The two kinds of the player's bases: warnings and repair.
class DefendedBase : public Building {
 public:
  static constexpr int kWarningText = 103;
  static constexpr int kLastWarningText = 104;  // at or below the threshold

  DefendedBase(GameApp* owner, const BuildingClass& kind) : Building(owner, kind) {}
  // The base's tutorial hint, then the shared building update.
  void Update() override;
  // An enemy hit that cost hit points warns the player with text and sound.
  void OnEvent(uint32_t event, WorldObject* other, intptr_t arg) override;
  void Repair() override { hitPoints = kFullHitPoints; }

  int32_t warningThreshold = 150;

 protected:
  bool LoadMore() override;
};

// Windmill and Radar: a part that turns over one that stands.
class TurningBuilding : public Building {
 public:
  TurningBuilding(GameApp* owner, const BuildingClass& kind, int step)
      : Building(owner, kind), step_(step) {}

  // Turns while the building stands, then the shared building update.
  void Update() override;
  // The standing part first, the turning part over it.
  void Draw(Surface* surface, int cameraX, int cameraY) override;

  int32_t angle = 0;  // whole degrees 0..359

 protected:
  // Where the turning part sits and how it turns, at this angle.
  virtual void TurningMatrix(Matrix4& out) const = 0;

 private:
  int step_;  // degrees a frame
};

class Windmill : public TurningBuilding {
 public:
  static const BuildingClass kClass;
  static constexpr int kStep = 6;
  explicit Windmill(GameApp* owner) : TurningBuilding(owner, kClass, kStep) {}

 protected:
  void TurningMatrix(Matrix4& out) const override;
};

class Radar : public TurningBuilding {
 public:
  static const BuildingClass kClass;
  static constexpr int kStep = 3;
  explicit Radar(GameApp* owner) : TurningBuilding(owner, kClass, kStep) {}

 protected:
  void TurningMatrix(Matrix4& out) const override;
};

#define BRASTLE_BUILDING(Name, Base)                \
  class Name : public Base {                        \
   public:                                          \
    static const BuildingClass kClass;              \
    explicit Name(GameApp* owner) : Base(owner, kClass) {} \
  };

BRASTLE_BUILDING(House, Building)
BRASTLE_BUILDING(HouseDestroyed, Building)
BRASTLE_BUILDING(Factory, Building)
BRASTLE_BUILDING(FactoryDestroyed, Building)
BRASTLE_BUILDING(Base1, DefendedBase)
BRASTLE_BUILDING(Base1Destroyed, Building)
BRASTLE_BUILDING(Base2, DefendedBase)
BRASTLE_BUILDING(Base2Destroyed, Building)
BRASTLE_BUILDING(WindmillDestroyed, Building)
BRASTLE_BUILDING(RadarDestroyed, Building)
BRASTLE_BUILDING(House2, Building)
BRASTLE_BUILDING(House2Destroyed, Building)
BRASTLE_BUILDING(House3, Building)
BRASTLE_BUILDING(House3Destroyed, Building)

#undef BRASTLE_BUILDING

// The building of that type id, or null for another id.
WorldObject3D* NewBuilding(GameApp* owner, int typeId);
