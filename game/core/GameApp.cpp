/*
 * Sets the game up, owns its shared parts and holds the state of the current level. Initialise
 * builds the parts in steps, and the first step that fails is recorded by Fail and ends the start.
 * Level objects reach their sprite sets, cell origins and occupancy grid through this object, so
 * the destructor clears them before those parts go. During play, Update delivers a posted command
 * after the engine's own work, and a destroyed enemy lowers the number left, which decides whether
 * the arrow is aimed.
 */
#include "game/core/GameApp.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/EngineAlloc.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/SpriteConfig.h"
#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameSettings.h"
#include "game/core/GameplayScreen.h"
#include "game/core/GroundMap.h"
#include "game/core/Localization.h"
#include "game/core/Renderer3D.h"
#include "game/core/SoundList.h"
#include "game/core/GameplayScreen.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kMappedKeyEntries = 10;
constexpr int kLastPlainKeyEntry = 7;  // entries 8..10 are extra fire keys
constexpr int kRotationSteps = 3600;
constexpr int kSpriteGrowStep = 40;
constexpr int kSmallFontJ = 106;
constexpr int kArrowMaxRemaining = 3;

// Nulling the pointer lets Initialise run again and lets later null checks see that the part is
// gone.
template <class T>
void DeleteOwned(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

GameApp::GameApp() : GameApp(GameParts()) {}

GameApp::GameApp(const GameParts& parts) : parts_(parts) {
  SetApp(this);
  singleArchive = 1;
  archivesOn = 1;
  keyRepeatOn = 1;
  repeatArrowsOnly = 1;
  repeatInterval = 7;
  rotationAllowed = 0;
  showFps = 0;
  // A failed allocation is not reported here; Initialise tests the ground map and the enemy
  // director and fails then.
  groundMap = new (std::nothrow) GroundMap(this);
  if (parts_.newEnemyDirector) enemyDirector = parts_.newEnemyDirector(this);
}

GameApp::~GameApp() {
  if (exitMode != ExitAbnormal) SaveState();
  // Objects go first: their destructors give sprite sets back, and the manager of those sets is
  // deleted only further down.
  levelObjects.Clear();
  prototypes.Clear();
  FreeOccupancyGrid();
  DestroyScreens();
  DeleteOwned(bigFont);
  DeleteOwned(smallFont);
  DeleteOwned(renderer);
  SaveOptions();
  DeleteOwned(groundMap);
  if (enemyDirector && parts_.deleteEnemyDirector) parts_.deleteEnemyDirector(enemyDirector);
  enemyDirector = nullptr;
  DeleteOwned(rotationTables);
  // The list gives its effects back while the sound manager still exists.
  DeleteOwned(soundList);
  DeleteOwned(spriteSets);
  DeleteOwned(language);
  levelTitle = String();
  enemiesLeftText = String();
}

// The cast holds because CreateOptions makes a GameSettings; null options give a null answer.
GameSettings* GameApp::Settings() const { return static_cast<GameSettings*>(options); }

// ---------------------------------------------------------------- start-up

bool GameApp::Fail(GameInitStep step, const char* what, const String& path) {
  // The answer is false in either case, so a failing step can return the call itself.
  failedStep_ = step;
  // Without words of its own the engine's account of the failure stands.
  if (what) {
    initFailureText = String(what);
    initFailurePath = path;
  }
  return false;
}

// Each part made here is deleted first, so a second call does not leak the earlier one. The
// rotation tables come before the engine's own start, the cell values after it; the first screen
// is made last, once language, sprites and sounds are there.
bool GameApp::Initialise(int width, int height) {
  failedStep_ = GameInitOk;
  DeleteOwned(rotationTables);
  rotationTables = new (std::nothrow) RotationTables(this, kRotationSteps);
  if (!rotationTables || !rotationTables->Build()) {
    DeleteOwned(rotationTables);
    return Fail(GameInitRotationTables, "out of memory for the rotation tables");
  }
  rotationTables->SetEnabled(true);

  if (!EngineApp::Initialise(width, height)) return Fail(GameInitEngine, nullptr);

  if (!groundMap || !groundMap->Load()) {
    return Fail(GameInitGroundMap, "the outer background picture could not be loaded",
                GetImagesFolder() + String("img_final\\outer_bg\\outerbg"));
  }
  DeleteOwned(renderer);
  renderer = new (std::nothrow) Renderer3D(this);

  int cell = metrics.Entry(Metric::kCellSize);
  // The reciprocal of the cell size in 16.16: a cell of 32 gives 16777216 / 8192 = 2048.
  // PixelToCell multiplies by it instead of dividing; a size of 0 gives 0, which puts every pixel
  // in cell 0.
  inverseCellSize = cell > 0 ? (1 << 24) / (cell * 256) : 0;
  for (int i = 0; i < kCellOrigins; ++i) cellOrigins[i] = static_cast<int16_t>(i * cell);

  if (!renderer) return Fail(GameInitRenderer, "out of memory for the 3D renderer");
  if (!groundMap || !enemyDirector || !levelObjects.IsValid() || !prototypes.IsValid()) {
    return Fail(GameInitWorld, "the world could not be set up (out of memory)");
  }

  DeleteOwned(language);
  language = new (std::nothrow) Localization(this);
  if (!language) return Fail(GameInitLanguage, "out of memory for the language table");
  language->LoadLanguageList(String("LangInfo.def"));
  int index = Settings() ? Settings()->language : 0;
  // A stored number beyond the end of the list falls back to the first language.
  if (index >= language->GetLanguageCount()) index = 0;
  if (!language->SelectLanguage(index)) {
    return Fail(GameInitLanguage, "the language table could not be read",
                GetProgramFolder() + String("Languages\\"));
  }

  DeleteOwned(spriteSets);
  spriteSets = new (std::nothrow) SpriteSetManager(this, kSpriteGrowStep);
  if (!spriteSets || !LoadSpriteDefinitions()) {
    return Fail(GameInitSprites, "the sprite configuration could not be read",
                GetProgramFolder() + String("Settings\\sprites_obj.txt"));
  }

  DeleteOwned(soundList);
  soundList = new (std::nothrow) SoundList(this);
  if (!soundList || !soundList->FillNames()) {
    return Fail(GameInitSounds, "the sound list could not be made");
  }

  ClearWorld();
  BindRenderer();
  // The answer is ignored: a game without music still starts.
  PlayMusic(MusicChoice::kMenu);
  ShowStartupScreen();
  bool shown = false;
  for (Widget* screen : screens_) shown |= screen != nullptr;
  if (!shown) return Fail(GameInitScreen, "the first screen could not be made");
  return true;
}

bool GameApp::LoadFonts() {
  String folder = SystemImagesFolderForLayout();
  struct Face {
    // A reference, so the loop below replaces the app's own font pointers.
    BitmapFont*& font;
    const char* file;
    int spacing;
  } faces[] = {{bigFont, "FontBig.jpg", Metric::kBigFontSpacing},
               {smallFont, "FontSmall.jpg", Metric::kSmallFontSpacing}};
  for (Face& face : faces) {
    DeleteOwned(face.font);
    face.font = new (std::nothrow) BitmapFont(this);
    if (!face.font) return Fail(GameInitEngine, "out of memory for the fonts");
    face.font->singleRow = 0;
    if (!face.font->Load(folder + String(face.file))) {
      return Fail(GameInitEngine, "a font could not be loaded", folder + String(face.file));
    }
    // Each spacing metric heads three entries in a row: letter, line and space width.
    face.font->letterSpacing = metrics.Entry(face.spacing);
    face.font->lineSpacing = metrics.Entry(face.spacing + 1);
    face.font->SetSpaceWidth(metrics.Entry(face.spacing + 2));
  }
  // A wider cell for "j" so that its tail is not cut; the advance stays.
  int bearing = 0, ink = 0, right = 0;
  smallFont->GetGlyphMetrics(kSmallFontJ, &bearing, &ink, &right);
  // Four pixels move from the right side to the ink: 5 and 1 become 9 and -3, still 6 together.
  smallFont->SetGlyphMetrics(kSmallFontJ, bearing, ink + 4, right - 4);
  return true;
}

bool GameApp::LoadSpriteDefinitions() {
  return ParseSpriteConfig(this, GetProgramFolder() + String("Settings\\sprites_obj.txt"));
}

// ---------------------------------------------------------------- engine hooks

void GameApp::Update() {
  EngineApp::Update();
  if (deferred.code >= 0 && deferred.target) {
    // The command is copied and the slot cleared before sending, so that a command posted by the
    // target while it handles this one survives and goes out on the next Update.
    Widget* target = deferred.target;
    int code = deferred.code, param = deferred.param, data = deferred.data;
    deferred = DeferredCommand();
    target->SendCommand(target, code, param, data);
  }
}

bool GameApp::OnKey(int key, int down) {
  // Outside play (menus, the pause menu, a hint) the fire key acts as the
  // action key.
  if (key == KeyFire &&
      (!gameScreen || gameScreen->IsPauseMenuOpen() || gameScreen->IsHintShowing())) {
    // The held mark for fire is cleared because the event goes on under another key.
    keyState.held[KeyFire] = 0;
    key = KeyAction;
  }
  return EngineApp::OnKey(key, down);
}

bool GameApp::Pause() { return true; }

bool GameApp::SaveState() { return true; }

bool GameApp::Resume() { return true; }

int GameApp::MapKey(int virtualKey) {
  // An unbound entry holds 0 and never matches.
  if (!options || virtualKey == 0) return 0;
  // The first match wins; entries 1 to 7 answer their own number, so entry 3 answers 3 while entry
  // 9 answers KeyFire.
  for (int i = 1; i <= kMappedKeyEntries; ++i) {
    if (options->keyCodes[i] == virtualKey) return i <= kLastPlainKeyEntry ? i : KeyFire;
  }
  return 0;
}

DisplayType GameApp::GetDisplayType(int width, int height) { return ClassifyDisplay(width, height); }

bool GameApp::SetUpMetrics(int width, int height) {
  int type = GetDisplayType(width, height);
  if (!FillLayoutMetrics(metrics, type) || !FillSpeedMetrics(metrics, type)) {
    String text;
    text.Format("the screen size %dx%d has no layout", width, height);
    initFailureText = text;
    initFailurePath = String();
    return false;
  }
  return true;
}

bool GameApp::SpareFlagB() { return true; }

SpriteSetManager* GameApp::GetSpriteSetManager() { return spriteSets; }

bool GameApp::CreateOptions() {
  options = new (std::nothrow) GameSettings(this);
  return options != nullptr;
}

String GameApp::GetImagesFolder() { return GetProgramFolder() + String("Images\\"); }

String GameApp::GetSoundsFolder() { return GetProgramFolder() + String("Sounds\\WAV\\"); }

String GameApp::GetSaveFolder() {
  String folder;
  LookUpSaveFolder(folder, String("SOFTWARE\\Apps\\Quillory Brastle"), String("SaveDir"));
  return folder;
}

String GameApp::GetMainArchiveName() { return String("_game_wmsp.pak"); }

String GameApp::GetSecondArchiveName() {
  switch (GetCachedDisplayType()) {
    case DisplayTypes::k320x240:
    case DisplayTypes::k240x240:
    case DisplayTypes::k240x320:
    case DisplayTypes::k320x320Alt: return String("_game_qvga.pak");
    case 5: return String("_game_vga.pak");
    default:
      // A display without an archive asks the app to end, but the caller still needs a string to
      // go on with.
      RequestExit(ExitAbnormal);
      return String("empty.pak");
  }
}

// Only the gameplay screen takes typed characters (its name entry).
bool GameApp::OnChar(int character) { return gameScreen && gameScreen->OnChar(character); }

BitmapFont* GameApp::GetSmallFont() { return smallFont; }

// ---------------------------------------------------------------- resources

bool GameApp::LookUpSpriteSet(SpriteSet*& out, const char* name) {
  out = spriteSets ? spriteSets->Find(name) : nullptr;
  // out keeps the set found even when Acquire fails, so a false answer does not mean a null
  // pointer.
  return out && out->Acquire();
}

void GameApp::DropSpriteSet(SpriteSet*& set) {
  if (set) set->Release();
  set = nullptr;
}

String GameApp::ButtonImagesFolder() { return GetImagesFolder() + String("img_final\\Buttons\\"); }

String GameApp::SystemImagesFolder() { return GetImagesFolder() + String("img_final\\Z_System\\"); }

String GameApp::SystemImagesFolderForLayout() {
  String folder = SystemImagesFolder();
  if (backBuffer && backBuffer->Width() == 480 &&
      (backBuffer->Height() == 640 || backBuffer->Height() == 800)) {
    folder = folder + String("480x640\\");
  }
  return folder;
}

String GameApp::LevelsFolder() { return GetProgramFolder() + String("Levels\\"); }

// ---------------------------------------------------------------- the level

void GameApp::SetMapSize(int width, int height) {
  if (!backBuffer) return;
  mapWidth = width;
  mapHeight = height;
  if (groundMap) groundMap->SetPixelSize(width, height);
}

void GameApp::CellCenter(int column, int row, int& x, int& y) const {
  // Cells off the table take the nearest edge cell. For a size of 32, column 3 gives 96 + 16 =
  // 112.
  auto clamp = [](int v) { return v < 0 ? 0 : v >= kCellOrigins ? kCellOrigins - 1 : v; };
  int half = metrics.Entry(Metric::kCellSize) / 2;
  x = cellOrigins[clamp(column)] + half;
  y = cellOrigins[clamp(row)] + half;
}

int GameApp::CountEnemies() {
  int count = 0;
  for (int i = 0; i < levelObjects.Count(ObjectRegistry::Moving); ++i) {
    WorldObject* object = levelObjects.At(ObjectRegistry::Moving, i);
    // Enemies with the dying flag count here as well; ChooseEnemyArrow leaves them out.
    if (object && object->Has(FlagEnemy)) ++count;
  }
  return count;
}

int GameApp::EnemiesLeft() const {
  // A goal with its bit set caps the total, unless it is 0: 10 enemies, a goal of 6 and 2
  // destroyed leave 4. Once more are destroyed than the goal asks, the answer stays at 0.
  int n = enemyTotal;
  if ((goalFlags & 0x1) && goalCount != 0 && goalCount < n) n = goalCount;
  n -= enemiesDestroyed;
  return n < 0 ? 0 : n;
}

void GameApp::OnEnemyDestroyed() {
  // Must come first, as EnemiesLeft subtracts it.
  ++enemiesDestroyed;
  int left = EnemiesLeft();
  enemiesLeftText.Format("%d", left);
  UpdateEnemyArrow(left);
}

// The arrow belongs to the gameplay screen; without one there is nothing to point.
void GameApp::UpdateEnemyArrow(int remaining) {
  // A negative number asks for the count to be worked out here. With more than 3 left the arrow is
  // not aimed.
  if (remaining < 0) remaining = EnemiesLeft();
  if (remaining > kArrowMaxRemaining) return;
  if (gameScreen) gameScreen->AimEnemyArrow();
}

void GameApp::BindRenderer() {
  if (renderer && backBuffer) renderer->BindDisplay(backBuffer);
}

void GameApp::ClearWorld() { levelObjects.Clear(); }

bool GameApp::PlayMusic(int mode) { return PlayChosenMusic(this, musicChoice_, mode); }

void GameApp::DrawMapBorders(Surface* top, Surface* bottom) {
  if (!backBuffer || !top || !bottom) return;
  int w = backBuffer->Width(), h = backBuffer->Height();
  // The side of the centred square between the borders. At 480 by 640 it is 480, with 80 pixels
  // over at both ends: the top image ends at 80 and the bottom one starts at 560.
  int m = w < h ? w : h;
  auto DrawWhole = [this](Surface* image, int x, int y) {
    image->Draw(backBuffer, x, y, image->Width(), image->Height(), 0, 0);
  };
  switch (GetCachedDisplayType()) {
    case DisplayTypes::k480x640:
    case DisplayTypes::k480x800:
    case DisplayTypes::kTall:
      DrawWhole(top, 0, (h - m) / 2 - top->Height());
      DrawWhole(bottom, 0, m + (h - m) / 2);
      break;
    case DisplayTypes::k240x400:
      DrawWhole(top, 0, 0);
      DrawWhole(bottom, 0, h - bottom->Height());
      break;
    case DisplayTypes::kWide:
      DrawWhole(top, (w - m) / 2 - top->Width(), 0);
      DrawWhole(bottom, m + (w - m) / 2, 0);
      break;
    default: break;
  }
}

void GameApp::PostDeferredCommand(Widget* target, int code, int param, int data) {
  // There is one slot: a second post before the next Update replaces the first. Update skips a
  // negative code.
  deferred.target = target;
  deferred.code = code;
  deferred.param = param;
  deferred.data = data;
}

// ---------------------------------------------------------------- cells

void GameApp::PixelToCell(int x, int y, int32_t& outColumn, int32_t& outRow) const {
  // 64-bit products: a tiny cell size would overflow 32 bits.
  int64_t x16 = static_cast<int16_t>(x);
  int64_t y16 = static_cast<int16_t>(y);
  // The shift rounds down, so with a reciprocal of 2048 pixel 100 gives 204800 >> 16 = 3, and
  // pixel -1 gives cell -1, not 0.
  outColumn = static_cast<int16_t>((x16 * inverseCellSize) >> 16);
  outRow = static_cast<int16_t>((y16 * inverseCellSize) >> 16);
}

bool GameApp::CreateOccupancyGrid(int columns, int rows) {
  // The old grid goes even when the new size is refused.
  FreeOccupancyGrid();
  if (columns < 1 || rows < 1) return false;
  size_t tableBytes = sizeof(WorldObject**) * static_cast<size_t>(rows);
  occupancyRows = static_cast<WorldObject***>(EngineAlloc(tableBytes));
  if (!occupancyRows) return false;
  // Zeroed so that, when a row fails below, FreeOccupancyGrid meets null for the rows not yet
  // made.
  std::memset(occupancyRows, 0, tableBytes);
  // Set before the rows are allocated, because FreeOccupancyGrid takes its row count from here.
  gridColumns = columns;
  gridRows = rows;
  size_t rowBytes = sizeof(WorldObject*) * static_cast<size_t>(columns);
  for (int r = 0; r < rows; ++r) {
    occupancyRows[r] = static_cast<WorldObject**>(EngineAlloc(rowBytes));
    if (!occupancyRows[r]) {
      FreeOccupancyGrid();
      return false;
    }
    std::memset(occupancyRows[r], 0, rowBytes);
  }
  return true;
}

void GameApp::FreeOccupancyGrid() {
  if (occupancyRows) {
    // Rows go before the table that lists them; the objects their cells point to are left alone.
    for (int r = 0; r < gridRows; ++r) EngineFree(occupancyRows[r]);
    EngineFree(occupancyRows);
  }
  // Wall1::Break tests these, so a freed grid is seen as no grid.
  occupancyRows = nullptr;
  gridColumns = 0;
  gridRows = 0;
}
