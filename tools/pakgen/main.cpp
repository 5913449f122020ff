// pakgen FOLDER               writes the demo archive into FOLDER
// pakgen --effects OGGS FOLDER the same, with the encoded effects from OGGS
// pakgen --fuzz-corpus FOLDER writes seed archives for the archive fuzzer
// pakgen --preview N PNG [--blocked] draws campaign level N from above
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoLevels.h"
#include "tools/pakgen/DemoSounds.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakgen/LevelBuild.h"
#include "tools/pakgen/LevelPreview.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

int Usage() {
  std::fputs("usage: pakgen [--effects OGGS] FOLDER\n       pakgen --fuzz-corpus FOLDER\n"
             "       pakgen --preview LEVEL PNG [--blocked]\n",
             stderr);
  return 2;
}

int Preview(int number, const std::string& path, bool blocked) {
  const auto& levels = CampaignDescriptions();
  if (number < 1 || number > static_cast<int>(levels.size())) return Usage();
  LevelData level;
  std::string error;
  if (!BuildLevel(levels[number - 1], level, error)) {
    std::fprintf(stderr, "pakgen: level %d: %s\n", number, error.c_str());
    return 1;
  }
  const std::vector<uint8_t> png =
      EncodePng(level.width, level.height, PngColour::Rgb, RenderLevelPreview(level, blocked));
  return ZipWriter::WriteFile(path, png) ? 0 : 1;
}

bool Write(const std::filesystem::path& folder, const std::string& name,
           const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / name).string();
  if (!ZipWriter::WriteFile(path, bytes)) {
    std::fprintf(stderr, "pakgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--fuzz-corpus") == 0) {
    for (const CorpusFile& file : BuildFuzzCorpus()) {
      if (!Write(argv[2], file.name, file.bytes)) return 1;
    }
    return 0;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--preview") == 0) {
    try {
      return Preview(std::atoi(argv[2]), argv[3], argc == 5 && std::strcmp(argv[4], "--blocked") == 0);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "pakgen: %s\n", error.what());
      return 1;
    }
  }
  if (argc == 4 && std::strcmp(argv[1], "--effects") == 0) {
    SetDemoEffectFolder(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 2 || argv[1][0] == '-') return Usage();
  // A campaign level that fails its check stops the build with its reason.
  try {
    return Write(argv[1], kDemoArchiveName, BuildDemoArchive()) ? 0 : 1;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "pakgen: %s\n", error.what());
    return 1;
  }
}
