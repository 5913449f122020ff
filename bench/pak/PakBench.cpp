// Opening the demo archive and extracting every member, with the engine's
// reader and with libzip over the same file in the same run.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/PakArchive.h"
#include "host/common/EnginePath.h"
#include "host/headless/HeadlessHost.h"

namespace {

// Both benchmarks open, extract and close the whole archive anew in each iteration, so opening is
// part of the measured time. They share this host path, resolved once; libzip takes it directly,
// while PakArchive gets it converted to an engine path and reads through an installed host. One
// buffer is reused for all members, and the bytes extracted give the throughput.
const std::string& ArchiveHostPath() {
  static const std::string path = [] {
    const char* override = std::getenv("BRASTLE_BENCH_ARCHIVE");
    return host::AbsoluteHostPath(override ? override : BRASTLE_DEMO_ARCHIVE);
  }();
  return path;
}

void BM_PakArchive_OpenExtractAll(benchmark::State& state) {
  host::HeadlessHost system;
  host::Install(&system);
  const String path(host::EnginePathFromHost(ArchiveHostPath()).c_str());
  std::vector<uint8_t> buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    PakArchive archive(nullptr);
    if (archive.Open(path) != kPakDone) {
      state.SkipWithError("PakArchive::Open failed");
      break;
    }
    int32_t count = 0;
    archive.GetCount(&count);
    for (int32_t i = 0; i < count; ++i) {
      int32_t size = 0;
      archive.GetEntrySize(i, &size);
      // The extra byte keeps data() a real address for an empty member. The vector reallocates
      // only when a member is larger than those before it.
      buffer.resize(static_cast<size_t>(size) + 1);
      if (archive.Extract(i, buffer.data()) != kPakDone) state.SkipWithError("Extract failed");
      benchmark::DoNotOptimize(buffer.data());
      bytes += size;
    }
  }
  state.SetBytesProcessed(bytes);
  // Each archive was local to its iteration, so none is left when the host is removed.
  host::Install(nullptr);
}

void BM_Libzip_OpenExtractAll(benchmark::State& state) {
  std::vector<uint8_t> buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    int error = 0;
    zip_t* archive = zip_open(ArchiveHostPath().c_str(), ZIP_RDONLY, &error);
    if (!archive) {
      state.SkipWithError("zip_open failed");
      break;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
      buffer.resize(static_cast<size_t>(stat.size) + 1);
      zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      // The null test comes first so that zip_fread never gets a missing member. A read shorter
      // than the recorded size also counts as a failure.
      if (!member ||
          zip_fread(member, buffer.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
        state.SkipWithError("zip_fread failed");
      }
      if (member) zip_fclose(member);
      benchmark::DoNotOptimize(buffer.data());
      bytes += static_cast<int64_t>(stat.size);
    }
    zip_close(archive);
  }
  state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_PakArchive_OpenExtractAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libzip_OpenExtractAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
