// Whole-file decoding of an Ogg Vorbis effect into the WAV image the sound
// manager's samples play from: a 44-byte header, then 16-bit mono PCM.
#pragma once

#include <cstdint>

class File;

// Effects longer than this (about six minutes at 22050 Hz) are refused.
constexpr int64_t kMaxOggEffectSamples = 8 * 1024 * 1024;

// Decodes file from its start. A new EngineAlloc block of *imageSize bytes,
// or null for anything but a mono stream of 1..kMaxOggEffectSamples samples
// at 1..96000 Hz that decodes to exactly the length it states.
void* DecodeOggEffect(File* file, int32_t* imageSize);
