/*
 * Runs a level from loading its pictures to a decided mission, and routes the commands of the
 * pause menu and name entry. Load comes first, then StartLevel builds the grid and shows the
 * banner, and Update advances one frame at a time. Update lets an open overlay hold the world
 * still; otherwise it steers, moves, purges and collides the objects in that order, then polls the
 * goals. The won and lost flags link these parts: once either is set, bonuses stop spawning and
 * the result countdown takes over from polling. The player's tank can be absent at any time, so
 * its users test for null.
 */
#include "game/battlefield/GameScreen.h"

#include <initializer_list>
#include <new>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Hud.h"
#include "game/battlefield/FloatingText.h"
#include "game/battlefield/BannerWrap.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/MissionGoals.h"
#include "game/core/EnemyArrow.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/ScreenRoles.h"
#include "game/core/GroundMap.h"
#include "game/core/LevelReader.h"
#include "game/core/Localization.h"
#include "game/core/SoundList.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kStageLevels = 8;
constexpr int kStartSoundSlot = 40;
constexpr int kTextStage = 50;
constexpr int kTextResume = 13;
constexpr int kTextQuit = 40;
constexpr int kArrowFadeOut = -2;
constexpr int kArrowFadeIn = 32;
constexpr int kThemeMusic = 1;

// Without a language table the result is an empty string, so callers that use it as a format need
// a fallback.
String Localized(GameApp* app, int id) {
  return app && app->language ? app->language->GetString(id) : String();
}

template <class T>
void DeleteOwned(T*& pointer) {
  // Nulling the pointer lets the same member be released again, as ShowLevelBanner does through
  // DeleteMessage before each new banner.
  delete pointer;
  pointer = nullptr;
}

}  // namespace

GameScreen::GameScreen(GameApp* application, Widget* parentWidget)
    : GameplayScreen(parentWidget ? parentWidget : application, application), game(application) {
  if (game && game->backBuffer) SetRect(0, 0, game->backBuffer->Width(), game->backBuffer->Height());
  GameSettings* settings = game ? game->Settings() : nullptr;
  if (settings) scoreAtLastDrop = static_cast<int32_t>(settings->score);
  // The big font, but the small one where the screen is large and sharp.
  BitmapFont* scoreFont = nullptr;
  if (game) {
    int type = game->GetCachedDisplayType();
    scoreFont = type == 4 || type == 5 || type == 16 ? game->smallFont : game->bigFont;
  }
  for (FloatingText*& text : scoreTexts) {
    text = new (std::nothrow) FloatingText(game, game ? game->backBuffer : nullptr, scoreFont,
                                           FloatingText::RiseAndFade);
    // Made finished, so nothing shows before their first use.
    if (text) text->finished = 1;
  }
  // World objects and texts reach the camera through this pointer, so it is set as soon as the
  // screen is built.
  if (game) game->gameScreen = this;
}

GameScreen::~GameScreen() {
  DeleteHint();
  DeleteMessage();
  for (FloatingText*& text : scoreTexts) {
    if (text) text->Clear();
    DeleteOwned(text);
  }
  CloseOverlays();
  FreeStrips();
  DeleteOwned(highlightImage);
  DeleteOwned(hud);
  if (game) {
    // With keepLevelData set, the tile images and the grid outlive the screen for whoever uses the
    // level next.
    if (!keepLevelData) {
      if (game->groundMap) game->groundMap->FreeTileImages();
      game->FreeOccupancyGrid();
    }
    // Another screen may have registered itself already, and its pointer must not be wiped.
    if (game->gameScreen == this) game->gameScreen = nullptr;
  }
}

void GameScreen::DeleteMessage() {
  if (messageText) messageText->Clear();
  DeleteOwned(messageText);
}

void GameScreen::FreeStrips() {
  for (ImageStripState* strip : {&aimStrip, &frozenStrip, &shieldStrip, &arrowStrip}) {
    FreeImageStrip(*strip);
  }
}

// Stops at the first picture that fails and returns false without undoing the earlier ones; the
// destructor releases what was loaded.
bool GameScreen::Load() {
  if (!game || !game->backBuffer) return false;
  if (!LoadImageStripJpeg(aimStrip, 5, 5, "img_final\\_pak_aim.jpg", "img_final\\_pak_aim_a.jpg",
                          true, game)) {
    return false;
  }
  if (!LoadImageStripJpeg(frozenStrip, 4, 4, "img_final\\_pak_obj_frozen.jpg",
                          "img_final\\_pak_obj_frozen_a.jpg", true, game)) {
    return false;
  }
  iconPhase = 0;
  if (!LoadImageStripJpeg(shieldStrip, 4, 4, "img_final\\_pak_obj_shield.jpg",
                          "img_final\\_pak_obj_shield_a.jpg", true, game)) {
    return false;
  }
  GameSettings* settings = game->Settings();
  // The highlight is optional: with the setting off, highlightImage stays null and Update skips
  // its pulse. With it on, a missing picture fails the whole load.
  if (settings && settings->tankHighlight) {
    String folder = game->GetImagesFolder();
    highlightImage = DecodeJpeg(game, folder + String("img_final\\_pak_tankhl.jpg"));
    if (!highlightImage ||
        !DecodeJpegAlpha(game, folder + String("img_final\\_pak_tankhl_a.jpg"), highlightImage)) {
      return false;
    }
  }
  if (!LoadImageStripJpeg(arrowStrip, 8, 8, "img_final\\_pak_enemy_dir.jpg",
                          "img_final\\_pak_enemy_dir.jpg", true, game)) {
    return false;
  }
  // A weather file would be read here; no level has weather.
  hud = new (std::nothrow) Hud(game, this);
  if (!hud || !hud->LoadImages()) return false;
  RollBonusSpawns();
  game->PlayMusic(kThemeMusic);
  hudRefreshRequest = 1;
  // Only touch platforms steer by touch.
  if (settings) settings->controlMode = 0;
  return true;
}

// Prefers the object handed in and searches the moving list only when that is not a GoodTank. It
// may end with no tank at all.
void GameScreen::FindPlayerTank(WorldObject* given) {
  playerTank = dynamic_cast<GoodTank*>(given);
  if (playerTank || !game) return;
  for (int i = 0; i < game->levelObjects.Count(ObjectRegistry::Moving); ++i) {
    WorldObject* object = game->levelObjects.At(ObjectRegistry::Moving, i);
    if (object && object->Has(FlagPlayer)) {
      playerTank = dynamic_cast<GoodTank*>(object);
      if (playerTank) return;
    }
  }
}

bool GameScreen::BuildLevelGrid() {
  ObjectRegistry& objects = game->levelObjects;
  for (ObjectRegistry::List list : {ObjectRegistry::Moving, ObjectRegistry::Static}) {
    for (int i = 0; i < objects.Count(list); ++i) {
      WorldObject* object = objects.At(list, i);
      if (!object) continue;
      // Each object gets both events before the grid exists, so their handlers cannot rely on its
      // cells.
      object->OnEvent(EventPlaced, nullptr, 0);
      object->OnEvent(EventReleaseContent, nullptr, 0);
    }
  }
  // Only a size the level reader takes: anything else would make a grid
  // wider than the cell origins, or a wrapped 16-bit cell.
  bool sizeAccepted = game->mapWidth >= 1 && game->mapHeight >= 1 &&
                      game->mapWidth <= kMaxMapPixels && game->mapHeight <= kMaxMapPixels;
  int32_t columns = 0, rows = 0;
  // The cell of the last pixel gives the highest index, hence the + 1 for the counts. If cells
  // were 32 pixels wide, a 640-pixel map would end at pixel 639 in column 19, making 20 columns;
  // asking for pixel 640 would give one too many.
  if (sizeAccepted) game->PixelToCell(game->mapWidth - 1, game->mapHeight - 1, columns, rows);
  if (!sizeAccepted || !game->groundMap || !game->CreateOccupancyGrid(columns + 1, rows + 1)) {
    // No half-built grid is left behind, and StartLevel stops on the false result.
    game->FreeOccupancyGrid();
    game->RequestExit(ExitAbnormal);
    return false;
  }
  // The ground goes into the grid first and the objects after it, both using the sizes that
  // CreateOccupancyGrid has just set up.
  game->groundMap->BuildPassability(game->occupancyRows, game->gridColumns, game->gridRows);
  objects.FillGrid(game->occupancyRows, game->gridColumns, game->gridRows);
  return true;
}

void GameScreen::StartLevel() {
  if (!game) return;
  if (!BuildLevelGrid()) return;
  if (game->enemyDirector) game->enemyDirector->Rebuild();
  int left = game->EnemiesLeft();
  game->enemiesLeftText.Format("%d", left);
  if (left < 4) game->UpdateEnemyArrow(left);
  // A level can be decided before its first frame, for example when it is entered with the
  // player's tank dying. Such a level gets no banner and no start sound.
  CheckMission(won, lost);
  if (won || lost) {
    if (playerTank && playerTank->Has(FlagDying)) {
      playerTank->SpawnExplosion(2);
      // The smoke rises where its death put it.
      playerTank->smokePoint[0] =
          playerTank->rect.x + game->metrics.Entry(Metric::kDyingSmokeOffset) * 65536;
      playerTank->smokePoint[1] = playerTank->rect.y - playerTank->rect.h / 2;
    }
    goalPollCounter = kDecidedPollFrames;
    // Zero instead of the 99 frames that Update grants a mission decided during play.
    resultDelay = 0;
    return;
  }
  ShowLevelBanner();
  if (game->soundManager && game->GetSoundList()) {
    game->soundManager->PlayEffect(game->GetSoundList()->GetSoundId(kStartSoundSlot), false);
  }
}

void GameScreen::ShowLevelBanner() {
  DeleteMessage();
  if (won || lost || !game) return;
  messageText = new (std::nothrow)
      FloatingText(game, game->backBuffer, game->bigFont, FloatingText::ScrollAndHold);
  if (!messageText) return;
  // Set after construction because the text's Reset clears it. While it is set, Update runs only
  // the banner and the camera.
  messageText->blocking = 1;
  int level = game->currentLevel;
  String stage, step;
  String format = Localized(game, kTextStage);
  // Levels count from 1 in stages of eight: level 8 gives 7 / 8 + 1 = 1 and 7 % 8 + 1 = 8, shown
  // as 1-8, and level 9 becomes 2-1. The localized text serves as the format, so it must hold
  // exactly one integer placeholder.
  stage.Format(format.CStr() ? format.CStr() : "%d", (level - 1) / kStageLevels + 1);
  step.Format("-%d", (level - 1) % kStageLevels + 1);
  messageText->AddLine(stage + step, 255, 255, 255, 2);
  if (game->levelTitle.Length() > 1) {
    String goal = BuildGoalText(game, game->levelTitle);
    BitmapFont* font = game->bigFont;
    auto measure = [font](const char* text) { return font ? font->TextWidth(text) : 0; };
    // The stage number already takes one of the 15 lines, so at most 14 wrapped goal lines are
    // shown.
    for (const String& line : WrapBannerText(measure, goal.CStr(), w)) {
      messageText->AddLine(line, 255, 255, 0, 2);
    }
  }
}

void GameScreen::CheckMission(uint8_t& isWon, uint8_t& isLost) {
  MissionGoals(game).Check(isWon, isLost);
}

// Update calls this on each of its paths once a game exists, including those where the world
// stands still, so no drawn mark carries over from the frame before.
void GameScreen::ClearDrawnFlags() {
  for (ObjectRegistry::List list : {ObjectRegistry::Moving, ObjectRegistry::Static}) {
    for (int i = 0; i < game->levelObjects.Count(list); ++i) {
      WorldObject* object = game->levelObjects.At(list, i);
      if (object) object->flags &= ~FlagDrawn;
    }
  }
}

void GameScreen::Update() {
  if (!game) return;
  game->hudRefresh = hudRefreshRequest;
  updated = 1;
  // The overlays are tested in order of precedence: pause menu, blocking banner, hint, result box.
  // The first one found ends the frame, so objects, timers and goal polling stand still beneath
  // it.
  if (pauseMenu) {
    game->hudRefresh = 1;
    ClearDrawnFlags();
    pauseMenu->Update();
    return;
  }
  // An open controls dialog would run alone here.
  if (menuButton) menuButton->Update();
  if (nameDialog) nameDialog->Update();
  if (messageText && messageText->blocking) {
    UpdateCamera();
    messageText->Update();
    if (messageText->Finished()) DeleteMessage();
    ClearDrawnFlags();
    return;
  }
  if (hint) {
    UpdateHint();
    ClearDrawnFlags();
    return;
  }
  if (resultPending) {
    game->hudRefresh = 1;
    ClearDrawnFlags();
    // Runs last because finishing the level can make the application replace this screen, after
    // which no member may be touched.
    UpdateResultBox();
    return;
  }
  if (cameraClampStrength < 100) {
    // After a drop the clamp returns to full strength in steps of 10, so it takes ten frames from
    // 0.
    cameraClampStrength = cameraClampStrength + 10 > 100 ? 100 : cameraClampStrength + 10;
  }
  SteerByTouch();
  GameSettings* settings = game->Settings();
  if (playerTank && UsesAutoFire()) {
    // The event is sent only when the switch differs from what is wanted, so the tank is not told
    // the same thing every frame.
    if (!playerTank->fireSwitch) SendToTank(EventSetFire, 1);
  } else if (playerTank && settings && settings->fireButtonMode == 2) {
    int wanted = fireButtonHeld ? 1 : 0;
    if (playerTank->fireSwitch != wanted) SendToTank(EventSetFire, wanted);
  }
  if (playerTank && (playerTank->shieldTime || playerTank->freezeTime)) {
    // 9830 is about 0.15 in 16.16, so the phase passes through the strip's four pictures and
    // restarts on the 27th frame.
    iconPhase += kIconPhaseStep;
    if (iconPhase >= kIconPhaseEnd) iconPhase = 0;
  }
  if (highlightImage) {
    // Bounces between -249 and -9 in steps of 16. The step that would leave the range, to 7 or
    // -265, only flips the direction, so each end lasts one extra frame.
    int next = highlightAlpha + highlightStep;
    if (next >= 0 || next < -250) {
      highlightStep = -highlightStep;
    } else {
      highlightAlpha = next;
    }
  }
  // An aimed arrow rises by 32 and is capped at 255 on the eighth frame, then loses 2 per frame
  // and runs out 128 frames later.
  arrowOpacity += arrowStep;
  if (arrowOpacity > 255) {
    arrowOpacity = 255;
    arrowStep = kArrowFadeOut;
  } else if (arrowOpacity < 0) {
    arrowOpacity = 0;
    arrowDirection = -1;
    // Asks for a new direction. If none is found the step stays negative, so the opacity falls
    // below zero again next frame and the question is repeated.
    game->UpdateEnemyArrow();
  }
  ClearDrawnFlags();
  if (game->enemyDirector) game->enemyDirector->Step();
  ObjectRegistry& objects = game->levelObjects;
  for (ObjectRegistry::List list : {ObjectRegistry::Moving, ObjectRegistry::Buildings}) {
    // The count is read anew on each pass because an object's update may change the list.
    for (int i = 0; i < objects.Count(list); ++i) {
      WorldObject* object = objects.At(list, i);
      if (object && !object->Has(FlagNoUpdate) && !object->Has(FlagRemoved)) object->Update();
    }
  }
  // Must come before the purge, since the pointer could dangle once removed objects are gone.
  if (playerTank && playerTank->Has(FlagRemoved)) playerTank = nullptr;
  objects.PurgeRemoved();
  objects.Collide(*game);
  UpdateCamera();
  // The initial phase, 5.2, lies above the limit of 5, so the marker starts out hidden and without
  // a target.
  if (aimPhase > kAimLimit) {
    aimTargetX = -1;
    aimTargetY = -1;
  } else {
    aimPhase += aimStep;
  }
  // The queue shrinks only when a bonus was really placed; a failed try is repeated next frame. At
  // most one bonus appears per frame.
  if (!won && !lost && queuedSpawns > 0 && SpawnQueuedBonus()) --queuedSpawns;
  UpdateScoreTexts();
  // The flag was clear at the overlay test above, so it was raised during this very frame and the
  // rest must not run.
  if (resultPending) return;
  if (messageText) {
    messageText->Update();
    if (messageText->Finished()) DeleteMessage();
  }
  RaiseLevelHints();
  // Weather would move here.
  if (hud) hud->Update();
  if (won || lost) {
    TickResultDelay();
  } else if (--goalPollCounter <= 0) {
    goalPollCounter = kGoalPollFrames;
    CheckMission(won, lost);
    if (won || lost) {
      goalPollCounter = kDecidedPollFrames;
      resultDelay = kResultDelayFrames;
    }
  }
}

void GameScreen::AimEnemyArrow() {
  if (!game || !playerTank) return;
  int direction = ChooseEnemyArrow(game->levelObjects, *playerTank, w, h);
  // Without a suitable direction the present arrow goes on fading undisturbed.
  if (direction < 0) return;
  arrowDirection = direction;
  arrowOpacity = 0;
  arrowStep = kArrowFadeIn;
}

bool GameScreen::SaveResume(int level) { return game && game->SaveResume(level); }

void GameScreen::CloseOverlays() {
  for (Widget** overlay : {&menuButton, &pauseMenu, &nameDialog}) {
    if (!*overlay) continue;
    // Each overlay leaves the child list before it is destroyed, so the screen does not keep a
    // dead child.
    RemoveChild(*overlay);
    SafeDestroy(*overlay);
  }
}

void GameScreen::ShowPauseMenu() {
  // The name entry cannot be interrupted by the pause menu.
  if (nameDialog || !game) return;
  CloseOverlays();
  // The tank is halted and the key states are cleared, so a key held when the menu opens does not
  // keep it driving or firing after the resume.
  SendToTank(EventStop, 0);
  SendToTank(EventSetFire, 0);
  game->ClearKeyStates();
  auto create = game->Parts().newPauseMenu;
  // Without the front end the keys still resume (the menu key, then fire).
  if (!create) return;
  pauseMenu = create(this, game);
  if (!pauseMenu) {
    game->RequestExit(ExitAbnormal);
    return;
  }
  int mx, my, mw, mh;
  pauseMenu->GetRect(mx, my, mw, mh);
  pauseMenu->SetRect((w - mw) / 2, h / 2, 0, 0);
  SetFocus(pauseMenu);
}

// Acts through the same commands as the buttons, so pausing this way also saves the resume state.
void GameScreen::Resume() {
  if (pauseMenu) {
    OnCommand(this, CommandMenuBack, 0, 0);
  } else {
    OnCommand(this, CommandClicked, IdMenuButton, 0);
  }
}

// Returns 1 for a handled command and 0 for one it does not know.
intptr_t GameScreen::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  switch (code) {
    case CommandChosen:
      if (id == IdResumeGame) {
        CloseOverlays();
        // CloseOverlays has removed the on-screen menu button as well, so it is made again on the
        // way back into play.
        CreateMenuButton();
      } else if (id == IdMenuButton) {
        if (game) game->PlayMusic(MusicChoice::kMenu);
        SendCommand(parent, CommandMainMenu, -1, 0);
      } else if (id == IdControls) {
        CloseOverlays();
        // The controls dialog opens over the screen here.
      }
      return 1;
    case CommandMenuBack:
      CloseOverlays();
      CreateMenuButton();
      return 1;
    case CommandClicked:
      if (id != IdMenuButton) return 0;
      // Saved before the menu opens, so the level can be resumed even if the player leaves from
      // there.
      if (game) SaveResume(game->currentLevel);
      ShowPauseMenu();
      return 1;
    case CommandCloseDialog:
      ShowPauseMenu();
      // The pointer that held the fire button may have been lifted while the dialog was open, so
      // the hold is forgotten.
      firePointerId = -1;
      fireButtonHeld = 0;
      return 1;
    case CommandNameEntered: {
      // For this command id carries a pointer to the sender's text, which is copied at once, and
      // arg carries the table position.
      const char* name = reinterpret_cast<const char*>(id);
      enteredName = String(name ? name : "");
      enteredPosition = static_cast<int32_t>(arg);
      GameSettings* settings = game ? game->Settings() : nullptr;
      if (settings) {
        if (settings->highScores) settings->highScores->rememberedName = enteredName;
        settings->SetScoreName(enteredPosition, enteredName);
        settings->score = 0;
      }
      // The position by value, and for the score table a pointer to the
      // screen's copy, which lives until this dispatch is over.
      SendCommand(parent, CommandHighScores, enteredPosition,
                  reinterpret_cast<intptr_t>(&enteredPosition));
      return 1;
    }
    case CommandPressCancelled:
      if (id != IdMenuButton) return 0;
      SetFocus(nullptr);
      return 1;
    default: return 0;
  }
}

bool GameScreen::OnChar(int character) {
  // The cast gives null both without a dialog and for one that takes no characters; the key then
  // counts as unhandled.
  auto* entry = dynamic_cast<TypedCharacters*>(nameDialog);
  return entry && entry->OnChar(character);
}

void GameScreen::SendToTank(uint32_t event, intptr_t arg) {
  if (playerTank) playerTank->OnEvent(event, nullptr, arg);
}
