/*
 * Fills, saves, restores and resets the game's own options and ranks scores in the high-score
 * table. The nested Block forwards its calls to the settings object, whose EncodeGameBlock and
 * DecodeGameBlock move fields between members and a 76-byte little-endian image through the shared
 * offsets below. ReadBlocks and WriteBlocks let the base class go first and handle the table
 * second, so both follow one order. The score functions rely on a table sorted from high to low,
 * which ResetHighScores sets up and InsertScore preserves.
 */
#include "game/core/GameSettings.h"

#include <cstring>
#include <new>

#include "engine/base/OemInfo.h"
#include "engine/io/File.h"
#include "engine/io/LittleEndian.h"
#include "game/core/LayoutMetrics.h"

namespace {

// Offsets inside the block; the file offset is 192 more.
constexpr int kSizeAt = 4;
constexpr int kVersionAt = 6;
constexpr int kReserved200At = 8;
constexpr int kProgressAt = 12;
constexpr int kReserved206At = 14;
constexpr int kReserved208At = 16;
// Follows the three reserved208 bytes at 16 to 18 directly. Elsewhere there are gaps, such as byte
// 21 and bytes 25 to 27, that belong to no field.
constexpr int kLanguageAt = 19;
constexpr int kDisplayModeAt = 20;
constexpr int kReserved214At = 22;
constexpr int kLivesAt = 24;
constexpr int kScoreAt = 28;
constexpr int kPlayerSpeedAt = 32;
constexpr int kHealthAt = 36;
constexpr int kWeaponLevelAt = 38;
constexpr int kHintsOnAt = 40;
constexpr int kHintFlagsAt = 44;
constexpr int kTankHighlightAt = 48;
constexpr int kTankColourAt = 49;
constexpr int kControlModeAt = 50;
constexpr int kTiltCalibrationAt = 52;
constexpr int kTiltOnAt = 56;
constexpr int kReserved252At = 60;
constexpr int kFireButtonModeAt = 64;
constexpr int kReserved260At = 68;
constexpr int kEndAt = 72;
static_assert(kEndAt + 4 == GameSettings::kBlockSize, "game block layout");

// The lives counter is shown as "x %d" in a two-digit panel.
constexpr int kMaxLives = 99;
// The speed bonus raises the speed by 0.3 up to 2.6.
constexpr int32_t kPlayerMaxSpeed = 170394;

struct DefaultScore {
  const char* name;
  uint32_t score;
};
// Must stay in falling order, because FindScoreRank takes the last entry as the lowest.
constexpr DefaultScore kDefaultScores[HighScoreTable::kPlaces] = {
    {"Arvo", 4500},   {"Brisanela", 4050}, {"Corvin", 3600}, {"Dalmia", 3150}, {"Eskor", 2700},
    {"Ulmo", 2250},   {"Gorra", 1800},     {"Helvia", 1350}, {"Istvo", 900},   {"Jorna", 450},
};

// Callers name the type because a uint8_t or uint16_t value beside int bounds would not deduce a
// single T. Both bounds are valid results: with 0 and 80, 200 becomes 80 and 80 stays 80.
template <typename T>
T Clamp(T value, T low, T high) {
  return value < low ? low : value > high ? high : value;
}

}  // namespace

void GameSettings::Block::EncodeBlock(uint8_t* image) const { settings_.EncodeGameBlock(image); }

void GameSettings::Block::DecodeBlock(const uint8_t* image) { settings_.DecodeGameBlock(image); }

void GameSettings::Block::StampBlockTags() {
  settings_.blockStart = TagValue("DRVS");
  settings_.blockEnd = TagValue("DRVE");
}

// Zeroes the fields between the two tags, which is not the same as SetDefaults: lives and health
// become 0 here, not 3 and 100. The tags and the high scores are left alone.
void GameSettings::Block::ClearBlock() {
  GameSettings& s = settings_;
  s.blockSize = 0;
  s.blockVersion = 0;
  s.reserved200 = 0;
  s.progress = 0;
  s.reserved206 = 0;
  std::memset(s.reserved208, 0, sizeof s.reserved208);
  s.language = 0;
  s.displayMode = 0;
  s.reserved214 = 0;
  s.lives = 0;
  s.score = 0;
  s.playerSpeed = 0;
  s.health = 0;
  s.weaponLevel = 0;
  s.hintsOn = 0;
  s.hintFlags = 0;
  s.tankHighlight = 0;
  s.tankColour = 0;
  s.controlMode = 0;
  s.tiltCalibration = 0;
  s.tiltOn = 0;
  s.reserved252 = 0;
  s.fireButtonMode = 0;
  s.reserved260 = 0;
}

GameSettings::GameSettings(EngineApp* application)
    : highScores(new (std::nothrow) HighScoreTable()),
      app(application) {
  playerSpeed = 0;
  // Attached before StampTags runs, so the game block is already in place when the tags are
  // stamped.
  derivedBlock = &block_;
  StampTags();
}

// block_ is destroyed before the base class destructor runs, so the pointer is cleared first to
// keep the base from seeing a dead object.
GameSettings::~GameSettings() { derivedBlock = nullptr; }

void GameSettings::SetDefaultKeys() {
  EngineOptions::SetDefaultKeys();
  keyCodes[6] = 112;  // F1, the left soft key: fire
  keyCodes[7] = 113;  // F2, the right soft key: menu
  keyCodes[8] = 0;
  keyCodes[9] = 0;
  keyCodes[10] = 0;
}

// Runs the base defaults first, then sets every game field except the tags, and refills the score
// table.
void GameSettings::SetDefaults() {
  EngineOptions::SetDefaults();
  blockSize = 292;
  blockVersion = 1;
  reserved200 = 0;
  progress = 0;
  reserved206 = 0;
  reserved208[0] = 1;
  reserved208[1] = 1;
  reserved208[2] = 0;
  language = 0;
  displayMode = 2;
  reserved214 = 80;
  lives = 3;
  score = 0;
  playerSpeed = kPlayerStartSpeedFixed;
  health = 100;
  weaponLevel = 0;
  hintsOn = 1;
  hintFlags = 0;
  tankHighlight = 1;
  tankColour = 0;
  controlMode = 0;
  tiltCalibration = 0;
  tiltOn = 1;
  reserved252 = 0;
  fireButtonMode = 0;
  reserved260 = 0;
  ResetHighScores();
  // Has to come after the general controlMode assignment above, which would otherwise overwrite
  // the device's own choice.
  if (OemInfoContains("SGH-i900")) controlMode = 1;
}

bool GameSettings::UsesSerializedForm() { return false; }

// The table is read from where the base reader stopped. Without a table the result depends on the
// base blocks alone.
bool GameSettings::ReadBlocks(File& file) {
  if (!EngineOptions::ReadBlocks(file)) return false;
  return !highScores || highScores->Read(file);
}

bool GameSettings::WriteBlocks(File& file) {
  if (!EngineOptions::WriteBlocks(file)) return false;
  return !highScores || highScores->Write(file);
}

// The image must hold kBlockSize bytes. It is zeroed first so that the gaps between fields have a
// fixed value. The tags are written as the members hold them, so they must have been stamped
// beforehand.
void GameSettings::EncodeGameBlock(uint8_t* image) const {
  std::memset(image, 0, kBlockSize);
  StoreLe32(image, blockStart);
  StoreLe16(image + kSizeAt, blockSize);
  StoreLe16(image + kVersionAt, blockVersion);
  StoreLe32(image + kReserved200At, reserved200);
  StoreLe16(image + kProgressAt, progress);
  StoreLe16(image + kReserved206At, reserved206);
  std::memcpy(image + kReserved208At, reserved208, sizeof reserved208);
  image[kLanguageAt] = language;
  image[kDisplayModeAt] = displayMode;
  StoreLe16(image + kReserved214At, reserved214);
  image[kLivesAt] = lives;
  StoreLe32(image + kScoreAt, score);
  StoreLe32(image + kPlayerSpeedAt, static_cast<uint32_t>(playerSpeed));
  StoreLe16(image + kHealthAt, health);
  image[kWeaponLevelAt] = weaponLevel;
  image[kHintsOnAt] = hintsOn;
  StoreLe32(image + kHintFlagsAt, hintFlags);
  image[kTankHighlightAt] = tankHighlight;
  image[kTankColourAt] = tankColour;
  image[kControlModeAt] = controlMode;
  StoreLe32(image + kTiltCalibrationAt, tiltCalibration);
  StoreLe32(image + kTiltOnAt, tiltOn);
  StoreLe32(image + kReserved252At, reserved252);
  StoreLe32(image + kFireButtonModeAt, fireButtonMode);
  StoreLe32(image + kReserved260At, reserved260);
  StoreLe32(image + kEndAt, blockEnd);
}

// Takes the fields between the tags from an image of kBlockSize bytes; blockStart and blockEnd
// keep their present values.
void GameSettings::DecodeGameBlock(const uint8_t* image) {
  blockSize = LoadLe16(image + kSizeAt);
  blockVersion = LoadLe16(image + kVersionAt);
  reserved200 = LoadLe32(image + kReserved200At);
  progress = Clamp<uint16_t>(LoadLe16(image + kProgressAt), 0, kMaxProgress);
  reserved206 = LoadLe16(image + kReserved206At);
  std::memcpy(reserved208, image + kReserved208At, sizeof reserved208);
  // The language index is checked against the language list once it is read.
  language = image[kLanguageAt];
  displayMode = image[kDisplayModeAt];
  reserved214 = LoadLe16(image + kReserved214At);
  lives = Clamp<uint8_t>(image[kLivesAt], 0, kMaxLives);
  score = LoadLe32(image + kScoreAt);
  // Both bounds are 16.16 fixed point: 2.6 * 65536 is 170393.6, rounded up to 170394. A smaller
  // stored speed than the start speed is raised to it.
  playerSpeed = Clamp<int32_t>(static_cast<int32_t>(LoadLe32(image + kPlayerSpeedAt)),
                               kPlayerStartSpeedFixed, kPlayerMaxSpeed);
  health = Clamp<uint16_t>(LoadLe16(image + kHealthAt), 0, kMaxHealth);
  weaponLevel = Clamp<uint8_t>(image[kWeaponLevelAt], 0, kMaxWeaponLevel);
  hintsOn = image[kHintsOnAt];
  hintFlags = LoadLe32(image + kHintFlagsAt);
  tankHighlight = image[kTankHighlightAt];
  tankColour = Clamp<uint8_t>(image[kTankColourAt], 0, kMaxTankColour);
  controlMode = Clamp<uint8_t>(image[kControlModeAt], 0, kMaxControlMode);
  tiltCalibration = LoadLe32(image + kTiltCalibrationAt);
  tiltOn = LoadLe32(image + kTiltOnAt);
  reserved252 = LoadLe32(image + kReserved252At);
  fireButtonMode = LoadLe32(image + kFireButtonModeAt);
  reserved260 = LoadLe32(image + kReserved260At);
}

void GameSettings::ResetHighScores() {
  if (!highScores) return;
  for (int i = 0; i < HighScoreTable::kPlaces; ++i) {
    highScores->names[i] = String(kDefaultScores[i].name);
    highScores->scores[i] = kDefaultScores[i].score;
  }
  highScores->rememberedName = String();
}

void GameSettings::ResetCampaign() {
  lives = 3;
  score = 0;
}

// Scans from the best place down for the first score strictly below the value. With the default
// table, 2700 skips the equal entry at place 4 and returns 5, while 450 only ties the last entry
// and returns -1.
int GameSettings::FindScoreRank(uint32_t value) const {
  if (!highScores || value < highScores->scores[HighScoreTable::kPlaces - 1]) return -1;
  for (int i = 0; i < HighScoreTable::kPlaces; ++i) {
    if (highScores->scores[i] < value) return i;
  }
  return -1;
}

int GameSettings::InsertScore(uint32_t value, const String& name) {
  int place = FindScoreRank(value);
  if (place < 0) return -1;
  // Works from the bottom up so each entry is copied before it is overwritten; the old last place
  // drops out. The table exists here, since FindScoreRank answers -1 without one.
  for (int i = HighScoreTable::kPlaces - 1; i > place; --i) {
    highScores->names[i] = highScores->names[i - 1];
    highScores->scores[i] = highScores->scores[i - 1];
  }
  highScores->names[place] = name;
  highScores->scores[place] = value;
  return place;
}

// Ignores a place outside the table, so the -1 from a failed InsertScore can be passed straight
// in.
void GameSettings::SetScoreName(int place, const String& name) {
  if (!highScores || place < 0 || place >= HighScoreTable::kPlaces) return;
  highScores->names[place] = name;
}
