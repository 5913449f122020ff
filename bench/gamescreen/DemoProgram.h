// The game started headless on the demo archive, in a program folder of its
// own under the temporary folder, for the gameplay frame benches.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game/battlefield/BattlefieldParts.h"
#include "game/core/GameApp.h"
#include "game/frontend/FrontendParts.h"
#include "host/headless/HeadlessHost.h"

struct DemoProgramFolder {
  explicit DemoProgramFolder(const std::string& name) {
    path = std::filesystem::temp_directory_path() /
           (name + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path / "save");
    std::filesystem::copy_file(BRASTLE_DEMO_ARCHIVE, path / "_game_wmsp.pak",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~DemoProgramFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// Installs the host for the folder; null when the game does not start.
inline std::unique_ptr<GameApp> StartDemoGame(host::HeadlessHost& host,
                                              const DemoProgramFolder& folder, int width,
                                              int height) {
  host.SetProgramPath((folder.path / "brastle").string());
  host::Install(&host);
  GameParts parts;
  AddBattlefieldParts(parts);
  AddFrontendParts(parts);
  auto game = std::make_unique<GameApp>(parts);
  game->LoadOptions();
  if (!game->Initialise(width, height)) {
    game->exitMode = ExitAbnormal;
    return nullptr;
  }
  return game;
}
