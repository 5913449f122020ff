// The classes of the battlefield and the front end that the application
// creates and deletes. They live in libraries above this one, so the program
// hands their creators to the application when it makes it (see
// CreateGameApp); an application made without them has none of these parts.
#pragma once

class EnemyDirector;
class GameApp;

struct GameParts {
  EnemyDirector* (*newEnemyDirector)(GameApp* app) = nullptr;
  void (*deleteEnemyDirector)(EnemyDirector* director) = nullptr;
};
