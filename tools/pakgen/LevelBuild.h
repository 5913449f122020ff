// From a level description to the level file: tiles chosen, objects placed,
// the whole checked. Object characters, one per 25-pixel cell:
//   P player            1..5 Tank1..Tank5     g friendly bonus tank
//   A..E spawn pads (see "pad")
//   ! & + ^ @ >  bonus: shield, freeze, repair, weapon, pulse, speed
//   %  burnt ground (2 x 2 cells)   _  wall rubble
//   w Wall1  W Wall2  x hedgehog  T tree  t dead tree  b bush  H hill (6 x 4)
//   h i j House, House2, House3    F factory    M windmill    R radar
//   K Base1   k Base2 (bases to defend)
//   q u v Q m r  ruins of the houses, factory, windmill and radar
//   z y  ruins of Base1 and Base2, left by an earlier fight (not a loss)
// A building's character marks its top-left cell; a '*' in the cell to its
// right makes it an indicated target.
#pragma once

#include <string>
#include <vector>

#include "tools/pakgen/LevelDescription.h"
#include "tools/pakgen/LevelWriter.h"

bool BuildLevel(const LevelDescription& description, LevelData& level, std::string& error);

// Build, check and write; false with "level N: reason".
bool BuildCheckedLevel(const LevelDescription& description, std::vector<uint8_t>& bytes,
                       std::string& error);
