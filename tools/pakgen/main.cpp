// pakgen FOLDER               writes the demo archive into FOLDER
// pakgen --effects OGGS FOLDER the same, with the encoded effects from OGGS
// pakgen --fuzz-corpus FOLDER writes seed archives for the archive fuzzer
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoSounds.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

int Usage() {
  std::fputs("usage: pakgen [--effects OGGS] FOLDER\n       pakgen --fuzz-corpus FOLDER\n",
             stderr);
  return 2;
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
  if (argc == 4 && std::strcmp(argv[1], "--effects") == 0) {
    SetDemoEffectFolder(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc != 2 || argv[1][0] == '-') return Usage();
  return Write(argv[1], kDemoArchiveName, BuildDemoArchive()) ? 0 : 1;
}
