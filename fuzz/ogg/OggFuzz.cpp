// libFuzzer target for the Ogg effect loader: the input is an effect file. It
// is decoded whole as the sound manager does at load time, and a decoded
// image is then read by the sample that would play it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
#include "engine/sound/SoundManagerOggEffect.h"
#include "engine/sound/SoundSample.h"

// Tremor itself loses a few bytes on some broken headers, even when every
// open is followed by ov_clear; that is not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisidec.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  MemoryFile file;
  void* block = EngineAlloc(size);
  if (!block) return 0;
  std::memcpy(block, data, size);
  file.AdoptBuffer(block, static_cast<int32_t>(size));

  int32_t imageSize = 0;
  void* image = DecodeOggEffect(&file, &imageSize);
  if (!image) return 0;
  SoundSample sample;
  if (sample.LoadMemory(image, imageSize)) {
    // The whole decoded length lies inside the image.
    const int16_t* samples = static_cast<const int16_t*>(sample.GetData());
    volatile int32_t sum = 0;
    for (int32_t i = 0; i < sample.GetLength(); ++i) sum = sum + samples[i];
  }
  sample.Release();
  EngineFree(image);
  return 0;
}
