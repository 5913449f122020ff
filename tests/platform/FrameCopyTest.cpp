// The frame-buffer copies against the rule they follow, one pixel at a time:
// every pixel lands where its strides say and no other byte is written.
#include "engine/platform/FrameCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct CopyCase {
  const char* name;
  int width;
  int height;
  int sourcePitch;  // pixels
  int xStride;      // bytes
  int yStride;      // bytes
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

constexpr uint8_t kUntouched = 0xA5;

// A frame buffer big enough for any case, with the origin placed so that
// negative strides stay inside it.
struct Panel {
  explicit Panel(size_t bytes) : storage(bytes * 2 + 64, kUntouched) {}
  uint8_t* Origin() { return storage.data() + storage.size() / 2; }
  std::vector<uint8_t> storage;
};

// Room for either copy: the turned one walks each stride along the other side.
size_t Span(const CopyCase& c) {
  auto magnitude = [](long v) { return static_cast<size_t>(v < 0 ? -v : v); };
  return (magnitude(c.xStride) + magnitude(c.yStride)) * (std::max(c.width, c.height) + 1);
}

std::vector<uint16_t> Pattern(const CopyCase& c) {
  std::vector<uint16_t> source(static_cast<size_t>(c.sourcePitch) * c.height);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i * 40503u + 7);
  return source;
}

// Writes into expected what the copy must write: source (x, y) at
// origin + x * xStep + y * yStep.
void Expect(const std::vector<uint16_t>& source, const CopyCase& c, Panel& expected,
            long xStep, long yStep) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      std::memcpy(expected.Origin() + x * xStep + y * yStep,
                  &source[static_cast<size_t>(y) * c.sourcePitch + x], 2);
    }
  }
}

// The first differing byte, as offset from the origin, for a readable failure.
::testing::AssertionResult SameBytes(Panel& got, Panel& want) {
  for (size_t i = 0; i < got.storage.size(); ++i) {
    if (got.storage[i] != want.storage[i]) {
      return ::testing::AssertionFailure()
             << "byte " << static_cast<long>(i) - static_cast<long>(got.storage.size() / 2)
             << " is " << int(got.storage[i]) << ", wants " << int(want.storage[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

const CopyCase kCases[] = {
    {"PaddedRows", 480, 40, 480, 2, 1024},
    {"PaddedRowsFromAWiderSource", 37, 11, 50, 2, 100},
    {"OnePixel", 1, 1, 1, 2, 2},
    {"OneRow", 29, 1, 29, 2, 64},
    {"OneColumn", 1, 19, 3, 2, 64},
    {"BlocksOnly", 16, 24, 16, 2, 48},
    {"BlocksAndEdges", 23, 17, 25, 2, 60},
    {"BottomUp", 21, 13, 21, 2, -64},
    {"RightToLeft", 21, 13, 21, -2, 64},
    {"ColumnMajor", 19, 26, 19, 64, 2},
    {"ColumnMajorUpwards", 19, 26, 19, -64, 2},
    {"Scattered", 9, 10, 9, 6, 90},
    {"PortraitPanelForALandscapePicture", 320, 24, 320, 2, 480},
    {"PortraitPanelPadded", 41, 27, 44, 2, 512},
};

class FrameCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(FrameCopy, StridedCopyWritesEveryPixelAndNothingElse) {
  const CopyCase& c = GetParam();
  const std::vector<uint16_t> source = Pattern(c);
  Panel got(Span(c)), want(Span(c));
  Expect(source, c, want, c.xStride, c.yStride);
  CopyPixelsStrided(source.data(), c.width, c.height, c.sourcePitch, got.Origin(), c.xStride,
                    c.yStride);
  EXPECT_TRUE(SameBytes(got, want));
}

// Source (x, y) goes to origin + y * xStride - x * yStride.
TEST_P(FrameCopy, TurnedCopyWritesEveryPixelAndNothingElse) {
  const CopyCase& c = GetParam();
  const std::vector<uint16_t> source = Pattern(c);
  Panel got(Span(c)), want(Span(c));
  Expect(source, c, want, -static_cast<long>(c.yStride), c.xStride);
  CopyPixelsTurned(source.data(), c.width, c.height, c.sourcePitch, got.Origin(), c.xStride,
                   c.yStride);
  EXPECT_TRUE(SameBytes(got, want));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrameCopy, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameCopyEmpty, NothingIsWrittenForAnEmptyPicture) {
  const uint16_t source[4] = {1, 2, 3, 4};
  Panel got(64), want(64);
  CopyPixelsStrided(source, 0, 2, 2, got.Origin(), 2, 8);
  CopyPixelsTurned(source, 2, 0, 2, got.Origin(), 2, 8);
  EXPECT_TRUE(SameBytes(got, want));
}

}  // namespace
