// Case-sensitive substring test on engine strings.
#pragma once

#include "engine/base/String.h"

// True when needle occurs in haystack; an empty needle is never found.
bool ContainsText(const String& needle, const String& haystack);
