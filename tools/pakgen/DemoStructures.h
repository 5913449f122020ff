// The sprite sets of the battlefield's structures (DemoStructures.cpp): bonus
// icons, burnt patches, wall rubble, hedgehogs, the hill, trees, dead trees,
// bushes and both wall kinds.
#pragma once

#include <string>

// Their blocks of the sprite configuration.
std::string DemoStructureSpriteConfig();
// Frames of that set, 0 for a set that is not one of them.
int DemoStructureFrames(const char* setName);
