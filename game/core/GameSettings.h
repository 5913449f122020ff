// The game's options: the engine's record plus the game block "DRVS".."DRVE"
// (progress, lives, score, the player's health and weapon, language, control
// and tutorial settings) and the high-score table behind it in "global.opt".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/framework/EngineOptions.h"
#include "game/core/HighScoreTable.h"

class EngineApp;

class GameSettings : public EngineOptions {
 public:
  // Bytes from "DRVS" to "DRVE" inclusive; the block follows the engine block.
  static constexpr int kBlockSize = 76;
  static constexpr int kMaxProgress = 80;
  static constexpr int kMaxHealth = 100;
  static constexpr int kMaxWeaponLevel = 5;
  static constexpr int kMaxTankColour = 6;
  static constexpr int kMaxControlMode = 4;
  // Set in hintFlags when a campaign starts.
  static constexpr uint32_t kCampaignStartedHint = 0x1000;

  explicit GameSettings(EngineApp* app);
  ~GameSettings() override;

  void SetDefaultKeys() override;
  void SetDefaults() override;
  bool UsesSerializedForm() override;
  bool ReadBlocks(File& file) override;
  bool WriteBlocks(File& file) override;

  void ResetHighScores();
  // A new campaign: 3 lives, no score.
  void ResetCampaign();
  // Place 0..9 the score would take (ties go below), or -1.
  int FindScoreRank(uint32_t score) const;
  // Stores the score at its place, moving the lower places down; the place or -1.
  int InsertScore(uint32_t score, const String& name);
  void SetScoreName(int place, const String& name);

  // The block as it lies in the file, and back. Decode clamps every field to
  // its range so that a damaged or foreign file cannot hand the game a
  // language, colour or progress it has no table for.
  void EncodeGameBlock(uint8_t* image) const;
  void DecodeGameBlock(const uint8_t* image);

  uint32_t blockStart = 0;
  // Kept as read; never used as a length.
  uint16_t blockSize = 292;
  uint16_t blockVersion = 1;
  uint32_t reserved200 = 0;
  uint16_t progress = 0;
  uint16_t reserved206 = 0;
  uint8_t reserved208[3] = {1, 1, 0};
  uint8_t language = 0;
  uint8_t displayMode = 2;
  uint16_t reserved214 = 80;
  uint8_t lives = 3;
  uint32_t score = 0;
  int32_t playerSpeed = 0;  // 16.16
  uint16_t health = 100;
  uint8_t weaponLevel = 0;
  uint8_t hintsOn = 1;
  uint32_t hintFlags = 0;
  uint8_t tankHighlight = 1;
  uint8_t tankColour = 0;
  uint8_t controlMode = 0;
  uint32_t tiltCalibration = 0;
  uint32_t tiltOn = 1;
  uint32_t reserved252 = 0;
  uint32_t fireButtonMode = 0;
  uint32_t reserved260 = 0;
  uint32_t blockEnd = 0;

  // Null only when it could not be allocated; the score calls then answer -1.
  std::unique_ptr<HighScoreTable> highScores;
  EngineApp* app = nullptr;

 private:
  // Hands the engine's options reader and writer the game block as bytes.
  class Block : public OptionsBlock {
   public:
    explicit Block(GameSettings& settings) : settings_(settings) {}
    int BlockSize() const override { return kBlockSize; }
    void EncodeBlock(uint8_t* image) const override;
    void DecodeBlock(const uint8_t* image) override;
    void StampBlockTags() override;
    void ClearBlock() override;

   private:
    GameSettings& settings_;
  };

  Block block_{*this};
};
