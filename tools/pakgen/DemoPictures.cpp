// Pictures of the demo archive: every kind the image loaders tell apart, each
// drawn from a formula so the archive needs no stored art.
#include "tools/pakgen/DemoPictures.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/DemoOuterBackground.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

// Prefix that Member() puts before each picture name below; there is no separator added in
// between, so the closing backslash has to stay.
const char kDemoImagesFolder[] = "Images\\";
const char kDemoLogoPicture[] = "img_final\\_pak_vendrake.jpg";
const char kDemoBaseIconPicture[] = "img_final\\_pak_base_icon.jpg";
const char kDemoAlphaPngPicture[] = "img_final\\_pak_kind_rgba.png";
const char kDemoPalettePngPicture[] = "img_final\\_pak_kind_palette.png";
const char kDemoAimStrip[] = "img_final\\_pak_aim.jpg";
// Spelled out by hand, yet it follows the pattern AlphaMember() builds: the colour picture's name
// with "_a" before ".jpg". Rename both strips together.
const char kDemoAimStripAlpha[] = "img_final\\_pak_aim_a.jpg";
const char kDemoOuterBackground[] = "img_final\\outer_bg\\outerbg.jpg";

namespace {

// 0..255 by distance from the centre: 255 inside radius, fading to 0 over edge.
uint8_t Disc(double x, double y, double cx, double cy, double radius, double edge) {
  // The fade is linear: with radius 11 and edge 4, a distance of 13 gives 255 * 2 / 4, cut to 127.
  // An edge of 0 gives a hard rim, since the two early returns then cover every distance and the
  // division is not reached.
  const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
  if (d <= radius) return 255;
  if (d >= radius + edge) return 0;
  return static_cast<uint8_t>(255.0 * (radius + edge - d) / edge);
}

std::vector<uint8_t> OuterBackground() { return DemoOuterBackgroundJpeg(); }

// Shared by the icon and its alpha plane, which must match in size. The disc's centre of 16 in
// BaseIconAlpha is half of this and does not follow it.
constexpr int kIconSize = 32;

std::vector<uint8_t> BaseIcon() {
  std::vector<uint8_t> rgb(kIconSize * kIconSize * 3);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      uint8_t* p = &rgb[(y * kIconSize + x) * 3];
      // The ramps stay within a byte for a 32 pixel side: red ends at 40 + 31 * 6 = 226, green at
      // 200 - 31 * 4 = 76. A larger icon would wrap them.
      p[0] = static_cast<uint8_t>(40 + x * 6);
      p[1] = static_cast<uint8_t>(200 - y * 4);
      p[2] = 60;
    }
  }
  return EncodeJpeg(kIconSize, kIconSize, 3, rgb, 92);
}

// Grey, the same size as the icon: the loader takes the first sample.
std::vector<uint8_t> BaseIconAlpha() {
  std::vector<uint8_t> grey(kIconSize * kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      grey[y * kIconSize + x] = Disc(x + 0.5, y + 0.5, 16, 16, 11, 4);
    }
  }
  return EncodeJpeg(kIconSize, kIconSize, 1, grey, 95);
}

std::vector<uint8_t> AlphaPng() {
  const int size = 24;
  std::vector<uint8_t> rgba(size * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &rgba[(y * size + x) * 4];
      p[0] = 230;
      p[1] = static_cast<uint8_t>(80 + x * 5);
      p[2] = static_cast<uint8_t>(40 + y * 5);
      // Opaque within 7 pixels and clear from 11, so the outermost pixels, at least 11.5 from the
      // centre, are fully transparent and the ring between holds partial alpha.
      p[3] = Disc(x + 0.5, y + 0.5, 12, 12, 7, 4);
    }
  }
  return EncodePng(size, size, PngColour::Rgba, rgba);
}

// Four palette entries; entry 0 is see-through and entry 3 half so.
std::vector<uint8_t> PalettePng() {
  const int size = 16;
  std::vector<uint8_t> indices(size * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Doubled coordinates keep the centre, 7.5, in whole numbers. The limits are therefore
      // squared diameters: 15, 12 and 7 pixels across. Pixel (0, 7) gives 225 + 1 = 226 and takes
      // entry 0; (1, 7) gives 170 and takes entry 3.
      const int dx = x * 2 - 15, dy = y * 2 - 15;
      const int d = dx * dx + dy * dy;
      indices[y * size + x] = d > 225 ? 0 : d > 144 ? 3 : d > 49 ? 1 : 2;
    }
  }
  const std::vector<uint8_t> palette = {0, 0, 0, 250, 210, 40, 200, 30, 30, 255, 255, 255};
  // One alpha byte for each R, G, B triple above, in the same order.
  const std::vector<uint8_t> trns = {0, 255, 255, 128};
  return EncodePng(size, size, PngColour::Palette, indices, palette, trns);
}

// Five frames of a turning cross hair, side by side.
std::vector<uint8_t> AimStrip(bool alpha) {
  const int cell = kDemoAimFrameSize, w = cell * kDemoAimFrames, h = cell;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * (alpha ? 1 : 3));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int frame = x / cell;
      const double cx = frame * cell + cell / 2.0, cy = cell / 2.0;
      const double angle = frame * 0.3;
      // Turns the pixel back by the frame's angle, so the bar test below can treat the cross as
      // upright. The last frame stands at 1.2 radians; a cross repeats after about 1.57, so
      // looping to frame 0 continues the turn.
      const double u = (x + 0.5 - cx) * std::cos(angle) + (y + 0.5 - cy) * std::sin(angle);
      const double v = -(x + 0.5 - cx) * std::sin(angle) + (y + 0.5 - cy) * std::cos(angle);
      // Arms are 3 pixels wide and end 9 pixels from the centre, inside the 10 pixel half cell, so
      // no frame spills into its neighbour. Colour and alpha strips share this test and line up.
      const bool bar = (std::fabs(u) < 1.5 || std::fabs(v) < 1.5) && u * u + v * v < 81;
      const size_t i = static_cast<size_t>(y) * w + x;
      if (alpha) {
        out[i] = bar ? 255 : 0;
      } else {
        out[i * 3] = static_cast<uint8_t>(bar ? 255 : 40 * frame);
        out[i * 3 + 1] = static_cast<uint8_t>(bar ? 60 : 0);
        out[i * 3 + 2] = static_cast<uint8_t>(bar ? 40 : 0);
      }
    }
  }
  return EncodeJpeg(w, h, alpha ? 1 : 3, out, 95);
}

std::string Member(const char* picture) { return std::string(kDemoImagesFolder) + picture; }

std::string AlphaMember(const char* picture) {
  std::string name = Member(picture);
  // Drops the last four characters, so the picture needs a three-letter extension:
  // "_pak_base_icon.jpg" becomes "_pak_base_icon_a.jpg".
  return name.substr(0, name.size() - 4) + "_a.jpg";
}

}  // namespace

// Appends entries that hold a function, not bytes: a picture is drawn when its entry's function is
// called. The lambdas bind AimStrip's argument to fit that form. JPEG and PNG data is already
// compressed, so the members are stored as is.
void AddPictureMembers(std::vector<DemoMember>& members) {
  members.push_back({Member(kDemoOuterBackground), ZipWriter::kStored, OuterBackground});
  members.push_back({Member(kDemoBaseIconPicture), ZipWriter::kStored, BaseIcon});
  members.push_back({AlphaMember(kDemoBaseIconPicture), ZipWriter::kStored, BaseIconAlpha});
  members.push_back({Member(kDemoAlphaPngPicture), ZipWriter::kStored, AlphaPng});
  members.push_back({Member(kDemoPalettePngPicture), ZipWriter::kStored, PalettePng});
  members.push_back({Member(kDemoAimStrip), ZipWriter::kStored, [] { return AimStrip(false); }});
  members.push_back(
      {Member(kDemoAimStripAlpha), ZipWriter::kStored, [] { return AimStrip(true); }});
}
