// Writes the seed corpus of fuzz_maplevels into the folder named on the
// command line: the demo archive's map file and a few files on the reader's
// edges.
#include <cstdio>
#include <string>

#include "fuzz/common/SeedFiles.h"
#include "tools/pakgen/DemoMap.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_maplevels_seeds <corpus folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = seedfiles::MakeFolder(folder);
  ok = seedfiles::Write(folder, "map_levels.txt", DemoMapLevelsText()) && ok;
  ok = seedfiles::Write(folder, "huge", std::string("99999999999 -99999999999\n-2147483648,2147483647\n")) && ok;
  ok = seedfiles::Write(folder, "quotes", std::string("\"1 2\" 3\n// c \"\n4,,5 6\n7\n")) && ok;
  ok = seedfiles::Write(folder, "far", std::string("0 0\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n46541 200\n")) && ok;
  return ok ? 0 : 1;
}
