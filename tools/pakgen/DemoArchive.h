// The demo data archive "_game_wmsp.pak", made from content generated here.
// Every member is one entry of DemoMembers(); a new data file is one more
// entry there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DemoMember {
  std::string name;  // exact case, backslash separators
  uint16_t method;   // ZipWriter::kStored or ZipWriter::kDeflated
  std::function<std::vector<uint8_t>()> make;
};

extern const char kDemoArchiveName[];  // "_game_wmsp.pak"

const std::vector<DemoMember>& DemoMembers();
std::vector<uint8_t> BuildDemoArchive();

// Small archives that start a fuzzer off on every road through the reader.
struct CorpusFile {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<CorpusFile> BuildFuzzCorpus();
