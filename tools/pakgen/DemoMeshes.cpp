// Building models for the demo archive: simple recognisable shapes (boxes
// with roofs, a windmill, a radar dish) and a texture strip for each building
// class. Faces are wound clockwise on screen as seen from outside, the way the
// triangle filler draws them, and sorted so that higher faces come first in
// the file: the renderer draws from the last face to the first.
#include "tools/pakgen/DemoMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

// Archive path of the meshes, complete with its leading "Images\". The texture folder below has no
// such prefix: AddMeshMembers adds it for the member name, while DemoTextureSetConfig writes the
// path without it.
const char kDemoMeshFolder[] = "Images\\img_final\\xml2\\";
const char kDemoTextureFolder[] = "img_final\\tex3d\\";

namespace {

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector gives straight up instead of dividing by zero, so a triangle without area
// still gets a usable normal.
Vec Unit(Vec a) {
  double length = std::sqrt(Dot(a, a));
  return length > 0 ? Vec{a.x / length, a.y / length, a.z / length} : Vec{0, 0, 1};
}

struct Uv {
  double u, v;
};

// y grows southward, so north is negative y. With these axes Cross points out of a face whose
// corners run clockwise on screen: east (1,0,0) then south (0,1,0) gives up (0,0,1).
const Vec kUp{0, 0, 1}, kNorth{0, -1, 0}, kSouth{0, 1, 0}, kWest{-1, 0, 0}, kEast{1, 0, 0};

// Appends the value low byte first, whatever the host's byte order: 2 becomes 02 00 00 00. The
// cast to unsigned makes negative coordinates shift out as their two's complement bytes.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}
// 16.16 fixed point, rounded to nearest: 0.5 becomes 32768 and 12.5 becomes 819200. Values must
// stay within about plus or minus 32768 to fit the 32 bits.
int32_t ToFixed(double value) { return static_cast<int32_t>(std::lround(value * 65536.0)); }

class ModelBuilder {
 public:
  // Callers may give the corners in either order. Only the sign of the dot product with outward
  // counts, so outward can be a rough direction of any length; the stored normal comes from the
  // corners themselves.
  void Triangle(Vec a, Vec b, Vec c, Uv ta, Uv tb, Uv tc, Vec outward, int material) {
    Vec n = Cross(b - a, c - a);
    if (Dot(n, outward) < 0) {
      // Swapping two corners reverses the winding. Their texture coordinates move with them, or
      // the image would be sheared, and the negated n equals the cross product of the new order.
      std::swap(b, c);
      std::swap(tb, tc);
      n = Vec{-n.x, -n.y, -n.z};
    }
    faces_.push_back({{a, b, c}, {ta, tb, tc}, Unit(n), material});
  }

  // a, b, c, d go round the quad; the texture spans it repeatU x repeatV times.
  void Quad(Vec a, Vec b, Vec c, Vec d, Vec outward, int material, double repeatU = 1,
            double repeatV = 1) {
    // Pulls the texture in by 1/64 at each edge, one texel of a 64-pixel frame, so one repeat runs
    // from 0.015625 to 0.984375. Frames lie side by side in a strip, and sampling right at the
    // edge could pick up the neighbour.
    const double lo = 1.0 / 64, hu = repeatU - lo, hv = repeatV - lo;
    Uv ta{lo, lo}, tb{hu, lo}, tc{hu, hv}, td{lo, hv};
    // Cut along the a-c diagonal. Both halves get the same outward direction, so they end up wound
    // alike.
    Triangle(a, b, c, ta, tb, tc, outward, material);
    Triangle(a, c, d, ta, tc, td, outward, material);
  }

  // Four walls and a flat top; the south wall may take a material of its own.
  void Box(double x0, double y0, double z0, double x1, double y1, double z1, int wall, int top,
           int south = -1) {
    Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, kUp, top);
    // The test is for negative because 0 is a real material number; only the default -1 falls back
    // to the wall material.
    Walls(x0, y0, z0, x1, y1, z1, wall, south < 0 ? wall : south);
  }

  // Leaves the top open, so the ruins can set a Heap inside that shows above the walls. y1 is the
  // south side, the one facing the viewer.
  void Walls(double x0, double y0, double z0, double x1, double y1, double z1, int wall,
             int south) {
    Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, kNorth, wall);
    Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, kSouth, south);
    Quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, kWest, wall);
    Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, kEast, wall);
  }

  // A four-sided roof from the rectangle at height z up to an apex ridge
  // (ridge from r0 to r1; equal points make a pyramid).
  void Roof(double x0, double y0, double x1, double y1, double z, Vec r0, Vec r1, int material,
            int gable) {
    Vec nw{x0, y0, z}, ne{x1, y0, z}, se{x1, y1, z}, sw{x0, y1, z};
    Vec mid{(x0 + x1) / 2, (y0 + y1) / 2, z};
    // Builds one roof face over the eave from a to b, where ra is the ridge point above a and rb
    // the one above b. Outward runs from the middle of the rectangle to the middle of the eave,
    // tilted a little upward.
    auto side = [&](Vec a, Vec b, Vec ra, Vec rb, int m) {
      Vec centre = (a + b);
      Vec outward = Unit(Vec{centre.x / 2 - mid.x, centre.y / 2 - mid.y, 0.5});
      // Exact comparison works because callers pass copies of the same point. A quad here would
      // add a second triangle with no area.
      if (ra.x == rb.x && ra.y == rb.y && ra.z == rb.z) {
        Triangle(a, b, ra, {0.02, 0.02}, {0.98, 0.02}, {0.5, 0.98}, outward, m);
      } else {
        Quad(a, b, rb, ra, outward, m);
      }
    };
    // A tie counts as along x, so a pyramid takes its north and south faces from material and its
    // east and west faces from gable; pass the same number twice for a uniform one.
    const bool alongX = std::fabs(r1.x - r0.x) >= std::fabs(r1.y - r0.y);
    // r0 must be the west or north end of the ridge and r1 the east or south end, or the faces
    // cross. In GableHouse the ridge runs from x 4 to 46, so north and south become sloping quads
    // of material 1, and west and east become triangles of material 0.
    side(nw, ne, alongX ? r0 : r0, alongX ? r1 : r0, alongX ? material : gable);
    side(sw, se, alongX ? r0 : r1, alongX ? r1 : r1, alongX ? material : gable);
    side(nw, sw, alongX ? r0 : r0, alongX ? r0 : r1, alongX ? gable : material);
    side(ne, se, alongX ? r1 : r0, alongX ? r1 : r1, alongX ? gable : material);
  }

  // A frustum: a square base of half side b at z0 narrowing to t at z1.
  void Tower(double cx, double cy, double b, double t, double z0, double z1, int wall) {
    // Both rings start at the north-west corner and run the same way round, so equal indices lie
    // above each other and lo[i], lo[j], hi[j], hi[i] goes round one wall.
    Vec lo[4] = {
        {cx - b, cy - b, z0}, {cx + b, cy - b, z0}, {cx + b, cy + b, z0}, {cx - b, cy + b, z0}};
    Vec hi[4] = {
        {cx - t, cy - t, z1}, {cx + t, cy - t, z1}, {cx + t, cy + t, z1}, {cx - t, cy + t, z1}};
    for (int i = 0; i < 4; ++i) {
      int j = (i + 1) % 4;
      Vec centre = lo[i] + lo[j];
      // z1 must differ from z0. The vector only settles the winding: for the windmill it is 17
      // sideways and 7/64 up. The tower gets no lid, so callers cover it themselves.
      Vec outward = Unit(Vec{centre.x / 2 - cx, centre.y / 2 - cy, (b - t) / (z1 - z0)});
      Quad(lo[i], lo[j], hi[j], hi[i], outward, wall);
    }
  }

  // A sloping slab of rubble: a low pyramid over the rectangle.
  void Heap(double x0, double y0, double x1, double y1, double height, int material) {
    // The peak sits a tenth of the width east and a tenth of the depth north of the centre, so the
    // heap looks uneven. Over 8..42 by 11..39 it lands at (28.4, 22.2).
    Vec apex{(x0 + x1) / 2 + (x1 - x0) * 0.1, (y0 + y1) / 2 - (y1 - y0) * 0.1, height};
    Roof(x0, y0, x1, y1, 0, apex, apex, material, material);
  }

  // Writes four counted blocks after the format word: corners, normals, texture coordinates and
  // faces, all as 32-bit words. n faces take 20 + 112n bytes; HippedHouse has 10 box and 4 roof
  // triangles, so 1588 bytes.
  std::vector<uint8_t> Bytes() const {
    std::vector<Face> faces = faces_;
    // Comparing the sums of three corner heights is the same as comparing averages. The sort is
    // stable, so faces of equal height keep the order in which the model added them, and the
    // earlier one is drawn on top.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
      return a.p[0].z + a.p[1].z + a.p[2].z > b.p[0].z + b.p[1].z + b.p[2].z;
    });
    std::vector<uint8_t> out;
    PutInt(out, 2);  // format word, skipped by the game's loader
    const int32_t n = static_cast<int32_t>(faces.size());
    PutInt(out, n * 3);
    for (const Face& f : faces) {
      for (const Vec& p : f.p) {
        PutInt(out, ToFixed(p.x));
        PutInt(out, ToFixed(p.y));
        PutInt(out, ToFixed(p.z));
      }
    }
    PutInt(out, n);
    for (const Face& f : faces) {
      PutInt(out, ToFixed(f.n.x));
      PutInt(out, ToFixed(f.n.y));
      PutInt(out, ToFixed(f.n.z));
    }
    PutInt(out, n * 3);
    for (const Face& f : faces) {
      for (const Uv& t : f.t) {
        PutInt(out, ToFixed(t.u));
        PutInt(out, ToFixed(t.v));
      }
    }
    PutInt(out, n);
    for (int32_t i = 0; i < n; ++i) {
      // Corners are not shared between faces: face 4 uses corners 12, 13 and 14, normal 4 for all
      // three, and texture coordinates 12, 13 and 14. The indices count sorted faces, so every
      // block must be written from the sorted copy.
      PutInt(out, i * 3);
      PutInt(out, i * 3 + 1);
      PutInt(out, i * 3 + 2);
      // The model's own material number; DemoTextureFrame turns it into a frame of the texture
      // strip.
      PutInt(out, faces[static_cast<size_t>(i)].material);
      for (int c = 0; c < 3; ++c) PutInt(out, i);
      for (int c = 0; c < 3; ++c) PutInt(out, i * 3 + c);
    }
    return out;
  }

 private:
  // t[i] belongs to corner p[i], so the two must be reordered together.
  struct Face {
    Vec p[3];
    Uv t[3];
    Vec n;
    int material;
  };
  std::vector<Face> faces_;
};

// --- the models; sizes in pixels, z up, y toward the bottom of the screen

std::vector<uint8_t> GableHouse() {  // walls 0, roof 1
  ModelBuilder m;
  m.Box(6, 9, 0, 44, 41, 14, 0, 1);
  // The eaves stand 2 pixels out from the walls on every side and start at the wall top, z 14.
  m.Roof(4, 7, 46, 43, 14, {4, 25, 26}, {46, 25, 26}, 1, 0);
  m.Box(34, 12, 20, 39, 17, 30, 0, 0);  // chimney
  return m.Bytes();
}

std::vector<uint8_t> FlatHouse() {  // walls 0, roof 1
  ModelBuilder m;
  m.Box(5, 5, 0, 45, 45, 16, 0, 1);
  m.Box(8, 8, 16, 20, 20, 22, 0, 1);  // roof hut
  return m.Bytes();
}

std::vector<uint8_t> HippedHouse() {  // walls 0, roof 1
  ModelBuilder m;
  m.Box(7, 7, 0, 43, 43, 13, 0, 1);
  m.Roof(5, 5, 45, 45, 13, {25, 25, 30}, {25, 25, 30}, 1, 1);
  return m.Bytes();
}

std::vector<uint8_t> HouseRuin() {  // rubble 0, burnt walls 1
  ModelBuilder m;
  // Walls rather than Box, since a flat top at z 6 would cover the lower part of the heap, which
  // peaks at z 9.
  m.Walls(6, 9, 0, 44, 41, 6, 1, 1);
  m.Heap(8, 11, 42, 39, 9, 0);
  m.Box(6, 9, 0, 12, 15, 11, 1, 0);  // a standing corner
  return m.Bytes();
}

std::vector<uint8_t> Factory() {  // walls 0, roof 1, chimneys 2, front 3
  ModelBuilder m;
  m.Box(6, 24, 0, 69, 94, 18, 0, 1, 3);
  // The pitched roof covers only the north part, y 24 to 58; the rest of the block keeps its flat
  // top at 18.
  m.Roof(6, 24, 69, 58, 18, {6, 41, 26}, {69, 41, 26}, 1, 0);
  m.Box(12, 6, 0, 22, 16, 44, 2, 2);
  m.Box(28, 8, 0, 36, 16, 36, 2, 2);
  m.Box(44, 4, 0, 66, 20, 12, 0, 1, 3);  // store
  return m.Bytes();
}

// Uses the same material slots as Factory, because both classes share one branch in
// DemoTextureFrame.
std::vector<uint8_t> FactoryRuin() {
  ModelBuilder m;
  m.Walls(6, 24, 0, 69, 94, 7, 0, 3);
  m.Heap(8, 26, 67, 92, 10, 1);
  m.Box(12, 6, 0, 22, 16, 12, 2, 2);
  m.Heap(26, 4, 66, 20, 6, 1);
  return m.Bytes();
}

std::vector<uint8_t> Base() {  // walls 0, tops 1, tower 2, pad 3
  ModelBuilder m;
  m.Box(18, 18, 0, 82, 82, 12, 0, 1);
  m.Box(40, 40, 12, 60, 60, 28, 2, 1);
  // Half a pixel above the block's top at 12, so the pad sorts before that top in the file and is
  // drawn over it.
  m.Quad({22, 64, 12.5}, {38, 64, 12.5}, {38, 80, 12.5}, {22, 80, 12.5}, kUp, 3);
  const double c[2] = {6, 80};
  for (double x : c) {
    // Every pairing of 6 and 80 gives a corner tower 14 wide; each reaches 2 pixels into the main
    // block, which spans 18 to 82.
    for (double y : c) m.Box(x, y, 0, x + 14, y + 14, 18, 2, 1);
  }
  return m.Bytes();
}

std::vector<uint8_t> BaseRuin() {  // rubble 0, burnt 1, tower stump 2
  ModelBuilder m;
  m.Walls(18, 18, 0, 82, 82, 5, 1, 1);
  m.Heap(20, 20, 80, 80, 11, 0);
  m.Box(6, 6, 0, 20, 20, 7, 2, 1);
  m.Box(80, 80, 0, 94, 94, 5, 2, 1);
  return m.Bytes();
}

// Tower centred on the wings' hub (34, 58, 72): walls 1, cap 2, door 3.
std::vector<uint8_t> WindmillBase() {
  ModelBuilder m;
  m.Tower(34, 40, 17, 10, 0, 64, 1);
  // The cap's rectangle is the tower's upper ring, 34 and 40 plus or minus 10 at z 64, so it
  // closes the open top.
  m.Roof(24, 30, 44, 50, 64, {34, 40, 76}, {34, 40, 76}, 2, 2);
  // Centred on x 34 and z 72, with its south end at y 58, where the hub sits; move the hub and
  // this box must follow.
  m.Box(31, 49, 69, 37, 58, 75, 2, 2);  // axle to the hub
  // The wall's foot is at y 57 and leans back as it rises, so an upright door at 57.5 stays in
  // front of it.
  m.Quad({29, 57.5, 0}, {39, 57.5, 0}, {39, 57.5, 14}, {29, 57.5, 14}, kSouth, 3);
  return m.Bytes();
}

// Four sails in the x-z plane round the hub at the origin, facing the viewer.
std::vector<uint8_t> WindmillWings() {
  ModelBuilder m;
  for (int i = 0; i < 4; ++i) {
    const double a = i * 3.14159265358979 / 2, ca = std::cos(a), sa = std::sin(a);
    // Turns a point r along the sail and w across it by a quarter turn per sail. For i = 1, at(32,
    // -1) gives (1, 0, 32), a sail pointing up. Widths from -1 to 7 put each blade to one side of
    // its arm.
    auto at = [&](double r, double w) { return Vec{r * ca - w * sa, 0, r * sa + w * ca}; };
    m.Quad(at(4, -1), at(32, -1), at(32, 7), at(4, 7), kSouth, 0, 1, 1);
  }
  // The hub plate lies one pixel nearer the viewer than the sails, which are all at y 0.
  m.Quad({-3, 1, -3}, {3, 1, -3}, {3, 1, 3}, {-3, 1, 3}, kSouth, 0);
  return m.Bytes();
}

std::vector<uint8_t> WindmillRuin() {  // stump 0, broken top 2, rubble 3
  ModelBuilder m;
  m.Tower(34, 40, 17, 13, 0, 22, 0);
  // The lid matches the stump's upper ring: 34 and 40 plus or minus 13 at z 22.
  m.Quad({21, 27, 22}, {47, 27, 22}, {47, 53, 22}, {21, 53, 22}, kUp, 2);
  m.Heap(40, 50, 70, 70, 7, 3);
  return m.Bytes();
}

std::vector<uint8_t> RadarBase() {  // top 0, walls 1
  ModelBuilder m;
  m.Box(10, 10, 0, 40, 40, 10, 1, 0);
  m.Box(22, 22, 10, 28, 28, 26, 1, 0);
  return m.Bytes();
}

// The dish, centred on its pivot; it turns round z.
std::vector<uint8_t> RadarDish() {
  ModelBuilder m;
  // Coordinates are relative to the pivot, so x and y must stay centred on 0 for the dish to turn
  // in place.
  m.Box(-13, -2, -5, 13, 2, 8, 0, 0);
  m.Box(-2, 2, -1, 2, 7, 3, 0, 0);  // feed arm
  return m.Bytes();
}

std::vector<uint8_t> RadarRuin() {  // rubble 0, walls 1
  ModelBuilder m;
  m.Walls(10, 10, 0, 40, 40, 5, 1, 1);
  m.Heap(12, 12, 38, 38, 8, 0);
  m.Box(26, 30, 0, 46, 34, 3, 1, 0);  // fallen mast
  return m.Bytes();
}

// --- textures

enum class Pattern { Brick, Tiles, Concrete, Metal, Rubble, Burnt, Window, Sail, Dish, Pad };

// Gives the same noise for the same position and seed on every run, so the textures are
// repeatable. The products are meant to wrap, which unsigned arithmetic defines.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

struct Rgb {
  int r, g, b;
};

// Clamping matters because MakeSet narrows the channels to bytes: the roof's blue of 40 less 60
// must become 0, where a plain cast of -20 would give 236.
Rgb Shade(Rgb c, int delta) {
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return {clamp(c.r + delta), clamp(c.g + delta), clamp(c.b + delta)};
}

Rgb Texel(Pattern p, Rgb base, int x, int y, int size, uint32_t seed) {
  // Patterns scale with the frame: unit is 8 at size 64 and 16 at 128. Size must be at least 8, or
  // the remainders below divide by zero.
  const int unit = size / 8;
  // Ranges from -8 to 8.
  const int noise = static_cast<int>(Hash(x, y, seed) % 17) - 8;
  switch (p) {
    case Pattern::Brick: {
      // At size 64 a course is 5 rows high, its first row mortar, and a brick is 16 wide. Odd
      // courses shift by 8, so the upright joints alternate.
      const int row = y / (unit / 2 + 1);
      const bool mortar = y % (unit / 2 + 1) == 0 || (x + (row % 2) * unit) % (unit * 2) == 0;
      return mortar ? Rgb{200, 196, 186} : Shade(base, noise);
    }
    case Pattern::Tiles:
      // Each tile row starts with a dark line and then darkens downward, by 28 on its eighth row
      // at size 64.
      return (y % unit == 0) ? Shade(base, -60) : Shade(base, noise - (y % unit) * 4);
    case Pattern::Concrete:
      return (x % (unit * 4) == 0 || y % (unit * 4) == 0) ? Shade(base, -40) : Shade(base, noise);
    case Pattern::Metal:
      return Shade(base, (x % unit < 2 ? -30 : 0) + noise / 2);
    case Pattern::Rubble:
      // Dividing the position by 3 gives a 3 by 3 block one common hash, which makes lumps instead
      // of grain. The shade moves by -35 to 34.
      return Shade(base, static_cast<int>(Hash(x / 3, y / 3, seed) % 70) - 35);
    case Pattern::Burnt:
      // Blocks 2 wide and 4 high look like streaks; the shift of -40 to 9 darkens on balance.
      return Shade(base, static_cast<int>(Hash(x / 2, y / 4, seed) % 50) - 40);
    case Pattern::Window: {
      // At size 64 each 16-pixel cell has an 8 by 8 pane in its middle, from 4 to 11 both ways.
      const bool pane = x % (unit * 2) >= unit / 2 && x % (unit * 2) < unit * 3 / 2 &&
                        y % (unit * 2) >= unit / 2 && y % (unit * 2) < unit * 3 / 2;
      return pane ? Rgb{60, 80, 110} : Shade(base, noise);
    }
    case Pattern::Sail:
      return (x % unit == 0 || y % unit == 0) ? Rgb{120, 90, 60} : Shade(base, noise / 2);
    case Pattern::Dish: {
      const int dx = x - size / 2, dy = y - size / 2;
      // Truncated distance from the centre in units, so rings are one unit wide and alternate
      // light and dark.
      const int ring = static_cast<int>(std::sqrt(double(dx * dx + dy * dy))) / unit;
      return Shade(base, ring % 2 ? -25 : 10);
    }
    case Pattern::Pad: {
      // Two crossed bars; at size 64 each is 7 pixels wide and 31 long.
      const bool mark = (std::abs(x - size / 2) < unit / 2 && std::abs(y - size / 2) < unit * 2) ||
                        (std::abs(y - size / 2) < unit / 2 && std::abs(x - size / 2) < unit * 2);
      return mark ? Rgb{240, 220, 40} : Shade(base, noise);
    }
  }
  return base;
}

struct FrameLook {
  Pattern pattern;
  Rgb base;
};

// Paints the frames side by side in one row, in the order given, so a look's position in the list
// is its frame number.
DemoTextureSet MakeSet(const char* name, int size, std::vector<FrameLook> frames) {
  DemoTextureSet set;
  set.name = name;
  set.frames = static_cast<int>(frames.size());
  set.size = size;
  const int width = size * set.frames;
  set.rgb.resize(static_cast<size_t>(width) * size * 3);
  for (int f = 0; f < set.frames; ++f) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The seed changes with the frame, so two frames with the same pattern do not repeat the
        // same noise.
        Rgb c = Texel(frames[f].pattern, frames[f].base, x, y, size, f * 31 + size);
        // Rows span the whole strip. With two frames of 64, the pixel x 0, y 1 of frame 1 is
        // number 64 + 128 = 192, at byte 576.
        uint8_t* p = &set.rgb[(static_cast<size_t>(y) * width + f * size + x) * 3];
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
      }
    }
  }
  return set;
}

const Rgb kWall{186, 150, 110}, kRoof{170, 60, 40}, kGrey{140, 140, 136}, kDark{70, 62, 56},
    kYellow{210, 190, 120}, kGreen{80, 110, 70}, kSteel{110, 120, 130}, kCloth{230, 226, 210};

std::vector<FrameLook> BaseLook() {
  return {{Pattern::Concrete, kGrey},
          {Pattern::Concrete, {120, 128, 112}},
          {Pattern::Metal, kGreen},
          {Pattern::Pad, {90, 96, 90}}};
}
std::vector<FrameLook> BaseRuinLook() {
  return {{Pattern::Rubble, kGrey}, {Pattern::Burnt, kDark}, {Pattern::Burnt, kGreen}};
}

}  // namespace

// Built once on the first call and kept until exit, so references and indices into it stay valid.
// The file names must match those in DemoBuildings.
const std::vector<DemoMeshModel>& DemoMeshModels() {
  static const std::vector<DemoMeshModel> models = {
      {"house.xml2", GableHouse()},           {"house_d.xml2", HouseRuin()},
      {"house2.xml2", FlatHouse()},           {"house2_d.xml2", HouseRuin()},
      {"house3.xml2", HippedHouse()},         {"factory2.xml2", Factory()},
      {"factory2_d.xml2", FactoryRuin()},     {"base1.xml2", Base()},
      {"base1_d.xml2", BaseRuin()},           {"windmill_wings.xml2", WindmillWings()},
      {"windmill_base.xml2", WindmillBase()}, {"windmill_base_d.xml2", WindmillRuin()},
      {"radar_wing.xml2", RadarDish()},       {"radar_base.xml2", RadarBase()},
      {"radar_base_d.xml2", RadarRuin()},
  };
  return models;
}

// The order of frames is tied to the models' material numbers and to DemoTextureFrame; reordering
// a set means changing that mapping too.
const std::vector<DemoTextureSet>& DemoTextureSets() {
  static const std::vector<DemoTextureSet> sets = {
      MakeSet("Tex_3DHouse", 64, {{Pattern::Brick, kWall}, {Pattern::Tiles, kRoof}}),
      MakeSet("Tex_3DHouseDestroyed", 64, {{Pattern::Rubble, kWall}, {Pattern::Burnt, kDark}}),
      MakeSet("Tex_3DHouse2", 64, {{Pattern::Window, kYellow}, {Pattern::Concrete, kGrey}}),
      MakeSet("Tex_3DHouse2Destroyed", 64, {{Pattern::Rubble, kYellow}, {Pattern::Burnt, kDark}}),
      MakeSet("Tex_3DHouse3", 64,
              {{Pattern::Brick, {150, 90, 70}}, {Pattern::Tiles, {60, 70, 90}}}),
      MakeSet("Tex_3DHouse3Destroyed", 64,
              {{Pattern::Burnt, {120, 80, 60}}, {Pattern::Burnt, kDark}}),
      MakeSet("Tex_3DFactory", 64,
              {{Pattern::Brick, {160, 110, 90}},
               {Pattern::Metal, kSteel},
               {Pattern::Brick, {120, 60, 50}},
               {Pattern::Window, {150, 140, 130}}}),
      MakeSet("Tex_3DFactoryDestroyed", 64,
              {{Pattern::Burnt, {160, 110, 90}},
               {Pattern::Rubble, kSteel},
               {Pattern::Burnt, {120, 60, 50}},
               {Pattern::Burnt, {150, 140, 130}}}),
      MakeSet("Tex_3DBase1", 128, BaseLook()),
      MakeSet("Tex_3DBase1Destroyed", 128, BaseRuinLook()),
      MakeSet("Tex_3DBase2", 64, BaseLook()),
      MakeSet("Tex_3DBase2Destroyed", 64, BaseRuinLook()),
      MakeSet("Tex_3DWindmill", 64,
              {{Pattern::Sail, kCloth},
               {Pattern::Brick, {220, 214, 200}},
               {Pattern::Tiles, {90, 60, 40}},
               {Pattern::Metal, {100, 70, 40}}}),
      MakeSet(
          "Tex_3DWindmillDestroyed", 64,
          {{Pattern::Burnt, {220, 214, 200}}, {Pattern::Burnt, kDark}, {Pattern::Rubble, kWall}}),
      MakeSet(
          "Tex_3DRadar", 64,
          {{Pattern::Metal, kGreen}, {Pattern::Concrete, kGrey}, {Pattern::Dish, {200, 204, 210}}}),
      MakeSet("Tex_3DRadarDestroyed", 64, {{Pattern::Burnt, kGreen}, {Pattern::Rubble, kGrey}}),
  };
  return sets;
}

// Windmill and Radar name two meshes, the turning part first and the base second; the others leave
// the second empty. The first number equals the frame size of the named texture set.
// House3Destroyed keeps the intact mesh and differs by texture alone.
const std::vector<DemoBuilding>& DemoBuildings() {
  static const std::vector<DemoBuilding> buildings = {
      {"House", "Tex_3DHouse", "house.xml2", "", 64, 12},
      {"HouseDestroyed", "Tex_3DHouseDestroyed", "house_d.xml2", "", 64, 13},
      {"Factory", "Tex_3DFactory", "factory2.xml2", "", 64, 14},
      {"FactoryDestroyed", "Tex_3DFactoryDestroyed", "factory2_d.xml2", "", 64, 15},
      {"Base1", "Tex_3DBase1", "base1.xml2", "", 128, 16},
      {"Base1Destroyed", "Tex_3DBase1Destroyed", "base1_d.xml2", "", 128, 17},
      {"Base2", "Tex_3DBase2", "base1.xml2", "", 64, 18},
      {"Base2Destroyed", "Tex_3DBase2Destroyed", "base1_d.xml2", "", 64, 19},
      {"Windmill", "Tex_3DWindmill", "windmill_wings.xml2", "windmill_base.xml2", 64, 20},
      {"WindmillDestroyed", "Tex_3DWindmillDestroyed", "windmill_base_d.xml2", "", 64, 21},
      {"Radar", "Tex_3DRadar", "radar_wing.xml2", "radar_base.xml2", 64, 22},
      {"RadarDestroyed", "Tex_3DRadarDestroyed", "radar_base_d.xml2", "", 64, 23},
      {"House2", "Tex_3DHouse2", "house2.xml2", "", 64, 28},
      {"House2Destroyed", "Tex_3DHouse2Destroyed", "house2_d.xml2", "", 64, 29},
      {"House3", "Tex_3DHouse3", "house3.xml2", "", 64, 30},
      {"House3Destroyed", "Tex_3DHouse3Destroyed", "house3.xml2", "", 64, 31},
  };
  return buildings;
}

// Starts from the material number itself, which suits the houses and bases; the branches cover
// classes whose strips are ordered differently or need a limit.
int DemoTextureFrame(const DemoBuilding& building, bool fixedPart, int material, int frameCount) {
  const std::string name = building.className;
  int frame = material;
  if (name == "Factory" || name == "FactoryDestroyed") {
    frame = material <= 3 ? material : 0;
  } else if (name == "Windmill") {
    // The sails take frame 0. On the tower, cap 2 and door 3 keep their numbers and everything
    // else gets the brick of frame 1.
    frame = !fixedPart ? 0 : (material == 2 || material == 3) ? material : 1;
  } else if (name == "WindmillDestroyed") {
    // The ruin's strip has three frames, so its materials 0, 2 and 3 close up to 0, 1 and 2.
    frame = material == 2 ? 1 : material == 3 ? 2 : 0;
  } else if (name == "Radar" && !fixedPart) {
    frame = 2;
  } else if (name == "Radar" || name == "RadarDestroyed") {
    // The models number the top or rubble 0 and the walls 1, while the strips hold them the other
    // way round.
    frame = material == 0 ? 1 : 0;
  }
  // A frame beyond the strip falls back to the first.
  return frame < frameCount ? frame : 0;
}

std::string DemoTextureSetConfig() {
  std::string text = "// Building textures: one strip a set, frames of equal size in one row\r\n";
  // The longest entry, for Tex_3DWindmillDestroyed, takes 87 characters. A name too long for the
  // buffer would be cut short and lose its closing "end".
  char line[160];
  for (const DemoTextureSet& set : DemoTextureSets()) {
    std::snprintf(line, sizeof line, "set = %s\r\nfile = %s%s, %d\r\nend\r\n", set.name.c_str(),
                  kDemoTextureFolder, set.name.c_str(), set.frames);
    text += line;
  }
  return text;
}

void AddMeshMembers(std::vector<DemoMember>& members) {
  for (size_t i = 0; i < DemoMeshModels().size(); ++i) {
    // The lambda holds the index by value, since the loop variable is gone when it is called, and
    // returns a copy of the bytes.
    members.push_back({std::string(kDemoMeshFolder) + DemoMeshModels()[i].file,
                       ZipWriter::kDeflated, [i] { return DemoMeshModels()[i].bytes; }});
  }
  for (size_t i = 0; i < DemoTextureSets().size(); ++i) {
    const DemoTextureSet& set = DemoTextureSets()[i];
    // The picture is encoded only when the lambda is called. The name carries "Images\" and
    // ".png", which the entry in DemoTextureSetConfig leaves out.
    members.push_back(
        {"Images\\" + std::string(kDemoTextureFolder) + set.name + ".png", ZipWriter::kStored, [i] {
           const DemoTextureSet& s = DemoTextureSets()[i];
           return EncodePng(s.size * s.frames, s.size, PngColour::Rgb, s.rgb);
         }});
  }
}
