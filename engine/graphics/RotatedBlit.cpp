/*
 * Turns each kind of rotated draw into a plan and hands it to RunRotated. The entry points differ
 * in which sources and offsets they accept and in the operation, offset and colour they put in the
 * plan. PlanRotated comes first and may refuse, in which case nothing is drawn.
 */
#include "engine/graphics/RotatedBlit.h"

#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/RotatedPlan.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"

namespace {

void Run(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y, int angle,
         int scale, RotatedOp op, int offset, uint16_t colour) {
  RotatedPlan plan;
  if (!PlanRotated(tables, src, dst, x, y, angle, scale, plan)) return;
  plan.op = op;
  plan.offset = offset;
  plan.colour = colour;
  RunRotated(plan);
}

// Asked of the view: Alpha() hands out a writable pointer, which counts as a
// change and would throw away the source's texel copy.
bool HasAlpha(const Surface* src) { return src && src->View().alpha; }

}  // namespace

void BlitRotated(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                 int angle, int scale) {
  if (!src) return;
  if (!HasAlpha(src)) {
    BlitRotatedOpaque(tables, src, dst, x, y, angle, scale);
    return;
  }
  Run(tables, src, dst, x, y, angle, scale, RotatedOp::Write, 0, 0);
}

void BlitRotatedOpaque(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                       int angle, int scale) {
  // Operation, offset and colour are not set here, so this draw relies on what the plan holds
  // after PlanRotated.
  RotatedPlan plan;
  if (!PlanRotated(tables, src, dst, x, y, angle, scale, plan)) return;
  plan.alpha = nullptr;  // coverage only from the image's border
  RunRotated(plan);
}

void BlitRotatedTranslucent(const RotationTables& tables, const Surface* src, Surface* dst, int x,
                            int y, int angle, int scale, int alphaOffset) {
  // An offset of -255 would take even a full alpha of 255 down to 0, so such draws end before any
  // planning.
  if (!HasAlpha(src) || alphaOffset < -254) return;
  if (alphaOffset >= 0) {
    BlitRotated(tables, src, dst, x, y, angle, scale);
    return;
  }
  Run(tables, src, dst, x, y, angle, scale, RotatedOp::Write, alphaOffset, 0);
}

void BlitRotatedMask(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                     int angle, int scale, int r, int g, int b, int alphaOffset) {
  if (!HasAlpha(src) || alphaOffset < -254) return;
  // Positive offsets are held to 0, so 40 draws like 0 while -40 still fades. The colour loses its
  // low bits in packing: 255, 128, 0 becomes 0xFC00.
  Run(tables, src, dst, x, y, angle, scale, RotatedOp::Mask, alphaOffset > 0 ? 0 : alphaOffset,
      Pack565(r, g, b));
}

void BlitRotatedAdditive(const RotationTables& tables, const Surface* src, Surface* dst, int x,
                         int y, int angle, int scale, int r, int g, int b, int alphaOffset) {
  if (!HasAlpha(src) || alphaOffset < -254) return;
  // The colour slot is passed as 0 because the added colour comes from the source's own pixels.
  Run(tables, src, dst, x, y, angle, scale, RotatedOp::Add, alphaOffset > 0 ? 0 : alphaOffset, 0);
}
