// The application the level and resume fuzz targets (and their seed writer)
// read into: a headless host, the 240x320 layout, a back buffer for the map
// size, 25-pixel cells, and the battlefield's own classes in the factory, so
// that every class's definition and state readers are under the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/GameApp.h"
#include "game/core/ObjectFactory.h"
#include "host/headless/HeadlessHost.h"

namespace levelfuzz {

inline host::HeadlessHost& Host() {
  static host::HeadlessHost system;
  return system;
}

inline GameApp& App() {
  static GameApp* app = [] {
    host::Install(&Host());
    ObjectFactory::InstallClasses(&NewBattlefieldObject);
    auto* made = new GameApp();
    made->exitMode = ExitAbnormal;  // no options are saved at exit
    made->SetUpMetrics(240, 320);
    made->CreateBackBuffer(240, 320, 0, 0);
    made->inverseCellSize = 2621;
    for (int i = 0; i < GameApp::kCellOrigins; ++i) made->cellOrigins[i] = static_cast<int16_t>(25 * i);
    return made;
  }();
  return *app;
}

// A memory file holding a copy of the bytes, read from the start.
inline bool Fill(MemoryFile& file, const uint8_t* data, size_t size) {
  if (!file.Allocate(static_cast<int32_t>(size))) return false;
  if (size > 0 && file.Write(data, static_cast<int32_t>(size)) != static_cast<int32_t>(size)) return false;
  return file.Seek(0, kSeekBegin);
}

inline std::vector<uint8_t> Written(MemoryFile& file) {
  const auto* start = static_cast<const uint8_t*>(file.GetBuffer());
  return std::vector<uint8_t>(start, start + file.Tell());
}

}  // namespace levelfuzz
