/*
 * Synthesises three tunes as S3M modules and lists them, together with the encoded effect files,
 * as archive members. A tune is a small table of chords and lead contours; MakePattern expands it
 * into two patterns, and MakeModule joins those with four generated instruments. The list holds
 * functions, so a module is built or an effect read when its member's function is called. The
 * effect folder is shared state that AddSoundMembers reads while it builds the list, so
 * SetDemoEffectFolder has to run first.
 */
#include "tools/pakgen/DemoSounds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/oggmake/EffectTable.h"
#include "tools/pakgen/DemoContent.h"
#include "tools/pakgen/S3mWriter.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// One waveform cycle: at the default C2 speed, C-4 sounds near 261 Hz.
constexpr int kCycle = 32;

std::string& EffectFolder() {
  static std::string folder;
  return folder;
}

// Clamps to -1..1 and centres on 128, the silent level of unsigned samples. The scale of 120 keeps
// results within 8 to 248; 0.8 becomes 128 + 96 = 224.
uint8_t ToUnsigned(double v) {
  long s = std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 120.0);
  return static_cast<uint8_t>(128 + s);
}

// The loop spans 8 whole cycles of 32 samples, 256 in all, so its end runs into its start without
// a click. A length that cut a cycle short would be heard.
S3mInstrument Looped(const std::string& name, double (*wave)(double), uint8_t volume) {
  S3mInstrument instrument;
  instrument.name = name;
  // A few cycles, so that the loop is long enough for every player.
  for (int i = 0; i < kCycle * 8; ++i) {
    instrument.data.push_back(ToUnsigned(wave(static_cast<double>(i % kCycle) / kCycle)));
  }
  instrument.loop = true;
  instrument.loopStart = 0;
  instrument.loopEnd = static_cast<uint32_t>(instrument.data.size());
  instrument.volume = volume;
  return instrument;
}

// High for samples 0 to 9 of the 32, since 9/32 is below 0.3 and 10/32 is not.
double Pulse(double phase) { return phase < 0.3 ? 0.8 : -0.8; }
// Rises from -1 to 1 at half a cycle, then falls back; both branches give 1 at 0.5.
double Triangle(double phase) { return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; }
double Sine(double phase) { return std::sin(2 * kPi * phase); }

S3mInstrument Drum() {
  S3mInstrument instrument;
  instrument.name = "drum";
  // The fixed seed and wrapping 32-bit arithmetic give the same noise on every run.
  uint32_t state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245u + 12345u;
    double noise = static_cast<double>((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
    // The decaying factor slows the phase, so the pitch drops from 6 cycles per 32 samples.
    double thump = std::sin(2 * kPi * i * 6.0 / kCycle * std::exp(-i / 900.0));
    // The mix can reach 1.3, which ToUnsigned clips. After 3000 samples the envelope is exp(-6),
    // about 0.0025, so the unlooped sample ends near silence.
    instrument.data.push_back(ToUnsigned((noise * 0.6 + thump * 0.7) * std::exp(-i / 500.0)));
  }
  instrument.volume = 56;
  return instrument;
}

struct Chord {
  int root;  // semitone above C
  bool minor;
};

struct Tune {
  const char* title;
  uint8_t speed;
  uint8_t tempo;
  // One chord for 16 rows, so four fill a pattern of 64.
  Chord chords[4];
  int contours[2][16];  // chord tone per beat (0..3, 3 = root an octave up), -1 rest
};

// A rest must be filtered out before the call: -1 & 3 is 3, which would sound the upper root.
int ChordTone(const Chord& chord, int tone) {
  static const int kMajor[] = {0, 4, 7, 12};
  static const int kMinor[] = {0, 3, 7, 12};
  return chord.root + (chord.minor ? kMinor : kMajor)[tone & 3];
}

// Carries semitones past 11 into the octave: root 9 plus 12 is 21, giving one octave up and
// semitone 9. Semitones must not be negative.
uint8_t NoteAt(int octave, int semitones) {
  return S3mWriter::Note(octave + semitones / 12, semitones % 12);
}

enum Channel { kLead, kBass, kArp, kDrums };
// Numbers start at 1 and must follow the order of the AddInstrument calls in MakeModule.
enum Instrument { kLeadInstrument = 1, kBassInstrument, kArpInstrument, kDrumInstrument };

S3mPattern MakePattern(const Tune& tune, int variant) {
  S3mPattern pattern(4);
  for (int row = 0; row < S3mPattern::kRows; ++row) {
    const Chord& chord = tune.chords[row / 16];
    if (row % 4 == 0) {
      int tone = tune.contours[variant][row / 4];
      S3mCell& lead = pattern.At(row, kLead);
      if (tone >= 0) {
        lead.note = NoteAt(4, ChordTone(chord, tone));
        lead.instrument = kLeadInstrument;
      } else {
        // The lead sample loops, so a rest has to stop it or the previous note would ring on.
        lead.note = S3mCell::kNoteOff;
      }
    }
    // The second variant adds a pickup two rows before the next bass beat.
    if (row % 8 == 0 || (variant == 1 && row % 8 == 6)) {
      S3mCell& bass = pattern.At(row, kBass);
      bass.note = NoteAt(2, chord.root);
      bass.instrument = kBassInstrument;
    }
    if (row % 2 == 0) {
      S3mCell& arp = pattern.At(row, kArp);
      // Eight steps per chord do not divide by three, so the figure shifts: row 16 starts the
      // second chord on tone 2, its fifth.
      arp.note = NoteAt(5, ChordTone(chord, (row / 2) % 3));
      arp.instrument = kArpInstrument;
      arp.volume = 24;
    }
    S3mCell& drum = pattern.At(row, kDrums);
    // One sample serves as three drums by pitch and volume. The tests go from rarest to commonest,
    // because the last would also match the first two.
    if (row % 8 == 0) {
      drum.note = S3mWriter::Note(3, 0);
      drum.instrument = kDrumInstrument;
    } else if (row % 8 == 4) {
      drum.note = S3mWriter::Note(5, 0);
      drum.instrument = kDrumInstrument;
      drum.volume = 40;
    } else if (row % 2 == 0) {
      drum.note = S3mWriter::Note(7, 0);
      drum.instrument = kDrumInstrument;
      drum.volume = 12;
    }
  }
  return pattern;
}

std::vector<uint8_t> MakeModule(const Tune& tune) {
  S3mWriter writer(tune.title, 4);
  writer.SetSpeed(tune.speed);
  writer.SetTempo(tune.tempo);
  writer.AddInstrument(Looped("lead", Pulse, 40));
  writer.AddInstrument(Looped("bass", Triangle, 64));
  writer.AddInstrument(Looped("arp", Sine, 48));
  writer.AddInstrument(Drum());
  int a = writer.AddPattern(MakePattern(tune, 0));
  int b = writer.AddPattern(MakePattern(tune, 1));
  // At speed 6 and tempo 100 a tick lasts 25 ms and a row 150 ms, so these four patterns run 38.4
  // seconds.
  for (int order : {a, a, b, a}) writer.AddOrder(static_cast<uint8_t>(order));
  return writer.Finish();
}

const Tune kMenuTune = {"Brastle menu",
                        6,
                        100,
                        {{9, true}, {5, false}, {0, false}, {7, false}},
                        {{0, -1, 1, 2, 3, -1, 2, 1, 0, 1, 2, -1, 1, -1, 0, -1},
                         {2, 1, 0, -1, 1, 2, 3, -1, 3, 2, 1, 2, 0, -1, -1, -1}}};
const Tune kThemeTunes[2] = {
    {"Brastle theme 1",
     5,
     140,
     {{0, false}, {7, false}, {9, true}, {5, false}},
     {{0, 1, 2, 1, 0, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, -1},
      {3, 2, 1, 2, 3, -1, 2, 1, 0, 1, 0, 2, 1, 0, -1, 0}}},
    {"Brastle theme 2",
     5,
     132,
     {{2, true}, {10, false}, {0, false}, {9, false}},
     {{0, 2, 1, 2, 3, 2, 1, 0, 2, -1, 1, 0, 1, 2, 3, -1},
      {2, 3, 2, 1, 0, -1, 0, 1, 3, 2, 3, 1, 2, 1, 0, -1}}},
};

std::vector<uint8_t> ReadEffect(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // The iterators bypass the stream's flags, so a failed open is what shows here; an empty file is
  // caught below.
  if (!in.good() && !in.eof()) bytes.clear();
  if (bytes.empty()) {
    // A demo archive without one of its effects is not worth writing.
    std::fprintf(stderr, "pakgen: cannot read the effect %s\n", path.c_str());
    std::exit(1);
  }
  return bytes;
}

}  // namespace

void SetDemoEffectFolder(const std::string& folder) { EffectFolder() = folder; }

std::vector<uint8_t> MakeMenuModule() { return MakeModule(kMenuTune); }

std::vector<uint8_t> MakeThemeModule(int number) {
  // A number other than 2 selects the first theme, which keeps the index in range.
  return MakeModule(kThemeTunes[number == 2 ? 1 : 0]);
}

void AddSoundMembers(std::vector<DemoMember>& members) {
  const std::string folder = "Sounds\\WAV\\";
  // Modules deflate well (their samples repeat); Ogg data do not, so the
  // effects are stored.
  members.push_back({folder + "menu.s3m", ZipWriter::kDeflated, MakeMenuModule});
  members.push_back(
      {folder + "theme01.s3m", ZipWriter::kDeflated, [] { return MakeThemeModule(1); }});
  members.push_back(
      {folder + "theme02.s3m", ZipWriter::kDeflated, [] { return MakeThemeModule(2); }});
  if (EffectFolder().empty()) return;
  for (const EffectEntry& entry : kEffectTable) {
    // Captured by value below, since the loop's string is gone when the function runs.
    std::string path = EffectFolder() + "/" + entry.name + ".ogg";
    members.push_back(
        {folder + entry.name + ".ogg", ZipWriter::kStored, [path] { return ReadEffect(path); }});
  }
}
