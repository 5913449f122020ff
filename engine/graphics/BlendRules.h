// Channel layouts of the 16-bit formats and the three blend rules. Every rule
// works on one channel of destination d and source s with alpha a; >> is an
// arithmetic shift, so the linear rule rounds toward minus infinity.
#pragma once

#include <cstdint>

template <int RedShift, int GreenShift, int RedBits, int GreenBits, int BlueBits>
struct WordLayout {
  static constexpr int kRedShift = RedShift;
  static constexpr int kGreenShift = GreenShift;
  static constexpr int kRedBits = RedBits;
  static constexpr int kGreenBits = GreenBits;
  static constexpr int kBlueBits = BlueBits;
  static constexpr int kRedMax = (1 << RedBits) - 1;
  static constexpr int kGreenMax = (1 << GreenBits) - 1;
  static constexpr int kBlueMax = (1 << BlueBits) - 1;

  static int Red(uint16_t p) { return (p >> RedShift) & kRedMax; }
  static int Green(uint16_t p) { return (p >> GreenShift) & kGreenMax; }
  static int Blue(uint16_t p) { return p & kBlueMax; }
  static uint16_t Pack(int r, int g, int b) {
    return static_cast<uint16_t>((r & kRedMax) << RedShift | (g & kGreenMax) << GreenShift |
                                 (b & kBlueMax));
  }
  // 8-bit channels, truncated.
  static uint16_t PackColour(int r, int g, int b) {
    return Pack((r & 0xFF) >> (8 - RedBits), (g & 0xFF) >> (8 - GreenBits),
                (b & 0xFF) >> (8 - BlueBits));
  }
};

using Layout565 = WordLayout<11, 5, 5, 6, 5>;
using Layout555 = WordLayout<10, 5, 5, 5, 5>;
using Layout444 = WordLayout<8, 4, 4, 4, 4>;

// Rule L: d + ((s - d) * a >> 8).
inline int BlendLinear(int d, int s, int a) { return d + (((s - d) * a) >> 8); }
// Rule S: d - (d * a >> 8) + (s * a >> 8).
inline int BlendSplit(int d, int s, int a) { return d - ((d * a) >> 8) + ((s * a) >> 8); }
// Rule D: d + (s - d) * a / 255, truncating toward zero.
inline int BlendDivide(int d, int s, int a) { return d + (s - d) * a / 255; }

template <class L>
uint16_t BlendLinearPixel(uint16_t d, uint16_t s, int a) {
  return L::Pack(BlendLinear(L::Red(d), L::Red(s), a), BlendLinear(L::Green(d), L::Green(s), a),
                 BlendLinear(L::Blue(d), L::Blue(s), a));
}

template <class L>
uint16_t BlendSplitPixel(uint16_t d, uint16_t s, int a) {
  return L::Pack(BlendSplit(L::Red(d), L::Red(s), a), BlendSplit(L::Green(d), L::Green(s), a),
                 BlendSplit(L::Blue(d), L::Blue(s), a));
}

// Thresholds of one routine. A pixel whose alpha byte is at most skipByte is
// skipped; a = byte + offset; a at most skipAlpha is skipped; a of copyAlpha
// or more copies the source; anything between blends with a.
struct AlphaRule {
  int skipByte;
  int skipAlpha;
  int copyAlpha;
};

// The one alpha every kernel works with: 0 leaves the destination, 256
// copies the source (every rule gives s exactly at 256), 1..255 blends.
inline int EffectiveAlpha(int byte, int offset, const AlphaRule& rule) {
  if (byte <= rule.skipByte) return 0;
  int a = byte + offset;
  if (a <= rule.skipAlpha) return 0;
  if (a >= rule.copyAlpha) return 256;
  return a > 255 ? 255 : a;
}

// Offsets beyond one full alpha range change no decision; holding them there
// keeps byte + offset inside 16 bits for the vector kernels.
inline int HoldOffset(int offset) { return offset < -256 ? -256 : offset > 256 ? 256 : offset; }
