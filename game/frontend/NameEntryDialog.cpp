/*
 * Lets the player enter a name on a keyboard drawn on the screen, or by typing, and sends it to
 * the parent together with the position given at construction. Key presses, taps and typed
 * characters all end in OnCommand, where name_ and shift_ change. The keys are not child widgets,
 * so this class must update, place, draw, focus and delete them itself. Setup has to succeed
 * before the dialog is used, and whenever no key has the focus, the OK soft key counts as focused.
 */
#include "game/frontend/NameEntryDialog.h"

#include <new>
#include <string>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/GameCommands.h"
#include "game/core/Localization.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/SoundList.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"

namespace {

constexpr int kTitleText = 102;
constexpr int kOkText = 44;
constexpr int kClickSoundSlot = 30, kDeleteSoundSlot = 31;
// The language whose title is too wide for the big font on the smallest screen.
constexpr int kNarrowTitleLanguage = 2;
constexpr int kBandInset = 40;
constexpr int kBandRed = 192, kBandGreen = 255, kBandBlue = 192, kBandAlpha = 128;
constexpr int kFirstDigit = '0', kLastDigit = '9';
// "[   ^   ]": the font's arrow glyph between brackets.
constexpr char kShiftLabel[] = {'[', ' ', ' ', ' ', static_cast<char>(129), ' ', ' ', ' ', ']', 0};

// Plain ASCII letters only; accented ones are refused.
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

NameEntryDialog::NameEntryDialog(Widget* parent, const String& initialName, int position)
    : Dialog(parent), name_(initialName), position_(position) {}

NameEntryDialog::~NameEntryDialog() {
  // The keys are no children: focus on one of them must not outlive it.
  focus = nullptr;
  for (Button*& key : keys_) {
    delete key;
    key = nullptr;
  }
}

bool NameEntryDialog::Setup() {
  if (!Dialog::Create()) return false;
  String title = LocalText(this, kTitleText), ok = LocalText(this, kOkText);
  SetupSoftKeys(title.CStr(), ButtonId::kPlay, ok.CStr(), 0, nullptr);
  if (!leftSoftKey) return false;
  for (int i = 0; i < kKeyCount; ++i) {
    // Letters count up from 'A', the space key shows '_' and the delete key '<'. The shift key
    // would get '<' as well, but the call below gives it its own label.
    char label[2] = {static_cast<char>(i < kLetterKeys ? 'A' + i : i == kSpaceKey ? '_' : '<'), 0};
    keys_[i] = CreateButton(i, this, nullptr, nullptr, i == kShiftKey ? kShiftLabel : label,
                            AlignCentre, 1);
    if (!keys_[i]) return false;
  }
  // Names start with a capital, in step with the capital labels just set.
  shift_ = true;
  // Without a game or a sound list the ids keep their initial values; PlaySound ignores an id
  // below zero.
  if (GameApp* game = GameOf(this)) {
    if (const SoundList* sounds = game->GetSoundList()) {
      clickSound_ = sounds->GetSoundId(kClickSoundSlot);
      deleteSound_ = sounds->GetSoundId(kDeleteSoundSlot);
    }
  }
  FocusKey(0);
  return true;
}

void NameEntryDialog::FocusKey(int index) {
  // Assigned directly: the keys are not children, SetFocus would refuse them.
  focus = index < 0 ? static_cast<Widget*>(leftSoftKey) : keys_[index];
}

int NameEntryDialog::FocusedKey() const {
  for (int i = 0; i < kKeyCount; ++i) {
    // The null test keeps an empty focus from matching a key that was never created.
    if (focus && focus == keys_[i]) return i;
  }
  return -1;
}

void NameEntryDialog::Update() {
  Dialog::Update();
  for (Button* key : keys_) {
    if (key) key->Update();
  }
}

void NameEntryDialog::SetRect(int left, int top, int width, int height) {
  Dialog::SetRect(left, top, width, height);
  Surface* buffer = BackBufferOf(this);
  if (!buffer) return;
  // On a 240 by 320 buffer the cells are 30 wide and the rows 40 high. Key columns are centred at
  // 30, 60, 90 and so on, and the first row's top is at 40 * 5 / 2 = 100.
  const int cellW = buffer->Width() >> 3, rowH = buffer->Height() >> 3;
  for (int k = 0; k < kShiftKey; ++k) {
    if (!keys_[k]) continue;
    int keyW = keys_[k]->GetPreferredWidth(), keyH = keys_[k]->GetPreferredHeight();
    keys_[k]->SetRect(cellW * (k % kKeysPerRow + 1) - keyW / 2,
                      rowH * 5 / 2 + rowH * (k / kKeysPerRow), keyW, keyH);
  }
  if (Button* shiftKey = keys_[kShiftKey]) {
    int keyW = shiftKey->GetPreferredWidth(), keyH = shiftKey->GetPreferredHeight();
    // Shift has the fifth row to itself, at 100 + 160 = 260 in the same example. It is centred in
    // the width passed in, not in the buffer's.
    shiftKey->SetRect((width - keyW) >> 1, rowH * 5 / 2 + rowH * 4, keyW, keyH);
  }
}

bool NameEntryDialog::OnKey(int key, int down) {
  const int at = FocusedKey();
  const bool onOk = at < 0;
  // On OK, at is -1 and neither value names a key, so each arrow branch tests onOk first.
  const int row = at / kKeysPerRow, column = at % kKeysPerRow;
  const bool arrow = key >= KeyLeft && key <= KeyDown;
  if (down == 0) {
    // The press has already moved the focus, so the release is swallowed here and Dialog does not
    // see it.
    if (arrow || key == KeyMenu) return true;
    // The focused key gets the release as well as the press, and the event counts as handled
    // whatever the key answers.
    if (key == KeyAction && !onOk && keys_[at]) return keys_[at]->OnKey(key, down), true;
    return Dialog::OnKey(key, down);
  }
  switch (key) {
    // Left and Right wrap within a row. Adding kKeysPerRow - 1 instead of subtracting 1 keeps the
    // remainder from going negative, so column 0 leads to the last column. Shift has no neighbours
    // and keeps the focus.
    case KeyLeft:
      if (onOk) FocusKey(kShiftKey);
      else if (at != kShiftKey) FocusKey(row * kKeysPerRow + (column + kKeysPerRow - 1) % kKeysPerRow);
      return true;
    case KeyRight:
      if (onOk) FocusKey(0);
      else if (at != kShiftKey) FocusKey(row * kKeysPerRow + (column + 1) % kKeysPerRow);
      return true;
    // Down runs through the four rows to shift, then to OK, then to the first key again.
    case KeyDown:
      if (onOk) FocusKey(0);
      else if (at == kShiftKey) FocusKey(-1);
      else if (row == 3) FocusKey(kShiftKey);
      else FocusKey(at + kKeysPerRow);
      return true;
    // The reverse of Down, except that the column is lost on shift: going up from there lands on
    // the first key of the last row.
    case KeyUp:
      if (onOk) FocusKey(kShiftKey);
      else if (at == kShiftKey) FocusKey(3 * kKeysPerRow);
      else if (row == 0) FocusKey(-1);
      else FocusKey(at - kKeysPerRow);
      return true;
    case KeyAction:
      if (onOk) return Dialog::OnKey(key, down);
      if (keys_[at]) keys_[at]->OnKey(key, down);
      return true;
    default: return Dialog::OnKey(key, down);
  }
}

bool NameEntryDialog::OnPointer(int px, int py, int kind) {
  // Backwards through the keys because Draw paints them forwards: where two overlap, the one on
  // top gets the touch.
  for (int i = kKeyCount - 1; i >= 0; --i) {
    if (keys_[i] && keys_[i]->HitTest(px, py)) {
      FocusKey(i);
      return keys_[i]->OnPointer(px, py, kind);
    }
  }
  return Dialog::OnPointer(px, py, kind);
}

// Space and backspace (8) act as clicks on their keys and so follow the same rules. Other
// characters go out as CommandCharTyped, and OnCommand decides whether they are accepted.
bool NameEntryDialog::OnChar(int character) {
  if (character == ' ') {
    OnCommand(keys_[kSpaceKey], CommandClicked, kSpaceKey, 0);
  } else if (character == 8) {
    OnCommand(keys_[kDeleteKey], CommandClicked, kDeleteKey, 0);
  } else {
    SendCommand(this, CommandCharTyped, character, 0);
  }
  return true;
}

// Does not check the length; the callers test for a full name first.
void NameEntryDialog::Append(char c) {
  std::string text = name_.CStr() ? name_.CStr() : "";
  text += c;
  name_ = String(text.c_str());
}

void NameEntryDialog::PlaySound(int id) {
  GameApp* game = GameOf(this);
  if (game && game->soundManager && id >= 0) game->soundManager->PlayEffect(id, false);
}

// Must follow each change of shift_, or the labels would show a different case from the one a key
// enters.
void NameEntryDialog::RelabelLetterKeys() {
  for (int i = 0; i < kLetterKeys; ++i) {
    char label[2] = {static_cast<char>((shift_ ? 'A' : 'a') + i), 0};
    if (keys_[i]) keys_[i]->SetText(label);
  }
}

intptr_t NameEntryDialog::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  const bool full = name_.Length() >= kMaxNameLength;
  if (code == CommandCharTyped) {
    int c = static_cast<int>(id);
    // Typing also allows digits, which have no key on the screen, and keeps the case as typed
    // whatever shift_ says. A refused character makes no sound and leaves the shift as it was.
    if (!full && (IsLetter(c) || (c >= kFirstDigit && c <= kLastDigit))) {
      Append(static_cast<char>(c));
      PlaySound(clickSound_);
      shift_ = false;
      RelabelLetterKeys();
    }
    return 1;
  }
  if (code != CommandClicked) return SendCommand(parent, code, id, arg);
  if (id == ButtonId::kPlay) {
    // The pointer leads into name_, so it holds only while the name is unchanged and the dialog
    // exists; a receiver that needs the text longer must copy it. An empty name is sent as well.
    return SendCommand(parent, CommandNameEntered,
                       reinterpret_cast<intptr_t>(name_.CStr() ? name_.CStr() : ""), position_);
  }
  if (id >= 0 && id < kLetterKeys) {
    // Id 2 adds 'C' with the shift on and 'c' without.
    if (!full) Append(static_cast<char>((shift_ ? 'A' : 'a') + id));
    // The key was pressed even when the name is full: it clicks and uses up the shift.
    PlaySound(clickSound_);
    shift_ = false;
    RelabelLetterKeys();
    return 1;
  }
  switch (id) {
    case kSpaceKey:
      if (!full) Append(' ');
      return 1;
    case kDeleteKey: {
      std::string text = name_.CStr() ? name_.CStr() : "";
      // Calling pop_back on an empty string is undefined, hence the test; the sound plays either
      // way.
      if (!text.empty()) text.pop_back();
      name_ = String(text.c_str());
      PlaySound(deleteSound_);
      return 1;
    }
    case kShiftKey:
      shift_ = !shift_;
      RelabelLetterKeys();
      // The parent hears of the shift click too, after the labels have changed.
      return SendCommand(parent, code, id, arg);
    default: return SendCommand(parent, code, id, arg);
  }
}

void NameEntryDialog::Draw() {
  Surface* buffer = BackBufferOf(this);
  GameApp* game = GameOf(this);
  if (!buffer) return;
  // The loaded table decides, not the setting: a language that failed to load is not shown.
  const bool narrowTitle = game && game->language &&
                           game->language->GetCurrentLanguage() == kNarrowTitleLanguage &&
                           DisplayTypeOf(this) == DisplayTypes::k240x240;
  String shownTitle = title;
  // Blanked for the length of Dialog::Draw so that it does not paint the wide title. It is
  // restored right after, as later frames read it again.
  if (narrowTitle) title = String();
  Dialog::Draw();
  if (narrowTitle) {
    title = shownTitle;
    if (BitmapFont* small = SmallFontOf(this)) {
      small->DrawText(buffer, (buffer->Width() - small->TextWidth(title)) >> 1, kTitleY,
                      title.CStr(), 235, 150, 96, EffectOutline, 255, nullptr);
    }
  }
  for (Button* key : keys_) {
    if (key) key->Draw();
  }
  BitmapFont* font = BigFontOf(this);
  const int lineH = font ? font->LineHeight() : 0;
  // With a height of 320 and a line height of 20 the band starts at 64 - 10 - 3 = 51 and is 26
  // high. Without a font it shrinks to 6 pixels and no name is drawn.
  const int bandTop = buffer->Height() / 5 - (lineH >> 1) - 3;
  BlendRect(game, buffer, kBandInset, bandTop, buffer->Width() - 2 * kBandInset,
            2 * (lineH >> 1) + 6, kBandRed, kBandGreen, kBandBlue, kBandAlpha);
  if (font && !name_.IsEmpty()) {
    font->DrawText(buffer, (buffer->Width() - font->TextWidth(name_)) >> 1, bandTop,
                   name_.CStr(), 255, 255, 255, EffectOutline, 255, nullptr);
  }
}
