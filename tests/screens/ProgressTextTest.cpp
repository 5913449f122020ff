// The loading screens' progress line comes from the language's text with the
// percentage in it.
#include <string>

#include "game/frontend/ProgressText.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

class ProgressTextTest : public ScreenTest {};

TEST_F(ProgressTextTest, ThePercentageTakesThePlaceOfTheNumberInTheText) {
  WriteArchive();
  auto game = StartGame(240, 320);
  for (int percent : {0, 42, 100}) {
    EXPECT_EQ(std::string(ProgressText(game.get(), percent).CStr()),
              "Loading " + std::to_string(percent) + "%");
  }
}

TEST_F(ProgressTextTest, WithoutALanguageOnlyTheNumberIsShown) {
  EXPECT_STREQ(ProgressText(nullptr, 7).CStr(), "7%");
}

}  // namespace
