#include "game/core/GameApp.h"

#include <new>

#include "engine/framework/EngineOptions.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/WinMain.h"
#include "game/core/SoundList.h"
#include "game/core/StandInScreen.h"

namespace {

constexpr int kMappedKeyEntries = 10;

bool IsSupportedDisplay(int w, int h) {
  static const int kSizes[][2] = {{240, 320}, {320, 240}, {240, 240}, {320, 320}, {240, 400},
                                  {480, 640}, {640, 480}, {480, 800}, {800, 480}};
  for (const auto& size : kSizes) {
    if (w == size[0] && h == size[1]) return true;
  }
  return (w == 320 && h > 400) || (w > 400 && h == 320);
}

}  // namespace

EngineApp* CreateGameApp() { return new (std::nothrow) GameApp(); }

GameApp::GameApp() {
  SetApp(this);
  singleArchive = 1;
  archivesOn = 1;
  keyRepeatOn = 1;
  repeatArrowsOnly = 1;
  repeatInterval = 7;
  rotationAllowed = 0;
  showFps = 0;
}

GameApp::~GameApp() {
  SafeDestroy(screen_);
  // The list gives its effects back while the sound manager still exists.
  delete soundList_;
  soundList_ = nullptr;
  SaveOptions();
}

bool GameApp::Pause() { return true; }

int GameApp::MapKey(int virtualKey) {
  if (!options) return 0;
  for (int i = 1; i <= kMappedKeyEntries; ++i) {
    if (options->keyCodes[i] == virtualKey) return i;
  }
  return 0;
}

bool GameApp::SetUpMetrics(int width, int height) { return IsSupportedDisplay(width, height); }

bool GameApp::InitFinish() {
  if (!screen_) screen_ = new (std::nothrow) StandInScreen(this);
  if (!screen_ || !backBuffer) return false;
  int width = backBuffer->Width(), height = backBuffer->Height();
  screen_->SetRect(0, 0, width, height);
  screen_->PlaceSquare((width - StandInScreen::kSquareSize) / 2,
                       (height - StandInScreen::kSquareSize) / 2);
  StartSounds();
  return true;
}

void GameApp::StartSounds() {
  if (!soundList_) {
    soundList_ = new (std::nothrow) SoundList(this);
    if (!soundList_ || !soundList_->FillNames()) return;
    // A missing effect stays silent; the others still load.
    for (int n = 0; n < soundList_->CountNames(); ++n) soundList_->LoadNext(n);
  }
  PlayMusic(MusicChoice::kMenu);
}

bool GameApp::PlayMusic(int mode) { return PlayChosenMusic(this, musicChoice_, mode); }

bool GameApp::CreateOptions() {
  options = new (std::nothrow) EngineOptions();
  return options != nullptr;
}

bool GameApp::LoadFonts() { return true; }

String GameApp::GetImagesFolder() { return GetProgramFolder() + String("Images\\"); }

String GameApp::GetSoundsFolder() { return GetProgramFolder() + String("Sounds\\WAV\\"); }

String GameApp::GetSaveFolder() {
  String folder;
  LookUpSaveFolder(folder, String("SOFTWARE\\Apps\\Quillory Brastle"), String("SaveDir"));
  return folder;
}

String GameApp::GetMainArchiveName() { return String("_game_wmsp.pak"); }

String GameApp::GetSecondArchiveName() { return String("empty.pak"); }

bool GameApp::OnChar(int character) { return character != 8; }
