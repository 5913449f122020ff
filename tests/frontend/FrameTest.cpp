// What the title screen and the message boxes look like, frame by frame as
// the game draws them, against the pictures stored in expected/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "game/core/GameParts.h"
#include "game/frontend/Button.h"
#include "game/frontend/Dialog.h"
#include "game/frontend/FrontendParts.h"
#include "game/frontend/InfoBox.h"
#include "game/frontend/MainMenu.h"
#include "host/headless/PngWriter.h"
#include "tests/frontend/SizedFrameTest.h"

namespace {


// Pretends that a mission is saved, so that starting a new game asks for confirmation whatever the
// test folder holds.
class MenuWithSavedMission : public MainMenu {
 public:
  using MainMenu::MainMenu;
  bool HasSavedMission() const override { return true; }
};

class FrameTest : public SizedFrameTest {};

TEST_P(FrameTest, MainMenuFadingInAndShown) {
  auto* menu = new MainMenu(game_ptr_);
  ASSERT_TRUE(menu->Create());
  menu->SetRect(0, 0, width_, height_);
  // Caught part of the way through the fade. Frames add up, so the second picture below is taken
  // after 48 in all.
  Frames(8);
  ExpectFrame("main_menu_fading");
  Frames(40);
  ExpectFrame("main_menu");
  delete menu;
}

TEST_P(FrameTest, NewGameConfirmationOverTheMenu) {
  auto* menu = new MenuWithSavedMission(game_ptr_);
  ASSERT_TRUE(menu->Create());
  menu->SetRect(0, 0, width_, height_);
  // Gives the menu time to fade in before keys are sent, so the picture does not depend on a
  // half-finished fade.
  Frames(40);
  menu->OnKey(KeyDown, 1);
  menu->OnKey(KeyAction, 1);
  menu->OnKey(KeyAction, 0);
  // The box must exist as soon as the action key is released; the frame that follows is needed
  // only to draw it.
  ASSERT_NE(menu->ConfirmBox(), nullptr);
  Frames(1);
  ExpectFrame("new_game_confirmation");
  delete menu;
}

TEST_P(FrameTest, RestartNoticeOverADialog) {
  auto* dialog = new Dialog(game_ptr_);
  ASSERT_TRUE(dialog->Create());
  dialog->SetupSoftKeys("Options", ButtonId::kOk, "OK", ButtonId::kCancel, "Cancel");
  dialog->SetRect(0, 0, width_, height_);
  // Option buttons on their plate: the focused one, a plain one, a pressed one.
  const char* captions[] = {"Controls", "Sound", "Language"};
  std::vector<Button*> plates;
  for (int i = 0; i < 3; ++i) {
    Button* plate = CreateButton(1018 + i, dialog, "_pak_btn_normal.jpg", "_pak_btn_normal_a.jpg",
                                 captions[i], AlignCentre, 0);
    ASSERT_NE(plate, nullptr);
    // CreateButton does not enter the plate among the dialog's children, and without that it would
    // not be drawn with the dialog.
    dialog->AddChild(plate);
    int w = plate->GetPreferredWidth(), h = plate->GetPreferredHeight();
    // Each plate is followed by a gap of half its height. On a 320 high screen with plates 40
    // high, they start at 80, 140 and 200.
    plate->SetRect((width_ - w) / 2, height_ / 4 + i * (h + h / 2), w, h);
    plates.push_back(plate);
  }
  dialog->SetFocus(plates[0]);
  // Set directly, so the plate looks pressed without sending a command or taking the pointer
  // capture.
  plates[2]->pressed = true;
  Frames(1);
  ExpectFrame("dialog");
  // The notice comes from the table of screen creators that AddFrontendParts fills, so the test
  // covers that registration as well as the picture.
  GameParts parts;
  AddFrontendParts(parts);
  // The application's child after the dialog, so it is drawn over it.
  Widget* notice = parts.newScreen[ScreenMessageBox](game_ptr_);
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->Create());
  notice->SetRect(0, 0, width_, height_);
  Frames(1);
  ExpectFrame("restart_notice");
  // The notice and the plates go before the dialog, so no child outlives its parent.
  delete notice;
  for (Button* plate : plates) delete plate;
  delete dialog;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameTest, ::testing::Values("240x320", "480x800"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names; "240x320" becomes Screen240x320.
                           return std::string("Screen") + info.param;
                         });

}  // namespace
