// A scratch folder of the running test alone, removed with its contents at the
// end. Tests run in parallel, and other build trees on the same machine run the
// same tests: the folder is named after the test for whoever reads a leftover,
// and made unique by mkdtemp, so two runs never share or delete each other's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix = "brastle") {
    std::string name = prefix + "_" + CurrentTestName();
    // Room for the random part within a file name's limit.
    if (name.size() > 120) name.resize(120);
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // "Suite_Test", with the slashes of parameterised names made plain.
  static std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "outside_a_test";
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-';
      if (!plain) c = '_';
    }
    return name;
  }

 private:
  std::filesystem::path path_;
};
