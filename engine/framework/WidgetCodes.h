// The numbers that travel through the widget tree: logical keys, pointer
// kinds, widget kinds and the command codes the controls send.
#pragma once

// Logical keys 0..31; the application maps virtual keys onto them. A key event
// is (key, down): down 1 for a press or an engine repeat, 0 for a release.
enum KeyCode : int {
  KeyNone = 0,
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 3,
  KeyDown = 4,
  KeyAction = 5,
  KeyFire = 6,
  KeyMenu = 7,
};
constexpr int kKeyCount = 32;

// Pointer events, in back-buffer coordinates.
enum PointerKind : int {
  PointerDown = 1,
  PointerUp = 2,
  PointerMove = 3,
  PointerIgnored = 4,  // the application drops these
};

// What Widget::GetKind answers.
enum WidgetKind : int {
  KindPlain = 0,
  KindButton = 1,
  KindSlider = 2,
  KindCheckBox = 3,
  KindFocusSkipped = 4,  // never takes focus by arrow keys
  KindFocusGroup = 5,    // moves focus among its own children first
  KindListBox = 6,
  KindTextView = 7,
  KindRadioButton = 8,
  KindButtonColumn = 1002,
};

// Command codes sent by the controls; the application interprets the rest.
enum WidgetCommand : int {
  CommandNone = 0,
  CommandChosen = 2,
  CommandPressed = 4,
  CommandClicked = 5,
  CommandScrolled = 11,
  CommandValueChanged = 15,
  CommandSelectionChanged = 40,
  CommandToggled = 43,
  CommandRadioChosen = 52,
  CommandMenuBack = 59,
  CommandItemActivated = 65,
  CommandCharTyped = 72,
  CommandPressCancelled = 73,
};

// Device virtual keys of the two soft keys, as the application remembers them.
constexpr int kVirtualKeySoftKey1 = 112;
constexpr int kVirtualKeySoftKey2 = 113;
