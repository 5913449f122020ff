// Writes the seed corpus of fuzz_sample: one WAV image of each kind the
// loader takes, plus a few it refuses.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "tests/mixer/WavImages.h"

using seedfiles::Write;

using namespace wavimages;


// Builds every WAV spec in memory from a short repeating wave or constant bytes, then writes the
// images one after another. A failed write ends the chain, so later files are not tried. The exit
// code is 2 for a wrong argument count, 1 for a folder or write failure, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_seeds <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!seedfiles::MakeFolder(folder)) return 1;

  std::vector<int16_t> wave;
  // Sixteen steps a period, from -16000 at i = 0 to 14000 at i = 15, so the values fit int16_t.
  for (int i = 0; i < 64; ++i) wave.push_back(static_cast<int16_t>((i % 16 - 8) * 2000));
  WavSpec list = Mono16(wave, 11025);
  list.between.push_back({"LIST", std::vector<uint8_t>(12, 'i')});
  WavSpec adpcm = Adpcm(20, 28);
  for (int b = 0; b < 3; ++b) {
    AdpcmBlock(adpcm, static_cast<uint8_t>(b * 3), 16, 100, -100,
               std::vector<uint8_t>(13, static_cast<uint8_t>(0x17 * (b + 1))));
  }
  WavSpec stereo = Mono16(wave);
  stereo.channels = 2;
  bool ok = Write(folder, "pcm16.wav", BuildWav(Mono16(wave))) &&
            Write(folder, "pcm8.wav", BuildWav(Mono8(std::vector<uint8_t>(50, 200), 8000))) &&
            Write(folder, "list.wav", BuildWav(list)) &&
            Write(folder, "adpcm.wav", BuildWav(adpcm)) &&
            Write(folder, "stereo.wav", BuildWav(stereo));
  return ok ? 0 : 1;
}
