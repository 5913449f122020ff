/*
 * Leads from a widget to what its application holds, so that front-end widgets need no pointers of
 * their own to it. The lookups accept a null widget and fall back to null, 0, a blank text or the
 * bare file name when the chain breaks off. Fonts, texts and picture folders need a GameApp; the
 * back buffer and display type need just an EngineApp.
 */
#include "game/frontend/FrontendSupport.h"

#include "engine/framework/EngineApp.h"
#include "engine/framework/Widget.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/Localization.h"

GameApp* GameOf(const Widget* widget) {
  // The cast turns both a missing application and one of another class into null.
  return widget ? dynamic_cast<GameApp*>(widget->GetApp()) : nullptr;
}

Surface* BackBufferOf(const Widget* widget) {
  EngineApp* app = widget ? widget->GetApp() : nullptr;
  return app ? app->backBuffer : nullptr;
}

BitmapFont* BigFontOf(const Widget* widget) {
  GameApp* game = GameOf(widget);
  return game ? game->bigFont : nullptr;
}

BitmapFont* SmallFontOf(const Widget* widget) {
  GameApp* game = GameOf(widget);
  return game ? game->smallFont : nullptr;
}

String LocalText(const Widget* widget, int number) {
  GameApp* game = GameOf(widget);
  if (!game || !game->language) return String(" ");
  return game->language->GetString(number);
}

int DisplayTypeOf(const Widget* widget) {
  EngineApp* app = widget ? widget->GetApp() : nullptr;
  return app ? app->GetCachedDisplayType() : 0;
}

const char* DisplayTypeFolder(int displayType) {
  switch (displayType) {
    case DisplayTypes::k240x320: return "240x320\\";
    case DisplayTypes::k480x640: return "480x640\\";
    case DisplayTypes::k240x240: return "240x240\\";
    case DisplayTypes::k320x240: return "320x240\\";
    case DisplayTypes::k240x400: return "240x400\\";
    case DisplayTypes::k320x320:
    case DisplayTypes::k320x320Alt: return "320x320\\";
    case DisplayTypes::kWide: return "480x320\\";
    case DisplayTypes::kTall: return "320x480\\";
    case DisplayTypes::k480x800: return "480x800\\";
    default: return "";
  }
}

String SizedSystemPicture(const Widget* widget, const char* name) {
  GameApp* game = GameOf(widget);
  if (!game) return String(name);
  // The size folder brings its own backslash: for k240x320 and "_pak_menubg.jpg" the path ends in
  // "240x320\_pak_menubg.jpg".
  return game->SystemImagesFolder() + String(DisplayTypeFolder(DisplayTypeOf(widget))) +
         String(name);
}
