// A headless host with a scratch folder of real files, addressed by engine
// paths (backslashes).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/String.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"
#include "tests/support/TestFolder.h"

// Installs host_ as the current host for the length of a test. A derived SetUp calls this one
// first, so the host and folder are ready before it makes files. TearDown takes the host out while
// host_ still exists, so no pointer to a dead object stays installed.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&host_);
    ASSERT_FALSE(folder_.empty());
  }

  void TearDown() override {
    host::Install(nullptr);
  }

  std::string HostPath(const std::string& name) const { return (folder_ / name).string(); }
  // The engine's form of a file in the scratch folder.
  String EnginePath(const std::string& name) const { return String(EngineText(name).c_str()); }
  std::string EngineText(const std::string& name) const {
    return host::EnginePathFromHost(HostPath(name));
  }
  std::string EngineFolder() const { return host::EnginePathFromHost(folder_.string()) + "\\"; }

  void WriteHostFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The stream closes on return, so the file is complete before the test's next call.
    std::ofstream out(HostPath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void WriteHostFile(const std::string& name, const std::string& text) const {
    WriteHostFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // A missing file also reads as an empty string; HostFileExists tells the two apart.
  std::string ReadHostFile(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool HostFileExists(const std::string& name) const {
    return std::filesystem::exists(folder_ / name);
  }

  host::HeadlessHost host_;
  // Must stand before folder_, which is initialised from it: members are built in the order of
  // declaration.
  TestFolder scratch_{"brastle_io"};
  std::filesystem::path folder_ = scratch_.Path();
};
