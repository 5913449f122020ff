// The end of a level and its score: the result box, the outcome handed to the
// application, the respawn after a lost life, the end of the game, and the
// bonus drops the score earns.
#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/graphics/Surface.h"
#include "game/battlefield/Bonus.h"
#include "game/battlefield/EnemyDirector.h"
#include "game/battlefield/EnemyTanks.h"
#include "game/battlefield/FloatingText.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/MissionGoals.h"
#include "game/battlefield/ScreenCues.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/HighScoreTable.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject3D.h"

namespace {

constexpr int kLastLevel = 80;
constexpr int kWonSoundSlot = 41;
constexpr int kLostSoundSlot = 42;
constexpr int kPlainStyle = 1;
constexpr int kBannerStyle = 5;
constexpr int kTextWon = 9;
constexpr int kTextGameOver = 10;
constexpr int kTextBaseLost1 = 11, kTextBaseLost2 = 12;
constexpr int kTextDestroyed = 109, kTextLevelScore = 110, kTextTotalScore = 114;
constexpr int kTextFinaleFirst = 294, kTextFinaleRedLast = 295, kTextFinaleLast = 302;
constexpr int kTextLifeLostFirst = 303, kTextLifeLostLast = 305;
constexpr int kBase1Type = 16, kBase2Type = 18;
constexpr uint8_t kTargetBit = 0x1;
constexpr uint16_t kFullHealth = 100;
constexpr int kRespawnTries = 200;
constexpr int kGoodTankBonusType = 6;
constexpr int kGoodTankBonusEvery = 4;
constexpr int kBigExplosion = 2;
constexpr int kArrowMaxRemaining = 3;
constexpr int kFirstEnemyTankType = 3, kLastEnemyTankType = 7;

String Localized(GameApp* game, int id) {
  return game && game->language ? game->language->GetString(id) : String();
}

// A grid cell holds either an object pointer or one of three marker values, so this must be asked
// before an entry is cast and followed.
bool IsObjectEntry(intptr_t entry) {
  return entry != kCellEmpty && entry != kCellOutside && entry != kCellBlocked;
}

// Centres an object on a cell and gives it that cell.
void CentreOnCell(GameApp* game, WorldObject& object, int column, int row) {
  int x = 0, y = 0;
  game->CellCenter(column, row, x, y);
  // CellCenter gives whole pixels and rect holds the top left corner in 16.16. For a centre at 100
  // and an object 32 pixels wide, x becomes 84 * 65536.
  object.rect.x = x * 65536 - object.rect.w / 2;
  object.rect.y = y * 65536 - object.rect.h / 2;
  object.column = column;
  object.row = row;
}

}  // namespace

// The count is lowered before it is tested, so a delay of 0 shows the result on the first call and
// a delay of 3 on the fourth.
void GameScreen::TickResultDelay() {
  if (--resultDelay < 0) ShowLevelResult();
}

// Fills a new text box according to won, lost and the lives left. UpdateResultBox then runs the
// box and calls FinishLevel when it is finished. If the box cannot be allocated, resultPending
// stays set without a box.
void GameScreen::ShowLevelResult() {
  resultPending = 1;
  DeleteMessage();
  if (!game) return;
  GameSettings* settings = game->Settings();
  int lives = settings ? settings->lives : 0;
  // The life just lost is still in the count, because FinishLevel takes it off later. A count of 1
  // therefore already means the end of the game, and so does the 0 used when there are no
  // settings.
  bool gameOver = lost && lives <= 1;
  BitmapFont* font = won || gameOver ? game->smallFont : game->bigFont;
  messageText = new (std::nothrow)
      FloatingText(game, game->backBuffer, font, FloatingText::ScrollAndHold);
  if (!messageText) return;
  auto add = [this](int id, uint8_t r, uint8_t g, uint8_t b, int style) {
    messageText->AddLine(Localized(game, id), r, g, b, style);
  };
  auto addScores = [this, settings]() {
    int total = settings ? static_cast<int>(settings->score) : 0;
    for (auto [id, value] : {std::pair{kTextDestroyed, static_cast<int>(game->enemiesDestroyed)},
                             std::pair{kTextLevelScore, static_cast<int>(game->levelScore)},
                             std::pair{kTextTotalScore, total}}) {
      messageText->AddLine(FormatNumber(Localized(game, id), value), 255, 255, 0, kPlainStyle);
    }
  };
  if (won) {
    // Levels below 80 show the win line and three score lines. Level 80 shows texts 294 to 302
    // instead, with 294 and 295 in red and the other seven in white.
    if (game->currentLevel < kLastLevel) {
      add(kTextWon, 255, 255, 255, kPlainStyle);
      addScores();
    } else {
      for (int id = kTextFinaleFirst; id <= kTextFinaleLast; ++id) {
        bool red = id <= kTextFinaleRedLast;
        add(id, 255, red ? 0 : 255, red ? 0 : 255, kBannerStyle);
      }
      // OnKey and OnPointer call ReleaseHold on the box, which is how the player ends a held text.
      messageText->HoldForever();
    }
    PlayListedSound(game, kWonSoundSlot);
    return;
  }
  // With a life to spare the text tells a lost base from a lost tank, the same distinction
  // FinishLevel makes when it chooses between restarting the level and respawning.
  if (!gameOver) {
    if (MissionGoals(game).BaseLost()) {
      add(kTextBaseLost1, 255, 0, 0, kBannerStyle);
      add(kTextBaseLost2, 255, 0, 0, kBannerStyle);
    } else {
      for (int id = kTextLifeLostFirst; id <= kTextLifeLostLast; ++id) {
        add(id, 255, 255, 0, kBannerStyle);
      }
    }
    messageText->HoldForever();
  } else {
    add(kTextGameOver, 255, 255, 255, kPlainStyle);
    addScores();
  }
  PlayListedSound(game, kLostSoundSlot);
}

void GameScreen::UpdateResultBox() {
  if (!messageText) return;
  messageText->Update();
  if (!messageText->Finished()) return;
  // The box goes first, since FinishLevel may send a command that replaces the screen and nothing
  // here may be touched after that.
  DeleteMessage();
  FinishLevel();
}

// Carries out the outcome the box announced. A loss costs a life and leads to a restart of the
// level, a respawn or the end of the game; a win records progress and moves on. If neither flag is
// set, nothing happens.
void GameScreen::FinishLevel() {
  if (!game) return;
  // The application replaces this screen while it handles what is sent
  // here; the sending's own guard defers the deletion until it returns, and
  // nothing of the screen is touched after a send.
  GameSettings* settings = game->Settings();
  int level = game->currentLevel;
  if (lost) {
    // On the last life this resume does not last, because GameOver deletes it.
    SaveResume(level);
    if (settings && settings->lives > 1) {
      bool baseLost = MissionGoals(game).BaseLost();
      --settings->lives;
      // A lost base cannot be played on from, so the same level number is sent with health
      // restored to 100. Losing the base in level 12 sends 12, while winning that level sends 13.
      if (baseLost) {
        settings->health = kFullHealth;
        SendCommand(parent, CommandLevelDone, level, 0);
        return;
      }
      ObjectRegistry& objects = game->levelObjects;
      for (int i = 0; i < objects.Count(ObjectRegistry::Buildings); ++i) {
        auto* base = dynamic_cast<WorldObject3D*>(objects.At(ObjectRegistry::Buildings, i));
        // Bases that carry the target bit are left as they are. Unmarked ones of type 16 or 18 are
        // repaired before the player comes back to the running level.
        if (!base || (base->levelByte & kTargetBit)) continue;
        if (base->GetTypeId() == kBase1Type || base->GetTypeId() == kBase2Type) base->Repair();
      }
      RespawnPlayer();
    } else {
      GameOver();
    }
    return;
  }
  if (!won) return;
  // Progress can rise but not fall: winning level 5 again with progress at 20 leaves it at 20.
  if (settings && settings->progress < level) settings->progress = static_cast<uint16_t>(level);
  // Level 80 has no successor, so winning it takes the same path as running out of lives, high
  // scores included.
  if (level >= kLastLevel) {
    GameOver();
    return;
  }
  SaveResume(level);
  // The level can be won with health at 0; the next one then starts with 100.
  if (settings && settings->health == 0) settings->health = kFullHealth;
  game->SaveOptions();
  SendCommand(parent, CommandLevelDone, level + 1, 0);
}

// Gives the cell where the tank should reappear. It returns false when there is no tank, and then
// column and row keep what the caller put in them.
bool GameScreen::StartCell(int32_t& column, int32_t& row) const {
  if (!playerTank) return false;
  column = game->playerStartColumn;
  row = game->playerStartRow;
  // A start cell off this grid (a resume file of another map) is no place
  // to put the tank: it comes back where it is.
  if (column == -1 || row == -1 || column < 0 || row < 0 || column >= game->gridColumns ||
      row >= game->gridRows || column >= GameApp::kCellOrigins || row >= GameApp::kCellOrigins) {
    column = playerTank->column;
    row = playerTank->row;
  }
  return true;
}

// Puts the tank back into the level that is still running: revive it, reset its state, clear the
// start cell, place it there, then scatter drops that partly make up for lost upgrades. The
// enemies and the rest of the map stay as they are.
void GameScreen::RespawnPlayer() {
  if (!game || !playerTank) return;
  GoodTank& tank = *playerTank;
  tank.flags = (tank.flags & ~static_cast<uint32_t>(FlagDying)) | FlagAlive;

  GameSettings* settings = game->Settings();
  // Weapon level and speed are read before StartLevel runs, so the number of drops follows what
  // the player had when the life was lost.
  int weapon = settings ? settings->weaponLevel : 0;
  int speedBonuses = 0;
  if (settings) {
    int64_t start = game->metrics.Speed(SpeedMetric::kPlayerStartSpeed);
    int64_t step = game->metrics.Speed(SpeedMetric::kPlayerSpeedStep) / 256;
    // Counts speed steps above the start speed in units of 4096, then leaves one out. With a raw
    // step of 512, step is 2; a speed 1536 above the start gives 1536 * 16 / 2 = 12288, which is
    // three steps and so two bonuses. One step gives none.
    int64_t steps = step > 0 ? (settings->playerSpeed - start) * 16 / step : 0;
    if (steps >= 4096) speedBonuses = static_cast<int>(steps / 4096 - 1);
  }

  tank.StartLevel(game->currentLevel);
  // The outcome is withdrawn so that the level can go on and be decided again.
  won = lost = resultPending = 0;

  int32_t column = 0, row = 0;
  // The result needs no check, since the tank was tested at the top and that is the one reason for
  // a refusal.
  StartCell(column, row);
  intptr_t entry = GridCellAt(game, column, row);
  // The tank may still be entered in its own start cell, and it must not be treated as an occupant
  // to be killed.
  if (IsObjectEntry(entry) && reinterpret_cast<WorldObject*>(entry) != &tank) {
    auto* occupant = reinterpret_cast<WorldObject*>(entry);
    // Only a live enemy is a kill of the player's: a dying one was counted
    // when it was hit, a friend never is.
    bool counts = occupant->Has(FlagEnemy) && !occupant->Has(FlagDying) &&
                  !occupant->Has(FlagRemoved);
    occupant->Kill();
    occupant->SpawnExplosion(kBigExplosion);
    if (counts) game->OnEnemyDestroyed();
    // The grid entry goes with the tank that is placed over it.
  }

  int32_t originX = 0, originY = 0;
  CellOrigin(game, column, row, originX, originY);
  // Shifting by 15 instead of 16 gives half a cell in 16.16: a cell of 48 pixels yields 24 *
  // 65536.
  int32_t half = game->metrics.Entry(Metric::kCellSize) << 15;
  tank.rect.x = (originX << 16) + half - tank.rect.w / 2;
  tank.rect.y = (originY << 16) + half - tank.rect.h / 2;
  // Movement left over from the old life would otherwise carry the tank off the cell it is being
  // put on.
  tank.remainingMove[0] = tank.remainingMove[1] = 0;
  tank.pendingOrder[0] = tank.pendingOrder[1] = 0;
  tank.state = TankStateIdle;
  // The death fade would stay on the new life's tank.
  tank.fadeAlpha = tank.fadeStep = 0;
  tank.dyingFrames = Tank::kDyingFrames;
  // PlaceOnCell is given the cell's centre in whole pixels, hence the shift back from 16.16.
  tank.PlaceOnCell(((originX << 16) + half) >> 16, ((originY << 16) + half) >> 16);
  tank.StartSpawn();

  // Counting starts at 1, so weapon level 3 yields two drops and level 1 none. PlaceOnFreeCell
  // tries a single random cell and may miss; the limit of 200 tries ends the loop on a crowded
  // map, with fewer drops. The speed bonuses below have their own 200.
  for (int i = 1, tries = 0; i < weapon && tries < kRespawnTries; ++tries) {
    if (PlaceOnFreeCell(BonusWeapon)) ++i;
  }
  for (int i = 0, tries = 0; i < speedBonuses && tries < kRespawnTries; ++tries) {
    if (PlaceOnFreeCell(BonusSpeed)) ++i;
  }

  // The tank has jumped to another place, so with three or fewer enemies left the arrow is brought
  // up to date at once.
  int left = game->EnemiesLeft();
  if (left <= kArrowMaxRemaining) game->UpdateEnemyArrow(left);
}

// Ends the game for good: the resume is deleted and hints are switched off. A score without a rank
// goes straight to the high scores; one with a rank is entered first and then gets its name.
void GameScreen::GameOver() {
  if (!game) return;
  game->DeleteResume();
  GameSettings* settings = game->Settings();
  if (!settings) return;
  settings->hintsOn = 0;
  if (settings->FindScoreRank(settings->score) < 0) {
    SendCommand(parent, CommandHighScores, 0, 0);
    return;
  }
  String name = settings->highScores ? settings->highScores->rememberedName : String();
  // The score is inserted under the remembered name before the player types anything, and its
  // position is handed on so that the name entry knows which row it belongs to.
  ShowNameEntry(settings->InsertScore(settings->score, name));
}

void GameScreen::ShowNameEntry(int position) {
  CloseOverlays();
  GameSettings* settings = game ? game->Settings() : nullptr;
  String name = settings && settings->highScores ? settings->highScores->rememberedName : String();
  // The text points into the local name, so the pointer is good just until this method returns. A
  // null string is replaced by an empty one.
  const char* text = name.CStr() ? name.CStr() : "";
  auto create = game ? game->Parts().newNameEntry : nullptr;
  if (!create) {
    // Without the front end the entry keeps the remembered name and the
    // score table follows.
    OnCommand(this, CommandNameEntered, reinterpret_cast<intptr_t>(text), position);
    return;
  }
  nameDialog = create(this, game, text, position);
  if (!nameDialog) {
    // A missing factory is tolerated above, but a factory that fails to deliver ends the
    // application.
    game->RequestExit(ExitAbnormal);
    return;
  }
  nameDialog->SetRect(0, 0, game->backBuffer ? game->backBuffer->Width() : w,
                      game->backBuffer ? game->backBuffer->Height() : h);
  SetFocus(nameDialog);
}

// ------------------------------------------------------------ score and drops

void GameScreen::AddScore(int points) {
  GameSettings* settings = game ? game->Settings() : nullptr;
  if (!settings) return;
  // The total lives in the settings and carries across levels, while levelScore feeds the level
  // line of the result box.
  settings->score += static_cast<uint32_t>(points);
  game->levelScore = static_cast<uint16_t>(game->levelScore + points);
  int32_t score = static_cast<int32_t>(settings->score);
  // A drop is queued once the score is more than dropGap above the score at the last drop. With
  // the last drop at 500 and a gap of 100, 600 is not enough and 601 is. One call queues at most
  // one drop however many points it brings, because the mark moves to the current score.
  if (score - scoreAtLastDrop > dropGap) {
    scoreAtLastDrop = score;
    ++queuedSpawns;
    // The next gap is a base of 80 plus a random part, so drops do not come at regular scores.
    dropGap = 80 + game->Random(140);
  }
  hudRefreshRequest = 1;
}

// Fills the table that SpawnQueuedBonus steps through. Positions are cell offsets into the view,
// not map cells, so an entry follows the camera to wherever it is when the drop is due.
void GameScreen::RollBonusSpawns() {
  int cell = game->metrics.Entry(Metric::kCellSize);
  int32_t columns = 0, rows = 0;
  // The area is four cells smaller than the visible play field in each direction. SpawnQueuedBonus
  // adds two cells to every offset, which leaves a border of about two cells on each side.
  game->PixelToCell(w - 4 * cell, h - 4 * cell - game->metrics.Entry(Metric::kBottomBar), columns,
                    rows);
  for (int i = 0; i < kBonusTableSize; ++i) {
    bonusColumn[i] = game->Random(columns);
    bonusRow[i] = game->Random(rows);
    bonusType[i] = game->Random(7);
    // A type equal to the one before is rolled again up to twice, so repeats become rarer but
    // remain possible. The test i > 0 keeps the first entry from reading in front of the table.
    for (int roll = 1; i > 0 && roll < 3 && bonusType[i] == bonusType[i - 1]; ++roll) {
      bonusType[i] = game->Random(7);
    }
  }
}

// Makes one attempt with the next table entry and returns whether something was placed. False
// covers a decided mission, an occupied cell, a special bonus that is not allowed now and a failed
// creation.
bool GameScreen::SpawnQueuedBonus() {
  if (!game) return false;
  uint8_t decidedWon = 0, decidedLost = 0;
  CheckMission(decidedWon, decidedLost);
  if (decidedWon || decidedLost) return false;
  int32_t c0 = 0, r0 = 0;
  // In some control modes the camera may show space beyond the map's left or top edge; negative
  // values are raised to 0 so that the offsets start on the map.
  game->PixelToCell(cameraX > 0 ? cameraX : 0, cameraY > 0 ? cameraY : 0, c0, r0);
  int index = spawnIndex % kBonusTableSize;
  // The index moves on before the cell is examined, so an occupied cell uses up this entry and the
  // next attempt tries another place.
  ++spawnIndex;
  int column = c0 + bonusColumn[index] + 2, row = r0 + bonusRow[index] + 2;
  if (GridCellAt(game, column, row) != kCellEmpty) return false;
  int type = bonusType[index];
  WorldObject* object = nullptr;
  if (type == kGoodTankBonusType) {
    // Type 6 appears on levels divisible by four, such as 4, 8 and 12, and not while
    // specialBonusOut is set.
    if (game->specialBonusOut || game->currentLevel % kGoodTankBonusEvery != 0) return false;
    object = new (std::nothrow) GoodTankBonus(game);
  } else {
    auto* bonus = new (std::nothrow) Bonus(game);
    if (bonus) {
      bonus->kind = static_cast<uint8_t>(type);
      bonus->FadeIn();
    }
    object = bonus;
  }
  if (!object) return false;
  CentreOnCell(game, *object, column, row);
  // Until Add is called the object belongs to this method, so a failed load has to delete it here.
  if (!object->LoadResources()) {
    delete object;
    return false;
  }
  // A full list deletes what it cannot take: nothing of it may be kept.
  if (!game->levelObjects.Add(object)) return false;
  // The good tank bonus takes up its cell in the grid and is made known to the enemy director. A
  // plain bonus gets no grid entry here, so its cell still reads as empty.
  if (type == kGoodTankBonusType) {
    game->occupancyRows[row][column] = object;
    if (game->enemyDirector) game->enemyDirector->Add(object);
    object->OnEvent(EventPlaced, nullptr, 0);
    game->specialBonusOut = 1;
  }
  return true;
}

// Tries one random cell of the whole map and returns false if it is occupied or the bonus cannot
// be made. Callers that need a certain number of drops must repeat the call, as RespawnPlayer
// does.
bool GameScreen::PlaceOnFreeCell(int kind) {
  if (!game || game->gridColumns < 1 || game->gridRows < 1) return false;
  int column = game->Random(game->gridColumns);
  int row = game->Random(game->gridRows);
  if (GridCellAt(game, column, row) != kCellEmpty) return false;
  auto* bonus = new (std::nothrow) Bonus(game);
  if (!bonus) return false;
  bonus->kind = static_cast<uint8_t>(kind);
  bonus->FadeIn();
  CentreOnCell(game, *bonus, column, row);
  if (!bonus->LoadResources()) {
    delete bonus;
    return false;
  }
  return game->levelObjects.Add(bonus);
}

// ------------------------------------------------------------ pulse wave

void GameScreen::KillTanksInSquare(int x, int y, int width, int height) {
  if (!game) return;
  // Whole pixels to 16.16, saturated so a square far off cannot wrap.
  auto fixed = [](int pixels) {
    // For instance 40000 pixels would be 2621440000, beyond the 32-bit range, and is held at
    // INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixels} * 65536, INT32_MIN, INT32_MAX));
  };
  FixedRect square{fixed(x), fixed(y), fixed(width), fixed(height)};
  ObjectRegistry& objects = game->levelObjects;
  for (int i = 0; i < objects.Count(ObjectRegistry::Moving); ++i) {
    auto* tank = dynamic_cast<Tank*>(objects.At(ObjectRegistry::Moving, i));
    if (!tank) continue;
    int type = tank->GetTypeId();
    FixedRect met;
    // Tanks of types 3 to 7 that overlap the square are hit; the player's tank and other moving
    // objects are passed over.
    if (type >= kFirstEnemyTankType && type <= kLastEnemyTankType &&
        RectIntersect(tank->rect, square, met)) {
      // Only the hit points change. Nothing leaves the list here, so the index stays valid
      // throughout the loop.
      tank->hitPoints = -1;
    }
  }
}

// ------------------------------------------------------------ rising texts

ScoreText* GameScreen::NextScoreText() {
  // The texts form a ring that is used in turn. When all are busy, the one shown longest ago is
  // reset and reused. An empty slot returns null without advancing the index.
  FloatingText* text = scoreTexts[scoreTextIndex];
  if (!text) return nullptr;
  text->Reset();
  scoreTextIndex = (scoreTextIndex + 1) % kScoreTexts;
  return text;
}

// The slot comes back reset, so the anchor and the line have to be set again on each use.
void GameScreen::ShowScoreText(const String& text, int x, int y) {
  ScoreText* line = NextScoreText();
  if (!line) return;
  line->SetAnchor(x, y);
  line->AddLine(text, 255, 255, 96, kPlainStyle);
}

// Finished texts stay allocated in their slots and are skipped until NextScoreText picks them
// again.
void GameScreen::UpdateScoreTexts() {
  for (FloatingText* text : scoreTexts) {
    if (text && !text->Finished()) text->Update();
  }
}

void GameScreen::DrawScoreTexts() const {
  for (FloatingText* text : scoreTexts) {
    if (text && !text->Finished()) text->Draw();
  }
}
