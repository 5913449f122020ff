// The first screen: the publisher's and the developer's logos fade in, then
// the player's tank drives across a progress line while one prototype world
// object of each type and the sound effects load, one item a frame; the tank
// paces the loading, so the screen never ends before it has crossed. Then
// everything fades out and the application is told that start-up is done.
#pragma once

#include <cstdint>

#include "engine/framework/Widget.h"
#include "game/core/ObjectFactory.h"
#include "game/core/ScreenRoles.h"

class GameApp;
class SoundList;
class SpriteSet;
class Surface;
class WorldObject;

class StartupScreen : public Widget, public SetUpScreen {
 public:
  enum State : int { FadingInPublisher, FadingInDeveloper, Loading, FadingOut };
  // Frames 5..8 of the player tank's set show it driving right.
  static constexpr int kFirstDriveFrame = 5;
  static constexpr int kDriveFrameEnd = 9;

  explicit StartupScreen(GameApp* app);
  ~StartupScreen() override;

  // The logos and the tank; false at the first that does not load, with
  // the later ones absent. The screen runs without what is absent.
  bool Setup() override;
  void Update() override;
  void Draw() override;

  int GetState() const { return state_; }
  int ItemsDone() const { return itemsDone_; }
  int ItemCount() const { return itemCount_; }
  int TankX() const { return tankX_; }
  // Whether the tank is drawn: its set has the driving frames.
  bool HasTankFrames() const { return tankSet_ != nullptr; }

 private:
  // One prototype or one sound; false when it failed to load.
  bool LoadItem();
  int TankWidth() const;
  void DrawLogo(Surface* logo, int fade, int text, int& y, int lineHeight);

  GameApp* game_;
  Surface* developerLogo_ = nullptr;
  Surface* publisherLogo_ = nullptr;
  WorldObject* tank_ = nullptr;
  SpriteSet* ownTankSet_ = nullptr;  // held here while the tank has no class
  SpriteSet* tankSet_ = nullptr;     // the set drawn, with enough frames
  int32_t tankFrame_ = 0;            // 16.16
  int tankX_ = 0;
  ObjectFactory factory_;
  int typeCount_ = ObjectFactory::kTypeCount;
  int itemCount_ = ObjectFactory::kTypeCount;
  int itemsDone_ = 0;
  int state_ = FadingInPublisher;
  int publisherFade_ = -255;
  int developerFade_ = -255;
  int barAlpha_ = 0;
  bool failed_ = false;
  SoundList* soundList_ = nullptr;
};
