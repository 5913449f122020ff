// Sizes, screen positions and fixed-point speeds for one display type. The
// world has the same sizes on every screen (a larger screen shows more of the
// map); only HUD and dialog positions differ between types.
#pragma once

#include <cstdint>

// Display types by screen size; 0 has no layout and ends start-up.
namespace DisplayTypes {
constexpr int kNone = 0;
constexpr int k320x320 = 1;
constexpr int k320x240 = 2;
constexpr int k480x640 = 4;  // also 640x480
constexpr int k240x240 = 6;
constexpr int k240x320 = 12;
constexpr int k320x320Alt = 13;  // the 320x320 layout on another platform kind
constexpr int k240x400 = 14;
constexpr int k480x800 = 16;  // also 800x480
constexpr int kWide = 18;     // more than 400 wide and 320 high
constexpr int kTall = 19;     // 320 wide and more than 400 high
}  // namespace DisplayTypes

int ClassifyDisplay(int width, int height);

struct LayoutMetrics {
  static constexpr int kEntryCount = 162;
  static constexpr int kSpeedCount = 19;

  int32_t entries[kEntryCount] = {};
  int32_t speeds[kSpeedCount] = {};  // 16.16

  int32_t Entry(int index) const { return index >= 0 && index < kEntryCount ? entries[index] : 0; }
  int32_t Speed(int index) const { return index >= 0 && index < kSpeedCount ? speeds[index] : 0; }
};

// The entries other parts of the game read by name.
namespace Metric {
constexpr int kCellSize = 0;
constexpr int kGroundTileSize = 1;
constexpr int kPlayerTankSize = 4;  // width; 5 is the height
constexpr int kPlayerTankHeight = 5;
constexpr int kTankSize = 8;
constexpr int kHouseWidth = 11;
constexpr int kHouseHeight = 12;
constexpr int kBuildingTextureSize = 13;
constexpr int kBaseTextureSize = 14;
constexpr int kHouseRuinWidth = 15;
constexpr int kHouseRuinHeight = 16;
constexpr int kFactoryWidth = 17;
constexpr int kFactoryHeight = 18;
constexpr int kFactoryRuinWidth = 19;
constexpr int kFactoryRuinHeight = 20;
constexpr int kBase1Width = 21;
constexpr int kBase1Height = 22;
constexpr int kBase2Width = 23;
constexpr int kBase2Height = 24;
constexpr int kWindmillWidth = 25;
constexpr int kWindmillHeight = 26;
constexpr int kRadarWidth = 27;
constexpr int kRadarHeight = 28;
constexpr int kShakeOffsets = 29;  // 9 entries
constexpr int kShakeOffsetCount = 9;
constexpr int kWindmillHubOffset = 38;  // 3 entries
constexpr int kRadarDishHeight = 41;
constexpr int kBonusSize = 42;
constexpr int kBonusPictureSize = 43;
constexpr int kBurntGroundSize = 44;
constexpr int kTreeSize = 45;
constexpr int kTreeCellSize = 46;
constexpr int kDeadTreeSize = 48;
constexpr int kBushSize = 50;
constexpr int kWallDebrisSize = 51;
constexpr int kWallSize = 52;
constexpr int kExplosionSizes = 53;  // small, big
constexpr int kDebrisSpread = 55;
constexpr int kDebrisSpeed = 56;
constexpr int kRuinExplosionStep = 57;
constexpr int kRuinExplosionWidthCut = 58;
constexpr int kRuinExplosionHeightCut = 59;
constexpr int kHedgehogSize = 60;  // 60, 61
constexpr int kHedgehogShift = 62;
constexpr int kHillSize = 63;  // width, height
constexpr int kMissileSize = 65;
constexpr int kPadSize = 67;
constexpr int kSparkWobblePeriod = 69;
constexpr int kStarRisePeriod = 70;
constexpr int kSmokePeriod = 71;
constexpr int kArrowOffset = 73;
constexpr int kScrollerWidth = 74;
constexpr int kScrollerThumb = 75;
constexpr int kLineGap = 76;
constexpr int kHintBoxMargin = 77;
constexpr int kHintMargins = 78;  // marker offset, x margin, y margin
constexpr int kPulseWaveSize = 81;
constexpr int kPulseWaveStartRadius = 82;
constexpr int kPulseWaveGrowth = 83;
constexpr int kPulseWaveEndRadius = 84;
constexpr int kPulseKillSquare = 85;
constexpr int kPulseWaveFadeRadius = 87;
constexpr int kFrozenOverlayOffset = 89;
constexpr int kDyingSmokeOffset = 90;
constexpr int kBottomBar = 98;
constexpr int kSoftKeyMargin = 100;
constexpr int kMenuButtonInset = 101;
constexpr int kLoadingBar = 104;  // width, height, shift
constexpr int kLoadingBarHeight = 105;
constexpr int kLoadingBarShift = 106;
constexpr int kHelpTop = 107;
constexpr int kHelpSoftKeys = 108;
constexpr int kIntroTextDrop = 111;
constexpr int kSmallFontSpacing = 112;  // letter, line, space width
constexpr int kSmallFontLineSpacing = 113;
constexpr int kSmallFontSpaceWidth = 114;
constexpr int kBigFontSpacing = 115;
constexpr int kBigFontLineSpacing = 116;
constexpr int kBigFontSpaceWidth = 117;
constexpr int kProjectionShift = 119;
constexpr int kTextScrollStep = 120;
constexpr int kLogoTop = 121;
constexpr int kHelpLineAdjust = 122;
constexpr int kHelpFontAdjust = 124;
constexpr int kHelpDialogSoftKeys = 125;
constexpr int kLabelEffect = 126;
constexpr int kHealthBarLength = 127;
constexpr int kHealthBarHeight = 128;
constexpr int kLivesPanelX = 129;
constexpr int kLivesPanelY = 130;
constexpr int kWeaponPanelX = 131;
constexpr int kWeaponPanelY = 132;
constexpr int kEnemyPanelX = 133;
constexpr int kEnemyPanelY = 134;
constexpr int kHeartOffsetX = 135;
constexpr int kHeartOffsetY = 136;
constexpr int kHealthBarOffsetX = 137;
constexpr int kHealthBarOffsetY = 138;
constexpr int kLivesTextX = 139;
constexpr int kLivesTextY = 140;
constexpr int kScoreTextY = 141;
constexpr int kWeaponTextX = 142;
constexpr int kWeaponTextY = 143;
constexpr int kEnemiesTextX = 144;
constexpr int kEnemiesTextY = 145;
constexpr int kControlsRows = 146;  // first row y, row step
constexpr int kSoundDialogRows = 148;  // 4 entries
constexpr int kOptionsMenuRows = 152;  // first row y, row step
constexpr int kHelpTextWidth = 154;
constexpr int kHelpTextX = 155;
constexpr int kGameOptionsRows = 156;  // first row y, row step
constexpr int kScoreTableTop = 158;
constexpr int kScoreRowStep = 159;
constexpr int kUpperStripX = 160;
}  // namespace Metric

namespace SpeedMetric {
constexpr int kWorldScale = 0;
constexpr int kPlayerSpeeds = 1;  // start, maximum, bonus step
constexpr int kPlayerStartSpeed = 1;
constexpr int kPlayerMaxSpeed = 2;
constexpr int kPlayerSpeedStep = 3;
constexpr int kTankSpeeds = 4;  // Tank1..Tank5
constexpr int kMissileSpeed = 9;
constexpr int kDriftValues = 10;  // 8 entries
}  // namespace SpeedMetric

// 2.0 in 16.16: the player's start speed on every layout.
constexpr int32_t kPlayerStartSpeedFixed = 2 * 65536;

// Both answer false (and leave the table) for a type without a layout.
bool FillLayoutMetrics(LayoutMetrics& metrics, int displayType);
bool FillSpeedMetrics(LayoutMetrics& metrics, int displayType);
