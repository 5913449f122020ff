// A save folder of the test's own and the bytes of its "global.opt".
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/app/AppFixture.h"

// Base for tests that look at the options file byte by byte. SetUp just names the save folder in
// the settings and does not create it.
class OptionsFileTest : public AppTest {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    AppTest::SetUp();
    SetSaveDir(EnginePath(dir_ / "save"));
  }
  std::filesystem::path OptionsFile() const { return dir_ / "save" / "global.opt"; }
  Bytes ReadFile() const {
    // A file that is missing reads as no bytes.
    std::ifstream in(OptionsFile(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const Bytes& bytes) {
    // An output stream does not create folders, so this comes first.
    std::filesystem::create_directories(dir_ / "save");
    std::ofstream out(OptionsFile(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
};
