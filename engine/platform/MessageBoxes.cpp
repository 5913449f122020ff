/*
 * Shows message boxes with the frame timer and display wrapper held. The public functions turn
 * their argument into UTF-16 text and end in ShowBox, which does the stopping and restarting.
 */
#include "engine/platform/MessageBoxes.h"

#include <cstdio>
#include <string>

#include "engine/base/EngineAlloc.h"
#include "engine/base/TextConversion.h"
#include "engine/platform/Gapi.h"
#include "engine/platform/PlatformState.h"
#include "host/host.h"

namespace {

void ShowBox(const std::u16string& caption, const std::u16string& text) {
  StopFrameTimer();
  if (g_platform.gapiReady) GapiSuspend();
  // With no host installed the text is dropped. The timer calls around it do nothing until the
  // main window exists, so an early report gets through here without a host.
  if (host::IsInstalled()) host::Get().ShowMessageBox(caption, text);
  if (g_platform.gapiReady) GapiResume();
  StartFrameTimer();
}

}  // namespace

// Null text shows an empty box.
void ShowMessage(const char16_t* text) { ShowBox(u"", text ? std::u16string(text) : u""); }

void ShowMessageWithCaption(const char* caption, const char* text) {
  ShowBox(AnsiToUnicodeString(caption), AnsiToUnicodeString(text));
}

void ShowText(const char* text) { ShowBox(u"", AnsiToUnicodeString(text)); }

void ShowNumber(int value) {
  // The longest int, -2147483648, takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  ShowText(text);
}

void ShowLastError() {
  char text[40];
  std::snprintf(text, sizeof text, "GetLastError: %d", host::IsInstalled() ? host::Get().LastError() : 0);
  ShowText(text);
}

void InstallAllocFailureBox() { SetAllocFailureReporter(&ShowText); }
