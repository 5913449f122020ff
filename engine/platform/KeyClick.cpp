/*
 * Silences the key click through XML configuration documents sent to the host. QueryKeyClick finds
 * which parameter the device knows and saves the answer, DisableKeyClick writes 0 to that
 * parameter, and RestoreKeyClick sends the saved answer back. The choice and the answer live in
 * g_platform, so the query has to come first.
 */
#include "engine/platform/KeyClick.h"

#include <string>

#include "engine/platform/PlatformState.h"
#include "host/host.h"
#include "host/keys.h"

namespace {

// Indexed by KeyClickSetting, so the order must match the enum: ModeGSM is entry 1, as
// KeyClickModeGsm is 1. KeyClickNone is -1 and must be ruled out before indexing.
const char16_t* const kParameterNames[] = {u"Mode", u"ModeGSM", u"ModeCDMA"};

std::u16string QueryDocument(const char16_t* name) {
  return std::u16string(
             u"<wap-provisioningdoc> <characteristic type=\"Sounds\">  <characteristic "
             u"type=\"ControlPanel\\Sounds\\KeyPress\">   <parm-query name=\"") +
         name + u"\" />  </characteristic> </characteristic></wap-provisioningdoc>";
}

std::u16string SetDocument(const char16_t* name) {
  return std::u16string(
             u"<wap-provisioningdoc> <characteristic type=\"Sounds\">  <characteristic "
             u"type=\"ControlPanel\\Sounds\\KeyPress\">   <parm name=\"") +
         name + u"\" value=\"0\"/>  </characteristic> </characteristic></wap-provisioningdoc>";
}

bool ContainsError(const std::u16string& answer) {
  // The answer is plain ASCII markup, so a UTF-16 search is the narrow search.
  return answer.find(u"parm-query-error") != std::u16string::npos;
}

}  // namespace

void QueryKeyClick() {
  // Tried from the CDMA parameter down to plain Mode; the first one answered without an error
  // wins.
  const KeyClickSetting order[] = {KeyClickModeCdma, KeyClickModeGsm, KeyClickMode};
  // If all three queries fail this value stays, and DisableKeyClick and RestoreKeyClick then do
  // nothing.
  g_platform.keyClickSetting = KeyClickNone;
  for (KeyClickSetting setting : order) {
    std::u16string answer;
    if (!host::Get().ProcessConfigXml(QueryDocument(kParameterNames[setting]), answer)) continue;
    if (ContainsError(answer)) continue;
    g_platform.keyClickSetting = setting;
    // Kept whole, because RestoreKeyClick submits the answer itself as the document that sets the
    // old value.
    g_platform.savedKeyClickAnswer = answer;
    g_platform.hasSavedKeyClickAnswer = true;
    return;
  }
}

void DisableKeyClick() {
  if (g_platform.keyClickSetting == KeyClickNone) return;
  std::u16string answer;
  host::Get().ProcessConfigXml(SetDocument(kParameterNames[g_platform.keyClickSetting]), answer);
}

void RestoreKeyClick() {
  if (g_platform.keyClickSetting == KeyClickNone || !g_platform.hasSavedKeyClickAnswer) return;
  std::u16string answer;
  host::Get().ProcessConfigXml(g_platform.savedKeyClickAnswer, answer);
  // Makes a second call do nothing, as when LeaveForPhone has restored the sound and WinMain's
  // exit path calls this again.
  g_platform.keyClickSetting = KeyClickNone;
}

void LeaveForPhone() {
  // Has to run before the saved answer is cleared, since that answer is what it sends.
  RestoreKeyClick();
  g_platform.savedKeyClickAnswer.clear();
  g_platform.hasSavedKeyClickAnswer = false;
  host::Get().SendSystemKey(host::kVkF3, true);
  host::Get().SendSystemKey(host::kVkF3, false);
}
