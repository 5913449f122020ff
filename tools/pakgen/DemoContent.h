// The content areas of the demo archive. Each area appends its members in a
// file of its own (DemoPictures.cpp, DemoFonts.cpp, ...), so adding data for
// one part of the game never touches another's generator.
#pragma once

#include <vector>

#include "tools/pakgen/DemoArchive.h"

void AddTextMembers(std::vector<DemoMember>& members);      // DemoTexts.cpp
void AddPictureMembers(std::vector<DemoMember>& members);   // DemoPictures.cpp
void AddFontMembers(std::vector<DemoMember>& members);      // DemoFonts.cpp
void AddSpriteMembers(std::vector<DemoMember>& members);    // DemoSprites.cpp
void AddMeshMembers(std::vector<DemoMember>& members);      // DemoMeshes.cpp
void AddSoundMembers(std::vector<DemoMember>& members);     // DemoSounds.cpp
void AddLanguageMembers(std::vector<DemoMember>& members);  // DemoLanguages.cpp
void AddHudMembers(std::vector<DemoMember>& members);       // DemoHud.cpp
void AddTankMembers(std::vector<DemoMember>& members);      // DemoTanks.cpp
void AddMenuMembers(std::vector<DemoMember>& members);      // DemoMenus.cpp
void AddStartupMembers(std::vector<DemoMember>& members);   // DemoStartup.cpp
void AddLevelMembers(std::vector<DemoMember>& members);     // DemoLevels.cpp
void AddReliefMembers(std::vector<DemoMember>& members);    // DemoReliefTiles.cpp
void AddStructureMembers(std::vector<DemoMember>& members); // DemoStructures.cpp
void AddEffectMembers(std::vector<DemoMember>& members);    // DemoEffects.cpp
void AddMapMembers(std::vector<DemoMember>& members);       // DemoMap.cpp
void AddEnemyMembers(std::vector<DemoMember>& members);     // DemoEnemies.cpp
