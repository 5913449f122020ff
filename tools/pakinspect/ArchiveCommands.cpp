/*
 * Lists the members of an archive the caller has already opened, or unpacks one or all of them,
 * turning each outcome into an exit status of 0 or 1. Extraction loads a member's bytes through
 * MemoryFile and passes them to stdout or to a file that gets its final name only once it is
 * complete. The raw member name serves for lookups and paths, while an escaped copy goes into
 * listings and messages. A refused size or member marks the status and the loop goes on, whereas a
 * failed count ends the command at once.
 */
#include "tools/pakinspect/ArchiveCommands.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"

namespace {

constexpr int kExitFailure = 1;

// Null for a number without a name here; ListMembers then prints the number itself, so 12 shows as
// method12.
const char* MethodName(uint16_t method) {
  switch (method) {
    case 0: return "stored";
    case 8: return "deflated";
    default: return nullptr;
  }
}

// A name that cannot be read and a null name both become an empty string, which MemberPath
// rejects, so ExtractAllMembers skips such an entry with a failure status.
std::string NameOf(PakArchive& archive, int32_t index) {
  String name;
  if (archive.GetEntryName(index, &name) != 1 || !name.CStr()) return std::string();
  return name.CStr();
}

// Through a temporary name, so a failed write leaves no half file behind.
bool WriteWhole(const std::string& path, const void* bytes, size_t size) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  // An empty member needs no fwrite, so its buffer pointer is not looked at; the file is still
  // created.
  bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write. It also flushes, so a
  // full disk may show up only here.
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

size_t SizeOf(MemoryFile& member) { return static_cast<size_t>(member.GetSize()); }

}  // namespace

int ReportPakFailure(const std::string& what, int result) {
  std::fprintf(stderr, "pakinspect: %s: PakResult %d (0x%08X, %s)\n", what.c_str(), result,
               static_cast<unsigned>(result), PakResultText(result));
  return kExitFailure;
}

std::string PrintableName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the < 0x20 test, so
    // without the cast accented letters would be escaped too.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

std::filesystem::path MemberPath(const std::string& name) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  // Normalising comes before the checks, so a/../b is accepted as b, while a/../../b becomes ../b
  // and is refused by the loop below.
  std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
  if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
    return {};
  }
  for (const auto& part : path) {
    if (part == "..") return {};
  }
  return path;
}

int ListMembers(PakArchive& archive) {
  int32_t count = 0;
  PakResult result = archive.GetCount(&count);
  if (result == kPakNoCount) return 0;
  if (result != kPakDone) return ReportPakFailure("count", result);
  int status = 0;
  for (int32_t i = 0; i < count; ++i) {
    PakEntryDetails details;
    if ((result = archive.GetEntryDetails(i, &details)) != kPakDone) {
      return ReportPakFailure("entry " + std::to_string(i), result);
    }
    const std::string name = PrintableName(NameOf(archive, i));
    const char* methodName = MethodName(details.method);
    char methodText[16];
    if (!methodName) {
      std::snprintf(methodText, sizeof methodText, "method%u", details.method);
      methodName = methodText;
    }
    // The claimed size is shown even when the engine would refuse it.
    std::printf("%10u %10u %-8s %s\n", details.claimedSize, details.packedSize, methodName,
                name.c_str());
    // The size itself is not used. The call shows whether the engine accepts the member, and a
    // refusal is reported after its line has been printed.
    int32_t size = 0;
    if ((result = archive.GetEntrySize(i, &size)) != kPakDone) {
      status = ReportPakFailure(name, result);
    }
  }
  std::fflush(stdout);
  return status;
}

int ExtractNamedMember(PakArchive& archive, std::string name, const char* out) {
  // Members are named with backslashes; a shell user may type slashes.
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  // Made after the slashes were turned, so messages show the name that was really looked up.
  const std::string shown = PrintableName(name);
  int32_t index = 0;
  PakResult result = archive.Find(name.c_str(), &index);
  if (result != kPakDone) return ReportPakFailure("find " + shown, result);
  MemoryFile member;
  result = member.OpenMember(&archive, index);
  if (result != kPakDone) return ReportPakFailure("extract " + shown, result);
  if (out) {
    if (!WriteWhole(out, member.GetBuffer(), SizeOf(member))) {
      std::fprintf(stderr, "pakinspect: cannot write %s\n", out);
      return kExitFailure;
    }
    return 0;
  }
  const size_t size = SizeOf(member);
  const bool written = size == 0 || std::fwrite(member.GetBuffer(), 1, size, stdout) == size;
  return written && std::fflush(stdout) == 0 ? 0 : kExitFailure;
}

int ExtractAllMembers(PakArchive& archive, const std::filesystem::path& folder) {
  int32_t count = 0;
  PakResult result = archive.GetCount(&count);
  if (result == kPakNoCount) return 0;
  if (result != kPakDone) return ReportPakFailure("count", result);
  int status = 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = NameOf(archive, i);
    const std::string shown = PrintableName(name);
    const std::filesystem::path relative = MemberPath(name);
    if (relative.empty()) {
      std::fprintf(stderr, "pakinspect: skipping unsafe name %s\n", shown.c_str());
      status = kExitFailure;
      continue;
    }
    const std::filesystem::path target = folder / relative;
    std::error_code error;
    // A folder entry, as zip -r stores one: nothing to extract.
    if (!relative.has_filename()) {
      std::filesystem::create_directories(target, error);
      // Judged by what is on disk afterwards, so a folder that was already there counts as made.
      if (!std::filesystem::is_directory(target, error)) {
        std::fprintf(stderr, "pakinspect: cannot make folder %s\n", PrintableName(target.string()).c_str());
        status = kExitFailure;
      }
      continue;
    }
    MemoryFile member;
    result = member.OpenMember(&archive, i);
    if (result != kPakDone) {
      status = ReportPakFailure("extract " + shown, result);
      continue;
    }
    // A member can lie in a folder that has no entry of its own. If the folder cannot be made,
    // WriteWhole fails to open its temporary file and that is reported.
    std::filesystem::create_directories(target.parent_path(), error);
    if (!WriteWhole(target.string(), member.GetBuffer(), SizeOf(member))) {
      std::fprintf(stderr, "pakinspect: cannot write %s\n", PrintableName(target.string()).c_str());
      status = kExitFailure;
    }
  }
  return status;
}
