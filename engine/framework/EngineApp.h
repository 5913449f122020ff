// The application base and the root of the widget tree. It owns the back
// buffer, the archives, the options, the sound manager, the key state and the
// pointer capture; it runs one frame per paced tick, filters and repeats keys
// and maps stylus positions into the back buffer. Game decisions (pause, key
// mapping, metrics, fonts, folders, archive names, the options object) are
// left to the derived application.
#pragma once

#include <cstdint>

#include "engine/base/AppServices.h"
#include "engine/base/DisplayProperties.h"
#include "engine/base/String.h"
#include "engine/framework/DisplayModeList.h"
#include "engine/framework/DisplayPlacement.h"
#include "engine/framework/Widget.h"

class BitmapFont;
class CsvTextTable;
class DiskFile;
class EngineOptions;
class MemoryFile;
class PakArchive;
class SoundManager;
class SpriteSetManager;
class Surface;

// The output path of the display layer.
enum DisplayMode : int {
  DisplayModeDib = 0,
  DisplayModeGapi = 1,
  DisplayModeRawFrameBuffer = 2,
  DisplayModeSelfPresenting = 5,
};

// The Initialise step that failed; kept for inspection only.
enum InitError : int {
  InitOk = 0,
  InitErrorMetrics = 1,
  InitErrorBackBuffer = 3,
  InitErrorBorderSurfaces = 4,
  InitErrorMainArchiveCreate = 7,
  InitErrorMainArchiveOpen = 8,
  InitErrorPairedMainCreate = 9,
  InitErrorPairedMainOpen = 10,
  InitErrorSecondArchiveCreate = 11,
  InitErrorSecondArchiveOpen = 12,
  InitErrorAfterSound = 13,
  InitErrorBeforeFonts = 14,
  InitErrorFonts = 15,
  InitErrorFinish = 16,
};

enum ExitMode : int {
  ExitNormal = 0,
  ExitAbnormal = 1,
  ExitCloseCorner = 2,
};

// The game's code for the logical screen size; 0 = not known.
using DisplayType = int;

// Per logical key 0..31: the last down value, frames held since the last
// repeat, and whether the key is swallowed until its release.
struct KeyStateTable {
  int held[kKeyCount] = {};
  int repeat[kKeyCount] = {};
  int blocked[kKeyCount] = {};
};

class EngineApp : public Widget, public AppServices {
 public:
  EngineApp();
  ~EngineApp() override;

  // --- Widget operations the application overrides
  void Update() override;
  bool OnKey(int key, int down) override;
  bool OnPointer(int x, int y, int kind) override;
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override;

  // --- the application's own operations, in their fixed order
  virtual bool Initialise(int width, int height);
  virtual bool RunFrame();
  virtual bool Pause() = 0;
  virtual int MapKey(int virtualKey);
  virtual bool SaveState();
  virtual bool SpareFlagA();
  virtual bool SetUpMetrics(int width, int height);
  virtual bool InitFinish();
  virtual bool SupportsHighResolution();
  virtual bool InitAfterSound();
  virtual String SpareNameA();
  virtual bool SpareFlagB();
  virtual bool SpareFlagC();
  virtual bool SpareFlagD();
  SpriteSetManager* GetSpriteSetManager() override;
  virtual bool SpareFlagE();
  virtual bool CreateOptions() = 0;
  virtual bool SpareFlagF();
  virtual bool PrepareSound();
  virtual bool AreEffectsEnabled();
  virtual bool IsMusicEnabled();
  virtual int GetEffectVolume();
  virtual int GetMusicVolume();
  virtual void SetEffectVolume(int volume);
  virtual void SetMusicVolume(int volume);
  virtual bool LoadFonts() = 0;
  virtual bool InitBeforeFonts();
  // Ends with a backslash; empty when the program's path has none.
  virtual String GetProgramFolder();
  String GetImagesFolder() override = 0;
  virtual String GetSoundsFolder() = 0;
  virtual String GetSaveFolder() = 0;
  virtual String GetMainArchiveName() = 0;
  virtual String GetSecondArchiveName() = 0;
  virtual bool SpareFlagG();
  // Creates every missing folder along the path; failures are ignored.
  virtual void MakeFolderPath(const String& path);
  // Defaults when the file cannot be read (optionsLoadFailed tells).
  virtual bool LoadOptions();
  // The options file's write result.
  virtual bool SaveOptions();
  // A comma-separated text table in textTable, its header loaded.
  bool OpenTextTable(const String& path);
  virtual String SpareNameB();
  virtual bool OnChar(int character);
  virtual bool Resume();
  virtual DisplayType GetDisplayType(int width, int height);
  virtual DisplayType GetCachedDisplayType();
  virtual int GetBorderWidth();
  virtual int GetBorderHeight();
  virtual BitmapFont* GetSmallFont();

  // --- frame and exit
  // The next frame tick quits.
  void RequestExit(int mode);
  // A step of the program's flow for whoever traces the run (see the host).
  void TraceNote(const char* text);
  void StepRotation();
  void SetRotationTarget(int state, bool jump);
  bool IsRotating() const;
  void RepeatKeys();
  // Frames per second to the pacing interval; a true pacing turns pacing on.
  void SetFrameRate(int framesPerSecond, bool pacing);
  void SetOrientationRequest(int value);
  // Resets the system's and the shell's idle timers.
  void KeepAwake();

  // --- keys and pointer
  void ResetInput();
  void ClearKeyStates();
  void ClearKeyBlocks();
  void BlockKey(int key);
  void UnblockKey(int key);
  bool IsKeyBlocked(int key) const;
  void SetPointerCapture(Widget* widget);
  void ReleasePointerCapture();
  Widget* GetPointerCapture() const { return pointerCapture; }
  bool IsSoftKey1() const;
  bool IsSoftKey2() const;
  bool IsBackKey() const;
  // '0'..'9' as 0..9, else -1.
  int LastKeyDigit() const;
  int GetVolumeStep() const { return volumeStep; }

  // --- random numbers: the classic run-time generator, 15-bit results
  // 0 for n < 2, else the next value modulo n.
  int Random(int n);
  // Once per run, from the clock.
  void SeedRandom();

  // --- factories; null when memory runs out
  Surface* NewSurface() override;
  SoundManager* NewSoundManager();
  DiskFile* NewDiskFile() override;
  MemoryFile* NewMemoryFile() override;

  // --- surfaces
  bool CreateBackBuffer(int width, int height, int borderW, int borderH);
  bool CreateSecondBuffer();
  bool CreateBorderSurfaces(int width, int height, int borderW, int borderH);
  Surface* GetDrawTarget();
  void RedrawBorders();
  void DrawCloseCorner();
  void DrawBorderImages();

  // --- folders, archives and display modes
  // The save folder named by a registry value, looked up once per run; the
  // program folder whenever the value is missing, unusable or not creatable.
  void LookUpSaveFolder(String& out, const String& key, const String& valueName);
  bool OpenExtraArchive(const String& path);
  bool AddDisplayMode(int width, int height);
  int GetDisplayModeCount() const;
  // (0, 0) outside the list.
  void GetDisplayMode(int index, int& width, int& height) const;
  DisplayPlacement ChooseDisplayMode(int screenWidth, int screenHeight) const;
  // Fixed RGB565 properties; answers 2.
  int GetDisplayProperties(DisplayProperties& out) const override;

  // --- state (the display and platform layers read and set these directly;
  // the archives, back buffer, orientation and loader settings are AppServices')
  int lastVirtualKey = 0;
  uint8_t stylusDown = 0;
  uint8_t fullRedraw = 1;
  int logicalWidth = 0;
  int logicalHeight = 0;
  SoundManager* soundManager = nullptr;
  Surface* borderSurfaceA = nullptr;
  Surface* borderSurfaceB = nullptr;
  Surface* secondBuffer = nullptr;
  Surface* drawTarget = nullptr;
  int borderWidth = 0;
  int borderHeight = 0;
  DisplayMode displayMode = DisplayModeDib;
  uint8_t rotationAllowed = 0;
  uint8_t rotationForced = 0;
  uint8_t showFps = 0;
  uint8_t pacingOn = 1;
  int frameInterval = 30;
  Surface* borderPictureA = nullptr;
  Surface* borderPictureB = nullptr;
  Surface* borderPictureC = nullptr;
  DisplayType displayTypeCache = 0;
  uint8_t keyRepeatOn = 0;
  uint8_t repeatArrowsOnly = 1;
  int repeatInterval = 15;
  uint8_t quitRequest = 0;
  KeyStateTable keyState;
  Widget* pointerCapture = nullptr;
  int volumeStep = 5;
  Surface* closeCornerImage = nullptr;
  Surface* closeCornerPressedImage = nullptr;
  uint8_t closeCornerPressed = 0;
  uint8_t randomSeeded = 0;
  String saveFolderCache;
  uint8_t saveFolderPending = 1;
  EngineOptions* options = nullptr;
  CsvTextTable* textTable = nullptr;
  uint8_t optionsLoadFailed = 0;
  uint8_t soundOff = 0;
  int orientationRequest = 1;
  uint8_t clearScreenAtSetUp = 0;
  InitError initError = InitOk;
  // What start-up could not do, in words for the user, and the engine path it
  // concerns (either may be empty).
  String initFailureText;
  String initFailurePath;
  uint8_t suppressKeyClick = 1;
  ExitMode exitMode = ExitNormal;
  DisplayModeList displayModes;
  DisplayPlacement placement;
  int viewAngle = -23040;
  int angleSpeed = 2048;
  int rotationState = 1;
  int rotationPhase = 0;
  uint32_t randomState = 1;

 private:
  // Initialise's archive step; answers the failure code or 0.
  InitError OpenArchives();
  // Opens one archive into slot; createCode/openCode are the failures.
  InitError OpenArchive(PakArchive*& slot, const String& name, InitError createCode,
                        InitError openCode);
  void StartSound();
  // The save-folder value as one clean absolute engine folder path; false when
  // it is missing, too long or not usable as such.
  bool ReadSaveFolderValue(const String& key, const String& valueName, String& folder);
};
