// The campaign map: a picture with one point per level, in stages of eight.
// The player picks an opened stage (always at its first level) by keys or by
// tapping near its first point and presses Play; Back returns to the main
// menu. After a won stage the application shows it in unlock mode: the won
// stage's points light up one after another, then the new stage opens, and
// Play continues the running campaign there.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/ScreenRoles.h"
#include "game/frontend/Dialog.h"
#include "game/frontend/MapLevels.h"

class File;
class InfoBox;
class Surface;

class MapScreen : public Dialog, public CampaignMapScreen {
 public:
  static constexpr int kLevelsPerStage = 8;
  static constexpr int kLevelCount = 80;
  static constexpr int kUnlockEnd = 2048;
  static constexpr int kUnlockStep = 51;
  // One stage point lights up every this much of the animation.
  static constexpr int kUnlockPointStep = 256;

  explicit MapScreen(Widget* parent);
  ~MapScreen() override;

  bool Create() override;
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void SetRect(int x, int y, int w, int h) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  void StartUnlockAnimation() override;

  // Selects the level of that index (0-based) and reads its title.
  void SelectMapLevel(int index);
  // "Level S-L: name", or "Level S-L: " when the level has no title.
  String BuildLevelTitle(int index);
  // The "Level S-L: " part as prefix; the name alone, or "", answered.
  String ReadLevelName(int index, String& prefix);
  // Reads "map_levels.txt" of the levels folder into the points.
  bool LoadMapLevels();
  // The points of an open map file in place of the ones held.
  bool ReadMapLevelsFrom(File& file);
  // The stage start nearest to a point within reach, else index 0.
  int NearestStageStart(int px, int py) const;

  int Selection() const { return selection_; }
  int Highest() const { return highest_; }
  bool InUnlockMode() const { return unlockMode_; }
  int UnlockValue() const { return unlockValue_; }
  InfoBox* ConfirmBox() const { return confirmBox_; }
  const MapPointList& Points() const { return points_; }
  const String& LevelPrefix() const { return levelPrefix_; }
  const String& LevelName() const { return levelName_; }

  // The picture a point shows at this frame: 0 covered, 1 level, 2 stage start.
  enum PointLook { PointCovered = 0, PointLevel = 1, PointStage = 2 };
  PointLook LookOf(int index) const;
  // Whether the cursor is drawn on the selection at this frame.
  bool ShowsCursor() const;

 protected:
  // The resume file's answer; tests choose it.
  virtual bool HasSavedMission() const;

 private:
  bool LoadPictures();
  bool LoadMapBorders();
  void DrawMapPoints(Surface* buffer);
  void DrawHeader(Surface* buffer);
  void StartStage();
  bool OpenConfirmBox();

  int selection_ = 0;
  int highest_ = 0;
  InfoBox* confirmBox_ = nullptr;
  Surface* mapBackground_ = nullptr;
  Surface* coveredPoint_ = nullptr;
  Surface* levelPoint_ = nullptr;
  Surface* stagePoint_ = nullptr;
  Surface* cursor_ = nullptr;
  Surface* topBorder_ = nullptr;
  Surface* bottomBorder_ = nullptr;
  MapPointList points_;
  bool unlockMode_ = false;
  int unlockValue_ = 0;
  int unlockStep_ = kUnlockStep;
  String levelPrefix_;
  String levelName_;
};
