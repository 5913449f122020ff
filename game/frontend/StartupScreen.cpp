/*
 * Runs start-up as a small state machine: Update advances the fades, the tank and the loading, and
 * Draw turns the current values into a picture without changing them. Setup prepares this by
 * decoding the logos, counting the items and placing the tank off the left edge. While loading,
 * the tank's travel decides when LoadItem takes the next prototype or sound, and both must finish
 * before the fade-out starts. An item that fails requests an abnormal exit and stops all further
 * loading.
 */
#include "game/frontend/StartupScreen.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/Localization.h"
#include "game/core/SoundList.h"
#include "game/core/WorldObject.h"
#include "game/frontend/ProgressText.h"

namespace {

constexpr char kDeveloperLogo[] = "img_final\\_pak_vendrake.jpg";
constexpr char kPublisherLogo[] = "img_final\\_pak_quillory_logo.jpg";
constexpr char kPlayerTankSet[] = "GoodTank";
constexpr int kPlayerTankTypeId = 0;
constexpr int kPublisherTextId = 108;
constexpr int kDeveloperTextId = 120;

// From -255, steps of 8 reach 1 on the 32nd update, which is then cut to 0, so each logo takes 32
// updates.
constexpr int kFadeInStep = 8;
constexpr int kFadeOutStep = 12;
constexpr int kOpaque = 255;
constexpr int kMargin = 20;          // of the tank's start and the progress line
constexpr int kNarrowScreen = 320;   // at most this wide: the slow tank
constexpr int kSlowStep = 2, kFastStep = 8;
constexpr int32_t kFrameStep = 19661;  // 0.3 in 16.16
constexpr int kShortScreen = 240;
constexpr int kShortLineCut = 5;
constexpr int kLayoutHeight = 320;

}  // namespace

StartupScreen::StartupScreen(GameApp* app) : Widget(app), game_(app), factory_(app) {
  if (app && app->backBuffer) SetRect(0, 0, app->backBuffer->Width(), app->backBuffer->Height());
}

StartupScreen::~StartupScreen() {
  // tankSet_ is not released here: it only borrows the tank's own set or ownTankSet_.
  delete tank_;
  if (game_) game_->DropSpriteSet(ownTankSet_);
  delete publisherLogo_;
  delete developerLogo_;
}

bool StartupScreen::Setup() {
  if (!game_) return false;
  soundList_ = game_->GetSoundList();
  typeCount_ = ObjectFactory::TypeCount();
  // Prototypes take the item numbers below typeCount_ and sounds the ones after it; LoadItem
  // relies on this split.
  itemCount_ = typeCount_ + (soundList_ ? soundList_->CountNames() : 0);

  String folder = game_->GetImagesFolder();
  developerLogo_ = DecodeJpeg(game_, folder + String(kDeveloperLogo));
  if (!developerLogo_) return false;
  publisherLogo_ = DecodeJpeg(game_, folder + String(kPublisherLogo));
  if (!publisherLogo_) return false;

  SpriteSet* set = nullptr;
  tank_ = factory_.Create(kPlayerTankTypeId);
  if (tank_) {
    // A tank that fails here stays in tank_, so the destructor still deletes it.
    if (!tank_->LoadResources()) return false;
    set = tank_->spriteSet;
  } else {
    // Until the player's tank has its class, its pictures are all it takes.
    if (!game_->LookUpSpriteSet(ownTankSet_, kPlayerTankSet)) return false;
    set = ownTankSet_;
  }
  // A set without the driving frames is not drawn rather than read past.
  tankSet_ = set && set->frameCount >= kDriveFrameEnd && set->Frame(0) ? set : nullptr;
  tankFrame_ = kFirstDriveFrame << 16;
  // Starts fully hidden with a margin to spare: a tank 40 wide begins at -60.
  tankX_ = -TankWidth() - kMargin;
  return true;
}

int StartupScreen::TankWidth() const { return tankSet_ ? tankSet_->Frame(0)->Width() : 0; }

// Handles the item numbered itemsDone_ and counts it only on success. A type for which the factory
// makes no object still counts as done, so the total is reached.
bool StartupScreen::LoadItem() {
  if (itemsDone_ < typeCount_) {
    WorldObject* object = factory_.Create(itemsDone_);
    if (object) {
      if (!object->LoadResources()) {
        delete object;
        return false;
      }
      // A full library deletes what it cannot take.
      game_->prototypes.Add(object);
    }
  } else if (game_->soundManager) {
    if (!soundList_ || !soundList_->LoadNext(itemsDone_ - typeCount_)) return false;
  }
  // Without an audio device the game runs silent: there is nothing to load.
  ++itemsDone_;
  return true;
}

void StartupScreen::Update() {
  if (!game_) return;
  switch (state_) {
    case FadingInPublisher:
      publisherFade_ += kFadeInStep;
      if (publisherFade_ >= 0) {
        publisherFade_ = 0;
        state_ = FadingInDeveloper;
      }
      break;
    case FadingInDeveloper:
      developerFade_ += kFadeInStep;
      if (developerFade_ >= 0) {
        developerFade_ = 0;
        state_ = Loading;
      }
      break;
    case Loading: {
      int width = game_->backBuffer ? game_->backBuffer->Width() : 0;
      tankX_ += width <= kNarrowScreen ? kSlowStep : kFastStep;
      tankFrame_ += kFrameStep;
      // Wrapping here keeps the whole part within frames 5 to 8. At 0.3 a step, the four frames
      // last 14 updates.
      if (tankFrame_ >= kDriveFrameEnd << 16) tankFrame_ = kFirstDriveFrame << 16;
      int w0 = TankWidth();
      // Without tank pictures the bar shows in full at once, yet tankX_ keeps moving and still
      // paces the loading.
      if (!tankSet_ || tankX_ >= kMargin) {
        barAlpha_ = kOpaque;
      } else {
        // The bar fades in as the tank drives in: with a width of 40, x = -60 gives 0, x = -20
        // gives 127 and x = 20 would give 255.
        barAlpha_ = std::max(0, (tankX_ + w0 + kMargin) * kOpaque / (w0 + 2 * kMargin));
      }
      // At least 1, so that the division below holds on a tiny screen or without a back buffer.
      int track = std::max(width - 2 * kMargin, 1);
      int tankProgress = (tankX_ - kMargin) * 100 / track;
      int loadProgress = itemCount_ > 0 ? itemsDone_ * 100 / itemCount_ : 100;
      // One item at most per update, and only once the tank has caught up. On a 320 wide screen
      // the track is 280, so with 10 of 50 items done (20%) the next waits until tankX_ reaches
      // 76. failed_ keeps a broken item from being tried again.
      if (!failed_ && itemsDone_ < itemCount_ && tankProgress >= loadProgress && !LoadItem()) {
        // A prototype or a sound that does not load: the data is broken.
        failed_ = true;
        game_->RequestExit(ExitAbnormal);
        return;
      }
      if (itemsDone_ >= itemCount_ && tankX_ > width) state_ = FadingOut;
      break;
    }
    case FadingOut:
      // From 0, steps of 12 pass -255 on the 22nd update, at -264, and only then is the command
      // sent.
      publisherFade_ -= kFadeOutStep;
      developerFade_ -= kFadeOutStep;
      barAlpha_ -= kFadeOutStep;
      // Again every frame until the application replaces the screen.
      if (publisherFade_ < -kOpaque) SendCommand(game_, CommandStartupDone, 0, 0);
      break;
    default: break;
  }
}

// Draws one logo with its text centred below and moves y on to where the next block starts. A fade
// of 0 is full strength and -255 is gone.
void StartupScreen::DrawLogo(Surface* logo, int fade, int text, int& y, int lineHeight) {
  Surface* screen = game_->backBuffer;
  int width = screen->Width();
  int logoHeight = logo ? logo->Height() : 0;
  if (logo) logo->Draw(screen, (width - logo->Width()) >> 1, y, 0, 0, 0, fade);
  BitmapFont* font = screen->Height() == kShortScreen ? game_->smallFont : game_->bigFont;
  if (font && game_->language) {
    String line = game_->language->GetString(text);
    // The font takes an opacity instead of an offset: a fade of -55 becomes 200. The clamp covers
    // the fade-out, which runs below -255.
    int alpha = std::clamp(kOpaque + fade, 0, kOpaque);
    if (line.CStr() && alpha > 0) {
      font->DrawText(screen, (width - font->TextWidth(line)) >> 1, y + logoHeight + 1, line.CStr(),
                     0, 0, 0, 0, alpha, nullptr);
    }
  }
  y += logoHeight + 1 + 2 * lineHeight;
  // Short screens take back three quarters of a line: with a line height of 12 the text advances y
  // by 15 instead of 24.
  if (screen->Height() == kShortScreen) y -= (lineHeight >> 2) + (lineHeight >> 1);
}

void StartupScreen::Draw() {
  Surface* screen = game_ ? game_->backBuffer : nullptr;
  if (!screen) return;
  int width = screen->Width(), height = screen->Height();
  screen->Clear(255, 255, 255);
  bool shortScreen = height == kShortScreen;
  BitmapFont* font = shortScreen ? game_->smallFont : game_->bigFont;
  int lineHeight = font ? font->LineHeight() : 0;
  if (shortScreen) lineHeight -= kShortLineCut;

  int y = game_->metrics.Entry(Metric::kLogoTop);
  // Centres the layout on taller screens: a height of 400 moves it down by 40.
  if (height > kLayoutHeight) y += (height - kLayoutHeight) >> 1;
  if (shortScreen) y = 0;
  DrawLogo(publisherLogo_, publisherFade_, kPublisherTextId, y, lineHeight);
  DrawLogo(developerLogo_, developerFade_, kDeveloperTextId, y, lineHeight);

  // Relies on the order of the State values: the bar and the tank belong to Loading and FadingOut,
  // the last two.
  if (state_ < Loading) return;
  BitmapFont* small = game_->smallFont;
  int smallLine = small ? small->LineHeight() : 0;
  int alpha = std::clamp(barAlpha_, 0, kOpaque);
  if (small && alpha > 0) {
    int percent = itemCount_ > 0 ? itemsDone_ * 100 / itemCount_ : 100;
    String text = ProgressText(game_, percent);
    small->DrawText(screen, kMargin, shortScreen ? y - (lineHeight >> 1) : y, text.CStr(), 0, 0, 0,
                    0, alpha, nullptr);
  }
  if (alpha > 0) screen->DrawHLine(kMargin, width - kMargin, y + smallLine, 0, 0, 0, alpha);
  if (tankSet_) {
    Surface* frame = tankSet_->Frame(tankFrame_ >> 16);
    if (frame) frame->Draw(screen, tankX_, y + smallLine, 0, 0, 0, 0);
  }
  Widget::Draw();
}
