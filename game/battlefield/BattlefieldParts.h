// The battlefield's share of the parts the application creates.
#pragma once

struct GameParts;

void AddBattlefieldParts(GameParts& parts);
