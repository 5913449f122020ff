// Pictures made in the test and served to the loaders from an archive in
// memory, so every case shows its own bytes; and reading surfaces back by
// logical position, whatever way their buffers are turned.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

// The archive folder; names given to the loaders start with it.
constexpr char kFolder[] = "\\data\\";

class ImageApp : public StubApp {
 public:
  String GetImagesFolder() override { return String(kFolder); }
};

// The packing every decoder must produce for the RGB565 layout:
// ((R >> 3) << 11) | ((G >> 2) << 5) | (B >> 3).
inline uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Test names of rows over the three orientations (0, 1, 2).
inline std::string OrientationName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"Normal", "Turned90", "Turned270"};
  return kNames[info.param];
}

// Buffer index of logical (x, y) in a w x h picture stored for orientation.
inline size_t BufferIndex(int orientation, int w, int h, int x, int y) {
  if (orientation == 1) return static_cast<size_t>(w - 1 - x) * h + y;
  if (orientation == 2) return static_cast<size_t>(x) * h + (h - 1 - y);
  return static_cast<size_t>(y) * w + x;
}

inline uint16_t PixelAt(const Surface& s, int x, int y) {
  return static_cast<const uint16_t*>(
      s.Pixels())[BufferIndex(s.Orientation(), s.Width(), s.Height(), x, y)];
}

inline uint8_t AlphaAt(const Surface& s, int x, int y) {
  return s.Alpha()[BufferIndex(s.Orientation(), s.Width(), s.Height(), x, y)];
}

// A picture whose every pixel tells where it came from: red = x, green = y.
inline std::vector<uint8_t> CoordinateRgb(int w, int h, int blue = 0) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(x * 4);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = static_cast<uint8_t>(blue);
    }
  }
  return rgb;
}

inline std::vector<uint8_t> Flat(int w, int h, std::vector<uint8_t> sample) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(w) * h * sample.size());
  for (int i = 0; i < w * h; ++i) out.insert(out.end(), sample.begin(), sample.end());
  return out;
}

class ImageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FailEngineAllocNumber(0);
    delete surface_;
  }

  // Members are named without the folder; replaces what was served before.
  void Serve(const std::map<std::string, std::vector<uint8_t>>& files) {
    ZipWriter zip;
    for (const auto& [name, bytes] : files) zip.AddStored(name, bytes);
    const std::vector<uint8_t> archive = zip.Finish();
    auto* file = new MemoryFile;
    void* block = EngineAlloc(archive.size());
    std::memcpy(block, archive.data(), archive.size());
    file->AdoptBuffer(block, static_cast<int32_t>(archive.size()));
    delete app_.mainArchive;
    app_.mainArchive = new PakArchive(&app_);
    ASSERT_EQ(app_.mainArchive->OpenFromFile(file, "\\data\\test.pak"), kPakDone);
  }

  static String Name(const std::string& member) {
    return String((std::string(kFolder) + member).c_str());
  }

  // Keeps a loaded surface for TearDown to delete.
  Surface* Keep(Surface* s) {
    delete surface_;
    surface_ = s;
    return s;
  }

  ImageApp app_;
  Surface* surface_ = nullptr;
};
