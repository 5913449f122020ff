// The sprite sets of the battlefield's structures (DemoStructures.cpp): bonus
// icons, burnt patches, wall rubble, hedgehogs, the hill, trees, dead trees,
// bushes and both wall kinds.
#pragma once

#include <string>

// Their blocks of the sprite configuration.
std::string DemoStructureSpriteConfig();
// Frames of that set, 0 for a set that is not one of them.
int DemoStructureFrames(const char* setName);
// The frame a campaign level gives the object at that cell: one wall kind for
// a whole level, scenery varied from cell to cell. 0 for a set without
// variants.
int DemoStructureVariant(const char* setName, int level, int column, int row);
