#include "engine/platform/MessageBoxes.h"

#include <cstdio>
#include <string>

#include "engine/platform/Gapi.h"
#include "engine/platform/PlatformState.h"
#include "host/host.h"

namespace {

// Device code page to UTF-16 for texts the engine formats itself.
std::u16string Widen(const char* text) {
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u16string out;
  if (!text) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    out.push_back(*p >= 0x80 && *p < 0xA0 ? kHigh[*p - 0x80] : char16_t{*p});
  }
  return out;
}

void ShowBox(const std::u16string& caption, const std::u16string& text) {
  StopFrameTimer();
  if (g_platform.gapiReady) GapiSuspend();
  if (host::IsInstalled()) host::Get().ShowMessageBox(caption, text);
  if (g_platform.gapiReady) GapiResume();
  StartFrameTimer();
}

}  // namespace

void ShowMessage(const char16_t* text) { ShowBox(u"", text ? std::u16string(text) : u""); }

void ShowMessageWithCaption(const char* caption, const char* text) {
  ShowBox(Widen(caption), Widen(text));
}

void ShowText(const char* text) { ShowBox(u"", Widen(text)); }

void ShowNumber(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  ShowText(text);
}

void ShowLastError() {
  char text[40];
  std::snprintf(text, sizeof text, "GetLastError: %d", host::IsInstalled() ? host::Get().LastError() : 0);
  ShowText(text);
}
