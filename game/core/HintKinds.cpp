#include "game/core/HintKinds.h"

namespace Hint {

int TextOf(uint32_t kind) {
  // The start hint names the keys; a touch build would name the taps (132).
  switch (kind) {
    case kStart: return 283;
    case kEnemyTank: return 133;
    case kEnemyTankNext: return 134;
    case kBonus: return 135;
    case kWall1: return 136;
    case kWall2: return 137;
    case kTankBonus: return 138;
    case kTarget: return 139;
    case kBuilding: return 140;
    case kBase: return 141;
    case kBaseTarget: return 213;
    case kHedgehog: return 218;
    default: return -1;
  }
}

}  // namespace Hint
