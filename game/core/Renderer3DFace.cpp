// The triangle filler: two edge walkers from the top vertex down to the
// bottom one, an affine texture span between them on each line.
#include <algorithm>
#include <cstddef>

#include "engine/graphics/Surface.h"
#include "game/core/FixedPoint.h"
#include "game/core/Renderer3D.h"

namespace {

// Clears the fraction of a 16.16 value. StartEdge applies it to both ends of an edge, so texture
// coordinates are interpolated between whole texels.
constexpr int32_t kWholeMask = ~0xFFFF;

// Wrapping masks and shifts of the texture widths a face may use.
bool TextureWrap(int width, int& mask, int& shift) {
  switch (width) {
    case 32:
      mask = 31;
      shift = 5;
      return true;
    case 64:
      mask = 63;
      shift = 6;
      return true;
    case 128:
      mask = 127;
      shift = 7;
      return true;
    default:
      return false;
  }
}

bool IndexOk(int32_t index, int32_t count) { return index >= 0 && index < count; }

// Walks the triangle's corners in a circle. The added 3 keeps the dividend from going negative:
// index 0 with direction -1 gives 2 % 3 = 2, not -1.
int Neighbour(int index, int direction) { return (index + direction + 3) % 3; }

// (to - from) x reciprocal >> 16: the difference is a 32-bit one and wraps,
// only the product is widened.
int32_t StepOver(int32_t from, int32_t to, int32_t reciprocal) {
  const int32_t difference = WrapToInt32(int64_t{to} - from);
  // With a reciprocal of 16384, for a length of 4, going from 0 to 32.0 gives a step of 8.0 per
  // line or pixel.
  return WrapToInt32((int64_t{difference} * reciprocal) >> 16);
}

}  // namespace

// Only square textures of a wrapping size are used: a texel row is found by
// shifting, so any other shape would be read outside its buffer.
bool Renderer3D::BindTexture(Surface* texture) {
  if (!texture) return false;
  // The binding is kept from face to face. Pixel pointer and size are compared as well as the
  // surface, so a surface whose buffer has changed is bound again rather than drawn through a
  // stale pointer.
  if (texture == texture_ && texturePixels_ == texture->Pixels() &&
      texture->BufferWidth() == textureWidth_ && texture->BufferHeight() == textureWidth_) {
    return true;
  }
  int mask = 0, shift = 0;
  const int width = texture->BufferWidth();
  if (texture->BufferHeight() != width || texture->BytesPerPixel() != 2 || !texture->Pixels() ||
      !TextureWrap(width, mask, shift)) {
    return false;
  }
  texture_ = texture;
  texturePixels_ = static_cast<const uint16_t*>(texture->Pixels());
  textureWidth_ = width;
  textureMask_ = mask;
  textureShift_ = shift;
  return true;
}

bool Renderer3D::StartEdge(EdgeWalker& walker, int a, int direction) const {
  int b = Neighbour(a, direction);
  int height = pointY_[b] - pointY_[a];
  // Flat or rising edges have no lines to walk, so the search moves on to the next corner. It ends
  // at the latest at bottom_, which DrawFace must have set before.
  while (height <= 0) {
    if (b == bottom_) return false;
    a = b;
    b = Neighbour(a, direction);
    height = pointY_[b] - pointY_[a];
  }
  const int32_t recip = Reciprocal(height);
  const int32_t ua = faceUv_[a].u & kWholeMask, va = faceUv_[a].v & kWholeMask;
  const int32_t ub = faceUv_[b].u & kWholeMask, vb = faceUv_[b].v & kWholeMask;
  walker.next = b;
  walker.remaining = height;
  walker.u = ua;
  walker.v = va;
  walker.uStep = StepOver(ua, ub, recip);
  walker.vStep = StepOver(va, vb, recip);
  walker.x = pointX_[a];
  const int64_t dx = int64_t{pointX_[b]} - pointX_[a];
  const int64_t d = dx < 0 ? -dx : dx;
  // Whole pixels per line. The added 50 makes up for the reciprocal being rounded down: for 6
  // pixels over 3 lines the reciprocal is 21840, and 6 x 21840 >> 16 is 1, while 6 x 21890 >> 16
  // is the exact 2.
  const int64_t whole = (d * (int64_t{recip} + 50)) >> 16;
  walker.xStep = WrapToInt32(dx < 0 ? -whole : whole);
  walker.signStep = dx < 0 ? -1 : 1;
  // The pixels that the whole steps leave over, spread by an error term. For dx 7 over 3 lines the
  // step is 2 and the increment 1, so x runs 0, 3, 5, and the next edge starts at 7.
  walker.increment = WrapToInt32(d - whole * height);
  walker.decrement = height;
  // A leftward edge starts with a lower error so that it rounds to the larger x like a rightward
  // one: dx -7 over 3 lines runs 0, -2, -4.
  walker.error = dx < 0 ? 1 - height : 0;
  return true;
}

bool Renderer3D::StepEdge(EdgeWalker& walker, int direction) const {
  // On an edge's last line the walker is not stepped but restarted at the exact corner, so
  // rounding errors do not carry over into the next edge.
  if (--walker.remaining <= 0) {
    if (walker.next == bottom_) return false;
    return StartEdge(walker, walker.next, direction);
  }
  walker.u = WrapToInt32(int64_t{walker.u} + walker.uStep);
  walker.v = WrapToInt32(int64_t{walker.v} + walker.vStep);
  walker.x = WrapToInt32(int64_t{walker.x} + walker.xStep);
  walker.error = WrapToInt32(int64_t{walker.error} + walker.increment);
  if (walker.error > 0) {
    walker.x = WrapToInt32(int64_t{walker.x} + walker.signStep);
    walker.error = WrapToInt32(int64_t{walker.error} - walker.decrement);
  }
  return true;
}

void Renderer3D::DrawSpan(int y, const EdgeWalker& left, const EdgeWalker& right) const {
  if (right.x <= clipLeft_ || left.x >= clipRight_) return;
  const int64_t n = int64_t{right.x} - left.x;
  // The pixel at right.x is left out, so spans meeting at an edge do not overlap. Corners that
  // wind the other way put right before left and draw nothing.
  if (n < 1) return;
  const int32_t recip = Reciprocal(static_cast<int32_t>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n));
  const int32_t uStep = StepOver(left.u, right.u, recip);
  const int32_t vStep = StepOver(left.v, right.v, recip);
  // Sampling starts half a step in, at the middle of the first pixel. The sums are unsigned
  // because they may wrap, which would be undefined for signed values.
  uint32_t u = static_cast<uint32_t>(left.u) + static_cast<uint32_t>(uStep >> 1);
  uint32_t v = static_cast<uint32_t>(left.v) + static_cast<uint32_t>(vStep >> 1);
  int x = left.x;
  if (x < clipLeft_) {
    // Pixels left of the clip edge still count for the texture: a span from -5 with clipLeft_ 0
    // moves u and v on by five steps.
    const uint32_t skipped = static_cast<uint32_t>(clipLeft_ - x);
    u += static_cast<uint32_t>(uStep) * skipped;
    v += static_cast<uint32_t>(vStep) * skipped;
    x = clipLeft_;
  }
  const int end = right.x < clipRight_ ? right.x : clipRight_;
  uint16_t* out = targetPixels_ + static_cast<ptrdiff_t>(y) * targetRowWidth_;
  const uint16_t* texels = texturePixels_;
  const uint32_t mask = static_cast<uint32_t>(textureMask_);
  const int shift = textureShift_;
  for (; x < end; ++x) {
    // The mask repeats the texture, also for negative coordinates: at width 32, u = -1.0 reads
    // column 31. Row 2, column 3 is texel (2 << 5) | 3 = 67.
    const uint32_t column = (u >> 16) & mask;
    const uint32_t row = (v >> 16) & mask;
    out[x] = texels[(row << shift) | column];
    u += static_cast<uint32_t>(uStep);
    v += static_cast<uint32_t>(vStep);
  }
}

void Renderer3D::DrawFace(const MeshFace& face) {
  const Mesh* mesh = face.mesh;
  if (!mesh || !mesh->screenPoints || !mesh->transformedNormals || !mesh->texCoords) return;
  // Indices come from the mesh data, so they are checked against the counts before the arrays are
  // read.
  for (int c = 0; c < 3; ++c) {
    if (!IndexOk(face.vertex[c], mesh->vertexCount) ||
        !IndexOk(face.normal[c], mesh->normalCount) ||
        !IndexOk(face.texCoord[c], mesh->texCoordCount)) {
      return;
    }
  }
  if (!target_ || target_->BytesPerPixel() != 2 || !target_->Pixels()) return;
  for (int c = 0; c < 3; ++c) {
    pointX_[c] = mesh->screenPoints[face.vertex[c]].x >> 16;
    pointY_[c] = mesh->screenPoints[face.vertex[c]].y >> 16;
  }
  // A negative z in the first corner's transformed normal means the face points away, and it is
  // skipped.
  if (mesh->transformedNormals[face.normal[0]].z < 0) return;
  for (int c = 0; c < 3; ++c) faceUv_[c] = mesh->texCoords[face.texCoord[c]];
  if (!BindTexture(face.texture)) return;
  targetPixels_ = static_cast<uint16_t*>(target_->Pixels());
  targetRowWidth_ = target_->BufferWidth();

  bottom_ = 0;
  for (int c = 1; c < 3; ++c) {
    if (pointY_[c] > pointY_[bottom_]) bottom_ = c;
  }
  const int topY = std::min(pointY_[0], std::min(pointY_[1], pointY_[2]));
  if (topY >= pointY_[bottom_]) return;
  // On a tie the lower index wins. With y of 10, 10, 20 the top is 0: the left walker takes edge
  // 0-2, and the right one passes over the flat 0-1 and takes 1-2.
  int top = 0;
  if (pointY_[2] < std::min(pointY_[0], pointY_[1])) {
    top = 2;
  } else if (pointY_[1] < pointY_[0]) {
    top = 1;
  }

  EdgeWalker left, right;
  if (!StartEdge(left, top, -1) || !StartEdge(right, top, +1)) return;
  for (scanline_ = topY; scanline_ < clipBottom_; ++scanline_) {
    if (scanline_ >= clipTop_) DrawSpan(scanline_, left, right);
    const bool leftGoes = StepEdge(left, -1);
    const bool rightGoes = StepEdge(right, +1);
    if (!leftGoes || !rightGoes) break;
  }
}
