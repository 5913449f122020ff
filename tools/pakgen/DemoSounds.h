// Where the sound generator finds the encoded effects (oggmake's output
// folder). Without a folder the archive holds the music only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void SetDemoEffectFolder(const std::string& folder);

// The three demo modules, as they go into the archive.
std::vector<uint8_t> MakeMenuModule();
std::vector<uint8_t> MakeThemeModule(int number);  // 1 or 2
