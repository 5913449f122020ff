// pakinspect ARCHIVE                  lists the members: size, packed size, method, name
// pakinspect ARCHIVE -x NAME [-o OUT] extracts one member (to stdout without -o)
// pakinspect ARCHIVE -a DIR           extracts every member below DIR
// pakinspect ARCHIVE -p NAME -o OUT   decodes picture NAME by the loaders' naming rule
// pakinspect -p FILE -o OUT           decodes a plain JPEG or PNG file
//   (both write OUT as an RGB PNG, and its alpha plane as OUT_a.png, grey)
//
// The archive is read by the engine's own PakArchive, so what this shows is
// what the game sees. A failure names the PakResult and exits with 1.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/PakArchive.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"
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
      "       pakinspect -p FILE -o OUT.png\n",
      stderr);
  return kExitUsage;
}

int Fail(const char* what, PakResult result) {
  std::fprintf(stderr, "pakinspect: %s: PakResult %d (0x%08X)\n", what, result,
               static_cast<unsigned>(result));
  return kExitFailure;
}

const char* MethodName(uint16_t method) {
  switch (method) {
    case 0: return "stored";
    case 8: return "deflated";
    default: return nullptr;
  }
}

// Through a temporary name, so a failed write leaves no half file behind.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

PakResult ExtractIndex(PakArchive& archive, int32_t index, std::vector<uint8_t>& out) {
  int32_t size = 0;
  PakResult result = archive.GetEntrySize(index, &size);
  if (result != kPakDone) return result;
  out.assign(static_cast<size_t>(size) + 1, 0);  // never a zero-sized buffer
  result = archive.Extract(index, out.data());
  out.resize(static_cast<size_t>(size));
  return result;
}

// A member name as a relative host path; empty for names that would leave DIR.
std::filesystem::path MemberPath(const std::string& name) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
  if (path.empty() || path.is_absolute() || path.has_root_name()) return {};
  for (const auto& part : path) {
    if (part == "..") return {};
  }
  return path;
}

int List(PakArchive& archive) {
  int32_t count = 0;
  PakResult result = archive.GetCount(&count);
  if (result == kPakNoCount) return 0;
  if (result != kPakDone) return Fail("count", result);
  for (int32_t i = 0; i < count; ++i) {
    String name;
    int32_t size = 0;
    uint16_t method = 0;
    uint32_t packed = 0;
    if ((result = archive.GetEntryName(i, &name)) != kPakDone ||
        (result = archive.GetEntrySize(i, &size)) != kPakDone ||
        (result = archive.GetEntryDetails(i, &method, &packed)) != kPakDone) {
      return Fail("entry", result);
    }
    const char* methodName = MethodName(method);
    char methodText[16];
    if (!methodName) {
      std::snprintf(methodText, sizeof methodText, "method%u", method);
      methodName = methodText;
    }
    std::printf("%10d %10u %-8s %s\n", size, packed, methodName, name.CStr() ? name.CStr() : "");
  }
  return 0;
}

int ExtractOne(PakArchive& archive, std::string name, const char* out) {
  // Members are named with backslashes; a shell user may type slashes.
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  int32_t index = 0;
  PakResult result = archive.Find(name.c_str(), &index);
  if (result != kPakDone) return Fail(("find " + name).c_str(), result);
  std::vector<uint8_t> bytes;
  result = ExtractIndex(archive, index, bytes);
  if (result != kPakDone) return Fail(("extract " + name).c_str(), result);
  if (out) {
    if (!WriteWhole(out, bytes)) {
      std::fprintf(stderr, "pakinspect: cannot write %s\n", out);
      return kExitFailure;
    }
    return 0;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : kExitFailure;
}

int ExtractAll(PakArchive& archive, const std::filesystem::path& folder) {
  int32_t count = 0;
  PakResult result = archive.GetCount(&count);
  if (result == kPakNoCount) return 0;
  if (result != kPakDone) return Fail("count", result);
  int status = 0;
  for (int32_t i = 0; i < count; ++i) {
    String name;
    if ((result = archive.GetEntryName(i, &name)) != kPakDone) return Fail("entry", result);
    const std::string text = name.CStr() ? name.CStr() : "";
    const std::filesystem::path relative = MemberPath(text);
    if (relative.empty()) {
      std::fprintf(stderr, "pakinspect: skipping unsafe name %s\n", text.c_str());
      status = kExitFailure;
      continue;
    }
    std::vector<uint8_t> bytes;
    result = ExtractIndex(archive, i, bytes);
    if (result != kPakDone) {
      Fail(("extract " + text).c_str(), result);
      status = kExitFailure;
      continue;
    }
    const std::filesystem::path target = folder / relative;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (!WriteWhole(target.string(), bytes)) {
      std::fprintf(stderr, "pakinspect: cannot write %s\n", target.string().c_str());
      status = kExitFailure;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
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
    status = Fail("open", result);
  } else if (extractName) {
    status = ExtractOne(archive, extractName, outPath);
  } else if (allFolder) {
    status = ExtractAll(archive, allFolder);
  } else {
    status = List(archive);
  }
  archive.Close();
  host::Install(nullptr);
  return status;
}
