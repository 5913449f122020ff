// The front end's share of the parts the application creates: its screens.
#pragma once

struct GameParts;

void AddFrontendParts(GameParts& parts);
