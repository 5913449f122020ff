// Whether a segment crosses an axis-parallel segment, and where. Touching
// counts as crossing: an end point on the other segment, or the far end of
// the span, is a hit. The crossing point follows an 8.8 fixed-point slope
// truncated toward zero, so it lies nearer the start than the exact one by up
// to 1 + distance / 256 pixels; at the end points it is exact.
#pragma once

// The segment (x1, y1)-(x2, y2) against x = lineX for y between top and bottom
// (either order). A segment lying on the line crosses where it overlaps the
// span; the point is then the overlap's point nearest (x1, y1). crossY may be
// null.
bool SegmentCrossesVertical(int x1, int y1, int x2, int y2, int lineX, int top, int bottom,
                            int* crossY);
// The same against y = lineY for x between left and right; crossX may be null.
bool SegmentCrossesHorizontal(int x1, int y1, int x2, int y2, int lineY, int left, int right,
                              int* crossX);
