// The game's mono effects as oggmake makes them: file base name, rate and
// length in samples. Tests read the same table to check every decode.
#pragma once

#include <cstdint>

struct EffectEntry {
  const char* name;
  int32_t rate;
  int32_t samples;
};

inline constexpr int32_t kEffectRate = 22050;

inline constexpr EffectEntry kEffectTable[] = {
    {"base00", kEffectRate, 9923},       {"bonus00", kEffectRate, 11025},
    {"explosion00", kEffectRate, 11025}, {"explosion01", kEffectRate, 12128},
    {"explosion02", kEffectRate, 13230}, {"explosion03", kEffectRate, 14333},
    {"explosion04", kEffectRate, 24255}, {"explosion05", kEffectRate, 26460},
    {"goodtank00", kEffectRate, 5513},   {"goodtank01", kEffectRate, 5513},
    {"solver00", kEffectRate, 22050},    {"solver01", kEffectRate, 26460},
    {"solver02", kEffectRate, 26460},
};
