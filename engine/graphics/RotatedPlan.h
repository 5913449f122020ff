// One rotated draw worked out before any pixel is touched: the clipped
// destination box, the source point of its first pixel and the per-column and
// per-row steps (16.16), and what each covered pixel does to the destination.
// The scalar walk is the reference; the vector walk computes the same
// integers several pixels at a time.
#pragma once

#include <cstdint>

class RotationTables;
class Surface;

enum class RotatedOp {
  Write,  // the filtered colour, blended by coverage (rule L)
  Mask,   // one colour, blended by coverage
  Add,    // the filtered colour added, scaled by coverage, channels saturating
};

struct RotatedPlan {
  // The picture the planes below belong to; its texel copy is kept with it.
  const Surface* source = nullptr;
  const uint16_t* pixels = nullptr;
  // Null: an opaque source, covered fully inside and partly at its border.
  const uint8_t* alpha = nullptr;
  int width = 0;
  int height = 0;
  uint16_t* dst = nullptr;
  int dstWidth = 0;
  // Destination columns and rows walked, both ends included.
  int firstCol = 0, lastCol = -1;
  int firstRow = 0, lastRow = -1;
  // Source point of (firstCol, firstRow) and its steps, 16.16.
  int64_t u = 0, v = 0;
  int64_t du = 0, dv = 0;
  int64_t duRow = 0, dvRow = 0;
  RotatedOp op = RotatedOp::Write;
  int offset = 0;  // never positive
  uint16_t colour = 0;
};

// False when nothing is to be drawn: missing or unsuitable buffers, unbuilt
// tables, scale <= 0 or below 1/16 (65536 aside), or a box off the destination.
// The angle may be any value; op, offset and colour are left for the caller.
bool PlanRotated(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                 int angle, int scale, RotatedPlan& plan);

void RunRotatedScalar(const RotatedPlan& plan);
// Whether the vector walk runs on this processor.
bool RotatedVectorAvailable();
// Same pixels as the scalar walk. Falls back to it for boxes whose source
// points leave 32 bits, or when its texel copy of the source cannot be had.
void RunRotatedVector(const RotatedPlan& plan);
// Whether the AVX-512 form of the vector walk runs on this processor.
bool RotatedAvx512Available();
// Same pixels as the scalar walk; the AVX2 walk where the processor lacks
// AVX-512, with the same fallbacks.
void RunRotatedAvx512(const RotatedPlan& plan);
// Whether the eight-lane SSE2 walk is built in (every x86-64 build).
bool RotatedSse2Available();
// Same pixels as the scalar walk, for processors without AVX2; falls back to
// the scalar walk as RunRotatedVector does.
void RunRotatedSse2(const RotatedPlan& plan);
// The AVX-512 walk where the processor has it, else AVX2, else SSE2, else
// the scalar one.
void RunRotated(const RotatedPlan& plan);
