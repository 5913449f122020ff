// Small pictures and pixel access for the graphics tests. Every surface here
// is made without an application, so it is RGB565 unless a layout is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Surface.h"

inline constexpr uint16_t Rgb565(int r5, int g6, int b5) {
  return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;

inline uint16_t PixelAt(const Surface& s, int x, int y) {
  return static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x];
}

inline void SetPixel(Surface& s, int x, int y, uint16_t p) {
  static_cast<uint16_t*>(s.Pixels())[y * s.BufferWidth() + x] = p;
}

inline uint8_t AlphaAt(const Surface& s, int x, int y) {
  return s.Alpha()[y * s.BufferWidth() + x];
}

inline void SetAlpha(Surface& s, int x, int y, uint8_t a) {
  s.Alpha()[y * s.BufferWidth() + x] = a;
}

// w x h pixels of one colour; with an alpha plane of one value, or none.
inline std::unique_ptr<Surface> MakeSurface(int w, int h, uint16_t colour, int alpha = 255) {
  auto s = std::make_unique<Surface>(nullptr);
  if (!s->Create(w, h)) return nullptr;
  auto* p = static_cast<uint16_t*>(s->Pixels());
  for (int i = 0; i < w * h; ++i) p[i] = colour;
  if (alpha < 0) {
    s->FreeAlpha();
  } else {
    for (int i = 0; i < w * h; ++i) s->Alpha()[i] = static_cast<uint8_t>(alpha);
  }
  return s;
}

// Every pixel in row-major order.
inline std::vector<uint16_t> AllPixels(const Surface& s) {
  const auto* p = static_cast<const uint16_t*>(s.Pixels());
  return std::vector<uint16_t>(p, p + s.BufferWidth() * s.BufferHeight());
}

// Pixels of the destination that differ from `background`, as (x, y) pairs.
inline std::vector<std::pair<int, int>> ChangedPixels(const Surface& s, uint16_t background) {
  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < s.BufferHeight(); ++y) {
    for (int x = 0; x < s.BufferWidth(); ++x) {
      if (PixelAt(s, x, y) != background) changed.emplace_back(x, y);
    }
  }
  return changed;
}
