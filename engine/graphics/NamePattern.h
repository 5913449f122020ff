// Picture and rectangle names built from a pattern of the sprite configuration
// and a frame number. The pattern comes from a data file, so it is never handed
// to printf: only %d, %i and %u (with the 0 or - flag and a width) and %% are
// understood, at most two numbers are printed, and anything else refuses the
// whole pattern.
#pragma once

#include "engine/base/String.h"

// Longest name a pattern may produce, and the widest field it may ask for.
constexpr int kNamePatternMaxLength = 260;
constexpr int kNamePatternMaxWidth = 32;

// Fills pattern with first (and second, for a second conversion) into out.
// False, with out empty, for a null or refused pattern or a name that would be
// longer than kNamePatternMaxLength.
bool FormatNamePattern(const char* pattern, int first, int second, String& out);

// Whether FormatNamePattern accepts the pattern at all.
bool IsNamePatternValid(const char* pattern);
