// 16-bit PCM to an Ogg Vorbis file image.
#pragma once

#include <cstdint>
#include <vector>

// Empty on an encoder failure. quality is libvorbisenc's VBR scale -0.1..1.
// samples interleaved when channels is 2.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                               float quality, uint32_t serial);
