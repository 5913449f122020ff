// Display names of device keys for the key-binding dialog.
#pragma once

#include "engine/base/String.h"

struct KeyNameEntry {
  int code;  // virtual-key code
  const char* name;
};

constexpr int kKeyNameCount = 55;
// Digits, '*', '#', arrows, Action, the phone keys, then A..Z: the order the
// names are searched in.
extern const KeyNameEntry kKeyNames[kKeyNameCount];

// The first entry with code, or null.
const char* FindKeyName(int code);
// The name, or "<code>" for a key without one.
String KeyName(int code);
