// The demo campaign: 80 levels in stages of 8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pakgen/LevelDescription.h"

constexpr int kCampaignLevels = 80;
constexpr int kCampaignStageSize = 8;

extern const char kDemoLevelsFolder[];  // "Levels\"
std::string DemoLevelMember(int number);
// The level file of the archive's member; throws std::runtime_error when the
// level is not described or fails its check.
std::vector<uint8_t> DemoLevelBytes(int number);

// The description text of every level (CampaignLevels.cpp).
std::string CampaignText();
// Parsed once; throws std::runtime_error when the text does not parse.
const std::vector<LevelDescription>& CampaignDescriptions();
