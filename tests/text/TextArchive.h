// An application whose data files come from an archive built in the test or
// from the demo archive, so text files are read the way the game reads them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "engine/base/EngineAlloc.h"
#include "tests/support/StubApp.h"

// Archive members are named below this folder.
inline constexpr char kTextProgramFolder[] = "\\game\\";

class TextArchiveApp : public StubApp {
 public:
  TextArchiveApp() {
    archivesOn = 1;
    singleArchive = 1;
  }
  ~TextArchiveApp() override {
    delete mainArchive;
    mainArchive = nullptr;
  }

  bool UseArchive(const std::vector<uint8_t>& bytes) {
    delete mainArchive;
    mainArchive = new PakArchive(this);
    auto* file = new MemoryFile;
    void* block = EngineAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    file->AdoptBuffer(block, static_cast<int32_t>(bytes.size()));
    return mainArchive->OpenFromFile(
               file, (std::string(kTextProgramFolder) + "data.pak").c_str()) == kPakDone;
  }

  static std::string PathOf(const std::string& member) { return kTextProgramFolder + member; }
};
