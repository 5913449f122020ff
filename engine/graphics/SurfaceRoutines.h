// The per-format drawing routines a surface picks when it is made, and the
// sub-rectangle, blend and fill routines its operations lead to. They take the
// source first and the destination second, with the destination point and the
// flip bits already turned for a rotated source.
//
// Flip bits: bit 0 mirrors left-right, bit 1 top-bottom. Alpha offsets are
// added to each alpha byte: 0 draws as stored, -255 and below draw nothing.
#pragma once

#include <cstdint>

class Surface;

using BlitRoutine = void (*)(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
                             int alphaOffset);
using ScaledRoutine = void (*)(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                               int sy, int sw, int sh, int flip, int alphaOffset);
using MaskRoutine = void (*)(const Surface* src, Surface* dst, int r, int g, int b, int x, int y,
                             int w, int h, int flip, int alphaOffset);
using AdditiveRoutine = MaskRoutine;
using FillRoutine = void (*)(Surface* surface, int r, int g, int b);

// Whole-image blits: the w x h top-left part of the (mirrored) image.
void Blit565(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset);
void Blit555(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset);
void Blit444(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
             int alphaOffset);
void Blit24(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
            int alphaOffset);
void Blit32(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip,
            int alphaOffset);
// Unblended copy of a 16-bit image, rows as blocks.
void BlitOpaque16(const Surface* src, Surface* dst, int x, int y, int w, int h, int flip);

// Nearest-neighbour stretch of (sx, sy, sw, sh) onto (x, y, w, h).
void BlitScaled565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset);
void BlitScaled555(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset);
void BlitScaled444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, int flip, int alphaOffset);
void BlitScaled24(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset);
void BlitScaled32(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                  int sw, int sh, int flip, int alphaOffset);

// The source's alpha plane as a silhouette in one colour.
void BlitMask565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset);
void BlitMaskKey565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int flip, int alphaOffset);
void BlitMask555(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset);
void BlitMask444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                 int flip, int alphaOffset);
void BlitMask24(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                int flip, int alphaOffset);
void BlitMask32(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w, int h,
                int flip, int alphaOffset);

// One colour shaped by the source's alpha, added with saturation.
void BlitAdditive565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                     int h, int flip, int alphaOffset);
// The additive routine of the formats that have none.
void BlitAdditiveNone(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                      int h, int flip, int alphaOffset);
// colour and dst in spread form (blue bits 0-4, green 10-14, red 20-24).
uint32_t SaturatingAdd565(uint32_t colour, uint32_t dst, int weight);

// Sub-rectangle (sx, sy, w, h) of the source at dst (x, y), both clipped.
void DrawSubRect565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset);
void DrawSubRectAlpha565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                         int sy);
void DrawSubRect444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset);
void DrawSubRectAlpha444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                         int sy);
void CopySubRect16(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy);
void DrawSubRectKey(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                    int alphaOffset);
void CopySubRectKey(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy);
void TintSubRect565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int sx, int sy, int alphaOffset);
void TintSubRectAlpha565(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                         int h, int sx, int sy);
void TintSubRect444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                    int h, int sx, int sy, int alphaOffset);
void TintSubRectAlpha444(const Surface* src, Surface* dst, int r, int g, int b, int x, int y, int w,
                         int h, int sx, int sy);
void AddSubRect565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int alphaOffset);
void AddSubRectAlpha565(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                        int sy);
void AddSubRect444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx, int sy,
                   int alphaOffset);
void AddSubRectAlpha444(const Surface* src, Surface* dst, int x, int y, int w, int h, int sx,
                        int sy);

// Whole-image alpha blends without offset or flip (Surface::BlendTo).
void Blend16(const Surface* src, Surface* dst, int x, int y);
void Blend24(const Surface* src, Surface* dst, int x, int y);
void Blend32(const Surface* src, Surface* dst, int x, int y);

// Every pixel of the buffer in one opaque colour.
void Fill565(Surface* surface, int r, int g, int b);
void Fill555(Surface* surface, int r, int g, int b);
void Fill444(Surface* surface, int r, int g, int b);
void Fill24(Surface* surface, int r, int g, int b);
void Fill32(Surface* surface, int r, int g, int b);
