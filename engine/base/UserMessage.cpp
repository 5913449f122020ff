/*
 * Passes a message to the installed function, or else to the host if there is one. With neither,
 * the text is dropped.
 */
#include "engine/base/UserMessage.h"

#include <atomic>
#include <string>

#include "host/host.h"

namespace {
std::atomic<UserMessageShower> shower{nullptr};
}  // namespace

void SetUserMessageShower(UserMessageShower newShower) { shower.store(newShower); }

void ShowUserMessage(const char16_t* text) {
  if (UserMessageShower show = shower.load()) {
    show(text);
    return;
  }
  if (host::IsInstalled()) host::Get().ShowMessageBox(u"", text ? std::u16string(text) : u"");
}
