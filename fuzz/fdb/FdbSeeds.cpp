// Writes the seed corpus of fuzz_fdb into the folder named on the command
// line: the demo fonts' metrics (with and without the vertical adjust) and a
// few hostile or short files, each behind a layout byte.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pakgen/DemoArchive.h"

namespace {

bool Save(const std::filesystem::path& folder, const std::string& name, uint8_t layout,
          const std::vector<uint8_t>& fdb) {
  std::ofstream out(folder / name, std::ios::binary);
  out.put(static_cast<char>(layout));
  out.write(reinterpret_cast<const char*>(fdb.data()), static_cast<std::streamsize>(fdb.size()));
  return static_cast<bool>(out);
}

void Put(std::vector<uint8_t>& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_fdb_seeds <corpus folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  bool ok = true;
  int n = 0;
  for (const DemoMember& m : DemoMembers()) {
    if (m.name.size() < 4 || m.name.compare(m.name.size() - 4, 4, ".fdb") != 0) continue;
    std::vector<uint8_t> fdb = m.make();
    ok = Save(folder, "demo" + std::to_string(n) + ".fdb", static_cast<uint8_t>(n * 6), fdb) && ok;
    ++n;
  }
  std::vector<uint8_t> hostile;
  for (int k = 0; k < 224; ++k) {
    Put(hostile, k % 3 == 0 ? INT32_MIN : k * 1000003);
    Put(hostile, k % 2 ? -8 : INT32_MAX);
    Put(hostile, k % 5 == 0 ? INT32_MIN : -k);
  }
  Put(hostile, INT32_MIN);
  ok = Save(folder, "hostile.fdb", 0x83, hostile) && ok;
  std::vector<uint8_t> cut(hostile.begin(), hostile.begin() + 41);
  ok = Save(folder, "short.fdb", 0x01, cut) && ok;
  ok = Save(folder, "empty.fdb", 0x02, {}) && ok;
  return ok && n > 0 ? 0 : 1;
}
