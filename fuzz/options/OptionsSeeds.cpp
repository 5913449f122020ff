// Writes the seed corpus of fuzz_options into the folder named on the command
// line: a valid file of each form and a few near misses.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/options/OptionsFuzzCommon.h"

namespace {

bool Save(const std::filesystem::path& folder, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Builds one file image in the chosen form; an empty result means that the memory file or the
// write failed.
std::vector<uint8_t> Written(FuzzOptions& options, bool serialized) {
  auto file = WritableMemoryFile();
  if (!file) return {};
  // Resetting first lets main pass the same object for both forms, with the two changed fields
  // below equal in each.
  options.SetDefaults();
  options.keyCodes[6] = 112;
  options.orientationChoice = -2;
  if (serialized ? !options.Serialize(*file, true) : !options.WriteBlocks(*file)) return {};
  return WrittenBytes(*file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_options_seeds <corpus folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  FuzzOptions options;
  std::vector<uint8_t> blocks = Written(options, false);
  std::vector<uint8_t> serialized = Written(options, true);
  // The slices and back() below need bytes to work on, so an empty image ends the run here.
  if (blocks.empty() || serialized.empty()) return 1;

  // The engine block comes first in the block form, so this prefix is a file without the derived
  // block.
  std::vector<uint8_t> engineOnly(blocks.begin(), blocks.begin() + EngineOptions::kEngineBlockSize);
  std::vector<uint8_t> badEnd = blocks;
  // Changes just the final byte, so a reader meets the mismatch only after everything before it
  // has matched.
  badEnd.back() = 'X';
  std::vector<uint8_t> shortFile(blocks.begin(), blocks.begin() + 191);
  // The chain stops at the first failed Save, so later seeds are then not written and the exit
  // code is 1.
  bool ok = Save(folder, "engine_and_game.opt", blocks) && Save(folder, "engine_only.opt", engineOnly) &&
            Save(folder, "bad_derived_end.opt", badEnd) && Save(folder, "short.opt", shortFile) &&
            Save(folder, "serialized.opt", serialized);
  return ok ? 0 : 1;
}
