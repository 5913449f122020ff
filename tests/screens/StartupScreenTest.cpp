// The start-up screen: the tank paces the loading of the prototypes and the
// sounds, the screen hands over only after the tank has crossed, and what
// does not load ends the program abnormally.
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameCommands.h"
#include "game/core/ObjectFactory.h"
#include "game/core/SoundList.h"
#include "game/core/WorldObject.h"
#include "game/frontend/StartupScreen.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/RowNames.h"

namespace {

// The classes a test gives some type ids; the others have none.
std::set<int> g_classIds;
// Type ids start at zero, so -1 matches no prototype and nothing fails.
int g_failingId = -1;
const char* g_tankSet = "GoodTank";

// A prototype whose loading the test controls. Type 0 supplies the tank's pictures that the
// start-up screen draws; the other types load without any picture.
class Prototype : public WorldObject {
 public:
  Prototype(GameApp* owner, int typeId) : WorldObject(owner), id_(typeId) {}
  // The set is given back through the owner, and the check covers an object that has none. The
  // game must therefore outlive its prototypes.
  ~Prototype() override {
    if (owner) owner->DropSpriteSet(spriteSet);
  }
  bool LoadResources() override {
    // The failing id is tested first, so a type that is meant to fail does so before it looks up
    // any sprite set.
    if (id_ == g_failingId) return false;
    return id_ != 0 || owner->LookUpSpriteSet(spriteSet, g_tankSet);
  }
  int GetTypeId() const override { return id_; }

 private:
  int id_;
};

// Null tells the factory that the type has no class. Such a type still counts as a loading item
// but leaves no prototype behind.
WorldObject* TestClasses(GameApp* owner, int typeId) {
  return g_classIds.count(typeId) ? new Prototype(owner, typeId) : nullptr;
}

class RecordingGame : public GameApp {
 public:
  using GameApp::GameApp;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    // The code is noted before the call is passed on, so it is in the list even while the base
    // class is still handling it.
    codes.push_back(code);
    return GameApp::OnCommand(sender, code, id, arg);
  }
  std::vector<int> codes;
};

class StartupScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The installed classes are shared by the whole process, so they are saved here and put back
    // in TearDown. Otherwise the test prototypes would leak into later tests.
    saved_ = ObjectFactory::InstalledClasses();
    g_classIds = {0, 7, 26, 36};
    g_failingId = -1;
    g_tankSet = "GoodTank";
  }
  void TearDown() override {
    ObjectFactory::InstallClasses(saved_);
    ScreenTest::TearDown();
  }

  std::unique_ptr<RecordingGame> Start(int width, int height) {
    GameParts parts = ProgramParts();
    // The classes must be installed before the game starts, since the loading asks the factory for
    // them. The screen is then looked up at once, because a later hand-over may delete it.
    ObjectFactory::InstallClasses(&TestClasses);
    auto game = StartGame<RecordingGame>(width, height, parts);
    screen_ = dynamic_cast<StartupScreen*>(game->GetScreen(ScreenStartup));
    EXPECT_NE(screen_, nullptr);
    return game;
  }

  static bool HandedOver(const RecordingGame& game) {
    for (int code : game.codes) {
      if (code == CommandStartupDone) return true;
    }
    return false;
  }

  WorldObjectCreator saved_ = nullptr;
  StartupScreen* screen_ = nullptr;
};

class StartupPacing : public StartupScreenTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StartupPacing, TheTankPacesTheLoadingAndCrossesBeforeTheHandOver) {
  auto [width, height] = GetParam();
  WriteArchive();
  auto game = Start(width, height);
  ASSERT_NE(screen_, nullptr);
  EXPECT_TRUE(screen_->HasTankFrames());
  // The tank moves 2 pixels a frame on screens up to 320 wide and 8 on wider ones.
  const int step = width <= 320 ? 2 : 8;
  // Before the first frame the tank stands 20 pixels beyond its own width left of the screen, so
  // its width can be worked out: at x = -60 it would be 40.
  const int tankWidth = -screen_->TankX() - 20;
  EXPECT_GT(tankWidth, 0);
  int frames = 0, firstItemTankX = 0, lastItemFrame = 0;
  // The frame limit turns a screen that never hands over into a failed check instead of an endless
  // loop.
  while (!HandedOver(*game) && frames < 5000 && !game->quitRequest) {
    int before = screen_->ItemsDone();
    game->RunFrame();
    ++frames;
    int loaded = screen_->ItemsDone() - before;
    ASSERT_GE(loaded, 0);
    ASSERT_LE(loaded, 1) << "frame " << frames;
    if (loaded == 1 && before == 0) firstItemTankX = screen_->TankX();
    if (loaded == 1) {
      lastItemFrame = frames;
      // Never ahead of the tank: its progress reaches the loading's first.
      int track = width - 40;
      // Both sides are whole percentages. On a 240-pixel screen the track is 200, so a tank at x =
      // 120 has done 50 percent, and an item may load only if the share done before it was 50 or
      // less.
      EXPECT_GE((screen_->TankX() - 20) * 100 / track, before * 100 / screen_->ItemCount());
    }
    // The state is read only while no hand-over has been sent. Until then, fading out requires the
    // tank to be past the right edge.
    if (screen_->GetState() == StartupScreen::FadingOut && !HandedOver(*game)) {
      ASSERT_GT(screen_->TankX(), width);
    }
  }
  ASSERT_TRUE(HandedOver(*game));
  EXPECT_EQ(game->exitMode, ExitNormal);
  EXPECT_FALSE(game->quitRequest);
  // Nothing loads before the tank is on the screen.
  EXPECT_GT(firstItemTankX, 0);
  EXPECT_GT(lastItemFrame, 0);
  // Two fades of 32 frames, the crossing, then the fade-out of 22.
  int crossing = (width + tankWidth + 20) / step;
  // This is a lower bound, not an exact count, because loading may take longer than the crossing.
  // With a 40-pixel tank on a 240-pixel screen the crossing is 300 / 2 = 150 frames, so at least
  // 235 are needed.
  EXPECT_GE(frames, 32 + 32 + crossing + 21);
  // Types without a class count as items too, so the total is all type ids plus all sound names.
  EXPECT_EQ(screen_->ItemsDone(), ObjectFactory::kTypeCount + game->GetSoundList()->CountNames());

  // A prototype of each type that has a class, and every sound.
  for (int id = 0; id < ObjectFactory::kTypeCount; ++id) {
    // Compares both ways: a type with a class must have a prototype, and a type without one must
    // have none.
    EXPECT_EQ(game->prototypes.FindByType(id) != nullptr, g_classIds.count(id) == 1) << id;
  }
  for (int slot : {0, 10, 20, 30, 31, 42}) {
    EXPECT_NE(game->GetSoundList()->GetSoundId(slot), -1) << slot;
  }
  // Sent again every frame until a main menu replaces the screen.
  game->RunFrame();
  EXPECT_EQ(game->codes.back(), CommandStartupDone);
}

// The sizes cover both steps: 240 and the limit of 320 use 2 pixels, and 480 uses 8. Each name is
// made from the size, as in 240x320.
INSTANTIATE_TEST_SUITE_P(Sizes, StartupPacing,
                         ::testing::Values(std::pair<int, int>{240, 320},
                                           std::pair<int, int>{480, 800},
                                           std::pair<int, int>{320, 240}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

struct FailureCase {
  const char* words;
  std::vector<std::string> without;  // archive members left out
  int failingId;
};

class StartupFailure : public StartupScreenTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, EndsTheProgramAbnormallyWhileLoading) {
  const FailureCase& row = GetParam();
  WriteArchive(row.without);
  g_failingId = row.failingId;
  auto game = Start(240, 320);
  ASSERT_NE(screen_, nullptr);
  int frames = 0;
  while (!game->quitRequest && frames < 5000) {
    game->RunFrame();
    ++frames;
  }
  EXPECT_TRUE(game->quitRequest);
  EXPECT_EQ(game->exitMode, ExitAbnormal);
  EXPECT_FALSE(HandedOver(*game));
  EXPECT_EQ(screen_->GetState(), StartupScreen::Loading);
  // Nothing more is tried once one item failed.
  int done = screen_->ItemsDone();
  // The game is run on past its quit request to see whether loading picks up again. The count must
  // stay where the failure left it.
  for (int i = 0; i < 50; ++i) game->RunFrame();
  EXPECT_EQ(screen_->ItemsDone(), done);
  EXPECT_LT(done, screen_->ItemCount());
}

// Each row has one cause of failure. The id -1 leaves the prototypes alone, and 26 is one of the
// ids given a class in SetUp, so a prototype really is made and then fails.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailure,
    ::testing::Values(FailureCase{"a missing sound", {"Sounds\\WAV\\explosion02.ogg"}, -1},
                      FailureCase{"a prototype that does not load", {}, 26}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return WordsAsName(info.param.words); });

TEST_F(StartupScreenTest, ATankSetWithoutTheDrivingFramesIsNotDrawn) {
  WriteArchive();
  g_tankSet = "SpecialTarget";  // one frame
  auto game = Start(240, 320);
  ASSERT_NE(screen_, nullptr);
  EXPECT_FALSE(screen_->HasTankFrames());
  // Without usable frames the tank's width is 0, which leaves only the 20 pixels of the starting
  // gap.
  EXPECT_EQ(screen_->TankX(), -20);
  int frames = 0;
  while (!HandedOver(*game) && frames < 5000) {
    game->RunFrame();
    ++frames;
    // Looking at every twentieth frame keeps the scan of the whole buffer affordable.
    if (screen_->GetState() == StartupScreen::Loading && frames % 20 == 0) {
      // Only the black text and line: the marker's red is never drawn.
      const auto* pixels = static_cast<const uint16_t*>(game->backBuffer->Pixels());
      int count = game->backBuffer->BufferWidth() * game->backBuffer->BufferHeight();
      for (int i = 0; i < count; ++i) {
        // Pixels are 16-bit with 5 bits of red on top and 6 of green below. Pure red 0xF800 gives
        // 31 and 0 and fails, while white gives 31 and 63 and passes.
        int red = pixels[i] >> 11, green = (pixels[i] >> 5) & 63;
        ASSERT_FALSE(red > 20 && green < 20) << "frame " << frames;
      }
    }
  }
  EXPECT_TRUE(HandedOver(*game));
}

TEST_F(StartupScreenTest, AMissingLogoLeavesTheScreenRunningWithoutIt) {
  WriteArchive({"Images\\img_final\\_pak_quillory"});
  auto game = Start(240, 320);
  ASSERT_NE(screen_, nullptr);
  // The tank's frames are under the same prefix that was left out, so they are missing along with
  // the logo.
  EXPECT_FALSE(screen_->HasTankFrames());
  int frames = 0;
  while (!HandedOver(*game) && frames < 5000 && !game->quitRequest) {
    game->RunFrame();
    ++frames;
  }
  EXPECT_TRUE(HandedOver(*game));
  // A missing picture must not stop the loading: every item is still done by the hand-over.
  EXPECT_EQ(screen_->ItemsDone(), screen_->ItemCount());
}

}  // namespace
