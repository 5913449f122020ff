// Makes a world object from its type id (one byte in level and resume files).
// The classes live in the battlefield library above this one; it hands its
// creator to the factory once at start (see AddBattlefieldParts). Until a
// class exists its id is refused like an unknown one.
#pragma once

class GameApp;
class WorldObject;

// Answers a new object of the class with that id, owned by owner (which may
// be null), or null when the id has no class or memory runs out.
using WorldObjectCreator = WorldObject* (*)(GameApp* owner, int typeId);

class ObjectFactory {
 public:
  static constexpr int kTypeCount = 37;

  explicit ObjectFactory(GameApp* app = nullptr) : app_(app) {}

  // Null for an id outside 0..36, an id without a class, or a failed
  // allocation. The caller owns the object.
  WorldObject* Create(int typeId) const;
  static int TypeCount() { return kTypeCount; }

  // Process-wide, set once before any level is read; null removes every class.
  static void InstallClasses(WorldObjectCreator creator);
  static WorldObjectCreator InstalledClasses();

 private:
  GameApp* app_;
};
