// Language files of the demo archive: the list of languages
// ("Languages\LangInfo.def") and one numbered string table per language
// ("<code>.loc"). English is language 0 and the default table; a
// pseudo-language follows, made from the English texts with accented letters
// and brackets, so that a switch of language shows on every screen and a text
// that the code builds itself instead of fetching it stands out.
//
// Text numbers and where the game shows them (numbers not listed are unused
// and stay empty):
//   0    bonus name of an unknown kind, rising over the battlefield
//   1    bonus name rising at a pickup: shield
//   2    bonus name rising at a pickup: freeze
//   3    bonus name rising at a pickup: speed
//   4    bonus name rising at a pickup: weapon
//   5    bonus name rising at a pickup: repair
//   6    bonus name rising at a pickup: pulse wave
//   9    result box of a won level, first line
//   10   result box of a lost game (no life left), first line
//   11   result box when the own base fell, line 1 (big font)
//   12   result box when the own base fell, line 2 (big font)
//   13   main menu: Continue; pause menu: back to the game
//   14   main menu: New game
//   15   main menu: High scores
//   17   main menu: Options; title of the options menu
//   18   main menu: Help; title of the help dialog
//   19   main menu: Exit; right button of the restart notice
//   26   restart notice, line 1
//   27   restart notice, line 2
//   28   restart notice, line 3
//   29   options menu button and title of the controls dialog
//   30   OK soft key of the option dialogs; stop button of the tilt calibration
//   31   Cancel soft key of the option dialogs
//   32   controls dialog: button that rebinds the fire key
//   33   controls dialog: button that puts the default keys back
//   34   controls dialog: waiting for a key (dots follow)
//   35   options menu button and title of the sound dialog
//   36   sound dialog: effects check box
//   37   sound dialog: music check box
//   38   sound dialog: label over the effects slider
//   39   options menu: About; help dialog soft key; title of the about text
//   40   soft key back to the main menu (options menu, help); pause menu: quit
//   42   Yes of the confirmation boxes
//   43   No of the confirmation boxes
//   44   OK: message boxes, name entry, about text; high scores: back
//   45   Back: campaign map, level list; help: previous page
//   46   help dialog: next page
//   49   restart notice: left button (restart the game)
//   50   level banner, %d = stage; the code appends "-<level>"
//   54   options menu: mute check box
//   64   title of the high scores with a new entry
//   65   title of the high scores
//   67   rising text when the star tank gives an extra life
//   73   controls dialog: label left of the fire key (the code adds ":")
//   74   on-screen menu button of the battlefield (bottom right)
//   101  Play soft key: campaign map, level list
//   102  title of the name entry
//   103  rising warning when the own base is hit
//   104  rising warning when the own base is badly damaged
//   105  controls dialog: touch control check box (touch devices only)
//   108  start-up screen: under the publisher logo; intro: uncovered by the tank
//   109  result box: enemies destroyed, %d
//   110  result box: points of the level, %d
//   112  title of the display-mode dialog
//   114  result box: total score, %d
//   117  confirmation of a new game over a saved mission, line 1
//   118  confirmation of a new game over a saved mission, line 2
//   119  confirmation of a new game over a saved mission, line 3
//   120  start-up screen: under the developer logo
//   121  options menu button and title of the game options
//   122  game options: hints check box
//   123  game options: highlight check box
//   124  game options: label of the tank colours
//   125  game options: tank colour 0
//   126  game options: tank colour 1
//   127  game options: tank colour 2
//   128  game options: tank colour 3
//   129  game options: tank colour 4
//   130  game options: tank colour 5
//   131  game options: tank colour 6
//   132  hint at level start on touch devices, pointing at the player's tank
//   133  hint: the first enemy tank
//   134  hint: the enemy counter, after the first enemy tank
//   135  hint: the first bonus
//   136  hint: the first brick wall (destructible)
//   137  hint: the first concrete wall (indestructible)
//   138  hint: the first star tank (extra life)
//   139  hint: the first indicated target
//   140  hint: the first building
//   141  hint: the own base
//   144  high scores: soft key that clears the table
//   145  confirmation of clearing the high scores, line 1
//   146  confirmation of clearing the high scores, line 2
//   197  help page 1 title
//   198  help page 2 title
//   199  help page 3 title
//   200  help page 4 title (224 on 240-wide screens)
//   203  restart notice, line 4
//   204  restart notice, line 5
//   205  restart notice, line 6
//   213  hint: an enemy base that is a target
//   218  hint: the first hedgehog
//   219  sound dialog: label over the music slider
//   220  help page 1 text, word-wrapped beside the pictures
//   221  help page 2 text, word-wrapped beside the pictures
//   222  help page 3 text, word-wrapped beside the pictures
//   223  help page 4 text, word-wrapped beside the pictures
//   224  help page 4 title on 240-wide screens (short)
//   225  about text, scrolling
//   226  loading progress, %d; the code appends "%"
//   234  title of the control demonstrations
//   235  control demonstrations: OK; tilt calibration: back
//   236  d-pad demonstration caption, step 1, line 1
//   237  d-pad demonstration caption, step 1, line 2
//   238  d-pad demonstration caption, step 2, line 1
//   239  d-pad demonstration caption, step 2, line 2
//   240  d-pad demonstration caption, step 3
//   241  d-pad demonstration caption, step 4
//   242  d-pad demonstration caption, step 5
//   243  d-pad demonstration caption, steps 6-9 (short taps)
//   244  d-pad demonstration caption, last step
//   245  touch demonstration caption, step 1
//   246  touch demonstration caption, step 2
//   247  touch demonstration caption, step 3
//   248  touch demonstration caption, step 4
//   249  touch demonstration caption, step 5
//   250  touch demonstration caption, steps 6-9 (short taps)
//   251  touch demonstration caption, last step
//   252  tilt demonstration caption, step 1, line 1
//   253  tilt demonstration caption, step 1, line 2
//   254  tilt demonstration caption, step 2, line 1
//   255  tilt demonstration caption, step 2, line 2
//   256  tilt demonstration caption, step 3
//   257  tilt demonstration caption, step 4
//   258  tilt demonstration caption, step 5
//   259  tilt demonstration caption, step 6
//   260  tilt demonstration caption, step 7
//   261  tilt demonstration caption, steps 8-11 (short tilts)
//   262  tilt demonstration caption, step 12
//   263  tilt demonstration caption, last step, line 1
//   264  tilt demonstration caption, last step, line 2
//   265  swipe demonstration caption, steps 1-4, line 1
//   266  swipe demonstration caption, steps 1-4, line 2
//   267  swipe demonstration caption, step 5
//   268  swipe demonstration caption, steps 6-9 (short swipes)
//   269  swipe demonstration caption, last step
//   283  hint at level start, pointing at the player's tank: the controls
//   285  title of the tilt calibration
//   286  tilt calibration: calibrate button
//   287  tilt calibration: tilt control check box
//   288  tilt calibration: the value, %d (big font)
//   289  tilt calibration: instruction while calibrating, line 1
//   290  tilt calibration: instruction while calibrating, line 2
//   291  tilt calibration: instruction while calibrating, line 3
//   292  tilt calibration: instruction before calibrating
//   294  result box of the won campaign (after level 80), line 1
//   295  result box of the won campaign (after level 80), line 2
//   296  result box of the won campaign (after level 80), line 3
//   297  result box of the won campaign (after level 80), line 4
//   298  result box of the won campaign (after level 80), line 5
//   299  result box of the won campaign (after level 80), line 6
//   300  result box of the won campaign (after level 80), line 7
//   301  result box of the won campaign (after level 80), line 8
//   302  result box of the won campaign (after level 80), line 9
//   303  result box of a lost life, line 1 (big font)
//   304  result box of a lost life, line 2 (big font)
//   305  result box of a lost life, line 3 (big font)
//   306  title of the campaign map
//   307  confirmation of playing a stage over a saved mission (level follows)
//   308  campaign map header after a stage is won, %d = stage (big font)
//   309  campaign map header: choose a stage
//   310  campaign map: how to choose a stage with the keys
//   312  campaign map: how to choose a stage on touch devices, line 1
//   313  campaign map: how to choose a stage on touch devices, line 2
//   327  options menu button and title of the language dialog
//   328  level banner goal: destroy all enemy tanks
//   329  level banner goal: destroy a number of tanks, %d
//   330  level banner goal: destroy the indicated targets
//   331  level banner goal: defend the base (the code appends ".")
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr char kLanguageFolder[] = "Languages\\";
constexpr int kTextCount = 332;  // numbers 0..331

struct Text {
  int number;
  const char* text;
};

// Line breaks inside a text are line feeds only: the screens that wrap text
// themselves would draw a carriage return as a character.
constexpr Text kEnglish[] = {
    {0, "Bonus"},
    {1, "Shield"},
    {2, "Freeze"},
    {3, "Speed up"},
    {4, "Weapon up"},
    {5, "Repair"},
    {6, "Pulse wave"},
    {9, "Level complete!"},
    {10, "Game over"},
    {11, "Your base fell!"},
    {12, "Try the level again"},
    {13, "Continue"},
    {14, "New game"},
    {15, "High scores"},
    {17, "Options"},
    {18, "Help"},
    {19, "Exit"},
    {26, "The game was interrupted."},
    {27, "Your progress is kept up"},
    {28, "to the last level you won."},
    {29, "Controls"},
    {30, "OK"},
    {31, "Cancel"},
    {32, "Change"},
    {33, "Default keys"},
    {34, "Press a key"},
    {35, "Sound"},
    {36, "Sound effects"},
    {37, "Music"},
    {38, "Effects volume"},
    {39, "About"},
    {40, "Main menu"},
    {42, "Yes"},
    {43, "No"},
    {44, "OK"},
    {45, "Back"},
    {46, "Next"},
    {49, "Restart"},
    {50, "Level %d"},
    {54, "Mute all sound"},
    {64, "New high score!"},
    {65, "High scores"},
    {67, "Extra life!"},
    {73, "Fire"},
    {74, "Menu"},
    {101, "Play"},
    {102, "Enter your name"},
    {103, "Base under attack!"},
    {104, "Base in danger!"},
    {105, "Touch control"},
    {108, "presents"},
    {109, "Enemies destroyed: %d"},
    {110, "Level score: %d"},
    {112, "Display mode"},
    {114, "Total score: %d"},
    {117, "Starting a new game"},
    {118, "discards the saved mission."},
    {119, "Start anyway?"},
    {120, "a Vendrake game"},
    {121, "Game options"},
    {122, "Show hints"},
    {123, "Highlight my tank"},
    {124, "Tank colour:"},
    {125, "Classic"},
    {126, "Blue"},
    {127, "Red"},
    {128, "Purple"},
    {129, "Violet"},
    {130, "Teal"},
    {131, "Frost"},
    {132,
     "This is your tank. Touch the ground beside it to drive that way, and touch the fire "
     "button to shoot. Destroy the enemy tanks to win the level.\n"
     "Tap to go on."},
    {133,
     "An enemy tank! Turn toward it with the arrow keys or the d-pad and fire with the action "
     "key or the left soft key. Heavier tanks need more hits."},
    {134, "This counter shows how many enemy tanks you still have to destroy."},
    {135, "A bonus! Drive over it with the arrow keys to pick it up before it vanishes."},
    {136, "Brick walls crumble under fire. Shoot your way through or drive around them."},
    {137, "Concrete walls cannot be destroyed. Find a way around them."},
    {138, "A star tank! It fires at you, but destroy it and you win an extra life."},
    {139, "This level has marked targets. Destroy every one of them to win."},
    {140, "Buildings can be destroyed. Shoot them for extra points."},
    {141,
     "This is your base. Keep the enemy tanks away from it: if it falls, you have to play "
     "the level again."},
    {144, "Reset"},
    {145, "Delete all high scores?"},
    {146, "This cannot be undone."},
    {197, "How to play"},
    {198, "Enemy tanks"},
    {199, "Bonuses"},
    {200, "Special bonuses"},
    {203, "Choose Restart to start"},
    {204, "again from the title screen,"},
    {205, "or Exit to leave the game."},
    {213, "This enemy base is a target. Destroy it to complete your mission."},
    {218, "Hedgehogs stop tanks, but your shots fly over them."},
    {219, "Music volume"},
    {220,
     "Your tank. Hold an arrow key to drive and hold F1 (left soft key) to fire. Press F2 "
     "(right soft key) or tap the screen to pause.\n"
     "\n"
     "Your base. Enemy tanks try to destroy it. If it falls, you lose a life and play the "
     "level again."},
    {221,
     "Enemy tanks come in five kinds. The heavier ones take more hits and fire stronger "
     "shots.\n"
     "\n"
     "Spawn pads send out new tanks: destroy them early.\n"
     "\n"
     "The counter at the top shows the enemies left. With three or fewer left, an arrow "
     "points to the nearest one."},
    {222,
     "Shield: enemy shots cannot hurt you for a while.\n"
     "\n"
     "Repair: full health again.\n"
     "\n"
     "Weapon up: stronger and faster shots.\n"
     "\n"
     "Speed up: your tank drives faster."},
    {223,
     "Freeze: enemy tanks stand still for a while.\n"
     "\n"
     "Pulse wave: a blast that destroys the tanks around you.\n"
     "\n"
     "Star tank: destroy it to win an extra life."},
    {224, "Specials"},
    {225,
     "Brastle\n"
     "\n"
     "A tank game for handhelds, rebuilt for Linux.\n"
     "\n"
     "Drive your tank over the battlefield, destroy enemy tanks, spawn pads and buildings, "
     "and keep your base standing through 80 levels.\n"
     "\n"
     "Engine: Vendrake Engine 2.5\n"
     "Fonts: DejaVu Sans\n"
     "\n"
     "Thank you for playing!"},
    {226, "Loading %d"},
    {234, "How to play"},
    {235, "Done"},
    {236, "Hold the right side of the pad"},
    {237, "and your tank drives right."},
    {238, "Hold the left side"},
    {239, "to drive left."},
    {240, "Hold the top to drive up."},
    {241, "Hold the bottom to drive down."},
    {242, "Let go and the tank stops."},
    {243, "Tap a side briefly to turn."},
    {244, "Now you are ready to play!"},
    {245, "Touch right of your tank to drive right."},
    {246, "Touch left of it to drive left."},
    {247, "Touch above it to drive up."},
    {248, "Touch below it to drive down."},
    {249, "Lift your finger and the tank stops."},
    {250, "Tap briefly to turn your tank."},
    {251, "Now you are ready to play!"},
    {252, "Tilt the device to the right"},
    {253, "and your tank drives right."},
    {254, "Tilt it to the left"},
    {255, "to drive left."},
    {256, "Tilt it away from you to drive up."},
    {257, "Tilt it toward you to drive down."},
    {258, "Hold it level and the tank stops."},
    {259, "Keep the device level to stand still."},
    {260, "The level position can be calibrated."},
    {261, "A quick tilt turns your tank."},
    {262, "Now you are ready to play!"},
    {263, "Calibrate tilt control"},
    {264, "from the Controls menu."},
    {265, "Swipe in a direction"},
    {266, "and your tank drives that way."},
    {267, "Lift your finger and the tank stops."},
    {268, "A short swipe turns your tank."},
    {269, "Now you are ready to play!"},
    {283,
     "This is your tank. Drive it with the arrow keys or the d-pad, and fire with the action "
     "key or the left soft key. The right soft key opens the menu, and a tap on the "
     "battlefield pauses the game.\n"
     "Press the action key to go on."},
    {285, "Tilt control"},
    {286, "Calibrate"},
    {287, "Use tilt control"},
    {288, "Calibration: %d"},
    {289, "Hold the device the way"},
    {290, "you like to play, then"},
    {291, "press OK to keep it."},
    {292, "Calibrate the level position"},
    {294, "Congratulations!"},
    {295, "You won the war!"},
    {296, "You cleared all 80 levels"},
    {297, "and beat the enemy army."},
    {298, "Every base still stands"},
    {299, "and the land is free again."},
    {300, "Thank you for playing!"},
    {301, "Can you beat your score?"},
    {302, "Press a key to go on."},
    {303, "Tank destroyed!"},
    {304, "You lost a life."},
    {305, "Press a key"},
    {306, "Campaign"},
    {307, "Drop the saved mission and play"},
    {308, "Stage %d cleared!"},
    {309, "Choose a stage:"},
    {310, "Up/Down: choose a stage"},
    {312, "Tap a stage point"},
    {313, "to choose it."},
    {327, "Language"},
    {328, "Destroy all enemy tanks"},
    {329, "Destroy %d enemy tanks"},
    {330, "Destroy the marked targets"},
    {331, "Defend your base"},
};

std::vector<std::string> EnglishTexts() {
  std::vector<std::string> texts(kTextCount);
  for (const Text& t : kEnglish) texts.at(t.number) = t.text;
  return texts;
}

// Windows-1252 accented forms of the letters that have one.
struct Accent {
  char plain;
  const char* accented;
};
constexpr Accent kAccents[] = {
    {'a', "\xE1"}, {'e', "\xE9"}, {'i', "\xED"}, {'o', "\xF3"}, {'u', "\xFA"}, {'n', "\xF1"},
    {'c', "\xE7"}, {'y', "\xFD"}, {'A', "\xC1"}, {'E', "\xC9"}, {'I', "\xCD"}, {'O', "\xD3"},
    {'U', "\xDA"}, {'N', "\xD1"}, {'C', "\xC7"}, {'Y', "\xDD"},
};

const char* Accented(char c) {
  for (const Accent& a : kAccents) {
    if (a.plain == c) return a.accented;
  }
  return nullptr;
}

bool IsVowel(char c) { return c != 0 && std::string("aeiouAEIOU").find(c) != std::string::npos; }

bool IsConversion(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%'; }

// Brackets round the text, accents on its letters and the first vowel
// doubled ("Play" gives "[Pl\xE1\xE1y]"), so that the text also grows a little
// the way translations do; format directives are copied untouched.
std::string Pseudo(const std::string& english) {
  if (english.empty()) return english;
  std::string out = "[";
  bool doubled = false;
  for (size_t i = 0; i < english.size(); ++i) {
    char c = english[i];
    if (c == '%') {
      out += c;
      while (++i < english.size()) {
        out += english[i];
        if (IsConversion(english[i])) break;
      }
      continue;
    }
    const char* accented = Accented(c);
    if (accented == nullptr) {
      out += c;
      continue;
    }
    out += accented;
    if (!doubled && IsVowel(c)) {
      out += accented;
      doubled = true;
    }
  }
  return out + "]";
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The count line, then one record a line: "<number>|<text>|. The id is not
// read by the game (an entry's number is its position); it is written for
// whoever edits the file.
std::vector<uint8_t> StringTable(const std::vector<std::string>& texts) {
  std::string file = std::to_string(texts.size()) + "\r\n";
  for (size_t i = 0; i < texts.size(); ++i) {
    file += "\"" + std::to_string(i) + "|" + texts[i] + "|\r\n";
  }
  return Bytes(file);
}

std::vector<uint8_t> LanguageList() {
  // Each field ends with a blank, each line with a line feed.
  return Bytes(
      "2\n"
      "English FontBig.jpg FontSmall.jpg enUS \n"
      "Pseudo FontBig.jpg FontSmall.jpg psXX \n");
}

std::vector<uint8_t> PseudoTable() {
  std::vector<std::string> texts = EnglishTexts();
  for (std::string& text : texts) text = Pseudo(text);
  return StringTable(texts);
}

}  // namespace

void AddLanguageMembers(std::vector<DemoMember>& members) {
  const std::string folder = kLanguageFolder;
  members.push_back({folder + "LangInfo.def", ZipWriter::kStored, LanguageList});
  members.push_back(
      {folder + "enUS.loc", ZipWriter::kDeflated, [] { return StringTable(EnglishTexts()); }});
  members.push_back({folder + "psXX.loc", ZipWriter::kDeflated, PseudoTable});
}
