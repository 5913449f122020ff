#include "engine/graphics/Surface.h"
#include "tests/app/AppFixture.h"

namespace {

// Left and right border strips of 20 pixels around a 200 x 320 picture.
class BordersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = std::make_unique<TestApp>();
    app_->borderWidth = 20;
    ASSERT_TRUE(app_->CreateBackBuffer(240, 320, 20, 0));
    ASSERT_TRUE(app_->CreateBorderSurfaces(240, 320, 20, 0));
  }

  Surface* Picture(int w, int h, int r, int g, int b) {
    Surface* s = app_->NewSurface();
    EXPECT_TRUE(s->Create(w, h));
    s->FreeAlpha();
    s->Clear(r, g, b);
    return s;
  }

  static uint16_t At(const Surface* s, int x, int y) {
    return static_cast<const uint16_t*>(s->Pixels())[y * s->BufferWidth() + x];
  }

  std::unique_ptr<TestApp> app_;
};

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

TEST_F(BordersTest, PictureAHugsThePictureFromBothSides) {
  app_->borderPictureA = Picture(8, 10, 255, 0, 0);
  app_->RedrawBorders();
  EXPECT_EQ(app_->fullRedraw, 0);
  const Surface* a = app_->borderSurfaceA;
  const Surface* b = app_->borderSurfaceB;
  // Strip A: at the right, centred vertically.
  EXPECT_EQ(At(a, 12, 155), kRed);
  EXPECT_EQ(At(a, 19, 164), kRed);
  EXPECT_EQ(At(a, 11, 155), 0);
  EXPECT_EQ(At(a, 12, 154), 0);
  EXPECT_EQ(At(a, 12, 165), 0);
  // Strip B: at the left, centred vertically.
  EXPECT_EQ(At(b, 0, 155), kRed);
  EXPECT_EQ(At(b, 7, 164), kRed);
  EXPECT_EQ(At(b, 8, 155), 0);
}

TEST_F(BordersTest, PicturesBAndCTakePrecedence) {
  app_->borderPictureA = Picture(8, 10, 255, 0, 0);
  app_->borderPictureB = Picture(6, 4, 0, 255, 0);
  app_->borderPictureC = Picture(6, 4, 0, 0, 255);
  app_->RedrawBorders();
  const Surface* a = app_->borderSurfaceA;
  const Surface* b = app_->borderSurfaceB;
  // B centred horizontally at the bottom of strip A, C centred at the top of strip B.
  EXPECT_EQ(At(a, 7, 316), kGreen);
  EXPECT_EQ(At(a, 12, 319), kGreen);
  EXPECT_EQ(At(a, 7, 315), 0);
  EXPECT_EQ(At(a, 12, 155), 0);
  EXPECT_EQ(At(b, 7, 0), kBlue);
  EXPECT_EQ(At(b, 12, 3), kBlue);
  EXPECT_EQ(At(b, 7, 4), 0);
  EXPECT_EQ(At(b, 0, 155), 0);
}

TEST_F(BordersTest, NothingIsDrawnWithoutAFullRedraw) {
  app_->borderPictureA = Picture(8, 10, 255, 0, 0);
  app_->fullRedraw = 0;
  app_->RedrawBorders();
  EXPECT_EQ(At(app_->borderSurfaceA, 12, 155), 0);
}

// With a border width the close corner lives in strip B, which is only
// presented on a full redraw.
TEST_F(BordersTest, CloseCornerGoesToStripBOnAFullRedraw) {
  app_->closeCornerImage = Picture(5, 5, 255, 255, 255);
  app_->closeCornerPressedImage = Picture(5, 5, 255, 0, 0);
  app_->fullRedraw = 0;
  app_->DrawCloseCorner();
  EXPECT_EQ(At(app_->borderSurfaceB, 19, 0), 0);
  app_->fullRedraw = 1;
  app_->DrawCloseCorner();
  EXPECT_EQ(At(app_->borderSurfaceB, 15, 0), kWhite);
  EXPECT_EQ(At(app_->borderSurfaceB, 19, 4), kWhite);
  EXPECT_EQ(At(app_->borderSurfaceB, 14, 0), 0);
  EXPECT_EQ(At(app_->backBuffer, 199, 0), 0);
  app_->closeCornerPressed = 1;
  app_->DrawCloseCorner();
  EXPECT_EQ(At(app_->borderSurfaceB, 17, 2), kRed);
}

}  // namespace
