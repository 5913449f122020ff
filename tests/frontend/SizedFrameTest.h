// Frame tests of the front end at a screen size given as "WxH": a started
// headless game of that size, frames run, and the back buffer compared as a
// PNG with expected/<scene>_<size>.png (with the update switch on, stored
// there instead).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Surface.h"
#include "host/headless/PngWriter.h"
#include "tests/frontend/FrontendFixture.h"

inline bool UpdatingExpectedFrames() {
  const char* value = std::getenv("BRASTLE_UPDATE_EXPECTED");
  return BRASTLE_FRONTEND_UPDATE || (value && std::string(value) == "1");
}

inline std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SizedFrameTest : public FrontendTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    std::string size = GetParam();
    width_ = std::stoi(size.substr(0, size.find('x')));
    height_ = std::stoi(size.substr(size.find('x') + 1));
    game_ptr_ = StartGame(width_, height_);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      game_ptr_->Update();
      game_ptr_->Draw();
    }
  }

  // The back buffer as a PNG against expected/<scene>_<size>.png; with the
  // update switch on, the picture is stored there instead.
  void ExpectFrame(const std::string& scene) {
    const std::string name = scene + "_" + GetParam() + ".png";
    Surface* buffer = game_ptr_->backBuffer;
    ASSERT_NE(buffer, nullptr);
    host::Picture picture;
    picture.width = buffer->Width();
    picture.height = buffer->Height();
    const auto* pixels = static_cast<const uint16_t*>(buffer->Pixels());
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(pixels[static_cast<size_t>(y) * buffer->BufferWidth() + x]);
      }
    }
    std::filesystem::create_directories(BRASTLE_FRONTEND_TAKEN);
    const std::filesystem::path taken = std::filesystem::path(BRASTLE_FRONTEND_TAKEN) / name;
    const std::filesystem::path expected = std::filesystem::path(BRASTLE_FRONTEND_EXPECTED) / name;
    std::string error;
    ASSERT_TRUE(host::WritePng(picture, taken.string(), error)) << error;
    if (UpdatingExpectedFrames()) {
      std::filesystem::create_directories(expected.parent_path());
      std::filesystem::copy_file(taken, expected, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    ASSERT_TRUE(std::filesystem::exists(expected))
        << "no " << expected << "; look at " << taken
        << ", then store it with BRASTLE_UPDATE_EXPECTED=1";
    EXPECT_TRUE(ReadFileBytes(taken) == ReadFileBytes(expected)) << taken << " differs from " << expected;
  }

  int width_ = 0, height_ = 0;
  GameApp* game_ptr_ = nullptr;
};
