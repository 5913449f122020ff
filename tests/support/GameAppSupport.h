// The game application as the program makes it, and the generated demo
// archive for tests that start it (their target gets BRASTLE_DEMO_ARCHIVE
// through brastle_test_uses_demo_archive).
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/WinMain.h"
#include "game/core/GameApp.h"

inline std::unique_ptr<GameApp> MakeGameApp() {
  return std::unique_ptr<GameApp>(static_cast<GameApp*>(CreateGameApp()));
}

#ifdef BRASTLE_DEMO_ARCHIVE
// Copies the demo archive into folder as "_game_wmsp.pak".
inline bool CopyDemoArchive(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::copy_file(BRASTLE_DEMO_ARCHIVE, folder / "_game_wmsp.pak",
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}
#endif
