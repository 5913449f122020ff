// WavStream over arbitrary files: a stream that opens is played through
// fills of several sizes, looping or not, rewound and played again.
#include <cstddef>
#include <cstdint>

#include "engine/sound/WavStream.h"
#include "fuzz/stream/StreamFuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzInputStream<WavStream> stream(data, size);
  if (!stream.Open(String("\\fuzz.wav"))) return 0;
  PlayStream(stream, data, size);
  return 0;
}
