// "Loading 42%": the language's progress text with the percentage in place
// of its "%d", then "%". The text is data, so it never serves as a format.
#pragma once

#include "engine/base/String.h"

class GameApp;

String ProgressText(GameApp* app, int percent);
