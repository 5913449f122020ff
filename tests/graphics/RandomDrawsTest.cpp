// Every drawing operation with random rectangles, offsets and orientations on
// small exactly-sized surfaces. Nothing is checked but that every write stays
// in bounds: the sanitizer build turns any stray access into a failure, and
// the guard pixels around a sub-view catch writes past a row's end.
#include <gtest/gtest.h>

#include <random>

#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

class RandomDraws : public testing::Test {
 protected:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::unique_ptr<Surface> RandomSurface() {
    auto s = std::make_unique<Surface>(nullptr);
    EXPECT_TRUE(s->Create(Pick(1, 19), Pick(1, 19)));
    auto* p = static_cast<uint16_t*>(s->Pixels());
    for (int i = 0; i < s->BufferWidth() * s->BufferHeight(); ++i) {
      p[i] = static_cast<uint16_t>(random_());
      s->Alpha()[i] = static_cast<uint8_t>(Pick(0, 3) == 0 ? 0 : Pick(0, 255));
    }
    switch (Pick(0, 5)) {
      case 0:
        s->FreeAlpha();
        break;
      case 1:
        s->AlphaToColourKey();
        break;
      case 2:
        s->FreePixels();
        break;  // an alpha plane alone
      default:
        break;
    }
    if (Pick(0, 4) == 0) s->SetOrientation(Pick(1, 2));
    return s;
  }

  std::mt19937 random_{20240611};
};

TEST_F(RandomDraws, StayInsideEveryBuffer) {
  for (int round = 0; round < 4000; ++round) {
    auto src = RandomSurface();
    auto dst = RandomSurface();
    int x = Pick(-30, 30), y = Pick(-30, 30), w = Pick(-6, 30), h = Pick(-6, 30);
    int sx = Pick(-30, 30), sy = Pick(-30, 30), sw = Pick(-6, 30), sh = Pick(-6, 30);
    int flip = Pick(0, 3), offset = Pick(-300, 300);
    int r = Pick(0, 255), g = Pick(0, 255), b = Pick(0, 255), alpha = Pick(-10, 300);
    switch (round % 22) {
      case 0:
        src->Draw(dst.get(), x, y, w, h, flip, offset);
        break;
      case 1:
        src->Blit(dst.get(), x, y, w, h, flip);
        break;
      case 2:
        src->DrawScaled(dst.get(), x, y, w, h, sx, sy, sw, sh, flip, offset);
        break;
      case 3:
        src->DrawMask(dst.get(), r, g, b, x, y, w, h, flip, offset);
        break;
      case 4:
        src->DrawAdditive(dst.get(), r, g, b, x, y, w, h, flip, offset);
        break;
      case 5:
        src->DrawSubRect(dst.get(), x, y, w, h, sx, sy, offset);
        break;
      case 6:
        src->DrawSubRectAdditive(dst.get(), x, y, w, h, sx, sy, offset);
        break;
      case 7:
        src->DrawSubRectTinted(dst.get(), r, g, b, x, y, w, h, sx, sy, offset);
        break;
      case 8:
        src->BlendTo(dst.get(), x, y);
        break;
      case 9:
        src->CopyPixelsTo(dst.get(), x, y, w, h);
        break;
      case 10:
        src->CopyAlphaTo(dst.get(), x, y, w, h);
        break;
      case 11:
        src->CopyRowTo(dst.get(), Pick(-5, 400), Pick(-5, 400), Pick(-5, 400));
        break;
      case 12:
        dst->FillRect(x, y, w, h, r, g, b);
        break;
      case 13:
        dst->DrawRect(x, y, w, h, r, g, b);
        break;
      case 14:
        dst->DrawHLine(x, x + w, y, r, g, b, alpha);
        dst->DrawVLine(x, y, y + h, r, g, b, alpha);
        break;
      case 15:
        BlendRect(nullptr, dst.get(), x, y, w, h, r, g, b, alpha);
        break;
      case 16:
        AddColourRect(nullptr, dst.get(), x, y, w, h, r, g, b);
        break;
      case 17:
        CopyClipped(dst.get(), src.get(), x, y, w, h, sx, sy, sw, sh);
        break;
      case 18: {
        Surface frame(nullptr);
        frame.AttachSubImage(src.get(), x, y, w, h);
        frame.Draw(dst.get(), sx, sy, 0, 0, 0, offset);
        break;
      }
      case 19:
        BlitScaled565(src.get(), dst.get(), x, y, w, h, sx, sy, sw, sh, flip, offset);
        break;
      case 20:
        Blit565(src.get(), dst.get(), x, y, w, h, flip, offset);
        break;
      case 21:
        dst->ShiftColour(Pick(-300, 300), Pick(-300, 300), Pick(-300, 300));
        dst->SetBrightness(Pick(-5, 600));
        break;
    }
  }
}

TEST_F(RandomDraws, RowsNeverSpillIntoTheirNeighbours) {
  // A destination whose pixels outside a window are a guard colour; every draw
  // aimed at a window-sized borrowed view must leave the guard alone.
  for (int round = 0; round < 2000; ++round) {
    auto src = RandomSurface();
    const int w = Pick(1, 12), h = Pick(1, 12);
    std::vector<uint16_t> memory((w + 2) * (h + 2), 0xBEEF);
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) memory[(row + 1) * (w + 2) + col + 1] = 0;
    }
    // Only the first row of the view is contiguous with the window; draw into
    // a one-row view so that any write past its end lands on a guard pixel.
    Surface view(nullptr);
    ASSERT_TRUE(view.BorrowPixels(&memory[w + 3], w, 1));
    int x = Pick(-20, 20), y = Pick(-3, 3), sx = Pick(-20, 20), sy = Pick(-20, 20);
    int cw = Pick(0, 25), ch = Pick(0, 25), offset = Pick(-255, 0), flip = Pick(0, 3);
    switch (round % 6) {
      case 0:
        src->Blit(&view, x, y, cw, ch, flip);
        break;
      case 1:
        src->DrawSubRect(&view, x, y, cw, ch, sx, sy, offset);
        break;
      case 2:
        src->DrawScaled(&view, x, y, cw, ch, sx, sy, Pick(0, 25), Pick(0, 25), flip, offset);
        break;
      case 3:
        src->DrawMask(&view, 1, 2, 3, x, y, 0, 0, flip, offset);
        break;
      case 4:
        view.FillRect(x, y, cw, ch, 9, 9, 9);
        break;
      case 5:
        BlendRect(nullptr, &view, x, y, cw, ch, 200, 10, 10, 100);
        break;
    }
    EXPECT_EQ(memory[w + 2], 0xBEEF) << "round " << round;      // left of the row
    EXPECT_EQ(memory[w + 3 + w], 0xBEEF) << "round " << round;  // right of the row
  }
}

}  // namespace
