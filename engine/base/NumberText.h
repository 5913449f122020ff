// Integers as decimal text.
#pragma once

#include "engine/base/String.h"

// Decimal digits, a leading '-' when negative, no padding.
String IntToString(int n);
