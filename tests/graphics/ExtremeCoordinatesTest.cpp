// Draws given coordinates and sizes at the ends of the int range. A
// rectangle must land exactly where the same rectangle with its corners held
// just outside the surface lands, and a picture placed far off draws nothing;
// the sanitizer build reports any sum that leaves the int range on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/RotatedBlit.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/SurfaceRoutines.h"
#include "tests/graphics/SurfaceTestSupport.h"

namespace {

// Far enough that the small test picture cannot reach the destination, yet still an ordinary int.
// It serves both as a coordinate and as the threshold for "far off".
constexpr int kFar = 1 << 30;

// Destination 5 x 4 (turned surfaces keep that buffer).
constexpr int kW = 5, kH = 4;

// The surface starts black and the draws use white or light colours, so comparing with kBlack
// shows what was touched.
std::unique_ptr<Surface> Destination(int orientation) {
  auto d = MakeSurface(kW, kH, kBlack);
  d->SetOrientation(orientation);
  return d;
}

enum class RectOp { Fill, Outline, Blend, Add };

const char* RectOpName(RectOp op) {
  switch (op) {
    case RectOp::Fill: return "Fill";
    case RectOp::Outline: return "Outline";
    case RectOp::Blend: return "Blend";
    case RectOp::Add: return "Add";
  }
  // Each enumerator returns above; this only gives the function a value for a number outside the
  // enum.
  return "";
}

// Sends one rectangle to the chosen routine, always in white, so the same test body can drive two
// Surface methods and two free functions.
void DrawRectOp(RectOp op, Surface* d, int x, int y, int w, int h) {
  switch (op) {
    case RectOp::Fill:
      d->FillRect(x, y, w, h, 255, 255, 255);
      break;
    case RectOp::Outline:
      d->DrawRect(x, y, w, h, 255, 255, 255);
      break;
    case RectOp::Blend:
      BlendRect(nullptr, d, x, y, w, h, 255, 255, 255, 128);
      break;
    case RectOp::Add:
      AddColourRect(nullptr, d, x, y, w, h, 255, 255, 255);
      break;
  }
}

// A negative width or height runs back from the corner. The name becomes part of a test name, so
// it may hold only letters, digits and underscores and must be unique.
struct ExtremeRect {
  const char* name;
  int x, y, w, h;
};

// The far edge x + w is what matters in each row. FarLeftAcross ends at -2147483600 + 2147483647 =
// 47 and so crosses the whole surface, MaxBackToInside ends exactly at 0, and NearMaxPlusWidth
// ends beyond INT_MAX, where an int sum would overflow.
const ExtremeRect kRects[] = {
    {"NearMaxPlusWidth", 2147483640, 0, 100, 2},
    {"MaxPlusMax", INT_MAX, 0, INT_MAX, 3},
    {"InsideToBeyondMax", 2, 1, INT_MAX, INT_MAX},
    {"NegativeBeyondMin", -5, 0, INT_MIN, 3},
    {"InsideBackToMin", 3, 2, INT_MIN, INT_MIN},
    {"MinPlusMax", INT_MIN, 0, INT_MAX, 3},
    {"FarLeftAcross", -2147483600, 1, INT_MAX, 1},
    {"MinMin", INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    {"MaxNegative", INT_MAX, INT_MAX, -1, -1},
    {"MaxBackToInside", INT_MAX, 1, INT_MIN + 1, 2},
};

// GoogleTest finds this by argument-dependent lookup and prints the rectangle in failure messages
// instead of its raw bytes.
void PrintTo(const ExtremeRect& r, std::ostream* os) {
  *os << r.name << " (" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The corner held to a box a few pixels larger than any side of the
// destination, which changes nothing that is drawn.
int Tame(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -16, 16)); }

class ExtremeRectTest
    : public testing::TestWithParam<std::tuple<RectOp, ExtremeRect, int>> {};

TEST_P(ExtremeRectTest, LandsWhereTheTamedRectangleLands) {
  const auto [op, r, orientation] = GetParam();
  // The far corner is summed in 64 bits because x + w may not fit an int, and signed overflow
  // would make the expected rectangle itself undefined.
  const int64_t x1 = int64_t{r.x} + r.w, y1 = int64_t{r.y} + r.h;
  const int tx = Tame(r.x), ty = Tame(r.y);
  auto extreme = Destination(orientation);
  auto tamed = Destination(orientation);
  DrawRectOp(op, extreme.get(), r.x, r.y, r.w, r.h);
  // The size is recomputed from the two held corners, not held itself. For x = 2 and w = INT_MAX
  // the far edge becomes 16 and the width 14; for x = 3 and w = INT_MIN it becomes -16 and the
  // width -19, so the direction is kept.
  DrawRectOp(op, tamed.get(), tx, ty, Tame(x1) - tx, Tame(y1) - ty);
  EXPECT_EQ(AllPixels(*extreme), AllPixels(*tamed));
}

// Four operations, ten rectangles and three orientations make 120 tests.
INSTANTIATE_TEST_SUITE_P(
    Rects, ExtremeRectTest,
    testing::Combine(testing::Values(RectOp::Fill, RectOp::Outline, RectOp::Blend, RectOp::Add),
                     testing::ValuesIn(kRects), testing::Values(0, 1, 2)),
    [](const auto& info) {
      // Produces names such as Fill_MinMin_Turn0. All three parameters take part, since GoogleTest
      // rejects duplicate names.
      return std::string(RectOpName(std::get<0>(info.param))) + "_" +
             std::get<1>(info.param).name + "_Turn" + std::to_string(std::get<2>(info.param));
    });

// A corner near the int limit, and one that a wrapped sum turns around.
TEST(ExtremeRect, FillNearTheTopOfTheRangeDrawsNothingAndWideFillsReachTheEdge) {
  auto d = Destination(0);
  d->FillRect(2147483640, 0, 100, 2, 255, 255, 255);
  EXPECT_TRUE(ChangedPixels(*d, kBlack).empty());
  // The same destination can be reused because the first fill must leave it black. Here 3 +
  // INT_MAX does not fit an int, and a wrapped negative edge would lose the four corner pixels.
  d->FillRect(3, 2, INT_MAX, INT_MAX, 255, 255, 255);
  EXPECT_EQ(ChangedPixels(*d, kBlack),
            (std::vector<std::pair<int, int>>{{3, 2}, {4, 2}, {3, 3}, {4, 3}}));
}

// The image test picks entries from this table modulo 10, so a change in its length needs the same
// change there.
const int kValues[] = {INT_MIN, INT_MIN + 1, -kFar, -1, 0, 1, 3, kFar, INT_MAX - 7, INT_MAX};

enum class ImageOp {
  Blit, Draw, Mask, Additive, BlendTo, CopyPixels, CopyAlpha, SubRect, SubRectAdd, SubRectTint,
  Scaled, CopyClip, Lines, Rotated, RotatedMask, RotatedAdd, RotatedPivot
};

// Only operations listed here are run; a new enumerator also needs an entry in this list and a
// case in DrawImageOp.
const ImageOp kImageOps[] = {
    ImageOp::Blit,       ImageOp::Draw,        ImageOp::Mask,      ImageOp::Additive,
    ImageOp::BlendTo,    ImageOp::CopyPixels,  ImageOp::CopyAlpha, ImageOp::SubRect,
    ImageOp::SubRectAdd, ImageOp::SubRectTint, ImageOp::Scaled,    ImageOp::CopyClip,
    ImageOp::Lines,      ImageOp::Rotated,     ImageOp::RotatedMask, ImageOp::RotatedAdd,
    ImageOp::RotatedPivot};

// Only the point places the picture: far off, nothing may change.
bool PlacedByThePointOnly(ImageOp op) {
  switch (op) {
    case ImageOp::Blit:
    case ImageOp::Draw:
    case ImageOp::Mask:
    case ImageOp::Additive:
    case ImageOp::BlendTo:
    case ImageOp::CopyPixels:
    case ImageOp::CopyAlpha:
    case ImageOp::Rotated:
    case ImageOp::RotatedMask:
    case ImageOp::RotatedAdd:
      return true;
    // These take lengths, source rectangles or a pivot that may bring pixels back into view. A
    // line from -kFar with length INT_MAX, for example, ends at kFar - 1 and rightly crosses the
    // surface.
    default:
      return false;
  }
}

// One set of numbers serves all operations, each taking the fields it needs; the rotated pivot
// draw uses sx and sy as its pivot.
struct Args {
  int x, y, w, h, sx, sy, sw, sh;
};

void DrawImageOp(ImageOp op, const RotationTables& tables, Surface* s, Surface* d, const Args& a) {
  switch (op) {
    case ImageOp::Blit:
      s->Blit(d, a.x, a.y, a.w, a.h, 0);
      break;
    case ImageOp::Draw:
      s->Draw(d, a.x, a.y, 0, 0, 0, 0);
      // The first call passes zero sizes; this one adds the extreme sizes, a flip bit and an alpha
      // offset.
      s->Draw(d, a.x, a.y, a.w, a.h, 1, -10);
      break;
    case ImageOp::Mask:
      s->DrawMask(d, 255, 255, 255, a.x, a.y, a.w, a.h, 2, 0);
      break;
    case ImageOp::Additive:
      s->DrawAdditive(d, 255, 255, 255, a.x, a.y, a.w, a.h, 3, 0);
      break;
    case ImageOp::BlendTo:
      s->BlendTo(d, a.x, a.y);
      break;
    case ImageOp::CopyPixels:
      s->CopyPixelsTo(d, a.x, a.y, a.w, a.h);
      break;
    case ImageOp::CopyAlpha:
      s->CopyAlphaTo(d, a.x, a.y, a.w, a.h);
      break;
    case ImageOp::SubRect:
      s->DrawSubRect(d, a.x, a.y, a.w, a.h, a.sx, a.sy, 0);
      break;
    case ImageOp::SubRectAdd:
      s->DrawSubRectAdditive(d, a.x, a.y, a.w, a.h, a.sx, a.sy, 0);
      break;
    case ImageOp::SubRectTint:
      s->DrawSubRectTinted(d, 10, 20, 30, a.x, a.y, a.w, a.h, a.sx, a.sy, 0);
      break;
    case ImageOp::Scaled:
      s->DrawScaled(d, a.x, a.y, a.w, a.h, a.sx, a.sy, a.sw, a.sh, 1, 0);
      break;
    case ImageOp::CopyClip:
      CopyClipped(d, s, a.x, a.y, a.w, a.h, a.sx, a.sy, a.sw, a.sh);
      break;
    case ImageOp::Lines:
      // Lines go straight onto the destination and leave the source unused.
      d->DrawHLine(a.x, a.w, a.y, 255, 255, 255, 200);
      d->DrawVLine(a.x, a.y, a.h, 255, 255, 255, 200);
      break;
    case ImageOp::Rotated: {
      // The point is oriented in local copies, so BlitRotatedOpaque below still receives the
      // coordinates as given.
      int x = a.x, y = a.y;
      tables.OrientPoint(d, x, y);
      tables.DrawRotated(s, d, x, y, 256 * 30, 65536);
      BlitRotatedOpaque(tables, s, d, a.x, a.y, 256 * 45, 40000);
      break;
    }
    case ImageOp::RotatedMask:
      tables.DrawRotatedMask(s, d, a.x, a.y, 256 * 90, 65536, 255, 255, 255, 0);
      break;
    case ImageOp::RotatedAdd:
      tables.DrawRotatedAdditive(s, d, a.x, a.y, 256 * 200, 70000, 0, 0, 0, -10);
      break;
    case ImageOp::RotatedPivot:
      tables.DrawRotatedPivot(s, d, a.x, a.y, 256 * 10, a.sx, a.sy, 65536);
      break;
  }
}

class ExtremeImageTest : public testing::TestWithParam<std::tuple<ImageOp, int>> {};

TEST_P(ExtremeImageTest, StaysInRangeAndFarOffDrawsNothing) {
  const auto [op, orientation] = GetParam();
  RotationTables tables(nullptr, 360);
  // The rotated draws depend on these tables, so the test stops here if they cannot be built.
  ASSERT_TRUE(tables.Build());
  auto src = MakeSurface(3, 2, kWhite, 200);
  src->SetOrientation(orientation);
  const int sizes[][2] = {{0, 0}, {INT_MAX, INT_MAX}, {INT_MIN, 2}, {2, INT_MAX - 7}};
  for (int x : kValues) {
    for (int y : kValues) {
      for (int k = 0; k < 4; ++k) {
        // The strides spread the source arguments over the table: sx takes INT_MIN, -1, 3 and
        // INT_MAX, and sy takes -kFar, INT_MAX, 3 and -1. The source size walks the size list
        // backwards, so it differs from the drawn size.
        const Args a{x, y, sizes[k][0], sizes[k][1], kValues[(k * 3) % 10],
                     kValues[(k * 7 + 2) % 10], sizes[3 - k][0], sizes[3 - k][1]};
        auto dst = Destination(orientation);
        DrawImageOp(op, tables, src.get(), dst.get(), a);
        // Widened first because the absolute value of INT_MIN does not fit an int. One far axis is
        // enough to put the picture out of sight.
        const bool far = std::abs(int64_t{x}) >= kFar || std::abs(int64_t{y}) >= kFar;
        // For the remaining operations nothing is compared; running them matters for the range
        // checks of a sanitizer build.
        if (far && PlacedByThePointOnly(op)) {
          EXPECT_TRUE(ChangedPixels(*dst, kBlack).empty())
              << "at " << x << "," << y << " size " << a.w << "," << a.h;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Draws, ExtremeImageTest,
                         testing::Combine(testing::ValuesIn(kImageOps), testing::Values(0, 1, 2)));

// A frame cut from a picture with an extreme rectangle holds only the part
// that lies inside it.
TEST(ExtremeRect, SubImageTakesOnlyWhatIsInside) {
  auto src = MakeSurface(4, 3, kWhite);
  Surface frame(nullptr);
  // The start lies beyond the four columns, so nothing is left to cut and the call must report
  // failure. The same frame is then attached successfully.
  EXPECT_FALSE(frame.AttachSubImage(src.get(), INT_MAX - 1, 0, INT_MAX, 3));
  ASSERT_TRUE(frame.AttachSubImage(src.get(), 2, 1, INT_MAX, INT_MAX));
  // From (2, 1) in a 4 x 3 picture, 4 - 2 columns and 3 - 1 rows remain.
  EXPECT_EQ(frame.BufferWidth(), 2);
  EXPECT_EQ(frame.BufferHeight(), 2);
}

}  // namespace
