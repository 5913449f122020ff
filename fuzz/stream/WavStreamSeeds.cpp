// Writes the seed corpus of fuzz_wavstream: WAV files of each kind the stream
// plays (8 and 16 bits, mono and stereo, several rates), with chunks before
// and behind the data, odd sizes among them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "tests/mixer/WavImages.h"

using seedfiles::Write;

using namespace wavimages;


int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wavstream_seeds <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!seedfiles::MakeFolder(folder)) return 1;

  std::vector<int16_t> wave;
  for (int i = 0; i < 600; ++i) wave.push_back(static_cast<int16_t>((i % 50 - 25) * 1000));
  WavSpec stereo = Mono16(wave, 44100);
  stereo.channels = 2;
  stereo.blockAlign = 4;
  WavSpec stereo8 = Mono8(std::vector<uint8_t>(301, 190), 11025);
  stereo8.channels = 2;
  stereo8.blockAlign = 2;
  WavSpec chunks = Mono16(wave, 8000);
  chunks.between.push_back({"LIST", std::vector<uint8_t>(27, 'i')});
  chunks.between.push_back({"fact", {0x58, 2, 0, 0}});
  chunks.after.push_back({"id3 ", std::vector<uint8_t>(33, 0x49)});
  bool ok = Write(folder, "mono16.wav", BuildWav(Mono16(wave))) &&
            Write(folder, "stereo16.wav", BuildWav(stereo)) &&
            Write(folder, "mono8.wav", BuildWav(Mono8(std::vector<uint8_t>(777, 60), 16000))) &&
            Write(folder, "stereo8.wav", BuildWav(stereo8)) &&
            Write(folder, "chunks.wav", BuildWav(chunks));
  return ok ? 0 : 1;
}
