// The campaign map of the demo archive: "Levels\map_levels.txt" with one
// point per campaign level, the map pictures for every layout that has its
// own and the level markers.
#pragma once

#include <string>

extern const char kDemoMapLevelsMember[];  // "Levels\map_levels.txt"

// The file's text, as stored.
std::string DemoMapLevelsText();
