// Writes the seed corpus of fuzz_text into the folder named on the command
// line: the demo archive's text members and a few files on the readers' edges.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pakgen/DemoContent.h"

namespace {

// Writes the demo members as demo0, demo1 and so on, then the handmade edge cases, all through
// this binary-mode Save, which keeps CRLF and zero bytes as given. The string overload only
// converts to bytes and calls it. In main, Save stands left of && so that each file is tried even
// after an earlier one failed.
bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Save(const std::filesystem::path& path, const std::string& text) {
  return Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_text_seeds <corpus folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::vector<DemoMember> members;
  AddTextMembers(members);
  bool ok = true;
  int n = 0;
  for (const DemoMember& m : members)
    ok = Save(folder / ("demo" + std::to_string(n++)), m.make()) && ok;
  ok = Save(folder / "comments", std::string("// c\r\n\r\n  /x // y\n//\n/")) && ok;
  // More digits than 32 bits can hold, a negative fraction of exactly -1/512, and a number with
  // two points.
  ok = Save(folder / "numbers",
            std::string("a = 99999999999999999999.5\nb=-0.001953125\nc=1.2.3")) &&
       ok;
  ok = Save(folder / "quotes", std::string("k = \"a b\", c,,d \"e\n\"x=y\" : 1:2")) && ok;
  // Two columns share the name A, one header holds a doubled quote, a quoted cell spans a line
  // break, and row BA is short.
  ok = Save(folder / "csv",
            std::string("Key,A,A,\"B\"\"\"\nAQ,1,\"2,\n\",\\n\\t\\\nBA,3\r\n\r\n")) &&
       ok;
  // The literal is split so that \x00 does not take the letters a and b as further hex digits. The
  // length 12 keeps the zero bytes: 4 + 2 for the count 2 and "ab", then 4 + 2 for the count 1 and
  // one 16-bit unit.
  ok = Save(folder / "serialized", std::string("\x02\x00\x00\x00"
                                               "ab\x01\x00\x00\x00"
                                               "c\x00",
                                               12)) &&
       ok;
  return ok ? 0 : 1;
}
