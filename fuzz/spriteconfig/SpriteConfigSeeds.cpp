// Writes the seed corpus of fuzz_spriteconfig into the folder given: the demo
// archive's configuration and atlas data, and small files for each rule.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "tools/pakgen/DemoArchive.h"

using seedfiles::Write;

namespace {

// Pairs a file name with its text; main writes two demo members first and then every pair. The
// fuzz target reads one input both as a configuration and as atlas data, so rects.txt, a count of
// 3 followed by a name and four numbers for each rectangle, sits among the set declarations. Set f
// in atlas.txt names fuzz_atlas, which the target declares itself before parsing, while set r
// names t from the same file. Line ends are CRLF in some entries and LF in others.
const char* const kSeeds[][2] = {
    {"kinds.txt",
     "set = a\r\nfile = Sprites\\expl_small.png, 6, 3\r\nafile = Sprites\\expl_small.png\r\nend\r\n"
     "set = b, multi\r\nfile = Sprites\\tank_%02d, 3, 1\r\nend\r\n"
     "set = c, multi_optional\r\nfile = Sprites\\wreck_%d.jpg, 4, 0\r\n"
     "afile = Sprites\\wreck_mask_%d.jpg\r\nend\r\n"
     "set = d, common_alpha\r\nfile = Sprites\\flash_strip.jpg, 5\r\n"
     "afile = Sprites\\flash_alpha.jpg\r\nend\r\n"},
    {"atlas.txt",
     "set = t\nfile = Sprites\\hud_atlas.png, 1\natlas_data = \"Sprites\\hud_atlas.txt\"\nend\n"
     "set = r\natlas_texture = t\natlas_indexes = digit_%d, 0, 10\nend\n"
     "set = s\natlas_indexes = \"icon_%02d\", 1, 3\nend\n"
     "set = f\natlas_texture = fuzz_atlas\natlas_indexes = digit_%d, 2, 4\nend\n"},
    {"forced.txt",
     "set = sparks\nfile = Sprites\\sparks.png, 8, 4\nforce_atlas\nremove_rgba_in3d = 1\n"
     "force_8888_texture\nend\n"},
    {"patterns.txt",
     "set = p, multi\nfile = Sprites\\tank_%s, 3, 1\nend\n"
     "set = q, multi_optional\nfile = Sprites\\tank_%02d_%d%%, 2, 1\nend\n"
     "set = r, multi\nfile = Sprites\\tank_%-3u, 1\nend\n"},
    {"bad.txt",
     "end\nset =\nset = x, multi\nset = y\nfile = , -4, 0\nafile = \"a b\", 99999999\n"
     "atlas_indexes = a, 1\nend\n"},
    {"rects.txt",
     "3\r\ndigit_0\r\n-5\r\n-5\r\n10\r\n10\r\nbig\r\n120\r\n40\r\n100\r\n100\r\n"
     "gone\r\n500\r\n0\r\n4\r\n4\r\n"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::error_code error;
  // With an error code passed in, a failure comes back here instead of as an exception, and a
  // folder that already exists is no error.
  std::filesystem::create_directories(folder, error);
  if (error) return 1;
  bool ok = true;
  for (const DemoMember& m : DemoMembers()) {
    // The name must match exactly, folders included, and make runs only for a match, so the other
    // members are not built.
    if (m.name == "Settings\\sprites_obj.txt") ok &= Write(folder, "sprites_obj.txt", m.make());
    if (m.name == "Images\\Sprites\\hud_atlas.txt") ok &= Write(folder, "hud_atlas.txt", m.make());
  }
  // The &= evaluates its right side even after a failure, so one bad write still lets the
  // remaining seeds out.
  for (const auto& seed : kSeeds) ok &= Write(folder, seed[0], seed[1]);
  return ok ? 0 : 1;
}
