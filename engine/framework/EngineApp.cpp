/*
 * Runs the life of the application: start-up, the frame step, shared settings and the teardown of
 * what it owns. Initialise fixes the orientation first, because the metrics depend on it, then
 * creates the surfaces, opens the archives, starts sound and calls the derived application's
 * hooks; the first failing step leaves its code in initError. RunFrame then updates, draws and
 * presents once per call. The options object is shared by the orientation choice and the sound
 * settings, and most steps tolerate its absence. The virtual answers near the end are defaults for
 * a derived application to replace.
 */
#include "engine/framework/EngineApp.h"

#include <new>

#include "engine/framework/CsvTextTable.h"
#include "engine/framework/EngineOptions.h"
#include "engine/framework/PlatformKind.h"
#include "engine/graphics/Surface.h"
#include "engine/io/DiskFile.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/sound/SoundManager.h"
#include "host/host.h"

namespace {

template <class T>
void DeleteOwned(T*& object) {
  delete object;
  object = nullptr;
}

bool IsRotatableSize(int w, int h) { return (w == 480 && h == 640) || (w == 240 && h == 320); }

}  // namespace

EngineApp::EngineApp() : Widget(nullptr, nullptr) {}

EngineApp::~EngineApp() {
  // Every owned pointer is nulled as it is deleted, so later steps of the teardown cannot meet a
  // stale one. drawTarget is only cleared, since it is not deleted as an object of its own.
  DeleteOwned(soundManager);
  DeleteOwned(closeCornerImage);
  DeleteOwned(closeCornerPressedImage);
  DeleteOwned(secondBuffer);
  DeleteOwned(borderSurfaceA);
  DeleteOwned(borderSurfaceB);
  DeleteOwned(backBuffer);
  drawTarget = nullptr;
  DeleteOwned(mainArchive);
  DeleteOwned(secondArchive);
  DeleteOwned(extraArchive);
  DeleteOwned(borderPictureA);
  DeleteOwned(borderPictureB);
  DeleteOwned(borderPictureC);
  DeleteOwned(options);
  DeleteOwned(textTable);
  displayModes.Clear();
  saveFolderCache = String();
  // The base part outlives these fields; it must not reach back into them.
  pointerCapture = nullptr;
  app = nullptr;
}

// ---------------------------------------------------------------- start-up

bool EngineApp::LoadOptions() {
  // CreateOptions must both report success and fill options; either one missing ends the load. An
  // existing object is reused.
  if (!options && (!CreateOptions() || !options)) return false;
  options->SetDefaults();
  if (options->Load(this)) {
    optionsLoadFailed = 0;
  } else {
    // Defaults are set a second time so that values from a partly read file cannot survive. The
    // call still answers true, and optionsLoadFailed carries the news to Initialise.
    options->SetDefaults();
    optionsLoadFailed = 1;
  }
  return true;
}

bool EngineApp::SaveOptions() {
  if (!options) return false;
  return options->Save(this);
}

bool EngineApp::OpenTextTable(const String& path) {
  // The previous table is gone even if the new header fails to load. In that case textTable stays
  // non-null, so the result has to be checked rather than the pointer.
  DeleteOwned(textTable);
  textTable = new (std::nothrow) CsvTextTable(this);
  return textTable && textTable->LoadHeader(path);
}

bool EngineApp::Initialise(int width, int height) {
  logicalWidth = width;
  logicalHeight = height;

  orientationMode = OrientationNormal;
  // Only 480x640 and 240x320 can be turned. A stored choice of 0 or -2 follows orientationRequest
  // and is written back as -2, so later runs keep following it. After a failed load the request
  // replaces the choice and is itself stored; otherwise the stored choice is used as it is.
  if (rotationAllowed && IsRotatableSize(width, height)) {
    int choice = options ? options->orientationChoice : 0;
    int stored = choice;
    if (choice == -2 || choice == 0) {
      orientationMode = static_cast<OrientationMode>(orientationRequest);
      stored = -2;
    } else if (optionsLoadFailed) {
      orientationMode = static_cast<OrientationMode>(orientationRequest);
      stored = orientationRequest;
    } else {
      orientationMode = static_cast<OrientationMode>(choice);
    }
    // Forced rotation has the last word: a normal orientation from any branch above becomes a 90
    // degree turn, stored as 1.
    if (rotationForced && orientationMode == OrientationNormal) {
      orientationMode = OrientationTurned90;
      stored = 1;
    }
    if (options) options->orientationChoice = stored;
  }

  borderWidth = GetBorderWidth();
  borderHeight = GetBorderHeight();

  bool metrics = false;
  if (orientationMode == OrientationNormal) {
    metrics = SetUpMetrics(width, height);
  } else if (orientationMode == OrientationTurned90 || orientationMode == OrientationTurned270) {
    // A turned screen swaps the sides for the metrics only: 240x320 calls SetUpMetrics(320, 240),
    // while the back buffer below keeps 240x320.
    metrics = SetUpMetrics(height, width);
  }
  // The base SetUpMetrics answers false, so start-up ends here unless the derived application
  // overrides it. An orientation outside the three handled values fails the same way.
  if (!metrics) return (initError = InitErrorMetrics), false;

  if (!CreateBackBuffer(width, height, borderWidth, borderHeight)) {
    return (initError = InitErrorBackBuffer), false;
  }
  if ((borderWidth > 0 || borderHeight > 0) &&
      !CreateBorderSurfaces(width, height, borderWidth, borderHeight)) {
    return (initError = InitErrorBorderSurfaces), false;
  }
  if (archivesOn) {
    InitError archives = OpenArchives();
    if (archives != InitOk) return (initError = archives), false;
  }

  // Sound is optional: StartSound reports nothing, and a device that cannot be opened leaves
  // soundManager null without stopping start-up.
  StartSound();

  if (!InitAfterSound()) return (initError = InitErrorAfterSound), false;
  ResetInput();
  if (!InitBeforeFonts()) return (initError = InitErrorBeforeFonts), false;
  if (!LoadFonts()) return (initError = InitErrorFonts), false;
  if (!InitFinish()) return (initError = InitErrorFinish), false;
  initError = InitOk;
  return true;
}

void EngineApp::StartSound() {
  // An existing manager is kept as it is, settings included. PrepareSound runs before Init and its
  // answer is ignored; switches and volumes are passed on only once Init has succeeded.
  if (soundManager) return;
  soundManager = NewSoundManager();
  if (!soundManager) return;
  PrepareSound();
  if (!soundManager->Init()) {
    DeleteOwned(soundManager);
    return;
  }
  soundManager->EnableEffects(AreEffectsEnabled());
  soundManager->EnableMusic(IsMusicEnabled());
  soundManager->SetEffectVolume(GetEffectVolume());
  soundManager->SetMusicVolume(GetMusicVolume());
}

InitError EngineApp::OpenArchive(PakArchive*& slot, const String& name, InitError createCode,
                                 InitError openCode) {
  DeleteOwned(slot);
  slot = new (std::nothrow) PakArchive(this);
  if (!slot) return createCode;
  String path = GetProgramFolder() + name;
  if (slot->Open(path) != kPakDone) {
    // A failed open leaves the slot null. The text and path for the user are set only here, not
    // when memory runs out.
    DeleteOwned(slot);
    initFailureText = String("the data archive could not be opened");
    initFailurePath = path;
    return openCode;
  }
  return InitOk;
}

InitError EngineApp::OpenArchives() {
  if (singleArchive) {
    return OpenArchive(mainArchive, GetMainArchiveName(), InitErrorMainArchiveCreate,
                       InitErrorMainArchiveOpen);
  }
  InitError code = OpenArchive(mainArchive, GetMainArchiveName(), InitErrorPairedMainCreate,
                               InitErrorPairedMainOpen);
  // If the second archive fails, the main one stays open and is released by the destructor.
  if (code != InitOk) return code;
  return OpenArchive(secondArchive, GetSecondArchiveName(), InitErrorSecondArchiveCreate,
                     InitErrorSecondArchiveOpen);
}

bool EngineApp::OpenExtraArchive(const String& path) {
  DeleteOwned(extraArchive);
  extraArchive = new (std::nothrow) PakArchive(this);
  if (!extraArchive) return false;
  if (extraArchive->Open(path) != kPakDone) {
    DeleteOwned(extraArchive);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- frames

bool EngineApp::RunFrame() {
  DispatchGuard guard;
  // The order matters: the close corner is drawn after the widgets so that it lies over them, and
  // before Present so that it is part of the shown frame. In self-presenting mode this Present is
  // skipped.
  Update();
  Draw();
  DrawCloseCorner();
  if (displayMode != DisplayModeSelfPresenting && backBuffer) backBuffer->Present();
  RedrawBorders();
  return true;
}

void EngineApp::Update() {
  DispatchGuard guard;
  StepRotation();
  if (keyRepeatOn) RepeatKeys();
  if (focus) focus->Update();
}

void EngineApp::StepRotation() {
  // State 2 raises the angle to 23040, state 1 lowers it to -23040, and other states leave it
  // alone. The last step is clamped: with a speed of 2048, a full turn from -23040 reaches 22016
  // after 22 steps, and the 23rd would give 24064 but ends at 23040 with rotationPhase 3.
  if (rotationState == 2) {
    if (viewAngle >= 23040) return;
    viewAngle += angleSpeed;
    if (viewAngle > 23039) {
      viewAngle = 23040;
      rotationPhase = 3;
    }
  } else if (rotationState == 1) {
    if (viewAngle <= -23040) return;
    viewAngle -= angleSpeed;
    if (viewAngle < -23039) {
      viewAngle = -23040;
      rotationPhase = 3;
    }
  }
}

void EngineApp::SetRotationTarget(int state, bool jump) {
  rotationState = state;
  // Without jump only the target changes and StepRotation moves the angle over the next updates.
  // With jump the angle is at its end at once, and the phase is set as if the steps had been made.
  if (!jump) return;
  viewAngle = state == 2 ? 23040 : state == 1 ? -23040 : 0;
  rotationPhase = state == 0 ? 0 : 3;
}

bool EngineApp::IsRotating() const {
  int target = rotationState == 2 ? 23040 : rotationState == 1 ? -23040 : 0;
  // Reaching the end angle is not enough: the answer stays true until rotationPhase is back at 0.
  return rotationPhase > 0 || viewAngle != target;
}

void EngineApp::RequestExit(int mode) {
  exitMode = static_cast<ExitMode>(mode);
  quitRequest = 1;
}

void EngineApp::SetFrameRate(int framesPerSecond, bool pacing) {
  // Rates from 30 to 34 all give 30 ms, where the division would give 33 down to 29. Others are
  // divided, so 25 gives 40 ms; zero or less keeps the old interval.
  if (framesPerSecond >= 30 && framesPerSecond <= 34) {
    frameInterval = 30;
  } else if (framesPerSecond > 0) {
    frameInterval = 1000 / framesPerSecond;
  }
  if (pacing) pacingOn = 1;
}

void EngineApp::SetOrientationRequest(int value) {
  // Off touch platforms a request for 0 first lifts the forced rotation and is then stored as 0.
  // If the force remains and rotation is allowed, 0 becomes 1.
  if (value == 0 && !IsTouchPlatform()) rotationForced = 0;
  orientationRequest = (rotationAllowed && rotationForced && value == 0) ? 1 : value;
}

void EngineApp::KeepAwake() { host::Get().KeepAwake(); }

// ---------------------------------------------------------------- random numbers

int EngineApp::Random(int n) {
  // A trivial range does not advance the sequence. Otherwise the state wraps at 32 bits and bits
  // 16 to 30 form the result: state 1 becomes 2745024, which yields 41, so Random(10) answers 1.
  // Results never exceed 32767, even for a larger n.
  if (n < 2) return 0;
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF) % n;
}

void EngineApp::SeedRandom() {
  if (randomSeeded) return;
  randomSeeded = 1;
  randomState = host::Get().GetTickCount();
}

// ---------------------------------------------------------------- factories

Surface* EngineApp::NewSurface() { return new (std::nothrow) Surface(this); }

SoundManager* EngineApp::NewSoundManager() { return new (std::nothrow) SoundManager(this); }

DiskFile* EngineApp::NewDiskFile() { return new (std::nothrow) DiskFile(); }

MemoryFile* EngineApp::NewMemoryFile() { return new (std::nothrow) MemoryFile(); }

// ---------------------------------------------------------------- base answers

intptr_t EngineApp::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) { return 0; }

int EngineApp::MapKey(int virtualKey) { return -1; }
bool EngineApp::SaveState() { return true; }
bool EngineApp::SpareFlagA() { return true; }
bool EngineApp::SetUpMetrics(int width, int height) { return false; }
bool EngineApp::InitFinish() { return true; }
bool EngineApp::SupportsHighResolution() { return true; }
bool EngineApp::InitAfterSound() { return true; }
String EngineApp::SpareNameA() { return String("empty"); }
bool EngineApp::SpareFlagB() { return true; }
bool EngineApp::SpareFlagC() { return true; }
bool EngineApp::SpareFlagD() { return false; }
SpriteSetManager* EngineApp::GetSpriteSetManager() { return nullptr; }
bool EngineApp::SpareFlagE() { return false; }
bool EngineApp::SpareFlagF() { return false; }
bool EngineApp::PrepareSound() { return true; }
bool EngineApp::InitBeforeFonts() { return true; }
bool EngineApp::SpareFlagG() { return false; }
String EngineApp::SpareNameB() { return String(); }
bool EngineApp::OnChar(int character) { return true; }
bool EngineApp::Resume() { return true; }
DisplayType EngineApp::GetDisplayType(int width, int height) { return 0; }
int EngineApp::GetBorderWidth() { return 0; }
int EngineApp::GetBorderHeight() { return 0; }
BitmapFont* EngineApp::GetSmallFont() { return nullptr; }

DisplayType EngineApp::GetCachedDisplayType() {
  // 0 doubles as "not asked yet" and "not known", so an unknown size is asked again on each call.
  // A known type is kept even if the back buffer changes size later.
  if (displayTypeCache == 0 && backBuffer) {
    displayTypeCache = GetDisplayType(backBuffer->Width(), backBuffer->Height());
  }
  return displayTypeCache;
}

// ---------------------------------------------------------------- sound settings

bool EngineApp::AreEffectsEnabled() {
  return options && options->effectsOn && !options->mute && !soundOff;
}

bool EngineApp::IsMusicEnabled() {
  return options && options->musicOn && !options->mute && !soundOff;
}

int EngineApp::GetEffectVolume() { return options ? options->effectsVolume : 0; }

int EngineApp::GetMusicVolume() { return options ? options->musicVolume : 0; }

void EngineApp::SetEffectVolume(int volume) {
  // The options keep the value for the next start of the sound manager, and a running manager gets
  // it at once. Either may be missing.
  if (options) options->effectsVolume = volume;
  if (soundManager) soundManager->SetEffectVolume(volume);
}

void EngineApp::SetMusicVolume(int volume) {
  if (options) options->musicVolume = volume;
  if (soundManager) soundManager->SetMusicVolume(volume);
}
