// The high-score name entry's keyboard and the score table: navigation,
// the eight-character name, typed characters, the report, and the table's
// blinking new entry and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/HighScoreTable.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/Localization.h"
#include "game/core/SoundList.h"
#include "game/frontend/Button.h"
#include "game/frontend/FrontendSupport.h"
#include "game/frontend/HighScoreDialog.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/NameEntryDialog.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// Letter, blank, delete and shift keys are numbered 0 to 28, so -1 cannot clash with one of them.
// FocusedKey() is compared with it directly.
constexpr int kOk = -1;  // the focus on the OK soft key

// Base for the keyboard tests. A test calls Open() once, drives the dialog by keys, characters,
// taps or Click(), then reads Name(), Shift(), FocusedKey() or the commands collected in log_.
// Derived fixtures change the game around the dialog through the two hooks.
class NameEntryTest : public FrontendTest {
 protected:
  // The order counts: the game must exist before the hook can alter it, and the hook runs before
  // Setup so that the dialog is set up with the altered game. The failure check is an EXPECT
  // because googletest's ASSERT macros need a function returning void, and this one returns a
  // reference.
  NameEntryDialog& Open(const char* name = "", int position = 3, int width = 240,
                        int height = 320) {
    GameApp* game = StartGame(width, height);
    BeforeSetup(*game);
    log_ = new CommandLog(game);
    dialog_ = new NameEntryDialog(log_, String(name), position);
    EXPECT_TRUE(dialog_->Setup());
    dialog_->SetRect(0, 0, width, height);
    return *dialog_;
  }
  // The dialog goes before the log it was given as parent, and AfterDialog runs while the base
  // fixture still has its game. Both pointers start as null, so a test that never called Open()
  // can be torn down too.
  void TearDown() override {
    delete dialog_;
    delete log_;
    AfterDialog();
    FrontendTest::TearDown();
  }
  // Between the start of the game and the dialog's Setup, and after the dialog is gone.
  virtual void BeforeSetup(GameApp&) {}
  virtual void AfterDialog() {}
  // Sends the clicked command straight to the dialog, with the key as sender and its number as id.
  // No press, release or focus change is involved, so FocusedKey() tells nothing about keys
  // clicked this way.
  void Click(int key) { dialog_->OnCommand(dialog_->Key(key), CommandClicked, key, 0); }
  // CStr() may be null, and building a std::string from null is undefined, so a null text is read
  // as the empty name.
  std::string Name() const { return dialog_->Name().CStr() ? dialog_->Name().CStr() : ""; }
  // Moves the focus from "A" to key n (or OK) by the keys alone; four rows
  // down is the shift key.
  void FocusBy(int n) {
    // OK has no row or column to count to, so it is reached by the one step up. This, like the
    // counts below, holds only while A has the focus.
    if (n == kOk) {
      dialog_->OnKey(KeyUp, 1);  // from "A", row 0, up to OK
      return;
    }
    // Rows first, then columns, with seven keys to a row. Key 10 takes 10 / 7 = 1 step down and 10
    // % 7 = 3 steps right; key 28 takes four steps down and none to the right.
    for (int i = 0; i < n / 7; ++i) dialog_->OnKey(KeyDown, 1);
    for (int i = 0; i < n % 7; ++i) dialog_->OnKey(KeyRight, 1);
  }

  // Both objects are made by Open() and owned here through raw pointers; a second Open() in one
  // test would leak the first pair.
  CommandLog* log_ = nullptr;
  NameEntryDialog* dialog_ = nullptr;
};

// One step of the focus: from the key `from`, pressing the arrow `key` must lead to `to`. Both
// ends may be kOk.
struct MoveRow {
  const char* name;
  int from;
  int key;
  int to;
};

class NameEntryMoveTest : public NameEntryTest, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(NameEntryMoveTest, ArrowKeysWalkTheKeyboard) {
  const MoveRow& row = GetParam();
  Open();
  // FocusBy() counts its steps from A, so a wrong start would make the rows below meaningless;
  // hence the ASSERT here and again once the starting key is reached.
  ASSERT_EQ(dialog_->FocusedKey(), 0) << "the A key has the focus at first";
  FocusBy(row.from);
  ASSERT_EQ(dialog_->FocusedKey(), row.from);
  EXPECT_TRUE(dialog_->OnKey(row.key, 1));
  EXPECT_EQ(dialog_->FocusedKey(), row.to);
  // -1 only says that no keyboard key is focused, so the soft key itself is compared as well.
  if (row.to == kOk) { EXPECT_EQ(dialog_->GetFocus(), dialog_->LeftSoftKey()); }
  // Releases of the arrows are swallowed and move nothing.
  EXPECT_TRUE(dialog_->OnKey(row.key, 0));
  EXPECT_EQ(dialog_->FocusedKey(), row.to);
}

// Left and right wrap inside a row: 0 goes to 6, and 27 to 21, not to the next row. Down adds
// seven, as in 10 to 17. Shift sits alone in the fifth row and leads up to 21, the first key of
// the row above. OK closes the ring between shift and A.
INSTANTIATE_TEST_SUITE_P(
    Rows, NameEntryMoveTest,
    ::testing::Values(MoveRow{"LeftFromAWrapsToG", 0, KeyLeft, 6},
                      MoveRow{"RightFromDeleteWrapsToV", 27, KeyRight, 21},
                      MoveRow{"RightInARow", 8, KeyRight, 9},
                      MoveRow{"DownFromVIsShift", 21, KeyDown, 28},
                      MoveRow{"DownInTheGrid", 10, KeyDown, 17},
                      MoveRow{"DownFromShiftIsOk", 28, KeyDown, kOk},
                      MoveRow{"DownFromOkIsA", kOk, KeyDown, 0},
                      MoveRow{"UpFromTheTopRowIsOk", 4, KeyUp, kOk},
                      MoveRow{"UpFromOkIsShift", kOk, KeyUp, 28},
                      MoveRow{"UpFromShiftIsV", 28, KeyUp, 21},
                      MoveRow{"LeftFromOkIsShift", kOk, KeyLeft, 28},
                      MoveRow{"RightFromOkIsA", kOk, KeyRight, 0},
                      MoveRow{"LeftOnShiftStays", 28, KeyLeft, 28},
                      MoveRow{"RightOnShiftStays", 28, KeyRight, 28}),
    RowName<MoveRow>);

// Shift acts on one letter: B is typed in upper case and switches it off, the same key then gives
// b, and the shift key brings upper case back for Z. The labels must follow, or the keys would
// show another case than they type.
TEST_F(NameEntryTest, LettersStartUpperCaseThenShiftGoesOff) {
  Open();
  EXPECT_TRUE(dialog_->Shift());
  Click(1);  // B
  EXPECT_FALSE(dialog_->Shift());
  EXPECT_STREQ(dialog_->Key(0)->GetText().CStr(), "a") << "the letter keys are relabelled";
  Click(1);
  Click(NameEntryDialog::kShiftKey);
  EXPECT_TRUE(dialog_->Shift());
  EXPECT_STREQ(dialog_->Key(25)->GetText().CStr(), "Z");
  Click(25);
  Click(NameEntryDialog::kSpaceKey);
  EXPECT_EQ(Name(), "BbZ ");
  // The shift key's click also goes on to the parent.
  ASSERT_EQ(log_->entries.size(), 1u);
  EXPECT_EQ(log_->entries[0], (CommandLog::Entry{CommandClicked, NameEntryDialog::kShiftKey, 0}));
}

// Typing happens on the release, so a test that sends only the press sees an unchanged name.
TEST_F(NameEntryTest, TheActionKeyPressesAndReleasesTheFocusedKey) {
  Open();
  FocusBy(2);  // C
  dialog_->OnKey(KeyAction, 1);
  EXPECT_EQ(Name(), "") << "the press alone types nothing";
  dialog_->OnKey(KeyAction, 0);
  EXPECT_EQ(Name(), "C");
}

// The name starts with seven characters, so H fills it. A letter key, the space key, a typed
// letter and a typed blank must then all be refused, while both ways of erasing still work and
// take one character each.
TEST_F(NameEntryTest, EightCharactersAtMostDeleteStillWorks) {
  Open("ABCDEFG");
  Click(7);  // H
  EXPECT_EQ(Name(), "ABCDEFGH");
  Click(8);
  Click(NameEntryDialog::kSpaceKey);
  dialog_->OnChar('q');
  dialog_->OnChar(' ');
  EXPECT_EQ(Name(), "ABCDEFGH");
  Click(NameEntryDialog::kDeleteKey);
  EXPECT_EQ(Name(), "ABCDEFG");
  dialog_->OnChar(8);  // the Back key
  EXPECT_EQ(Name(), "ABCDEF");
}

TEST_F(NameEntryTest, DeleteOnAnEmptyNameLeavesItEmpty) {
  Open();
  Click(NameEntryDialog::kDeleteKey);
  EXPECT_EQ(Name(), "");
}

// One call of OnChar() on a dialog opened with "Ab" and shift on. An ignored character shows as an
// unchanged name together with shiftAfter true.
struct TypedRow {
  const char* name;
  int character;
  const char* typed;  // what the name becomes from "Ab"
  bool shiftAfter;
};

class NameEntryTypedTest : public NameEntryTest, public ::testing::WithParamInterface<TypedRow> {};

TEST_P(NameEntryTypedTest, TypedCharacters) {
  const TypedRow& row = GetParam();
  Open("Ab");
  // Shift starts on even when the dialog opens with a name already in it; the rows' shiftAfter
  // values depend on that.
  ASSERT_TRUE(dialog_->Shift());
  EXPECT_TRUE(dialog_->OnChar(row.character)) << "always handled";
  EXPECT_EQ(Name(), row.typed);
  EXPECT_EQ(dialog_->Shift(), row.shiftAfter);
}

// Typed letters keep their own case whatever the shift says, yet an accepted letter or digit still
// uses the shift up. Blank, erase and ignored characters leave it on. Character 8 is backspace and
// takes "Ab" to "A".
INSTANTIATE_TEST_SUITE_P(
    Rows, NameEntryTypedTest,
    ::testing::Values(TypedRow{"LowerCaseStaysLowerWithShiftOn", 'q', "Abq", false},
                      TypedRow{"UpperCase", 'Q', "AbQ", false},
                      TypedRow{"Digit", '7', "Ab7", false},
                      TypedRow{"BlankIsTheSpaceKey", ' ', "Ab ", true},
                      TypedRow{"BackErases", 8, "A", true},
                      TypedRow{"ApostropheIgnored", '\'', "Ab", true},
                      TypedRow{"PunctuationIgnored", '!', "Ab", true}),
    RowName<TypedRow>);

// The position given to the constructor comes back unchanged as the command's argument, so the
// receiver knows which place the name belongs to.
TEST_F(NameEntryTest, OkReportsTheNameAndThePosition) {
  Open("Ann", 6);
  dialog_->OnChar('e');
  FocusBy(kOk);
  dialog_->OnKey(KeyAction, 1);
  dialog_->OnKey(KeyAction, 0);
  ASSERT_FALSE(log_->entries.empty());
  const CommandLog::Entry& last = log_->entries.back();
  EXPECT_EQ(last.code, CommandNameEntered);
  EXPECT_EQ(last.arg, 6);
  // The name is the dialog's own text, read while the command is handled.
  EXPECT_EQ(reinterpret_cast<const char*>(last.id), dialog_->Name().CStr());
  EXPECT_EQ(Name(), "Anne");
}

struct LayoutRow {
  const char* name;
  int width, height;
};

class NameEntryLayoutTest : public NameEntryTest, public ::testing::WithParamInterface<LayoutRow> {};

// The screen is cut into eighths. At 240x320, cw is 30 and rh is 40: key 16 is in column 2 of row
// 2, so its centre is at x 30 * 3 = 90 and its top at y 100 + 80 = 180. Seven columns centred on
// multiples of cw leave equal margins at both sides.
TEST_P(NameEntryLayoutTest, KeysInFourRowsOfSevenAndShiftCentredBelow) {
  const LayoutRow& row = GetParam();
  Open("", 0, row.width, row.height);
  const int cw = row.width >> 3, rh = row.height >> 3;
  for (int k = 0; k < NameEntryDialog::kShiftKey; ++k) {
    SCOPED_TRACE(k);
    int x, y, w, h;
    dialog_->Key(k)->GetRect(x, y, w, h);
    EXPECT_EQ(x + w / 2, cw * (k % 7 + 1));
    EXPECT_EQ(y, rh * 5 / 2 + rh * (k / 7));
  }
  int x, y, w, h;
  dialog_->Key(NameEntryDialog::kShiftKey)->GetRect(x, y, w, h);
  // Shift is placed by its own width instead of the column grid, so it stays centred however wide
  // its label makes it. At 240x320 its top is at 100 + 160 = 260.
  EXPECT_EQ(x, (row.width - w) >> 1);
  EXPECT_EQ(y, rh * 5 / 2 + rh * 4);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameEntryLayoutTest,
                         ::testing::Values(LayoutRow{"Qvga", 240, 320},
                                           LayoutRow{"Wvga", 480, 800},
                                           LayoutRow{"Landscape", 320, 240}),
                         RowName<LayoutRow>);

// The pointer works like the action key: going down moves the focus, and only coming up on the key
// types it.
TEST_F(NameEntryTest, ATapOnAKeyFocusesAndTypesIt) {
  Open();
  int x, y, w, h;
  dialog_->Key(16)->GetRect(x, y, w, h);  // Q
  dialog_->OnPointer(x + w / 2, y + h / 2, PointerDown);
  EXPECT_EQ(dialog_->FocusedKey(), 16);
  dialog_->OnPointer(x + w / 2, y + h / 2, PointerUp);
  EXPECT_EQ(Name(), "Q");
}

TEST_F(NameEntryTest, SetupLabelsTheKeysAndFocusesA) {
  Open();
  EXPECT_STREQ(dialog_->Key(0)->GetText().CStr(), "A");
  EXPECT_STREQ(dialog_->Key(25)->GetText().CStr(), "Z");
  // The label differs from what the key types: it shows an underscore, while a click adds a blank
  // to the name.
  EXPECT_STREQ(dialog_->Key(NameEntryDialog::kSpaceKey)->GetText().CStr(), "_");
  EXPECT_STREQ(dialog_->Key(NameEntryDialog::kDeleteKey)->GetText().CStr(), "<");
  EXPECT_STREQ(dialog_->Key(NameEntryDialog::kShiftKey)->GetText().CStr(), "[   \x81   ]");
  EXPECT_EQ(dialog_->FocusedKey(), 0);
  EXPECT_EQ(dialog_->RightSoftKey(), nullptr) << "OK is the only soft key";
  EXPECT_EQ(dialog_->LeftSoftKey()->id, ButtonId::kPlay);
}

// Hands out an index per loaded name and notes the names played.
class RecordingSound : public SoundManager {
 public:
  using SoundManager::SoundManager;
  // The returned index is the place of the name in `names`, which lets PlayEffect turn an index
  // back into a name. Only the file name is kept. With no separator in the path, find_last_of
  // gives npos, and npos + 1 wraps to 0, so the whole string stays.
  int32_t LoadOggEffect(const String& name) override {
    std::string path = name.CStr() ? name.CStr() : "";
    names.push_back(path.substr(path.find_last_of("\\/") + 1));
    return static_cast<int32_t>(names.size()) - 1;
  }
  // An index that was never handed out is noted as "?", so a wrong sound fails the comparison
  // instead of reading outside the vector.
  int32_t PlayEffect(int32_t index, bool) override {
    played.push_back(index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "?");
    return 1;
  }
  std::vector<std::string> names, played;
};

constexpr const char* kClick = "goodtank00.ogg";   // sound slot 30
constexpr const char* kDelete = "goodtank01.ogg";  // sound slot 31
// Lies outside the key numbers and differs from kOk, so it cannot be mistaken for a key to click.
constexpr int kTyped = -100;                        // a row's key: the character is typed

// One action on a fresh dialog with shift on: either a click on `key` or the typed `character`,
// never both. `character` is 0 and unused in the rows that click.
struct SoundRow {
  const char* name;
  const char* start;
  int key;        // the key clicked, or kTyped
  int character;  // typed with kTyped
  const char* nameAfter;
  const char* played;  // nullptr: silent
  bool shiftAfter;
};

// Runs the dialog against a sound manager that only records, so a test can tell which effect was
// asked for.
class NameEntrySoundTest : public NameEntryTest, public ::testing::WithParamInterface<SoundRow> {
 protected:
  // The game's own pointers are kept for AfterDialog. The list is filled and loaded after the
  // recording manager is in place, so that the indices it gets are ones the recorder can name.
  void BeforeSetup(GameApp& game) override {
    savedSound_ = game.soundManager;
    savedList_ = game.soundList;
    sound_ = std::make_unique<RecordingSound>(&game);
    list_ = std::make_unique<SoundList>(&game);
    game.soundManager = sound_.get();
    game.soundList = list_.get();
    ASSERT_TRUE(list_->FillNames());
    for (int n = 0; n < list_->CountNames(); ++n) ASSERT_TRUE(list_->LoadNext(n));
  }
  // The game gets its own objects back before the base TearDown, or it would be left with pointers
  // to the two deleted here. The list goes before the manager, the reverse of their creation. The
  // guard covers a test in which no game or recorder was made.
  void AfterDialog() override {
    if (game_ && sound_) {
      game_->soundManager = savedSound_;
      game_->soundList = savedList_;
    }
    list_.reset();
    sound_.reset();
  }

  // Borrowed from the game and only handed back; the two unique_ptrs below own the replacements.
  SoundManager* savedSound_ = nullptr;
  SoundList* savedList_ = nullptr;
  std::unique_ptr<RecordingSound> sound_;
  std::unique_ptr<SoundList> list_;
};

TEST_P(NameEntrySoundTest, KeysAndTypedCharactersSoundAndUseUpTheShift) {
  const SoundRow& row = GetParam();
  Open(row.start);
  ASSERT_TRUE(dialog_->Shift());
  if (row.key == kTyped) {
    dialog_->OnChar(row.character);
  } else {
    Click(row.key);
  }
  EXPECT_EQ(Name(), row.nameAfter);
  // Comparing the whole vector checks the count as well: one sound exactly, or none for a null
  // `played`.
  EXPECT_EQ(sound_->played, row.played ? std::vector<std::string>{row.played}
                                       : std::vector<std::string>{});
  EXPECT_EQ(dialog_->Shift(), row.shiftAfter);
  // The label of the D key shows that the keyboard was redrawn in the case that Shift() reports.
  EXPECT_STREQ(dialog_->Key(3)->GetText().CStr(), row.shiftAfter ? "D" : "d");
}

// A full name is where keys and typing part: clicking C on "ABCDEFGH" still sounds and uses up the
// shift though nothing is added, while typing q is dropped with no sound and shift left on.
// Deleting sounds even with nothing to delete, and space is silent from either source.
INSTANTIATE_TEST_SUITE_P(
    Rows, NameEntrySoundTest,
    ::testing::Values(
        SoundRow{"LetterKeyClicks", "", 2, 0, "C", kClick, false},
        SoundRow{"LetterKeyOnAFullNameClicksAndUsesUpTheShift", "ABCDEFGH", 2, 0, "ABCDEFGH",
                 kClick, false},
        SoundRow{"TypedLetterClicks", "", kTyped, 'q', "q", kClick, false},
        SoundRow{"TypedDigitClicks", "", kTyped, '7', "7", kClick, false},
        SoundRow{"TypedOnAFullNameIsIgnored", "ABCDEFGH", kTyped, 'q', "ABCDEFGH", nullptr, true},
        SoundRow{"TypedPunctuationIsIgnored", "", kTyped, '!', "", nullptr, true},
        SoundRow{"SpaceKeyIsSilent", "", NameEntryDialog::kSpaceKey, 0, " ", nullptr, true},
        SoundRow{"TypedBlankIsSilent", "", kTyped, ' ', " ", nullptr, true},
        SoundRow{"DeleteKeySounds", "Ab", NameEntryDialog::kDeleteKey, 0, "A", kDelete, true},
        SoundRow{"DeleteOnAnEmptyNameSoundsToo", "", NameEntryDialog::kDeleteKey, 0, "", kDelete,
                 true},
        SoundRow{"BackKeyIsDelete", "Ab", kTyped, 8, "A", kDelete, true},
        SoundRow{"ShiftKeyIsSilent", "", NameEntryDialog::kShiftKey, 0, "", nullptr, false}),
    RowName<SoundRow>);

TEST_F(NameEntryTest, TitleFollowsTheLoadedLanguageNotTheSetting) {
  // The demo has two languages, so the third can be set but never loaded:
  // the title keeps the big font on the smallest screen.
  Open("", 0, 240, 240);
  GameApp* game = game_.get();
  ASSERT_EQ(game->language->GetCurrentLanguage(), 0);
  // Draws a frame and copies the rows the big font's title covers, over the full width. Rows are
  // BufferWidth() pixels apart in memory, which need not equal the visible Width(), so the offset
  // must use the former.
  auto TitleBand = [&] {
    Surface* buffer = game->backBuffer;
    dialog_->Draw();
    const auto* pixels = static_cast<const uint16_t*>(buffer->Pixels());
    std::vector<uint16_t> band;
    for (int y = Dialog::kTitleY; y < Dialog::kTitleY + game->bigFont->LineHeight(); ++y) {
      for (int x = 0; x < buffer->Width(); ++x) {
        band.push_back(pixels[static_cast<size_t>(y) * buffer->BufferWidth() + x]);
      }
    }
    return band;
  };
  game->Settings()->language = 0;
  const std::vector<uint16_t> big = TitleBand();
  game->Settings()->language = 2;
  // A title drawn in another font because of the setting would change pixels in the band, so equal
  // bands show that the setting alone has no effect.
  EXPECT_TRUE(TitleBand() == big);
}

// ------------------------------------------------------------ score table

class HighScoreTest : public FrontendTest {
 protected:
  // newEntry is the row that blinks, counted from 0, or -1 for a table shown without one.
  HighScoreDialog& Open(int newEntry, int width = 240, int height = 320) {
    game_ptr_ = StartGame(width, height);
    log_ = new CommandLog(game_ptr_);
    dialog_ = new HighScoreDialog(log_, newEntry);
    EXPECT_TRUE(dialog_->Setup());
    dialog_->SetRect(0, 0, width, height);
    return *dialog_;
  }
  void TearDown() override {
    delete dialog_;
    delete log_;
    FrontendTest::TearDown();
  }
  // Whether row i shows red pixels (the blinking entry) after one frame.
  bool RowShownRed(int i) {
    Surface* buffer = game_ptr_->backBuffer;
    // Without the clearing, red left from an earlier frame could be taken for this one's.
    buffer->Clear(0, 0, 0);
    dialog_->Draw();
    const int lineH = game_ptr_->smallFont->LineHeight();
    const int top = dialog_->FirstRowY() + i * dialog_->RowStep();
    const auto* pixels = static_cast<const uint16_t*>(buffer->Pixels());
    for (int y = top; y < top + lineH; ++y) {
      for (int x = 40; x < 220; ++x) {
        uint16_t p = pixels[static_cast<size_t>(y) * buffer->BufferWidth() + x];
        // A pixel holds 5 bits of red, 6 of green and 5 of blue. Red needs more than 24 of 31 with
        // hardly any green or blue; white has full green and blue and so fails, which is what
        // tells the blinking row from the others.
        int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        if (r > 24 && g < 12 && b < 6) return true;
      }
    }
    return false;
  }
  GameSettings& Settings() { return *game_ptr_->Settings(); }

  GameApp* game_ptr_ = nullptr;
  CommandLog* log_ = nullptr;
  HighScoreDialog* dialog_ = nullptr;
};

TEST_F(HighScoreTest, TheNewEntryBlinksRedHiddenOnTheFirstSixteenFrames) {
  Open(2);
  std::vector<int> runs;  // lengths of the hidden and shown runs, in turn
  bool shown = false;
  int run = 0;
  // A run is stored only when the next one starts, so the last, unfinished run is left out. The
  // five runs checked below take 16 + 16 + 17 + 16 + 17 = 82 frames, and frame 83 closes the
  // fifth, well within 100.
  for (int frame = 0; frame < 100; ++frame) {
    bool now = RowShownRed(2);
    if (now != shown && run > 0) {
      runs.push_back(run);
      run = 0;
    }
    shown = now;
    ++run;
  }
  // Must stop the test here, since begin() + 5 would otherwise run past the end of a shorter
  // vector.
  ASSERT_GE(runs.size(), 5u);
  // After the first run the blink repeats every 17 + 16 = 33 frames, so this loop sees the other
  // row through a full cycle.
  for (int frame = 0; frame < 33; ++frame) {
    EXPECT_FALSE(RowShownRed(1)) << "other rows are white";
  }
  EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 5), (std::vector<int>{16, 16, 17, 16, 17}));
}

TEST_F(HighScoreTest, WithoutANewEntryNoRowBlinks) {
  Open(-1);
  for (int frame = 0; frame < 40; ++frame) {
    // Every check draws a frame of its own, so this runs through 40 * kPlaces frames in all.
    for (int i = 0; i < HighScoreTable::kPlaces; ++i) ASSERT_FALSE(RowShownRed(i)) << i;
  }
}

TEST_F(HighScoreTest, TitleSaysWhetherThereIsANewEntry) {
  Open(0);
  EXPECT_STREQ(dialog_->Title().CStr(), LocalText(dialog_, 64).CStr());
  // A second dialog on the same parent. As a local it is destroyed at the end of the test, before
  // TearDown deletes the log.
  HighScoreDialog plain(log_, -1);
  ASSERT_TRUE(plain.Setup());
  EXPECT_STREQ(plain.Title().CStr(), LocalText(dialog_, 65).CStr());
  // If both texts were the same, the two title checks above could not tell the cases apart.
  EXPECT_STRNE(LocalText(dialog_, 64).CStr(), LocalText(dialog_, 65).CStr());
}

TEST_F(HighScoreTest, SoftKeysAreResetOnTheLeftAndBackOnTheRight) {
  Open(-1);
  ASSERT_NE(dialog_->LeftSoftKey(), nullptr);
  ASSERT_NE(dialog_->RightSoftKey(), nullptr);
  EXPECT_EQ(dialog_->LeftSoftKey()->id, HighScoreDialog::kResetScores);
  EXPECT_STREQ(dialog_->LeftSoftKey()->GetText().CStr(), LocalText(dialog_, 144).CStr());
  EXPECT_EQ(dialog_->RightSoftKey()->id, ButtonId::kPrevious);
  EXPECT_STREQ(dialog_->RightSoftKey()->GetText().CStr(), LocalText(dialog_, 44).CStr());
  EXPECT_EQ(dialog_->GetChild(0), dialog_->LeftSoftKey()) << "the focus after a reset";
}

TEST_F(HighScoreTest, ResetAfterYesClearsTheTableAndTheBlinkAndStaysOpen) {
  Open(0);
  // The first place is changed from its default, so that the reset has something visible to undo.
  Settings().highScores->names[0] = "Zed";
  Settings().highScores->scores[0] = 99999;
  dialog_->OnCommand(dialog_->LeftSoftKey(), CommandClicked, HighScoreDialog::kResetScores, 0);
  ASSERT_NE(dialog_->ConfirmBox(), nullptr);
  // Yes reaches the dialog as a click from the box with the id kPlay. Handling it removes the box,
  // restores the default table, drops the new entry, whose row no longer holds that score, and
  // gives the focus to the reset key.
  dialog_->OnCommand(dialog_->ConfirmBox(), CommandClicked, ButtonId::kPlay, 0);
  EXPECT_EQ(dialog_->ConfirmBox(), nullptr);
  EXPECT_EQ(dialog_->NewEntry(), -1);
  EXPECT_STREQ(Settings().highScores->names[0].CStr(), "Arvo");
  EXPECT_EQ(Settings().highScores->scores[0], 4500u);
  EXPECT_EQ(dialog_->GetFocus(), dialog_->LeftSoftKey());
  EXPECT_TRUE(log_->entries.empty()) << "the table stays up";
}

TEST_F(HighScoreTest, ResetCancelledKeepsTheTable) {
  Open(0);
  Settings().highScores->names[0] = "Zed";
  dialog_->OnCommand(dialog_->LeftSoftKey(), CommandClicked, HighScoreDialog::kResetScores, 0);
  ASSERT_NE(dialog_->ConfirmBox(), nullptr);
  // The same path as Yes but with kCancel: the box goes away, while the scores and the blinking
  // row stay as they were.
  dialog_->OnCommand(dialog_->ConfirmBox(), CommandClicked, ButtonId::kCancel, 0);
  EXPECT_EQ(dialog_->ConfirmBox(), nullptr);
  EXPECT_STREQ(Settings().highScores->names[0].CStr(), "Zed");
  EXPECT_EQ(dialog_->NewEntry(), 0);
}

TEST_F(HighScoreTest, BackKeyLeadsToTheMainMenu) {
  Open(-1);
  EXPECT_EQ(dialog_->GetFocus(), dialog_->RightSoftKey()) << "back has the focus at first";
  dialog_->OnKey(KeyAction, 1);
  dialog_->OnKey(KeyAction, 0);
  ASSERT_FALSE(log_->entries.empty());
  // The last entry is checked, not the only one, because the press is passed to the parent before
  // the release brings the command.
  EXPECT_EQ(log_->entries.back().code, CommandMainMenu);
}

struct TableLayoutRow {
  const char* name;
  int width, height;
  int top, step;  // the first row's y and the step between rows
};

class HighScoreLayoutTest : public HighScoreTest,
                            public ::testing::WithParamInterface<TableLayoutRow> {};

// The last place is opened as the new entry, so its red pixels mark where that row is drawn. Their
// bounds are then compared with the expected position.
TEST_P(HighScoreLayoutTest, RowsPlacedByTheDisplayTypesMetrics) {
  const TableLayoutRow& row = GetParam();
  Open(HighScoreTable::kPlaces - 1, row.width, row.height);
  EXPECT_EQ(dialog_->FirstRowY(), row.top);
  EXPECT_EQ(dialog_->RowStep(), row.step);
  // The last row shown red: its name from x 40, its score ending 40 short of the right edge.
  Surface* buffer = game_ptr_->backBuffer;
  // Draws kHiddenUpTo + 1 frames without clearing, which ends on a frame where the entry is
  // visible.
  for (int frame = 0; frame <= HighScoreDialog::kHiddenUpTo; ++frame) dialog_->Draw();
  const int lineH = game_ptr_->smallFont->LineHeight();
  const auto* pixels = static_cast<const uint16_t*>(buffer->Pixels());
  // The bounds start inside out, so the first red pixel sets them all. If none is found, left
  // stays at the screen width and right at -1, and the checks below fail.
  int left = buffer->Width(), right = -1, topY = buffer->Height();
  for (int y = 0; y < buffer->Height(); ++y) {
    for (int x = 0; x < buffer->Width(); ++x) {
      uint16_t p = pixels[static_cast<size_t>(y) * buffer->BufferWidth() + x];
      int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      if (r > 24 && g < 12 && b < 6) {
        left = std::min(left, x);
        right = std::max(right, x);
        topY = std::min(topY, y);
      }
    }
  }
  // With n places the last row lies n - 1 steps under the first. The topmost red pixel must fall
  // within that row's line height.
  const int rowTop = row.top + (HighScoreTable::kPlaces - 1) * row.step;
  EXPECT_GE(topY, rowTop);
  EXPECT_LT(topY, rowTop + lineH);
  // A glyph's outline may start a pixel early; the score's width ends with the raised spacing.
  EXPECT_GE(left, 38);
  EXPECT_LE(left, 43);
  EXPECT_LT(right, row.width - 40);
  // On a 240 wide screen the score's last pixel must lie from x 190 to 199.
  EXPECT_GE(right, row.width - 50);
}

// The metrics go by display type, not in proportion to the size: 240x320 and 240x400 share 65 and
// 20, 480x640 and 480x800 share 120 and 45, and 320x320, 480x320 and 320x480 share 50 and 24.
INSTANTIATE_TEST_SUITE_P(Rows, HighScoreLayoutTest,
                         ::testing::Values(TableLayoutRow{"Square320", 320, 320, 50, 24},
                                           TableLayoutRow{"Landscape320x240", 320, 240, 35, 18},
                                           TableLayoutRow{"Vga480x640", 480, 640, 120, 45},
                                           TableLayoutRow{"Square240", 240, 240, 45, 15},
                                           TableLayoutRow{"Qvga240x320", 240, 320, 65, 20},
                                           TableLayoutRow{"Tall240x400", 240, 400, 65, 20},
                                           TableLayoutRow{"Wvga480x800", 480, 800, 120, 45},
                                           TableLayoutRow{"Wide480x320", 480, 320, 50, 24},
                                           TableLayoutRow{"Tall320x480", 320, 480, 50, 24}),
                         RowName<TableLayoutRow>);

// Follows the whole reset through OnKey() on the dialog alone, so it also covers how the open box
// gets the keys and how the dialog takes them back afterwards.
TEST_F(HighScoreTest, ResetByTheKeysAloneKeepsTheDialogUsable) {
  Open(3);
  Settings().highScores->names[0] = "Zed";
  ASSERT_EQ(dialog_->GetFocus(), dialog_->RightSoftKey());
  dialog_->OnKey(KeyLeft, 1);
  dialog_->OnKey(KeyLeft, 0);
  ASSERT_EQ(dialog_->GetFocus(), dialog_->LeftSoftKey());
  dialog_->OnKey(KeyAction, 1);
  dialog_->OnKey(KeyAction, 0);
  ASSERT_NE(dialog_->ConfirmBox(), nullptr) << "reset asks first";
  // The click only opens the question; the table must be untouched until Yes.
  EXPECT_STREQ(Settings().highScores->names[0].CStr(), "Zed");
  // The box's left button is Yes and has the focus.
  dialog_->OnKey(KeyAction, 1);
  dialog_->OnKey(KeyAction, 0);
  EXPECT_EQ(dialog_->ConfirmBox(), nullptr);
  EXPECT_STREQ(Settings().highScores->names[0].CStr(), "Arvo");
  EXPECT_EQ(dialog_->NewEntry(), -1);
  EXPECT_EQ(dialog_->GetFocus(), dialog_->LeftSoftKey());
  // Only the presses go on to the parent; the clicks stay in the dialog.
  for (const CommandLog::Entry& e : log_->entries) EXPECT_EQ(e.code, CommandPressed);
  // The dialog answers its keys again: back to the main menu.
  dialog_->OnKey(KeyRight, 1);
  dialog_->OnKey(KeyRight, 0);
  dialog_->OnKey(KeyAction, 1);
  dialog_->OnKey(KeyAction, 0);
  ASSERT_FALSE(log_->entries.empty());
  EXPECT_EQ(log_->entries.back().code, CommandMainMenu);
}

TEST_F(HighScoreTest, ASecondResetClickWhileAskingKeepsOneBox) {
  Open(0);
  dialog_->OnCommand(dialog_->LeftSoftKey(), CommandClicked, HighScoreDialog::kResetScores, 0);
  InfoBox* box = dialog_->ConfirmBox();
  ASSERT_NE(box, nullptr);
  dialog_->OnCommand(dialog_->LeftSoftKey(), CommandClicked, HighScoreDialog::kResetScores, 0);
  // The same pointer means the second click neither replaced the open box nor put another on top
  // of it.
  EXPECT_EQ(dialog_->ConfirmBox(), box);
  ASSERT_EQ(box->LineCount(), 2);
  EXPECT_STREQ(box->Line(0).CStr(), LocalText(dialog_, 145).CStr());
  EXPECT_STREQ(box->Line(1).CStr(), LocalText(dialog_, 146).CStr());
  EXPECT_STREQ(box->LeftSoftKey()->GetText().CStr(), LocalText(dialog_, 42).CStr());
  EXPECT_STREQ(box->RightSoftKey()->GetText().CStr(), LocalText(dialog_, 43).CStr());
  EXPECT_EQ(box->RightSoftKey()->id, ButtonId::kCancel);
}

}  // namespace
