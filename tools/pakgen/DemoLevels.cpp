// The campaign's level files, "Levels\level001.pzm" to "level080.pzm", made
// from the descriptions in CampaignLevels.cpp. A level that fails its check
// stops the archive: pakgen reports the level and the reason.
#include "tools/pakgen/DemoLevels.h"

#include <cstdio>
#include <stdexcept>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/LevelBuild.h"
#include "tools/pakgen/ZipWriter.h"

const char kDemoLevelsFolder[] = "Levels\\";

std::string DemoLevelMember(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%slevel%03d.pzm", kDemoLevelsFolder, number);
  return name;
}

const std::vector<LevelDescription>& CampaignDescriptions() {
  static const std::vector<LevelDescription> levels = [] {
    std::vector<LevelDescription> parsed;
    std::string error;
    if (!ParseLevelDescriptions(CampaignText(), parsed, error)) {
      throw std::runtime_error("campaign " + error);
    }
    return parsed;
  }();
  return levels;
}

std::vector<uint8_t> DemoLevelBytes(int number) {
  const auto& levels = CampaignDescriptions();
  if (number < 1 || number > static_cast<int>(levels.size())) {
    throw std::runtime_error("level " + std::to_string(number) + ": not described");
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!BuildCheckedLevel(levels[number - 1], bytes, error)) throw std::runtime_error(error);
  return bytes;
}

void AddLevelMembers(std::vector<DemoMember>& members) {
  for (int number = 1; number <= kCampaignLevels; ++number) {
    members.push_back(
        {DemoLevelMember(number), ZipWriter::kDeflated, [number] { return DemoLevelBytes(number); }});
  }
}
