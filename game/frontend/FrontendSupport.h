// What the front-end widgets ask of the application: the game object behind
// a widget, its back buffer and fonts, localised texts and the picture
// folders that depend on the screen size.
#pragma once

#include "engine/base/String.h"

class BitmapFont;
class GameApp;
class Surface;
class Widget;

// The game application a widget belongs to; null in a tree of another kind.
GameApp* GameOf(const Widget* widget);
Surface* BackBufferOf(const Widget* widget);
BitmapFont* BigFontOf(const Widget* widget);
BitmapFont* SmallFontOf(const Widget* widget);
// The current language's text; " " without a language table.
String LocalText(const Widget* widget, int number);
// The display type of the back buffer; 0 without an application.
int DisplayTypeOf(const Widget* widget);

// "240x320\" and the like for a display type; "" for a type without a
// folder of its own.
const char* DisplayTypeFolder(int displayType);
// The system images folder with the size subfolder of the current screen.
String SizedSystemPicture(const Widget* widget, const char* name);
