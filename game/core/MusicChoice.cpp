/*
 * Picks a module name by mode and plays it through the app's sound manager.
 */
#include "game/core/MusicChoice.h"

#include "engine/framework/EngineApp.h"
#include "engine/sound/SoundManager.h"

String MusicChoice::NextModule(int mode) {
  String name;
  if (mode == kMenu) {
    name = "menu.s3m";
  } else if (mode == kLevel) {
    // The count before the step picks the theme, so the first level plays 1.
    int n = playCount_++;
    // Counts 0, 1, 2 give theme01, theme02, theme01.
    name.Format("theme%02d.s3m", (n & 1) + 1);
  }
  return name;
}

bool PlayChosenMusic(EngineApp* app, MusicChoice& choice, int mode) {
  SoundManager* sound = app ? app->soundManager : nullptr;
  if (!sound) return false;
  sound->StopAll();
  String module = choice.NextModule(mode);
  if (module.IsEmpty()) return true;
  // A module that fails to load is not played, yet the answer stays true.
  if (sound->LoadMusic(app->GetSoundsFolder() + module) != -1) sound->PlayMusic(0, 1);
  return true;
}
