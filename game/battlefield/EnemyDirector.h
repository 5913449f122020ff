// Gives the enemy tanks their orders, one idle tank per frame.
#pragma once

class GameApp;

class EnemyDirector {
 public:
  explicit EnemyDirector(GameApp* owner);
  EnemyDirector(const EnemyDirector&) = delete;
  EnemyDirector& operator=(const EnemyDirector&) = delete;
  virtual ~EnemyDirector();

  GameApp* owner = nullptr;
};
