#include <memory>

#include "engine/graphics/Surface.h"
#include "engine/platform/WinMain.h"
#include "game/core/GameApp.h"
#include "game/core/StandInScreen.h"
#include "host/keys.h"
#include "tests/app/AppFixture.h"

namespace {

uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

class GameAppTest : public AppTest {
 protected:
  std::unique_ptr<GameApp> StartGame(int width, int height) {
    WriteArchive("_game_wmsp.pak");
    std::unique_ptr<GameApp> game(static_cast<GameApp*>(CreateGameApp()));
    EXPECT_TRUE(game->LoadOptions());
    EXPECT_TRUE(game->Initialise(width, height));
    return game;
  }
};

TEST_F(GameAppTest, AcceptsTheGamesDisplaySizes) {
  GameApp game;
  struct {
    int w, h;
    bool ok;
  } sizes[] = {{240, 320, true},  {320, 240, true},  {240, 240, true},  {320, 320, true},
               {240, 400, true},  {480, 640, true},  {640, 480, true},  {480, 800, true},
               {800, 480, true},  {320, 480, true},  {320, 401, true},  {480, 320, true},
               {401, 320, true},  {176, 220, false}, {320, 400, false}, {400, 320, false},
               {480, 480, false}, {800, 600, false}, {240, 321, false}, {321, 480, false}};
  for (const auto& s : sizes) {
    EXPECT_EQ(game.SetUpMetrics(s.w, s.h), s.ok) << s.w << "x" << s.h;
  }
}

TEST_F(GameAppTest, MapsTheFirstTenKeyEntries) {
  GameApp game;
  EXPECT_EQ(game.MapKey(host::kVkLeft), 0);  // no options yet
  ASSERT_TRUE(game.LoadOptions());
  EXPECT_EQ(game.MapKey(host::kVkLeft), KeyLeft);
  EXPECT_EQ(game.MapKey(host::kVkRight), KeyRight);
  EXPECT_EQ(game.MapKey(host::kVkUp), KeyUp);
  EXPECT_EQ(game.MapKey(host::kVkDown), KeyDown);
  EXPECT_EQ(game.MapKey(host::kVkReturn), KeyAction);
  EXPECT_EQ(game.MapKey(host::kVkF1), 0);
  game.options->keyCodes[10] = 'Q';
  game.options->keyCodes[11] = 'W';
  game.options->keyCodes[8] = host::kVkLeft;
  EXPECT_EQ(game.MapKey('Q'), 10);
  EXPECT_EQ(game.MapKey('W'), 0);
  EXPECT_EQ(game.MapKey(host::kVkLeft), KeyLeft);  // the lower entry wins
}

TEST_F(GameAppTest, BackEndsTheProgramOtherCharactersAreTaken) {
  GameApp game;
  EXPECT_FALSE(game.OnChar(8));
  EXPECT_TRUE(game.OnChar('a'));
  EXPECT_TRUE(game.Pause());
}

TEST_F(GameAppTest, FoldersAndArchiveName) {
  GameApp game;
  EXPECT_EQ(std::string(game.GetImagesFolder().CStr()), ProgramFolder() + "Images\\");
  EXPECT_EQ(std::string(game.GetSoundsFolder().CStr()), ProgramFolder() + "Sounds\\WAV\\");
  EXPECT_EQ(std::string(game.GetMainArchiveName().CStr()), "_game_wmsp.pak");
  EXPECT_EQ(std::string(game.GetSaveFolder().CStr()), ProgramFolder());
  EXPECT_EQ(game.GetApp(), &game);
  EXPECT_EQ(game.repeatInterval, 7);
  EXPECT_EQ(game.keyRepeatOn, 1);
}

TEST_F(GameAppTest, SaveFolderComesFromTheGamesRegistryValue) {
  std::string folder = EnginePath(dir_ / "saves");
  host_->SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir",
                          std::u16string(folder.begin(), folder.end()));
  GameApp game;
  EXPECT_EQ(std::string(game.GetSaveFolder().CStr()), folder + "\\");
}

TEST_F(GameAppTest, ArchiveMissingStopsStartUp) {
  GameApp game;
  ASSERT_TRUE(game.LoadOptions());
  EXPECT_FALSE(game.Initialise(240, 320));
  EXPECT_EQ(game.initError, InitErrorMainArchiveOpen);
}

TEST_F(GameAppTest, SquareMovesWithArrowsAndJumpsToATap) {
  auto game = StartGame(240, 320);
  StandInScreen* screen = game->GetScreen();
  ASSERT_NE(screen, nullptr);
  int x = screen->SquareX(), y = screen->SquareY();
  EXPECT_EQ(x, (240 - StandInScreen::kSquareSize) / 2);

  game->OnKey(game->MapKey(host::kVkRight), 1);
  game->OnKey(game->MapKey(host::kVkRight), 0);
  game->OnKey(game->MapKey(host::kVkDown), 1);
  EXPECT_EQ(screen->SquareX(), x + StandInScreen::kStep);
  EXPECT_EQ(screen->SquareY(), y + StandInScreen::kStep);
  // A held arrow repeats every seven frames.
  for (int i = 0; i < 7; ++i) game->RunFrame();
  EXPECT_EQ(screen->SquareY(), y + 2 * StandInScreen::kStep);

  game->OnPointer(100, 50, PointerDown);
  EXPECT_EQ(screen->SquareX(), 100 - StandInScreen::kSquareSize / 2);
  EXPECT_EQ(screen->SquareY(), 50 - StandInScreen::kSquareSize / 2);
  game->OnPointer(0, 1000, PointerDown);
  EXPECT_EQ(screen->SquareX(), 0);
  EXPECT_EQ(screen->SquareY(), 320 - StandInScreen::kSquareSize);
}

TEST_F(GameAppTest, FrameDrawsTheSquareOnADarkScreen) {
  auto game = StartGame(320, 240);
  StandInScreen* screen = game->GetScreen();
  screen->PlaceSquare(10, 20);
  game->RunFrame();
  const auto* pixels = static_cast<const uint16_t*>(game->backBuffer->Pixels());
  int width = game->backBuffer->BufferWidth();
  EXPECT_EQ(pixels[0], Rgb565(16, 24, 40));
  EXPECT_EQ(pixels[20 * width + 10], Rgb565(240, 200, 64));
  EXPECT_EQ(pixels[35 * width + 25], Rgb565(240, 200, 64));
  EXPECT_EQ(pixels[36 * width + 26], Rgb565(16, 24, 40));
}

TEST_F(GameAppTest, TeardownWritesTheOptions) {
  std::string folder = EnginePath(dir_ / "saves");
  host_->SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir",
                          std::u16string(folder.begin(), folder.end()));
  {
    auto game = StartGame(240, 320);
    game->SetEffectVolume(33);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "global.opt"));
  GameApp again;
  ASSERT_TRUE(again.LoadOptions());
  EXPECT_EQ(again.optionsLoadFailed, 0);
  EXPECT_EQ(again.GetEffectVolume(), 33);
}

}  // namespace
