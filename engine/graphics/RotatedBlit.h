// The rotated blitters behind RotationTables' draws, and the rotated copy.
// Each draws the whole source turned about its centre by the angle (1/256
// degree, within one turn), scaled (16.16), centred on the 24.8 point (x, y),
// with a bilinear filter. Sources and destinations are 16-bit surfaces with a
// one-byte-per-pixel alpha plane (or none); anything else draws nothing.
#pragma once

class RotationTables;
class Surface;

// Alpha-plane sources; a source without one goes to BlitRotatedOpaque.
void BlitRotated(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                 int angle, int scale);
// Sources without an alpha plane: opaque inside, coverage at the border.
void BlitRotatedOpaque(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                       int angle, int scale);
// Faded by a negative offset; offsets of 0 and more draw as BlitRotated.
void BlitRotatedTranslucent(const RotationTables& tables, const Surface* src, Surface* dst, int x,
                            int y, int angle, int scale, int alphaOffset);
// The alpha plane as a silhouette in one colour.
void BlitRotatedMask(const RotationTables& tables, const Surface* src, Surface* dst, int x, int y,
                     int angle, int scale, int r, int g, int b, int alphaOffset);
// The filtered source added to the destination, each channel saturating; the
// colour arguments are not used.
void BlitRotatedAdditive(const RotationTables& tables, const Surface* src, Surface* dst, int x,
                         int y, int angle, int scale, int r, int g, int b, int alphaOffset);

// A new surface holding src turned and scaled (8.8, 256 = unchanged); null
// when src is missing or empty, scale < 16, or memory runs out.
Surface* MakeRotatedCopy(const RotationTables& tables, const Surface* src, int angle, int scale);
