// The generated sound data as the libraries themselves read them: Tremor for
// the effects, libxmp for the modules.
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>
#include <xmp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/oggmake/EffectTable.h"
#include "tools/pakgen/DemoArchive.h"
#include "tools/pakgen/DemoSounds.h"

namespace {

// A file that cannot be opened gives an empty vector, because the iterators of a failed stream
// meet at once; the caller has to check for that.
std::vector<uint8_t> ReadEffectFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(BRASTLE_OGG_FOLDER) / (name + ".ogg"), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// A file image and a read position, handed to Tremor as its data source. The bytes are borrowed,
// so the vector must outlive the open decoder. Both callbacks that move the position keep it
// between 0 and the size.
struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Works like fread but answers bytes; with items of one byte that is the same number. Because the
// position never passes the end, the subtraction cannot wrap, and at the end the answer is 0,
// which Tremor takes as end of file.
size_t ReadBytes(void* to, size_t size, size_t count, void* source) {
  Reader* r = static_cast<Reader*>(source);
  size_t n = std::min(size * count, r->bytes->size() - r->at);
  std::copy(r->bytes->begin() + r->at, r->bytes->begin() + r->at + n, static_cast<uint8_t*>(to));
  r->at += n;
  return n;
}

// The target is checked before the position changes, so a refused seek leaves the reader where it
// was. In an image of 1000 bytes, offset -100 from the end gives 900; offset 0 from the end gives
// 1000, which is allowed.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  Reader* r = static_cast<Reader*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->at : r->bytes->size();
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(r->bytes->size())) return -1;
  r->at = static_cast<size_t>(to);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

}  // namespace

TEST(DemoSoundData, EveryEffectDecodesWithTremorToItsStatedLength) {
  for (const EffectEntry& entry : kEffectTable) {
    std::vector<uint8_t> bytes = ReadEffectFile(entry.name);
    ASSERT_FALSE(bytes.empty()) << entry.name;
    Reader reader{&bytes};
    OggVorbis_File vorbis;
    // No close callback: the vector owns the bytes. Seek and tell are needed because Tremor can
    // only state a total length for a seekable source.
    ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    ASSERT_EQ(ov_open_callbacks(&reader, &vorbis, nullptr, 0, callbacks), 0) << entry.name;
    vorbis_info* info = ov_info(&vorbis, -1);
    EXPECT_EQ(info->channels, 1) << entry.name;
    EXPECT_EQ(info->rate, entry.rate) << entry.name;
    EXPECT_EQ(ov_pcm_total(&vorbis, -1), entry.samples) << entry.name;
    int64_t decoded = 0;
    int peak = 0;
    char piece[4096];
    int section = 0;
    long got;
    // One call may fill only part of the buffer, so the loop runs until 0, the end of the stream.
    // Negative answers report a gap or damage and add nothing to the count.
    while ((got = ov_read(&vorbis, piece, sizeof piece, &section)) != 0) {
      if (got < 0) continue;
      const int16_t* samples = reinterpret_cast<const int16_t*>(piece);
      // Tremor writes 16-bit samples, two bytes each. They are widened first so that -32768 has a
      // positive counterpart.
      for (long i = 0; i < got / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
      decoded += got;
    }
    ov_clear(&vorbis);
    EXPECT_EQ(decoded, 2 * int64_t{entry.samples}) << entry.name;
    EXPECT_GT(peak, 8000) << entry.name << " is too quiet";
  }
}

TEST(DemoSoundData, EveryModuleLoadsInLibxmpAndIsHeard) {
  struct Module {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Module modules[] = {{"menu.s3m", MakeMenuModule()},
                            {"theme01.s3m", MakeThemeModule(1)},
                            {"theme02.s3m", MakeThemeModule(2)}};
  for (const Module& m : modules) {
    xmp_context context = xmp_create_context();
    ASSERT_EQ(
        xmp_load_module_from_memory(context, m.bytes.data(), static_cast<long>(m.bytes.size())), 0)
        << m.name;
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    EXPECT_NE(std::strstr(info.mod->type, "S3M"), nullptr) << info.mod->type;
    EXPECT_EQ(info.mod->chn, 4) << "channels";
    EXPECT_EQ(info.mod->ins, 4);
    EXPECT_EQ(info.mod->pat, 2);
    // Positions of the order list, not patterns: two patterns fill four positions, so at least one
    // is repeated.
    EXPECT_EQ(info.mod->len, 4);
    ASSERT_EQ(xmp_start_player(context, 22050, XMP_FORMAT_MONO), 0);
    // Two seconds of mono output: 44100 samples, passed to libxmp as 88200 bytes. Loop count 0
    // turns loop checking off, so a short module starts over and still fills the buffer.
    std::vector<int16_t> out(22050 * 2);
    ASSERT_EQ(xmp_play_buffer(context, out.data(), static_cast<int>(out.size() * 2), 0), 0);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 2000) << m.name;
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
  }
}

TEST(DemoSoundData, TheModulesDiffer) {
  EXPECT_NE(MakeMenuModule(), MakeThemeModule(1));
  EXPECT_NE(MakeThemeModule(1), MakeThemeModule(2));
}

TEST(DemoSoundData, TheArchiveHoldsEveryEffectAndModuleInTheSoundsFolder) {
  // The folder is set before DemoMembers is asked for the list, which includes the effects.
  SetDemoEffectFolder(BRASTLE_OGG_FOLDER);
  std::vector<std::string> names;
  for (const DemoMember& member : DemoMembers()) names.push_back(member.name);
  auto has = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const char* module : {"menu.s3m", "theme01.s3m", "theme02.s3m"}) {
    EXPECT_TRUE(has(std::string("Sounds\\WAV\\") + module)) << module;
  }
  for (const EffectEntry& entry : kEffectTable) {
    EXPECT_TRUE(has(std::string("Sounds\\WAV\\") + entry.name + ".ogg")) << entry.name;
  }
}
