// pakinspect ARCHIVE                  lists the members: size, packed size, method, name
// pakinspect ARCHIVE -x NAME [-o OUT] extracts one member (to stdout without -o)
// pakinspect ARCHIVE -a DIR           extracts every member below DIR
// pakinspect ARCHIVE -p NAME -o OUT   decodes picture NAME by the loaders' naming rule
// pakinspect -p FILE -o OUT           decodes a plain JPEG or PNG file
//   (both write OUT as an RGB PNG, and its alpha plane as OUT_a.png, grey)
// pakinspect level SOURCE PATH        prints level or resume file PATH of an
//                                     archive or a folder SOURCE
// pakinspect level FILE               prints a plain level or resume file
//
// The archive is read by the engine's own PakArchive, so what this shows is
// what the game sees. A failure names the PakResult and its meaning and
// exits with 1; names are printed with control characters as \xNN.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/io/PakArchive.h"
#include "game/battlefield/ObjectClasses.h"
#include "game/core/ObjectFactory.h"
#include "tools/pakinspect/ArchiveCommands.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"
#include "tools/pakinspect/LevelCommand.h"
#include "tools/pakinspect/PictureCommand.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::fputs(
      "usage: pakinspect ARCHIVE\n"
      "       pakinspect ARCHIVE -x NAME [-o OUT]\n"
      "       pakinspect ARCHIVE -a DIR\n"
      "       pakinspect ARCHIVE -p NAME -o OUT.png\n"
      "       pakinspect -p FILE -o OUT.png\n"
      "       pakinspect level ARCHIVE-OR-FOLDER PATH\n"
      "       pakinspect level FILE\n",
      stderr);
  return kExitUsage;
}

int RunLevel(int argc, char** argv) {
  if (argc != 3 && argc != 4) return Usage();
  host::HeadlessHost system;
  host::Install(&system);
  ObjectFactory::InstallClasses(NewBattlefieldObject);
  const int status = InspectLevelCommand(argv[2], argc == 4 ? argv[3] : nullptr);
  host::Install(nullptr);
  return status;
}

int Run(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "level") == 0) return RunLevel(argc, argv);
  // Without an archive only the picture command makes sense.
  const char* archivePath = argv[1][0] == '-' ? nullptr : argv[1];
  const char* extractName = nullptr;
  const char* outPath = nullptr;
  const char* allFolder = nullptr;
  const char* pictureName = nullptr;
  for (int i = archivePath ? 2 : 1; i < argc; ++i) {
    if (i + 1 >= argc) return Usage();
    if (std::strcmp(argv[i], "-x") == 0) {
      extractName = argv[++i];
    } else if (std::strcmp(argv[i], "-o") == 0) {
      outPath = argv[++i];
    } else if (std::strcmp(argv[i], "-a") == 0) {
      allFolder = argv[++i];
    } else if (std::strcmp(argv[i], "-p") == 0) {
      pictureName = argv[++i];
    } else {
      return Usage();
    }
  }
  if (pictureName) {
    if (extractName || allFolder || !outPath) return Usage();
    host::HeadlessHost system;
    host::Install(&system);
    const int status = DecodePictureCommand(archivePath, pictureName, outPath);
    host::Install(nullptr);
    return status;
  }
  if (!archivePath || (extractName && allFolder) || (outPath && !extractName)) return Usage();

  // Files go through the engine's disk layer, which needs a host.
  host::HeadlessHost system;
  host::Install(&system);
  PakArchive archive(nullptr);
  const std::string path = host::EnginePathFromHost(host::AbsoluteHostPath(archivePath));
  PakResult result = archive.Open(path.c_str());
  int status;
  if (result != kPakDone) {
    status = ReportPakFailure("open", result);
  } else if (extractName) {
    status = ExtractNamedMember(archive, extractName, outPath);
  } else if (allFolder) {
    status = ExtractAllMembers(archive, allFolder);
  } else {
    status = ListMembers(archive);
  }
  archive.Close();
  host::Install(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Member data come from the engine's heap, which answers null; this is
    // for what the standard library allocates around it.
    std::fputs("pakinspect: out of memory\n", stderr);
    return kExitFailure;
  }
}
