// The name entry after a game whose score enters the high-score table: an
// on-screen keyboard of 29 keys (letters, blank, delete, shift) for a name
// of at most 8 characters, also typed on the device keyboard. OK reports the
// name and the table position to the parent (the gameplay screen).
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "game/core/ScreenRoles.h"
#include "game/frontend/Dialog.h"

class Button;

class NameEntryDialog : public Dialog, public TypedCharacters {
 public:
  static constexpr int kKeyCount = 29;
  static constexpr int kLetterKeys = 26;
  static constexpr int kSpaceKey = 26;
  static constexpr int kDeleteKey = 27;
  static constexpr int kShiftKey = 28;
  static constexpr int kKeysPerRow = 7;
  static constexpr int kMaxNameLength = 8;

  NameEntryDialog(Widget* parent, const String& initialName, int position);
  ~NameEntryDialog() override;

  // In place of Create: the background, the OK soft key and the keys.
  bool Setup();
  void Update() override;
  void Draw() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  void SetRect(int x, int y, int w, int h) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;
  // A typed character: blank and 8 (the Back key) act as their keys, the
  // rest is judged as typed. Always handled.
  bool OnChar(int character) override;

  const String& Name() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  bool Shift() const { return shift_; }
  int Position() const { return position_; }
  Button* Key(int index) const { return index >= 0 && index < kKeyCount ? keys_[index] : nullptr; }
  // The key number of the focus, or -1 on the OK soft key (or none).
  int FocusedKey() const;

 private:
  void FocusKey(int index);
  void RelabelLetterKeys();
  void Append(char c);
  void PlaySound(int id);

  Button* keys_[kKeyCount] = {};
  String name_;
  bool shift_ = true;
  int clickSound_ = -1;
  int deleteSound_ = -1;
  int position_ = -1;
};
