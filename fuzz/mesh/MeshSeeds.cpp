// Writes the seed corpus of fuzz_mesh into the folder named on the command
// line: every demo model, a one-triangle model, and near misses of it (a bad
// index, no normals, a count past the end, a cut-off file).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pakgen/DemoMeshes.h"

namespace {

// Goes out low byte first; the unsigned cast keeps negative values from being shifted with their
// sign.
void Word(std::vector<uint8_t>& out, int32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

std::vector<uint8_t> Triangle(int32_t normals, int32_t badIndex, int32_t faces) {
  const int32_t one = 65536;
  std::vector<uint8_t> out;
  // The fuzz target takes this word as its tag: the low two bits are 1, so texture size 64, and
  // the two middle bytes are 0x10, so both offsets are 16 - 8 = 8.
  Word(out, 0x00101001);
  Word(out, 3);
  for (int32_t v : {0, 0, 0, 40 * one, 0, 0, 0, 30 * one, 5 * one}) Word(out, v);
  Word(out, normals);
  for (int32_t i = 0; i < normals; ++i) {
    for (int32_t v : {0, 0, one}) Word(out, v);
  }
  Word(out, 3);
  for (int32_t v : {0, 0, one, 0, 0, one}) Word(out, v);
  Word(out, faces);
  // One face is written whatever count was declared, so a count of 1000 runs past the end. Its
  // last word is badIndex: with three entries, 2 is the last valid index and 3 is one past.
  for (int32_t f = 0; f < 1; ++f) {
    for (int32_t v : {0, 1, 2, 0, 0, 0, 0, 0, 1, badIndex}) Word(out, v);
  }
  return out;
}

bool Save(const std::filesystem::path& folder, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_mesh_seeds <corpus folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  bool ok = true;
  // Save stands before ok in the &&, so a failed file doesn't stop the later ones but still makes
  // the exit code 1.
  for (const DemoMeshModel& m : DemoMeshModels()) ok = Save(folder, m.file, m.bytes) && ok;
  const std::vector<uint8_t> good = Triangle(1, 2, 1);
  ok = Save(folder, "triangle.xml2", good) && ok;
  ok = Save(folder, "bad_index.xml2", Triangle(1, 3, 1)) && ok;
  ok = Save(folder, "no_normals.xml2", Triangle(0, 2, 1)) && ok;
  ok = Save(folder, "face_count_past_end.xml2", Triangle(1, 2, 1000)) && ok;
  // Drops the face's last two words and one byte of the word before them, leaving 123 of 132
  // bytes.
  ok = Save(folder, "cut.xml2", std::vector<uint8_t>(good.begin(), good.end() - 9)) && ok;
  return ok ? 0 : 1;
}
