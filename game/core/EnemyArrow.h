// Where the enemy arrow of the gameplay screen points: at the nearest enemy
// still fighting, once that enemy is out of sight, as one of eight headings
// (0 down, 1 down-right, 2 right, 3 up-right, 4 up, 5 up-left, 6 left,
// 7 down-left); -1 for no arrow.
#pragma once

class ObjectRegistry;
class WorldObject;

int EnemyArrowHeading(int dx, int dy);
int ChooseEnemyArrow(const ObjectRegistry& objects, const WorldObject& player, int screenWidth,
                     int screenHeight);
