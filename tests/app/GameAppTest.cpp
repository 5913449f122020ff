/*
 * Checks the game's application class, from bare objects whose fields are set by hand to full
 * starts from the demo archive. A full start copies the archive into the test folder, makes the
 * game with its battlefield parts, loads the options and then calls Initialise with a display
 * size. Tests of failed starts leave out members or the whole archive and check which step is
 * reported. The rest cover key mapping, folders, enemy counts, deferred commands, map borders and
 * the options written when the game is destroyed.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/io/PakArchive.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject.h"
#include "host/keys.h"
#include "tests/app/AppFixture.h"
#include "tests/support/GameAppSupport.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

class GameAppTest : public AppTest {
 protected:
  // Options are loaded before Initialise, which reads them, for example for the language. The
  // checks are EXPECT because the function returns a value, so a failed start still hands the game
  // back.
  std::unique_ptr<GameApp> StartGame(int width, int height) {
    EXPECT_TRUE(CopyDemoArchive(dir_));
    std::unique_ptr<GameApp> game = MakeGameApp();
    EXPECT_TRUE(game->LoadOptions());
    EXPECT_TRUE(game->Initialise(width, height));
    return game;
  }

  // The demo archive without the members whose names start with one of the
  // prefixes, written as the program's archive.
  void WriteDemoArchiveWithout(const std::vector<std::string>& prefixes) {
    std::filesystem::path source = dir_ / "source.pak";
    // copy_file throws if the target exists, so a caller that comes here twice must remove
    // source.pak in between.
    std::filesystem::copy_file(BRASTLE_DEMO_ARCHIVE, source);
    TestApp reader;
    PakArchive archive(&reader);
    ASSERT_EQ(archive.Open(String(EnginePath(source).c_str())), kPakDone);
    int32_t count = 0;
    archive.GetCount(&count);
    ZipWriter zip;
    for (int32_t i = 0; i < count; ++i) {
      String name;
      int32_t size = 0;
      ASSERT_EQ(archive.GetEntryName(i, &name), kPakDone);
      std::string text = name.CStr();
      bool dropped = false;
      // rfind with position 0 can match only at the start of the name, which makes it a prefix
      // test. One matching prefix is enough to drop the member.
      for (const std::string& prefix : prefixes) dropped |= text.rfind(prefix, 0) == 0;
      if (dropped) continue;
      ASSERT_EQ(archive.GetEntrySize(i, &size), kPakDone);
      std::vector<uint8_t> bytes(static_cast<size_t>(size));
      ASSERT_EQ(archive.Extract(i, bytes.data()), kPakDone);
      zip.AddStored(text, bytes);
    }
    archive.Close();
    ASSERT_TRUE(ZipWriter::WriteFile((dir_ / "_game_wmsp.pak").string(), zip.Finish()));
  }
};

TEST_F(GameAppTest, AcceptsTheGamesDisplaySizes) {
  GameApp game;
  // The sizes are not a plain list of known screens: 320x401 and 401x320 pass while 320x400 and
  // 400x320 do not, and the squares stop at 320.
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
  // Set again because the loop's last size was refused, and the metrics read below belong to
  // 240x320.
  ASSERT_TRUE(game.SetUpMetrics(240, 320));
  EXPECT_EQ(game.metrics.Entry(Metric::kWeaponPanelX), 149);
  EXPECT_EQ(game.GetDisplayType(240, 320), 12);
}

TEST_F(GameAppTest, MapsTheFirstTenKeyEntriesAndExtraFireKeys) {
  GameApp game;
  EXPECT_EQ(game.MapKey(host::kVkLeft), 0);  // no options yet
  ASSERT_TRUE(game.LoadOptions());
  EXPECT_EQ(game.MapKey(host::kVkLeft), KeyLeft);
  EXPECT_EQ(game.MapKey(host::kVkRight), KeyRight);
  EXPECT_EQ(game.MapKey(host::kVkUp), KeyUp);
  EXPECT_EQ(game.MapKey(host::kVkDown), KeyDown);
  EXPECT_EQ(game.MapKey(host::kVkReturn), KeyAction);
  EXPECT_EQ(game.MapKey(host::kVkF1), KeyFire);
  EXPECT_EQ(game.MapKey(host::kVkF2), KeyMenu);
  // Entries 8..10 are unbound (0): no key, code 0 included, becomes fire.
  EXPECT_EQ(game.MapKey(0), 0);
  game.options->keyCodes[9] = 'Q';
  game.options->keyCodes[11] = 'W';
  // Entry 1 already holds the left key, so this makes a duplicate. Entry 11, set above, lies
  // beyond the entries that are searched, so 'W' maps to nothing.
  game.options->keyCodes[8] = host::kVkLeft;
  EXPECT_EQ(game.MapKey('Q'), KeyFire);
  EXPECT_EQ(game.MapKey('W'), 0);
  EXPECT_EQ(game.MapKey(host::kVkLeft), KeyLeft);  // the lower entry wins
}

TEST_F(GameAppTest, WithoutALevelFireActsAsAction) {
  auto game = StartGame(240, 320);
  ASSERT_EQ(game->gameScreen, nullptr);
  auto* screen = new RecordingWidget(game.get());
  // With no game screen the key is changed before it is recorded and sent on, so the held state
  // and the widget both see the action key and fire is never held.
  game->OnKey(KeyFire, 1);
  EXPECT_EQ(game->keyState.held[KeyFire], 0);
  EXPECT_NE(game->keyState.held[KeyAction], 0);
  EXPECT_EQ(screen->keys, (std::vector<std::pair<int, int>>{{KeyAction, 1}}));
  delete screen;
}

TEST_F(GameAppTest, NoScreenTakesCharactersWithoutALevel) {
  GameApp game;
  EXPECT_FALSE(game.OnChar(8));
  EXPECT_FALSE(game.OnChar('a'));
  // With no level running there is nothing to pause or save, and the calls still report success.
  EXPECT_TRUE(game.Pause());
  EXPECT_TRUE(game.Resume());
  EXPECT_TRUE(game.SaveState());
}

TEST_F(GameAppTest, FoldersAndArchiveNames) {
  GameApp game;
  EXPECT_EQ(std::string(game.GetImagesFolder().CStr()), ProgramFolder() + "Images\\");
  EXPECT_EQ(std::string(game.GetSoundsFolder().CStr()), ProgramFolder() + "Sounds\\WAV\\");
  EXPECT_EQ(std::string(game.ButtonImagesFolder().CStr()),
            ProgramFolder() + "Images\\img_final\\Buttons\\");
  EXPECT_EQ(std::string(game.LevelsFolder().CStr()), ProgramFolder() + "Levels\\");
  EXPECT_EQ(std::string(game.GetMainArchiveName().CStr()), "_game_wmsp.pak");
  // With no registry value for the save folder, the program folder is used.
  EXPECT_EQ(std::string(game.GetSaveFolder().CStr()), ProgramFolder());
  EXPECT_EQ(game.GetApp(), &game);
  EXPECT_EQ(game.repeatInterval, 7);
  EXPECT_EQ(game.keyRepeatOn, 1);
  EXPECT_EQ(game.singleArchive, 1);
  EXPECT_EQ(game.currentLevel, 1);
}

TEST_F(GameAppTest, SecondArchiveByDisplayType) {
  struct Case {
    int type;
    const char* name;
    bool abnormal;
  } cases[] = {{2, "_game_qvga.pak", false},  {6, "_game_qvga.pak", false},
               {12, "_game_qvga.pak", false}, {13, "_game_qvga.pak", false},
               {5, "_game_vga.pak", false},   {16, "empty.pak", true},
               {0, "empty.pak", true}};
  for (const Case& c : cases) {
    // A new game for each row, because an unsupported type sets exitMode, which would carry over
    // to the next row.
    GameApp game;
    // Filling the cache picks the display type directly, with no need to start at a real size.
    game.displayTypeCache = c.type;
    EXPECT_EQ(std::string(game.GetSecondArchiveName().CStr()), c.name) << c.type;
    EXPECT_EQ(game.exitMode == ExitAbnormal, c.abnormal) << c.type;
  }
}

TEST_F(GameAppTest, SaveFolderComesFromTheGamesRegistryValue) {
  std::string folder = EnginePath(dir_ / "saves");
  host_->SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir",
                          std::u16string(folder.begin(), folder.end()));
  GameApp game;
  EXPECT_EQ(std::string(game.GetSaveFolder().CStr()), folder + "\\");
}

TEST_F(GameAppTest, EverySizeStartsWithEveryResource) {
  ASSERT_TRUE(CopyDemoArchive(dir_));
  // The accepted sizes of the metrics test, without the two borderline ones, 320x401 and 401x320.
  const int sizes[][2] = {{240, 320}, {320, 240}, {240, 240}, {320, 320}, {240, 400}, {480, 640},
                          {640, 480}, {480, 800}, {800, 480}, {480, 320}, {320, 480}};
  for (const auto& size : sizes) {
    std::unique_ptr<GameApp> game = MakeGameApp();
    ASSERT_TRUE(game->LoadOptions());
    ASSERT_TRUE(game->Initialise(size[0], size[1])) << size[0] << "x" << size[1];
    EXPECT_EQ(game->FailedStep(), GameInitOk);
    EXPECT_NE(game->rotationTables, nullptr);
    EXPECT_NE(game->bigFont, nullptr);
    EXPECT_NE(game->smallFont, nullptr);
    EXPECT_NE(game->renderer, nullptr);
    EXPECT_NE(game->language, nullptr);
    EXPECT_NE(game->GetSpriteSetManager(), nullptr);
    EXPECT_NE(game->GetSoundList(), nullptr);
    EXPECT_NE(game->GetScreen(ScreenStartup), nullptr);
    // 65536 / 25 rounded down, with 25 as the distance between the cell origins checked next.
    EXPECT_EQ(game->inverseCellSize, 2621);
    EXPECT_EQ(game->cellOrigins[79], 79 * 25);
    EXPECT_GT(game->language->GetStringCount(), 0);
    SpriteSet* marker = nullptr;
    EXPECT_TRUE(game->LookUpSpriteSet(marker, "SpecialTarget"));
    // Takes the pointer by reference and sets it to null, so the marker cannot be used after it is
    // dropped.
    game->DropSpriteSet(marker);
    EXPECT_EQ(marker, nullptr);
    EXPECT_FALSE(game->LookUpSpriteSet(marker, "NoSuchSet"));
  }
}

TEST_F(GameAppTest, FontsComeFromTheLayoutFolder) {
  struct Case {
    int w, h;
    bool big;
  } cases[] = {{480, 800, true}, {480, 640, true}, {480, 320, false}, {240, 320, false}};
  ASSERT_TRUE(CopyDemoArchive(dir_));
  for (const Case& c : cases) {
    std::unique_ptr<GameApp> game = MakeGameApp();
    ASSERT_TRUE(game->LoadOptions());
    ASSERT_TRUE(game->Initialise(c.w, c.h));
    std::string folder = game->SystemImagesFolderForLayout().CStr();
    // The ending is 8 characters long, and the size check stops the unsigned subtraction from
    // wrapping on a shorter path. 480x800 shares this folder with 480x640.
    EXPECT_EQ(folder.size() > 8 && folder.compare(folder.size() - 8, 8, "480x640\\") == 0, c.big)
        << c.w << "x" << c.h;
    // The small font's "j" is one pixel wider with the same advance.
    int bearing = 0, ink = 0, right = 0;
    game->smallFont->GetGlyphMetrics('j', &bearing, &ink, &right);
    // The same font file loaded without the game's adjustments, so the differences below are what
    // the game adds after loading.
    BitmapFont plain(game.get());
    ASSERT_TRUE(plain.Load(String(folder.c_str()) + String("FontSmall.jpg")));
    int plainBearing = 0, plainInk = 0, plainRight = 0;
    plain.GetGlyphMetrics('j', &plainBearing, &plainInk, &plainRight);
    EXPECT_EQ(ink, plainInk + 4);
    EXPECT_EQ(right, plainRight - 4);
    EXPECT_EQ(game->smallFont->letterSpacing, 2);
    EXPECT_EQ(game->bigFont->lineSpacing, -2);
  }
}

TEST_F(GameAppTest, EachStartUpFailureNamesItsStep) {
  struct Case {
    const char* what;
    std::vector<std::string> dropped;
    GameInitStep step;
  } cases[] = {
      {"no outer background", {"Images\\img_final\\outer_bg\\"}, GameInitGroundMap},
      {"no language table", {"Languages\\"}, GameInitLanguage},
      {"no sprite configuration", {"Settings\\sprites_obj.txt"}, GameInitSprites},
      {"no fonts", {"Images\\img_final\\Z_System\\FontSmall"}, GameInitEngine},
  };
  for (const Case& c : cases) {
    WriteDemoArchiveWithout(c.dropped);
    // Clears the way for the copy made in the next round.
    std::filesystem::remove(dir_ / "source.pak");
    std::unique_ptr<GameApp> game = MakeGameApp();
    ASSERT_TRUE(game->LoadOptions());
    EXPECT_FALSE(game->Initialise(240, 320)) << c.what;
    // Each row removes what one step needs, so the reported step must match the missing part and
    // not just any failure.
    EXPECT_EQ(game->FailedStep(), c.step) << c.what;
    EXPECT_FALSE(game->initFailureText.IsEmpty()) << c.what;
  }
}

TEST_F(GameAppTest, StartUpFailsWithoutTheEnemyDirectorOrTheArchive) {
  ASSERT_TRUE(CopyDemoArchive(dir_));
  // Without the parts that MakeGameApp supplies, the start gets past the archive and fails at the
  // world step.
  GameApp bare;  // made without the battlefield's parts
  ASSERT_TRUE(bare.LoadOptions());
  EXPECT_FALSE(bare.Initialise(240, 320));
  EXPECT_EQ(bare.FailedStep(), GameInitWorld);

  std::filesystem::remove(dir_ / "_game_wmsp.pak");
  std::unique_ptr<GameApp> game = MakeGameApp();
  ASSERT_TRUE(game->LoadOptions());
  EXPECT_FALSE(game->Initialise(240, 320));
  EXPECT_EQ(game->initError, InitErrorMainArchiveOpen);
  EXPECT_NE(std::string(game->initFailurePath.CStr()).find("_game_wmsp.pak"), std::string::npos);

  std::unique_ptr<GameApp> small = MakeGameApp();
  ASSERT_TRUE(small->LoadOptions());
  // The archive is still gone, yet the metrics error is reported, so the display size is checked
  // before the archive is opened.
  EXPECT_FALSE(small->Initialise(176, 220));
  EXPECT_EQ(small->initError, InitErrorMetrics);
  EXPECT_NE(std::string(small->initFailureText.CStr()).find("176x220"), std::string::npos);
}

TEST_F(GameAppTest, AStoredLanguageBeyondTheListFallsBackToTheFirst) {
  ASSERT_TRUE(CopyDemoArchive(dir_));
  std::unique_ptr<GameApp> game = MakeGameApp();
  ASSERT_TRUE(game->LoadOptions());
  // Changed between the two calls because Initialise is where the stored language is taken up.
  game->Settings()->language = 200;
  ASSERT_TRUE(game->Initialise(240, 320));
  EXPECT_EQ(game->language->GetCurrentLanguage(), 0);
}

TEST_F(GameAppTest, CellCentresClampTheColumnAndTheRow) {
  GameApp game;
  ASSERT_TRUE(game.SetUpMetrics(240, 320));
  // Filled by hand, since Initialise has not run to do it.
  for (int i = 0; i < GameApp::kCellOrigins; ++i) game.cellOrigins[i] = static_cast<int16_t>(i * 25);
  struct Case {
    int column, row, x, y;
  } cases[] = {{0, 0, 12, 12},     {3, 1, 87, 37},     {79, 79, 1987, 1987},
               {80, 0, 1987, 12},  {500, 900, 1987, 1987}, {-1, -7, 12, 12}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    // The centre is the cell's origin plus 12, half of 25 rounded down: column 3 gives 75 + 12 =
    // 87. Each axis is clamped to 0..79 by itself, so (80, 0) gives (1987, 12).
    game.CellCenter(c.column, c.row, x, y);
    EXPECT_EQ(x, c.x) << c.column;
    EXPECT_EQ(y, c.y) << c.row;
  }
}

// When goal flag 0x1 is set and the goal count is not zero, the smaller of count and total is the
// start value; otherwise it is the total. The destroyed enemies are taken off and the result stops
// at 0: total 3, goal 5 and 1 destroyed leave 2, while goal 4 and 9 destroyed leave 0.
TEST_F(GameAppTest, EnemiesLeftFollowsTheGoalCount) {
  struct Case {
    uint16_t total, goalFlags, goalCount, destroyed;
    int left;
  } cases[] = {
      {10, 0, 0, 0, 10}, {10, 0x1, 4, 0, 4},  {10, 0x1, 4, 3, 1}, {10, 0x1, 4, 9, 0},
      {10, 0x1, 0, 2, 8}, {3, 0x1, 5, 1, 2},  {10, 0x2, 4, 1, 9}, {0, 0, 0, 3, 0},
  };
  for (const Case& c : cases) {
    GameApp game;
    game.enemyTotal = c.total;
    game.goalFlags = c.goalFlags;
    game.goalCount = c.goalCount;
    game.enemiesDestroyed = c.destroyed;
    EXPECT_EQ(game.EnemiesLeft(), c.left) << c.total << "/" << c.goalCount << "/" << c.destroyed;
  }
  GameApp game;
  game.enemyTotal = 5;
  // Raises the count and also renews the text for display: 5 - 1 = 4.
  game.OnEnemyDestroyed();
  EXPECT_EQ(game.enemiesDestroyed, 1);
  EXPECT_STREQ(game.enemiesLeftText.CStr(), "4");
}

TEST_F(GameAppTest, CountEnemiesCountsFlaggedMovingObjects) {
  GameApp game;
  // The first and third carry the enemy flag and make up the expected 2; being a tank is neither
  // needed nor enough.
  const uint32_t kinds[] = {FlagEnemy | FlagTank, FlagTank, FlagEnemy, FlagPlayer | FlagTank};
  for (uint32_t flags : kinds) {
    auto* object = new WorldObject(&game);
    object->flags = flags | FlagAlive;
    ASSERT_TRUE(game.levelObjects.Add(object));
  }
  auto* wall = new WorldObject(&game);
  // Static and not alive, so the enemy flag alone does not get it counted.
  wall->flags = FlagStatic | FlagEnemy;
  game.levelObjects.Add(wall);
  EXPECT_EQ(game.CountEnemies(), 2);
}

TEST_F(GameAppTest, DeferredCommandGoesOutAfterTheUpdate) {
  struct Target : Widget {
    using Widget::Widget;
    intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
      seen.push_back(code);
      return 1;
    }
    std::vector<int> seen;
  };
  GameApp game;
  Target target(nullptr);
  game.PostDeferredCommand(&target, 42, 1, 2);
  game.Update();
  // The second update shows that the command goes out once only. A code of -1 marks the empty
  // slot.
  game.Update();
  EXPECT_EQ(target.seen, std::vector<int>{42});
  EXPECT_EQ(game.deferred.code, -1);
}

TEST_F(GameAppTest, MapBordersFrameTheSquareMapByDisplayType) {
  // The offsets follow from the image sizes below, 8x4 for the top and 8x6 for the bottom. At
  // 480x800 the square starts at (800 - 480) / 2 = 160, so the top image sits at 156 and the
  // bottom one at 640. At 480x320 they stand beside the square, at x = 72 and x = 400.
  struct Case {
    int w, h;
    int topX, topY, bottomX, bottomY;  // -1: not drawn
  } cases[] = {
      {480, 800, 0, 160 - 4, 0, 480 + 160},  // above and below the 480 square
      {480, 640, 0, 80 - 4, 0, 480 + 80},
      {320, 480, 0, 80 - 4, 0, 320 + 80},
      {240, 400, 0, 0, 0, 400 - 6},          // at the screen's top and bottom
      {480, 320, 80 - 8, 0, 320 + 80, 0},    // left and right of the 320 square
      {240, 320, -1, -1, -1, -1},
  };
  ASSERT_TRUE(CopyDemoArchive(dir_));
  for (const Case& c : cases) {
    std::unique_ptr<GameApp> game = MakeGameApp();
    ASSERT_TRUE(game->LoadOptions());
    ASSERT_TRUE(game->Initialise(c.w, c.h));
    Surface top(game.get()), bottom(game.get());
    ASSERT_TRUE(top.Create(8, 4));
    ASSERT_TRUE(bottom.Create(8, 6));
    top.Clear(255, 0, 0);
    bottom.Clear(0, 0, 255);
    // Black everywhere, so that a size without borders can be checked by finding no other pixel.
    game->backBuffer->Clear(0, 0, 0);
    game->DrawMapBorders(&top, &bottom);
    const auto* pixels = static_cast<const uint16_t*>(game->backBuffer->Pixels());
    int stride = game->backBuffer->BufferWidth();
    auto at = [&](int x, int y) { return pixels[y * stride + x]; };
    if (c.topX < 0) {
      for (int i = 0; i < stride * c.h; ++i) ASSERT_EQ(pixels[i], 0) << c.w << "x" << c.h;
      continue;
    }
    EXPECT_EQ(at(c.topX, c.topY), 0xF800) << c.w << "x" << c.h;
    // The opposite corner of the image, which shows that it is drawn whole and not cut off.
    EXPECT_EQ(at(c.topX + 7, c.topY + 3), 0xF800) << c.w << "x" << c.h;
    EXPECT_EQ(at(c.bottomX, c.bottomY), 0x001F) << c.w << "x" << c.h;
    EXPECT_EQ(at(c.bottomX + 7, c.bottomY + 5), 0x001F) << c.w << "x" << c.h;
  }
}

TEST_F(GameAppTest, TeardownWritesTheOptions) {
  std::string folder = EnginePath(dir_ / "saves");
  // Set before the game is made, so that the start and the teardown use the same folder.
  host_->SetRegistryValue("SOFTWARE\\Apps\\Quillory Brastle", "SaveDir",
                          std::u16string(folder.begin(), folder.end()));
  {
    // Nothing here calls a save: the options reach the file when the game is destroyed at the end
    // of this block.
    auto game = StartGame(240, 320);
    game->SetEffectVolume(33);
    game->Settings()->score = 777;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "global.opt"));
  GameApp again;
  ASSERT_TRUE(again.LoadOptions());
  EXPECT_EQ(again.optionsLoadFailed, 0);
  EXPECT_EQ(again.GetEffectVolume(), 33);
  EXPECT_EQ(again.Settings()->score, 777u);
}

}  // namespace
