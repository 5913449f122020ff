// Gives the enemy tanks their orders, one idle tank per frame.
#pragma once

#include <cstdint>

class GameApp;
class Tank;
class WorldObject;

class EnemyDirector {
 public:
  static constexpr int kCapacity = 250;
  static constexpr int kLongestChase = 7;  // cells
  static constexpr int kChanceRange = 64;

  explicit EnemyDirector(GameApp* owner);
  EnemyDirector(const EnemyDirector&) = delete;
  EnemyDirector& operator=(const EnemyDirector&) = delete;
  virtual ~EnemyDirector();

  void Release();
  // Level start: every enemy and bonus tank of the level, the tanks on the
  // spawn pads, the player's tank and the player's own base.
  void Rebuild();
  // An enemy or bonus tank that is not dying, while there is room; entries
  // are never reused, so the level's later tanks go unsteered once full.
  void Add(WorldObject* tank);
  // A killed or deleted tank's entry is cleared; the player or base pointer
  // is dropped when it is that object.
  void Forget(const WorldObject* object);
  // One live entry, in turn, gets an order when it is idle.
  void Step();

  void Decide(Tank& tank, int index);
  void Wander(Tank& tank, int r);
  void Chase(Tank& tank, int r, int index);
  // Tank2: moves like a chase but fires only when lined up with its target.
  void ChaseAligned(Tank& tank, int r, int index);
  // Whole pixels of n cells along direction 0 down, 1 right, 2 up, 3 left.
  void CellOffset(int direction, int n, int32_t& dx, int32_t& dy) const;
  static int ChaseChance(int typeId);

  int Count() const { return count_; }
  int Cursor() const { return cursor_; }
  Tank* Entry(int index) const;
  WorldObject* PlayerTank() const { return player_; }
  WorldObject* Base() const { return base_; }

  GameApp* owner = nullptr;

 private:
  struct Leg {
    int direction = 0;
    int cells = -1;
  };
  // The chase target's displacement from the tank's top-left corner: dx in
  // whole pixels, dy in 16.16. False without a target.
  bool Target(const Tank& tank, int index, int32_t& dx, int32_t& dy) const;
  Leg ChaseLeg(int r, int32_t dx, int32_t dy) const;
  void Order(Tank& tank, int direction, int cells);
  // The player and base pointers stay only while the registry still holds
  // those objects alive; a new player's tank (a respawn) is found again.
  void Revalidate();
  WorldObject* FindPlayer() const;
  WorldObject* FindBase() const;

  Tank** entries_ = nullptr;
  int count_ = 0;
  int cursor_ = 0;
  WorldObject* player_ = nullptr;
  WorldObject* base_ = nullptr;
};
