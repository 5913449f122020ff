#include "tools/oggmake/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Repeatable noise, so the data are the same on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  uint32_t state_;
};

using Voice = std::function<double(double t, double length)>;

std::vector<int16_t> Render(const EffectEntry& entry, const Voice& voice) {
  std::vector<int16_t> out(static_cast<size_t>(entry.samples));
  const double length = static_cast<double>(entry.samples) / entry.rate;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / entry.rate;
    // Short fades at both ends keep the encoder from clicking.
    double edge = std::min({1.0, t / 0.002, (length - t) / 0.01});
    double v = std::clamp(voice(t, length) * edge, -1.0, 1.0);
    out[i] = static_cast<int16_t>(std::lround(v * 30000.0));
  }
  return out;
}

// A struck metal plate: inharmonic partials with a fast decay.
double Clang(double t, double) {
  static const double kPartials[][2] = {{220.0, 1.0}, {563.0, 0.6}, {1031.0, 0.4}, {1657.0, 0.25}};
  double v = 0.0;
  for (const auto& p : kPartials) v += p[1] * std::sin(2 * kPi * p[0] * t) * std::exp(-t * 9.0);
  return v * 0.45;
}

// A rising major arpeggio of bells.
double Chime(double t, double length) {
  static const double kNotes[] = {659.25, 830.61, 987.77, 1318.5};
  double step = length / 4.0;
  int index = std::min(3, static_cast<int>(t / step));
  double local = t - index * step;
  double f = kNotes[index];
  return (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)) * std::exp(-local * 8.0) *
         0.6;
}

// Filtered noise with a falling rumble; bigger blasts last longer and go lower.
Voice Blast(uint32_t seed, double rumble, double cutoff) {
  auto noise = std::make_shared<Noise>(seed);
  auto low = std::make_shared<double>(0.0);
  return [noise, low, rumble, cutoff](double t, double length) {
    double alpha = cutoff * std::exp(-t * 3.0) + 0.02;
    *low += alpha * (noise->Next() - *low);
    double boom = std::sin(2 * kPi * rumble * t * (1.0 - 0.4 * t / length)) * std::exp(-t * 5.0);
    return (*low * 2.2 + boom * 0.6) * std::exp(-t * 4.0 / length);
  };
}

// A cannon shot: a noise crack over a square tone that drops in pitch.
Voice Shot(uint32_t seed, double start) {
  auto noise = std::make_shared<Noise>(seed);
  return [noise, start](double t, double) {
    double f = start * std::exp(-t * 6.0);
    double square = std::sin(2 * kPi * f * t) >= 0 ? 1.0 : -1.0;
    return noise->Next() * std::exp(-t * 40.0) * 0.9 + square * 0.35 * std::exp(-t * 12.0);
  };
}

// A short tune of plucked square-ish notes: frequencies in Hz, 0 is a rest.
Voice Tune(std::vector<double> notes) {
  return [notes](double t, double length) {
    double step = length / notes.size();
    size_t index = std::min(notes.size() - 1, static_cast<size_t>(t / step));
    double f = notes[index];
    if (f <= 0.0) return 0.0;
    double local = t - index * step;
    double wave = std::sin(2 * kPi * f * t) + 0.33 * std::sin(6 * kPi * f * t) +
                  0.2 * std::sin(10 * kPi * f * t);
    return wave * std::exp(-local * 3.0) * 0.5;
  };
}

}  // namespace

std::vector<int16_t> SynthesiseEffect(const EffectEntry& entry) {
  const std::string name = entry.name;
  if (name == "base00") return Render(entry, Clang);
  if (name == "bonus00") return Render(entry, Chime);
  if (name.rfind("explosion", 0) == 0) {
    int n = std::atoi(name.c_str() + 9);
    bool big = n >= 4;
    return Render(entry, Blast(101u + n, big ? 38.0 : 60.0 + 8 * n, big ? 0.12 : 0.3));
  }
  if (name == "goodtank00") return Render(entry, Shot(7u, 180.0));
  if (name == "goodtank01") return Render(entry, Shot(9u, 150.0));
  if (name == "solver00") return Render(entry, Tune({392.0, 523.25, 659.25, 783.99}));
  if (name == "solver01") {
    return Render(entry, Tune({523.25, 659.25, 783.99, 1046.5, 0.0, 1046.5}));
  }
  if (name == "solver02") return Render(entry, Tune({392.0, 369.99, 349.23, 311.13, 261.63, 0.0}));
  return {};
}
