// oggmake FOLDER: writes <name>.ogg for every effect of the game's table, and
// in FOLDER/fixtures the files the tests refuse (a stereo effect).
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/oggmake/EffectSynth.h"
#include "tools/oggmake/EffectTable.h"
#include "tools/oggmake/OggEncoder.h"

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Through a temporary name, so that a failed run never leaves half a file.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  std::error_code error;
  if (ok) std::filesystem::rename(temporary, path, error);
  if (!ok || error) std::filesystem::remove(temporary, error);
  return ok && !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: oggmake FOLDER\n", stderr);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  uint32_t serial = 0x42524153u;
  for (const EffectEntry& entry : kEffectTable) {
    std::vector<int16_t> samples = SynthesiseEffect(entry);
    if (samples.size() != static_cast<size_t>(entry.samples)) {
      std::fprintf(stderr, "oggmake: no synthesis for %s\n", entry.name);
      return 1;
    }
    std::vector<uint8_t> ogg = EncodeOgg(samples, 1, entry.rate, 0.2f, serial++);
    std::filesystem::path path = folder / (std::string(entry.name) + ".ogg");
    if (ogg.empty() || !WriteWhole(path, ogg)) {
      std::fprintf(stderr, "oggmake: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  // Stereo: the two channels of the first effect, one a little delayed.
  std::vector<int16_t> mono = SynthesiseEffect(kEffectTable[0]);
  std::vector<int16_t> stereo;
  for (size_t i = 0; i < mono.size(); ++i) {
    stereo.push_back(mono[i]);
    stereo.push_back(i >= 40 ? mono[i - 40] : 0);
  }
  std::filesystem::create_directories(folder / "fixtures", error);
  std::vector<uint8_t> ogg = EncodeOgg(stereo, 2, kEffectRate, 0.2f, serial++);
  if (ogg.empty() || !WriteWhole(folder / "fixtures" / "stereo.ogg", ogg)) {
    std::fputs("oggmake: cannot write the stereo fixture\n", stderr);
    return 1;
  }
  return 0;
}
