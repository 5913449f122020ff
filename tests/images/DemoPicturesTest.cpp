// The demo archive's pictures load the way the game loads them.
#include <string>

#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/ImageStrip.h"
#include "tests/images/ImageTestSupport.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoPictures.h"

namespace {

// SetUp() serves the demo pictures through the archive of the ImageTest fixture, so the tests load
// them by archive name.
class DemoPicturesTest : public ImageTest {
 protected:
  void SetUp() override {
    // Only this area's members: the others are not needed here.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const DemoMember& m : DemoMembers()) {
      // A result of 0 from rfind with start 0 means that the name begins with the folder. make()
      // runs only for members that pass, so the other members are never built.
      if (m.name.rfind(std::string(kDemoImagesFolder) + "img_final\\", 0) == 0 &&
          (m.name.find(".jpg") != std::string::npos || m.name.find(".png") != std::string::npos)) {
        files[m.name] = m.make();
      }
    }
    Serve(files);
  }

  // Archive names carry the images folder in front, while the kDemo constants are relative to it.
  static String Picture(const char* name) { return Name(std::string(kDemoImagesFolder) + name); }
};

TEST_F(DemoPicturesTest, EachKindOfPictureLoads) {
  const struct {
    const char* name;
    int width, height;
    bool alpha;
  } cases[] = {
      {kDemoLogoPicture, 192, 64, false},      {kDemoBaseIconPicture, 32, 32, true},
      {kDemoAlphaPngPicture, 24, 24, true},    {kDemoPalettePngPicture, 16, 16, true},
      {kDemoOuterBackground, 150, 150, false},
  };
  for (const auto& c : cases) {
    Surface* s = Keep(LoadImage(&app_, Picture(c.name)));
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->Width(), c.width) << c.name;
    EXPECT_EQ(s->Height(), c.height) << c.name;
    // An opaque picture has no alpha plane at all, so Alpha() is null for it and not a plane full
    // of 255.
    EXPECT_EQ(s->Alpha() != nullptr, c.alpha) << c.name;
  }
}

TEST_F(DemoPicturesTest, PaletteTransparencyGivesSeeThroughCorners) {
  Surface* s = Keep(LoadImage(&app_, Picture(kDemoPalettePngPicture)));
  ASSERT_NE(s, nullptr);
  // The values are exact because PNG keeps them without loss: the corner is fully clear and the
  // middle of the 16x16 picture fully opaque.
  EXPECT_EQ(AlphaAt(*s, 0, 0), 0);
  EXPECT_EQ(AlphaAt(*s, 8, 8), 255);
}

TEST_F(DemoPicturesTest, AimStripCutsIntoItsFrames) {
  ImageStripState state;
  std::string folder = std::string(kFolder) + kDemoImagesFolder;
  // The strip loader takes names relative to the images folder.
  struct DemoApp : ImageApp {
    // Returns the served folder together with the images folder, so a bare strip name resolves to
    // the full member name.
    String GetImagesFolder() override { return String(folderText.c_str()); }
    std::string folderText;
  };
  DemoApp app;
  app.folderText = folder;
  // The archive moves from the fixture's app to this one, and clearing the old pointer leaves a
  // single app holding it.
  app.mainArchive = app_.mainArchive;
  app_.mainArchive = nullptr;
  ASSERT_TRUE(LoadImageStripJpeg(state, kDemoAimFrames, kDemoAimFrames, kDemoAimStrip,
                                 kDemoAimStripAlpha, true, &app));
  ASSERT_EQ(state.frameCount, kDemoAimFrames);
  for (int i = 0; i < kDemoAimFrames; ++i) {
    EXPECT_EQ(state.frames[i]->Width(), kDemoAimFrameSize);
    ASSERT_NE(state.frames[i]->Alpha(), nullptr);
    // The cross hair's centre is drawn, its corners are not.
    EXPECT_GT(AlphaAt(*state.frames[i], 10, 10), 200);
    EXPECT_LT(AlphaAt(*state.frames[i], 1, 1), 50);
  }
  // The frames belong to the strip state and were never passed to Keep(), so they are released
  // here.
  FreeImageStrip(state);
}

}  // namespace
