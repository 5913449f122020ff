/*
 * Runs the program from start-up to exit code. WinMain installs the hooks, creates the
 * application, then the window and display, starts the power watcher and feeds events to
 * MainWindowProc until the host reports the end. Shutdown puts the key click back, stops the
 * watcher and only then deletes the application and closes the display. Start-up failures are
 * marked in g_platform.startupFailed, which decides the exit code.
 */
#include "engine/platform/WinMain.h"

#include <string>

#include "engine/framework/EngineApp.h"
#include "engine/platform/Display.h"
#include "engine/platform/KeyClick.h"
#include "engine/platform/MainWindowProc.h"
#include "engine/platform/MessageBoxes.h"
#include "engine/platform/PlatformState.h"
#include "engine/platform/PowerWatch.h"
#include "host/host.h"

namespace {
// The program's string resources 102 (window class) and 103 (title).
const char* const kDefaultClassName = "Vendrake_Engine_Window";
const char* const kDefaultTitle = "Vendrake Engine 2.5";
const char* const kResourceClassName = "Brastle";
const char* const kResourceTitle = "Brastle";
}  // namespace

// The caller's pointer is cleared before the delete, so code run by the destructor finds null in
// g_platform.application instead of a half-destroyed object. A null argument or an empty pointer
// does nothing.
void DestroyApplication(EngineApp** application) {
  if (!application || !*application) return;
  EngineApp* app = *application;
  *application = nullptr;
  delete app;
}

bool CreateMainWindow(void* instance, int showCommand) {
  g_platform.instance = instance;
  std::string className = kDefaultClassName;
  std::string title = kDefaultTitle;
  className = kResourceClassName;
  title = kResourceTitle;

  host::System& system = host::Get();
  // Returns without setting startupFailed, which is how WinMain tells a running instance (code 0)
  // from a failure (code 1).
  if (system.FindAndRaiseExistingWindow(className, title)) return false;
  if (!system.CreateMainWindow(className, title)) {
    ReportStartupFailure("the main window could not be created", "");
    return false;
  }
  // From here on the frame timer and full-screen functions act; before this they return at once.
  g_platform.mainWindow = true;
  if (SetUpDisplay()) return true;
  EngineApp* app = g_platform.application;
  // The application's own failure text is preferred, and its path is passed on only together with
  // that text.
  bool known = app && !app->initFailureText.IsEmpty();
  ReportStartupFailure(known ? app->initFailureText.CStr() : "the display could not be set up",
                       known && !app->initFailurePath.IsEmpty() ? app->initFailurePath.CStr() : "");
  return false;
}

void ReportStartupFailure(const char* what, const char* path) {
  g_platform.startupFailed = true;
  // A user who starts the program without its data must learn why it stopped.
  host::Get().ReportProblem(std::string("start-up failed: ") + what, path);
}

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand) {
  // Installed before the application is created, so an allocation that fails during its
  // construction already has a reporter.
  InstallPlatformHooks();
  LoadDisplaySettingsApi();
  g_platform.application = CreateGameApp();
  if (!g_platform.application) {
    UnloadDisplaySettingsApi();
    return 0;
  }
  // Needs the application to exist, since a failed display set-up takes its message from there.
  if (!CreateMainWindow(instance, showCommand)) {
    bool failed = g_platform.startupFailed;
    DestroyApplication(&g_platform.application);
    // A failed display set-up may have left parts of the display open.
    CloseDisplay();
    UnloadDisplaySettingsApi();
    // Another instance took over: that is no failure.
    return failed ? 1 : 0;
  }

  host::System& system = host::Get();
  // Starts pacing from now; otherwise the first interval would be measured from 0.
  g_platform.lastFrameTime = system.GetTickCount();
  StartPowerWatch();
  if (g_platform.application->suppressKeyClick) {
    // Must precede DisableKeyClick, which acts only on the setting found here.
    QueryKeyClick();
    DisableKeyClick();
  }

  host::Event event;
  // The event that ends the loop is not dispatched, but it stays in the variable and supplies the
  // exit code below.
  while (system.GetEvent(event)) {
    MainWindowProc(event);
    system.Sleep(0);
  }

  RestoreKeyClick();
  g_platform.savedKeyClickAnswer.clear();
  g_platform.hasSavedKeyClickAnswer = false;
  // Joins the watcher thread before the application goes, because a suspend notice makes that
  // thread use the application's sound manager.
  StopPowerWatch();
  DestroyApplication(&g_platform.application);
  CloseDisplay();
  UnloadDisplaySettingsApi();
  return event.exitCode;
}
