// OggStream over arbitrary files: a stream that opens is decoded while it
// plays through fills of several sizes, looping or not, rewound and played
// again.
#include <cstddef>
#include <cstdint>

#include "engine/sound/OggStream.h"
#include "fuzz/stream/StreamFuzzFile.h"

// Tremor itself loses a few bytes on some broken headers, even when every
// open is followed by ov_clear; that is not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisidec.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  FuzzInputStream<OggStream> stream(data, size);
  if (!stream.Open(String("\\fuzz.ogg"))) return 0;
  PlayStream(stream, data, size);
  return 0;
}
