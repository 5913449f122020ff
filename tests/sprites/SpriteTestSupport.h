// An application with a sprite-set manager whose files come from an archive
// built in the test (or the demo archive), and small pictures to put in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/SpriteSet.h"
#include "engine/graphics/SpriteSetManager.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/ZipWriter.h"

// Program folder of the test archive; members are named below it.
inline constexpr char kProgramFolder[] = "\\game\\";

class SpriteApp : public StubApp {
 public:
  SpriteApp() : manager(this, 40) {}
  ~SpriteApp() override { manager.Clear(); }

  SpriteSetManager* GetSpriteSetManager() override { return managerOn ? &manager : nullptr; }
  String GetImagesFolder() override { return String(kProgramFolder) + String("Images\\"); }

  // Replaces the main archive with one holding these members.
  bool UseArchive(const std::vector<uint8_t>& archive) {
    delete mainArchive;
    mainArchive = new PakArchive(this);
    auto* file = new MemoryFile;
    void* block = EngineAlloc(archive.size());
    std::memcpy(block, archive.data(), archive.size());
    file->AdoptBuffer(block, static_cast<int32_t>(archive.size()));
    return mainArchive->OpenFromFile(file, (std::string(kProgramFolder) + "data.pak").c_str()) ==
           kPakDone;
  }

  SpriteSetManager manager;
  bool managerOn = true;
};

// Members of a test archive, by name below the program folder.
class TestArchive {
 public:
  TestArchive& Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    zip_.AddStored(name, bytes);
    return *this;
  }
  TestArchive& AddText(const std::string& name, const std::string& text) {
    zip_.AddStored(name, text);
    return *this;
  }
  // A picture under "Images\".
  TestArchive& Picture(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Add("Images\\" + name, bytes);
  }
  std::vector<uint8_t> Finish() { return zip_.Finish(); }

 private:
  ZipWriter zip_;
};

// An opaque RGBA PNG of one colour; alphaValue below 255 gives it an alpha plane.
inline std::vector<uint8_t> SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t alphaValue = 255) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, alphaValue});
  return EncodePng(w, h, PngColour::Rgba, px);
}

// A PNG whose red channel counts x (RampX gives it back from a 565 pixel), so
// a frame tells which part of the picture it came from. Up to 64 wide.
inline std::vector<uint8_t> RampPng(int w, int h) {
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.insert(px.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 0, 255});
  return EncodePng(w, h, PngColour::Rgba, px);
}

// A grey JPEG: the engine's separate alpha pictures.
inline std::vector<uint8_t> GreyJpeg(int w, int h, uint8_t grey) {
  return EncodeJpeg(w, h, 1, std::vector<uint8_t>(static_cast<size_t>(w) * h, grey), 95);
}

inline std::vector<uint8_t> ColourJpeg(int w, int h) {
  return EncodeJpeg(w, h, 3, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3, 128), 90);
}

// The ramp's x at a pixel, to the even number below.
inline int RampX(const Surface& s, int x, int y) {
  return (static_cast<const uint16_t*>(s.Pixels())[y * s.BufferWidth() + x] >> 11) * 2;
}

inline std::string Text(const String& s) { return s.IsEmpty() ? std::string() : s.CStr(); }

// What an unloaded set looks like, whatever happened before.
inline void ExpectUnloaded(const SpriteSet& set, int referenceCount = 0) {
  EXPECT_EQ(set.frameCount, 0);
  EXPECT_EQ(set.frames, nullptr);
  EXPECT_EQ(set.sourceSet, nullptr);
  EXPECT_EQ(set.referenceCount, referenceCount);
}
