/*
 * Shows the campaign map, lets the player choose an opened stage and starts it. Create loads the
 * pictures, derives the open stages from the saved progress and places the level points; keys and
 * taps then move a single selection, whose title is read once and kept for drawing. How a point
 * looks is worked out at draw time from selection_, highest_ and the unlock counter that Update
 * advances. Play and the confirmation box both end in StartStage, while unlock mode locks the
 * selection and asks no question.
 */
#include "game/frontend/MapScreen.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/framework/EngineApp.h"
#include "engine/framework/PlatformKind.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/InfoBox.h"

namespace {

constexpr int kTitleText = 306;
constexpr int kPlayText = 101;
constexpr int kBackText = 45;
constexpr int kYesText = 42, kNoText = 43;
constexpr int kConfirmText = 307;
constexpr int kStageClearedText = 308;
constexpr int kChooseText = 309;
constexpr int kKeysHintText = 310;
constexpr int kTouchHintText = 312, kTouchHintText2 = 313;
constexpr int kHeaderTop = 5;
constexpr int kHintGrey = 200;

// The language text is data: only its first "%d" is filled in, so a stray
// conversion in a translation cannot read arguments that are not there.
String WithNumber(const String& text, int number) {
  // A null text counts as empty, because std::string cannot be built from null. With number 3,
  // "Stage %d" becomes "Stage 3"; a text without "%d" comes back unchanged.
  std::string out = text.CStr() ? text.CStr() : "";
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return String(out.c_str());
}

// The title up to its first backslash: what follows are the level's goals.
String NameOf(const String& title) {
  const char* chars = title.CStr();
  if (!chars) return String("");
  const char* cut = std::strchr(chars, '\\');
  return String(cut ? std::string(chars, cut).c_str() : chars);
}

void DrawCentred(Surface* buffer, BitmapFont* font, int y, const String& text, int grey) {
  if (!font || text.IsEmpty()) return;
  const int left = (buffer->Width() - font->TextWidth(text)) >> 1;
  font->DrawText(buffer, left, y, text.CStr(), grey, grey, grey, EffectOutline, 255, nullptr);
}

// A file may place a point anywhere in the int32 range; one that far off
// the screen is not drawn, so the picture's corner cannot overflow.
constexpr int32_t kFarOff = 1 << 20;

void DrawCentredOn(Surface* buffer, Surface* picture, MapPoint at) {
  if (at.x < -kFarOff || at.x > kFarOff || at.y < -kFarOff || at.y > kFarOff) return;
  picture->Draw(buffer, at.x - (picture->Width() >> 1), at.y - (picture->Height() >> 1), 0, 0, 0,
                0);
}

}  // namespace

MapScreen::MapScreen(Widget* parent) : Dialog(parent) {}

MapScreen::~MapScreen() {
  SafeDestroy(confirmBox_);
  // A picture that was never loaded is null and deleting null does nothing, so a map whose Create
  // stopped halfway can be destroyed too.
  for (Surface** picture : {&mapBackground_, &coveredPoint_, &levelPoint_, &stagePoint_, &cursor_,
                            &topBorder_, &bottomBorder_}) {
    delete *picture;
    *picture = nullptr;
  }
  points_.Clear();
}

// Works on the selection as it stands: LookOf and DrawHeader take the won stage from selection_,
// so it must already be on the stage after it. Selection 16 means that stage 2, indexes 8 to 15,
// was won.
void MapScreen::StartUnlockAnimation() {
  unlockMode_ = true;
  unlockValue_ = 0;
  unlockStep_ = kUnlockStep;
}

bool MapScreen::Create() {
  GameApp* game = GameOf(this);
  if (!game || !Dialog::Create()) return false;
  String title = LocalText(this, kTitleText), play = LocalText(this, kPlayText),
         back = LocalText(this, kBackText);
  SetupSoftKeys(title.CStr(), ButtonId::kPlay, play.CStr(), ButtonId::kPrevious, back.CStr());
  if (!leftSoftKey || !rightSoftKey) return false;
  // The pictures come before the points, because ReadMapLevelsFrom centres the points by the size
  // of the background.
  if (!LoadPictures() || !LoadMapBorders()) return false;

  GameSettings* settings = game->Settings();
  const int progress = settings ? settings->progress : 0;
  // With the campaign finished every level counts as open, and the selection goes back to the
  // first stage.
  if (progress >= kLevelCount) {
    highest_ = kLevelCount - 1;
    selection_ = 0;
  } else {
    // Integer division drops to the first level of the stage reached: progress 19 gives 19 / 8 * 8
    // = 16.
    highest_ = selection_ = progress / kLevelsPerStage * kLevelsPerStage;
  }
  SelectMapLevel(selection_);
  if (!LoadMapLevels()) return false;
  Widget::SetFocus(leftSoftKey);
  return true;
}

// Display types without a folder of their own take the background from the system folder itself.
// The first picture that fails to load ends the method; those already loaded stay with the members
// and are freed by the destructor.
bool MapScreen::LoadPictures() {
  GameApp* game = GameOf(this);
  const String system = game->SystemImagesFolder();
  const char* folder = "";
  switch (DisplayTypeOf(this)) {
    case DisplayTypes::k480x640:
    case DisplayTypes::k480x800: folder = "480x640\\"; break;
    case DisplayTypes::kWide: folder = "480x320\\"; break;
    default: break;
  }
  const String images = game->GetImagesFolder() + String("img_final\\");
  struct Wanted {
    Surface** into;
    String name;
  } wanted[] = {
      {&mapBackground_, system + String(folder) + String("_pak_map_bg")},
      {&coveredPoint_, images + String("map_point_covered")},
      {&levelPoint_, images + String("map_point_level")},
      {&stagePoint_, images + String("map_point_stage")},
      {&cursor_, images + String("map_current")},
  };
  for (Wanted& one : wanted) {
    // Freed first, so that loading again does not leak the picture held before.
    delete *one.into;
    *one.into = LoadImage(GetApp(), one.name);
    if (!*one.into) return false;
  }
  return true;
}

bool MapScreen::LoadMapBorders() {
  const char* folder = nullptr;
  switch (DisplayTypeOf(this)) {
    case DisplayTypes::k480x640: folder = "480x640\\"; break;
    case DisplayTypes::k240x400: folder = "240x400\\"; break;
    case DisplayTypes::k480x800: folder = "480x800\\"; break;
    case DisplayTypes::kTall: folder = "320x480\\"; break;
    // The other layouts have no borders. That is a success, and both pointers stay null.
    default: return true;
  }
  const String base = GameOf(this)->SystemImagesFolder() + String(folder);
  delete topBorder_;
  delete bottomBorder_;
  topBorder_ = LoadImage(GetApp(), base + String("mapborder_t"));
  bottomBorder_ = LoadImage(GetApp(), base + String("mapborder_b"));
  return topBorder_ && bottomBorder_;
}

bool MapScreen::LoadMapLevels() {
  GameApp* game = GameOf(this);
  MemoryFile file;
  return game && file.Open(GetApp(), game->LevelsFolder() + String("map_levels.txt"), kFileRead) &&
         ReadMapLevelsFrom(file);
}

// Needs the back buffer for the screen size, and without one fails before the held points are
// dropped. If memory runs out halfway, the points read so far remain.
bool MapScreen::ReadMapLevelsFrom(File& file) {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return false;
  points_.Clear();
  const int pictureW = mapBackground_ ? mapBackground_->Width() : 0;
  const int pictureH = mapBackground_ ? mapBackground_->Height() : 0;
  const MapPlacement placement = MapPlacementFor(DisplayTypeOf(this), buffer->Width(),
                                                 buffer->Height(), pictureW, pictureH);
  return ReadMapLevels(file, placement, points_);
}

String MapScreen::ReadLevelName(int index, String& prefix) {
  // Index 10 gives "Level 2-3: " and the file level011.pzm, as stages, levels and file numbers
  // count from 1. The prefix is set before any early return, so the caller has it even when no
  // name is found.
  prefix.Format("Level %d-%d: ", index / kLevelsPerStage + 1, index % kLevelsPerStage + 1);
  GameApp* game = GameOf(this);
  if (!game) return String("");
  String path;
  path.Format("level%03d.pzm", index + 1);
  String title;
  if (!game->ReadLevelTitle(game->LevelsFolder() + path, title) || title.IsEmpty()) {
    return String("");
  }
  return NameOf(title);
}

String MapScreen::BuildLevelTitle(int index) {
  String prefix;
  String name = ReadLevelName(index, prefix);
  return prefix + name;
}

// The index is not checked here; the key and tap handlers pass only values from 0 to highest_.
// Prefix and name are also kept apart because the confirmation box shows them on separate lines.
void MapScreen::SelectMapLevel(int index) {
  selection_ = index;
  levelName_ = ReadLevelName(index, levelPrefix_);
  title = levelPrefix_ + levelName_;
}

void MapScreen::SetRect(int left, int top, int width, int height) {
  Dialog::SetRect(left, top, width, height);
}

void MapScreen::Update() {
  DispatchGuard guard;
  Dialog::Update();
  // Steps of 51 miss 2048 exactly: 40 updates give 2040 and the 41st gives 2091, where the counter
  // stops. Tests for the end must therefore use >=, not ==.
  if (unlockMode_ && unlockValue_ < kUnlockEnd) unlockValue_ += unlockStep_;
}

MapScreen::PointLook MapScreen::LookOf(int index) const {
  // Between stages highest_ is the first level of the newest stage, so only that point of the
  // stage is uncovered: with 16, points 17 to 23 stay covered.
  if (index > highest_) return PointCovered;
  const PointLook shown = index % kLevelsPerStage == 0 ? PointStage : PointLevel;
  if (!unlockMode_) return shown;
  const int won = selection_ / kLevelsPerStage;  // the stage just won, counted from 1
  const int stage = index / kLevelsPerStage + 1;
  const int position = index % kLevelsPerStage;
  if (stage < won) return shown;
  // Position 0 shows at once; position 7 needs 7 * 256 = 1792, which the 36th update reaches with
  // 1836.
  if (stage == won) return unlockValue_ / kUnlockPointStep >= position ? shown : PointCovered;
  // Stages after the won one wait for the end of the animation, when ShowsCursor lets the cursor
  // appear too.
  return unlockValue_ >= kUnlockEnd ? shown : PointCovered;
}

bool MapScreen::ShowsCursor() const {
  // A short map file can hold fewer points than there are levels, so the selection may have no
  // point to draw on.
  if (selection_ < 0 || selection_ >= points_.Count()) return false;
  return !unlockMode_ || unlockValue_ >= kUnlockEnd;
}

void MapScreen::DrawMapPoints(Surface* buffer) {
  if (!coveredPoint_ || !levelPoint_ || !stagePoint_ || !cursor_) return;
  // Indexed by PointLook, so the order must follow the values of that enum.
  Surface* looks[] = {coveredPoint_, levelPoint_, stagePoint_};
  for (int i = 0; i < points_.Count(); ++i) DrawCentredOn(buffer, looks[LookOf(i)], points_.At(i));
  if (ShowsCursor()) DrawCentredOn(buffer, cursor_, points_.At(selection_));
}

// In unlock mode the cleared stage is announced in the big font with the new level's title below
// it; without a big font the title moves up to the top. Otherwise the lines stack downwards in the
// small font, each starting where the one before ended.
void MapScreen::DrawHeader(Surface* buffer) {
  BitmapFont* big = BigFontOf(this);
  BitmapFont* small = SmallFontOf(this);
  if (!small) return;
  const int won = selection_ / kLevelsPerStage;
  if (unlockMode_ && won > 0) {
    if (big) {
      DrawCentred(buffer, big, kHeaderTop, WithNumber(LocalText(this, kStageClearedText), won), 255);
    }
    DrawCentred(buffer, small, (big ? big->LineHeight() : 0) + kHeaderTop, title, 255);
    return;
  }
  const int lineH = small->LineHeight();
  int y = kHeaderTop;
  // With only the first stage open there is nothing to choose, so the prompt and the hints are
  // left out.
  const bool choice = highest_ >= kLevelsPerStage;
  if (choice) {
    DrawCentred(buffer, small, y, LocalText(this, kChooseText), 255);
    y += lineH;
  }
  if (!title.IsEmpty()) {
    DrawCentred(buffer, small, y, title, 255);
    y += lineH;
  }
  if (!choice) return;
  if (IsTouchPlatform()) {
    DrawCentred(buffer, small, y, LocalText(this, kTouchHintText), kHintGrey);
    DrawCentred(buffer, small, y + lineH, LocalText(this, kTouchHintText2), kHintGrey);
  } else {
    DrawCentred(buffer, small, y, LocalText(this, kKeysHintText), kHintGrey);
  }
}

void MapScreen::Draw() {
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  // Black where the picture leaves the screen open (borders or not), so no
  // older frame shows there.
  const bool covered = mapBackground_ && mapBackground_->Width() >= buffer->Width() &&
                       mapBackground_->Height() >= buffer->Height();
  if (!covered) buffer->Clear(0, 0, 0);
  if (mapBackground_) {
    mapBackground_->Draw(buffer, (buffer->Width() - mapBackground_->Width()) >> 1,
                         (buffer->Height() - mapBackground_->Height()) >> 1, 0, 0, 0, 0);
  }
  if (GameApp* game = GameOf(this)) game->DrawMapBorders(topBorder_, bottomBorder_);
  DrawMapPoints(buffer);
  DrawHeader(buffer);
  // Bypasses Dialog::Draw, so nothing that it would add appears; DrawHeader has already drawn the
  // title.
  Widget::Draw();
}

bool MapScreen::OnKey(int key, int down) {
  DispatchGuard guard;
  // An open box gets the key first, and only what it does not take reaches the map.
  if (confirmBox_ && confirmBox_->OnKey(key, down)) return true;
  if (!down) return Dialog::OnKey(key, down);
  switch (key) {
    // Up and Down choose stages here, so Left and Right are handed to Dialog as those keys. The
    // call names Dialog's method, as this class's own would move the selection instead.
    case KeyLeft: return Dialog::OnKey(KeyUp, 1);
    case KeyRight: return Dialog::OnKey(KeyDown, 1);
    case KeyUp:
    case KeyDown: {
      if (unlockMode_) return true;
      // Up goes forward. With highest_ 16, Up leads from 8 to 16 and then stays, since 24 is not
      // open; Down at 0 stays as well.
      int next = selection_ + (key == KeyUp ? kLevelsPerStage : -kLevelsPerStage);
      if (next > highest_ || next < 0) next = selection_;
      SelectMapLevel(next);
      return true;
    }
    default: return Dialog::OnKey(key, down);
  }
}

int MapScreen::NearestStageStart(int px, int py) const {
  // The leading :: picks the free function; without it the lookup would stop at this member, which
  // takes two arguments.
  return ::NearestStageStart(points_, highest_, kLevelsPerStage, px, py);
}

bool MapScreen::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  // Dialog comes first, so a touch it handles does not also pick a stage. The kind of event is not
  // looked at after that, and a touch out of reach of every start selects index 0.
  if (Dialog::OnPointer(px, py, kind) || unlockMode_) return true;
  SelectMapLevel(NearestStageStart(px, py));
  return true;
}

bool MapScreen::HasSavedMission() const {
  GameApp* game = GameOf(this);
  return game && game->ResumeExists();
}

bool MapScreen::OpenConfirmBox() {
  String yes = LocalText(this, kYesText), no = LocalText(this, kNoText);
  confirmBox_ = new (std::nothrow)
      InfoBox(this, ButtonId::kConfirm, yes.CStr(), ButtonId::kCancel, no.CStr());
  if (!confirmBox_) return false;
  // A box that cannot be created is removed and the focus put back on Play, so the map stays
  // usable.
  if (!confirmBox_->Create()) {
    SafeDestroy(confirmBox_);
    Widget::SetFocus(leftSoftKey);
    return false;
  }
  confirmBox_->AddLine(LocalText(this, kConfirmText).CStr());
  confirmBox_->AddLine(levelPrefix_.CStr());
  confirmBox_->AddLine(levelName_.CStr());
  return true;
}

// The application replaces the map in answer, in either mode; the guard of
// the handler keeps the map alive until it has returned, and nothing of it
// is touched after this.
void MapScreen::StartStage() {
  // The selection counts from 0 and the level from 1: selection 8 starts level 9.
  const int level = selection_ + 1;
  if (unlockMode_) {
    if (GameApp* game = GameOf(this)) game->StartLevel(level, false);
    return;
  }
  SendCommand(nullptr, CommandStartLevel, level, 0);
}

intptr_t MapScreen::OnCommand(Widget*, int code, intptr_t id, intptr_t) {
  DispatchGuard guard;
  if (code != CommandClicked) return 0;
  switch (id) {
    case ButtonId::kPlay:
      // In unlock mode the campaign is already running, so a saved mission raises no question. If
      // the box cannot open, the stage is not started and the click is answered with 0.
      if (!unlockMode_ && HasSavedMission()) return OpenConfirmBox() ? 1 : 0;
      StartStage();
      return 1;
    case ButtonId::kConfirm:
      StartStage();
      return 1;
    case ButtonId::kPrevious:
      SendCommand(nullptr, CommandMainMenu, 0, 0);
      return 1;
    case ButtonId::kCancel:
      SafeDestroy(confirmBox_);
      // Hands the keys back to the map, with Play ready to be pressed again.
      Widget::SetFocus(leftSoftKey);
      return 1;
    default: return 0;
  }
}
