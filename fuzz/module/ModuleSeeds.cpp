// Writes the seed corpus of fuzz_module: the test MOD at two speeds, a small
// S3M with two instruments, effects and two orders, and an XM that libxmp
// loads but cannot play.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/SeedFiles.h"
#include "tests/mixer/ModuleBytes.h"
#include "tools/pakgen/S3mWriter.h"

using seedfiles::Write;

namespace {

std::vector<uint8_t> SmallS3m() {
  S3mWriter writer("seed", 4);
  S3mInstrument square;
  square.name = "square";
  for (int i = 0; i < 64; ++i) square.data.push_back(i < 32 ? 0x30 : 0xD0);
  square.loop = true;
  square.loopEnd = 64;
  S3mInstrument noise;
  noise.name = "noise";
  uint32_t seed = 7;
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise.data.push_back(static_cast<uint8_t>(seed >> 24));
  }
  int a = writer.AddInstrument(square);
  int b = writer.AddInstrument(noise);
  S3mPattern first(4);
  S3mPattern second(4);
  for (int row = 0; row < S3mPattern::kRows; row += 4) {
    S3mCell& melody = first.At(row, 0);
    melody.note = S3mWriter::Note(4, row / 4 % 12);
    melody.instrument = static_cast<uint8_t>(a);
    S3mCell& drum = second.At(row, 1);
    drum.note = S3mWriter::Note(3, 0);
    drum.instrument = static_cast<uint8_t>(b);
    drum.volume = 40;
  }
  first.At(8, 2).command = 4;  // D: volume slide
  first.At(8, 2).info = 0x0F;
  second.At(63, 3).command = 2;  // B: jump to order 0
  second.At(63, 3).info = 0;
  writer.AddOrder(static_cast<uint8_t>(writer.AddPattern(first)));
  writer.AddOrder(static_cast<uint8_t>(writer.AddPattern(second)));
  return writer.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: module_seeds <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!seedfiles::MakeFolder(folder)) return 1;
  bool ok = Write(folder, "square.mod", modulebytes::SquareWaveMod(6)) &&
            Write(folder, "fast.mod", modulebytes::SquareWaveMod(1)) &&
            Write(folder, "small.s3m", SmallS3m()) &&
            Write(folder, "channelless.xm", modulebytes::ChannellessXm());
  return ok ? 0 : 1;
}
