// SoundSample::LoadMemory on arbitrary bytes; a sample that loads is read
// whole and mixed for a few buffers, looping and at a random pitch.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundSample.h"
#include "host/headless/HeadlessHost.h"

namespace {

SoundDevice& Device() {
  static host::HeadlessHost* headless = [] {
    auto* h = new host::HeadlessHost();
    host::Install(h);
    return h;
  }();
  static SoundDevice* device = [] {
    auto* d = new SoundDevice();
    d->Open(22050, 16, false, 1, 8);
    return d;
  }();
  (void)headless;
  return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // An exact-size copy, so that a read past the image is caught.
  std::unique_ptr<uint8_t[]> image(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  SoundSample sample;
  if (!sample.LoadMemory(size ? image.get() : nullptr, static_cast<int32_t>(size))) return 0;

  uint32_t sum = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(sample.GetData());
  size_t length = static_cast<size_t>(sample.GetLength()) * (sample.Is8Bit() ? 1 : 2);
  for (size_t i = 0; i < length; ++i) sum += bytes[i];

  SoundDevice& device = Device();
  sample.SetLoop(size % 2 == 0);
  sample.SetPitch(static_cast<int32_t>(sum % 256));
  device.PlaySample(&sample);
  std::vector<uint8_t> buffer(device.GetBufferSize());
  for (int i = 0; i < 3; ++i) device.MixInto(buffer.data());
  device.StopAllSamples();
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
