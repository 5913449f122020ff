// Direction of a vector in whole degrees from small arc-tangent tables:
// counter-clockwise from the positive x axis, 0..360 (a vector along +x
// answers 360, one along +y 90; (0, 0) answers 270).
#pragma once

// 21-entry table, steps of 1/20 of the smaller-to-larger ratio.
int AngleFromVector(int x, int y);
// 41-entry table, twice as fine.
int AngleFromVectorFine(int x, int y);
