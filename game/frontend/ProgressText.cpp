/*
 * Fills the number in by plain text replacement: the first "%d" gives way to it, and a text
 * without one gets it appended, so 42 with no language loaded gives "42%".
 */
#include "game/frontend/ProgressText.h"

#include <string>

#include "game/core/GameApp.h"
#include "game/core/Localization.h"

namespace {

constexpr int kProgressTextId = 226;

}  // namespace

String ProgressText(GameApp* app, int percent) {
  std::string text;
  if (app && app->language) {
    String format = app->language->GetString(kProgressTextId);
    if (format.CStr()) text = format.CStr();
  }
  std::string number = std::to_string(percent);
  size_t at = text.find("%d");
  if (at != std::string::npos) {
    text.replace(at, 2, number);
  } else {
    text += number;
  }
  text += "%";
  return String(text.c_str());
}
