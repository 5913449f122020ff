#include "game/frontend/FrontendParts.h"

#include <new>

#include "game/core/GameParts.h"

void AddFrontendParts(GameParts& parts) {
  (void)parts;
}
