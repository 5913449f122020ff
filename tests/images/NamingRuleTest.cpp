// Which files a picture name turns into: base.jpg with base_a.jpg, else
// base.png; only an exact-case ".jpg" or ".png" ending is cut.
#include <string>
#include <vector>

#include "engine/graphics/ImageLoader.h"
#include "tests/images/ImageTestSupport.h"

namespace {

// The members a case can serve; each kind has its own size, so the result
// tells which file was read.
std::vector<uint8_t> MemberBytes(const std::string& name) {
  // Every pic member is at least 8 wide and differs in size from small_a, so the tests can name
  // the file behind a result: 8 is pic.jpg, 10 is pic.JPG.jpg, 16 is pic.png. pic_a.jpg shares the
  // 8x8 size because an alpha plane has to match its picture.
  if (name == "pic.jpg") return EncodeJpeg(8, 8, 3, Flat(8, 8, {200, 30, 10}));
  if (name == "pic_a.jpg") return EncodeJpeg(8, 8, 1, Flat(8, 8, {100}));
  if (name == "small_a.jpg") return EncodeJpeg(4, 4, 1, Flat(4, 4, {100}));
  if (name == "pic.JPG.jpg") return EncodeJpeg(10, 10, 3, Flat(10, 10, {0, 0, 200}));
  if (name == "pic.png") return EncodePng(16, 16, PngColour::Rgba, Flat(16, 16, {9, 9, 9, 50}));
  // Five bytes hold no picture, which gives the tests a member that is present but does not
  // decode. A name missing from this list yields an empty vector instead.
  if (name == "broken.jpg") return {0xFF, 0xD8, 0xFF, 0x00, 0x12};
  return {};
}

// One row: the name asked for, the members that exist, and what the load has to return. The label
// becomes the test's name, so it must be unique and use only letters, digits or underscores.
struct NameCase {
  const char* label;
  const char* name;
  std::vector<std::string> members;
  int width;  // 0: no picture
  bool alpha;
};

// The width names the winner. With "pic.JPG" the ending stays, so the JPEG looked for is
// pic.JPG.jpg and the result is 10 wide, although pic.jpg is served too.
const NameCase kNameCases[] = {
    {"BaseNameFindsTheJpeg", "pic", {"pic.jpg"}, 8, false},
    {"JpegWithItsAlphaPlane", "pic.jpg", {"pic.jpg", "pic_a.jpg"}, 8, true},
    {"JpegWinsOverThePngAsked", "pic.png", {"pic.jpg", "pic.png"}, 8, false},
    {"PngWhenNoJpeg", "pic.png", {"pic.png"}, 16, true},
    {"JpegEndingCutThenPngFound", "pic.jpg", {"pic.png"}, 16, true},
    {"CapitalEndingNotCut", "pic.JPG", {"pic.jpg", "pic.JPG.jpg"}, 10, false},
    {"CapitalEndingFindsNothing", "pic.JPG", {"pic.jpg", "pic.png"}, 0, false},
    {"JpegAndAlphaWinOverPng", "pic", {"pic.jpg", "pic.png", "pic_a.jpg"}, 8, true},
    {"NoMembers", "pic", {}, 0, false},
};

// GoogleTest finds this by argument type and prints the label for a failing row instead of the raw
// bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NamingRuleTest : public ImageTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamingRuleTest, PicksTheFilesByName) {
  const NameCase& c = GetParam();
  std::map<std::string, std::vector<uint8_t>> files;
  for (const std::string& m : c.members) files[m] = MemberBytes(m);
  Serve(files);
  Surface* s = Keep(LoadImage(&app_, Name(c.name)));
  // Rows without a picture stop here, since the checks below dereference the surface.
  if (c.width == 0) {
    EXPECT_EQ(s, nullptr);
    return;
  }
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), c.width);
  EXPECT_EQ(s->Alpha() != nullptr, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(Names, NamingRuleTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ImageBaseNameTest, CutsOnlyAnExactJpgOrPngEnding) {
  const struct {
    const char* name;
    const char* base;
  } cases[] = {
      {"a.jpg", "a"},
      {"a.png", "a"},
      {"x.png.jpg", "x.png"},
      {".jpg", ".jpg"},
      {"abcd", "abcd"},
      {"a.PNG", "a.PNG"},
      {"a.Jpg", "a.Jpg"},
      {"a.jpeg", "a.jpeg"},
      {"a.gif", "a.gif"},
      {"dir\\b.png", "dir\\b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const String base = ImageBaseName(String(c.name));
    // EXPECT_STREQ tells a null pointer from "", so a null CStr() is mapped to "" for the empty
    // name.
    EXPECT_STREQ(base.CStr() ? base.CStr() : "", c.base) << c.name;
  }
}

TEST_F(ImageTest, AlphaFileThatDoesNotDecodeLeavesThePictureOpaque) {
  Serve({{"pic.jpg", MemberBytes("pic.jpg")}, {"pic_a.jpg", MemberBytes("broken.jpg")}});
  Surface* s = Keep(LoadImage(&app_, Name("pic")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Alpha(), nullptr);
}

TEST_F(ImageTest, AlphaFileOfAnotherSizeIsRefused) {
  Serve({{"pic.jpg", MemberBytes("pic.jpg")}, {"pic_a.jpg", MemberBytes("small_a.jpg")}});
  Surface* s = Keep(LoadImage(&app_, Name("pic")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Alpha(), nullptr);
  EXPECT_EQ(s->Width(), 8);
}

TEST_F(ImageTest, JpegThatDoesNotDecodeFallsBackToThePng) {
  Serve({{"pic.jpg", MemberBytes("broken.jpg")}, {"pic.png", MemberBytes("pic.png")}});
  Surface* s = Keep(LoadImage(&app_, Name("pic.jpg")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 16);
}

TEST_F(ImageTest, AlphaImageTakesTheJpegFirstThenThePng) {
  // The JPEG's grey is 100 and the PNG's alpha is 50, so the value read shows the source. JPEG is
  // lossy, hence the tolerance of 2; the PNG value further down is compared exactly.
  Serve({{"pic.jpg", MemberBytes("pic_a.jpg")}, {"pic.png", MemberBytes("pic.png")}});
  Surface* s = Keep(LoadAlphaImage(&app_, Name("pic.png")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 8);
  EXPECT_EQ(s->Pixels(), nullptr);
  EXPECT_NEAR(AlphaAt(*s, 3, 3), 100, 2);

  Serve({{"pic.png", MemberBytes("pic.png")}});
  s = Keep(LoadAlphaImage(&app_, Name("pic")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(AlphaAt(*s, 5, 5), 50);

  Serve({});
  EXPECT_EQ(Keep(LoadAlphaImage(&app_, Name("pic"))), nullptr);
}

TEST_F(ImageTest, EveryDecoderAnswersNullWithoutAnApplication) {
  // Both members exist and decode elsewhere in these tests, so the null application is what makes
  // each call return null.
  Serve({{"pic.jpg", MemberBytes("pic.jpg")}, {"pic.png", MemberBytes("pic.png")}});
  EXPECT_EQ(LoadImage(nullptr, Name("pic")), nullptr);
  EXPECT_EQ(LoadAlphaImage(nullptr, Name("pic")), nullptr);
  EXPECT_EQ(DecodeJpeg(nullptr, Name("pic.jpg")), nullptr);
  EXPECT_EQ(DecodeJpegAlpha(nullptr, Name("pic.jpg")), nullptr);
  EXPECT_EQ(DecodePng(nullptr, Name("pic.png")), nullptr);
  EXPECT_EQ(DecodePngAlpha(nullptr, Name("pic.png")), nullptr);
}

}  // namespace
