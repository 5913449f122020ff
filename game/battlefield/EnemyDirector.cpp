#include "game/battlefield/EnemyDirector.h"

EnemyDirector::EnemyDirector(GameApp* application) : owner(application) {}

EnemyDirector::~EnemyDirector() = default;
