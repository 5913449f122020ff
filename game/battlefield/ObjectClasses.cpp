/*
 * Turns a type id into a newly built battlefield object through one switch, so code that has only
 * a number can still create the right class. Ids not listed here go on to NewBuilding, whose
 * answer is returned unchanged. The function itself neither calls LoadResources nor keeps the
 * pointer, so both are left to the caller.
 */
#include "game/battlefield/ObjectClasses.h"

#include <new>

#include "game/battlefield/Bonus.h"
#include "game/battlefield/Buildings.h"
#include "game/battlefield/BurntGround.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/Explosion.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Missile.h"
#include "game/battlefield/Obstacles.h"
#include "game/battlefield/PulseWave.h"
#include "game/battlefield/Scenery.h"
#include "game/battlefield/TankCreator.h"
#include "game/battlefield/Wall1Destroyed.h"
#include "game/battlefield/Walls.h"

// The result can also be null when memory runs out: nothrow new then yields null and skips the
// constructor, so callers must test it before use.
WorldObject* NewBattlefieldObject(GameApp* owner, int typeId) {
  switch (typeId) {
    // Each id comes from its class, so two classes with the same id fail to compile as duplicate
    // case labels.
    case GoodTank::kTypeId: return new (std::nothrow) GoodTank(owner);
    case Wall1::kTypeId: return new (std::nothrow) Wall1(owner);
    case Wall2::kTypeId: return new (std::nothrow) Wall2(owner);
    case Tank1::kTypeId: return new (std::nothrow) Tank1(owner);
    case Tank2::kTypeId: return new (std::nothrow) Tank2(owner);
    case Tank3::kTypeId: return new (std::nothrow) Tank3(owner);
    case Tank4::kTypeId: return new (std::nothrow) Tank4(owner);
    case Tank5::kTypeId: return new (std::nothrow) Tank5(owner);
    case Hill::kTypeId: return new (std::nothrow) Hill(owner);
    case Hedgehog::kTypeId: return new (std::nothrow) Hedgehog(owner);
    case Tree::kTypeId: return new (std::nothrow) Tree(owner);
    case DeadTree::kTypeId: return new (std::nothrow) DeadTree(owner);
    case Bonus::kTypeId: return new (std::nothrow) Bonus(owner);
    case GoodTankBonus::kTypeId: return new (std::nothrow) GoodTankBonus(owner);
    case TankCreator::kTypeId: return new (std::nothrow) TankCreator(owner);
    case Bush::kTypeId: return new (std::nothrow) Bush(owner);
    case Missile::kTypeId: return new (std::nothrow) Missile(owner);
    case Explosion::kTypeId: return new (std::nothrow) Explosion(owner);
    case BurntGround::kTypeId: return new (std::nothrow) BurntGround(owner);
    case Wall1Destroyed::kTypeId: return new (std::nothrow) Wall1Destroyed(owner);
    case PulseWave::kTypeId: return new (std::nothrow) PulseWave(owner);
    default: return NewBuilding(owner, typeId);
  }
}
