// The level banner's goal text broken into lines that fit the screen.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/String.h"

// The goal text of the level banner broken into lines that fit width - 20:
// words part at blanks, line breaks and backslashes; a backslash or a line
// break always ends a line. A line that the text itself opens starts with a
// blank; a line opened by a wrap does not.
using TextMeasure = std::function<int(const char* text)>;
std::vector<String> WrapBannerText(const TextMeasure& measure, const char* text, int width);
