/*
 * Lets the Vorbis decoder read from an engine File. OpenVorbisFile hands over the File as an
 * opaque source with the callback table, and the decoder passes that pointer back on each read,
 * seek and tell. The stream position lives in the File, so nothing else may move it during
 * decoding.
 */
#include "engine/sound/VorbisCallbacks.h"

#include <cstdio>

#include "engine/io/File.h"

namespace {

size_t ReadFile(void* ptr, size_t size, size_t count, void* source) {
  File* file = static_cast<File*>(source);
  if (!file || !ptr || size == 0 || count == 0) return 0;
  uint64_t bytes = static_cast<uint64_t>(size) * count;
  // The division catches a product that wrapped in 64 bits. Oversized requests shrink to
  // INT32_MAX, the largest count File::Read can take.
  if (count > SIZE_MAX / size || bytes > INT32_MAX) bytes = INT32_MAX;
  int32_t got = file->Read(ptr, static_cast<int32_t>(bytes));
  return got > 0 ? static_cast<size_t>(got) : 0;
}

int SeekFile(void* source, ogg_int64_t offset, int whence) {
  File* file = static_cast<File*>(source);
  if (!file) return -1;
  // Every seek becomes one from the start: disk and memory files read the
  // sign of an end offset differently.
  int64_t target;
  switch (whence) {
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = static_cast<int64_t>(file->Tell()) + offset;
      break;
    case SEEK_END:
      // With a size of 1000, offset -10 gives target 990.
      target = static_cast<int64_t>(file->GetSize()) + offset;
      break;
    default:
      return -1;
  }
  if (target < 0 || target > INT32_MAX) return -1;
  return file->Seek(static_cast<int32_t>(target), kSeekBegin) ? 0 : -1;
}

// ov_clear calls this; the File stays open for its owner.
int CloseFile(void*) { return 1; }

long TellFile(void* source) {
  File* file = static_cast<File*>(source);
  return file ? file->Tell() : -1;
}

}  // namespace

ov_callbacks FileVorbisCallbacks() {
  ov_callbacks callbacks;
  callbacks.read_func = &ReadFile;
  callbacks.seek_func = &SeekFile;
  callbacks.close_func = &CloseFile;
  callbacks.tell_func = &TellFile;
  return callbacks;
}

int OpenVorbisFile(File* file, OggVorbis_File* vorbis) {
  if (!file || !vorbis) return -1;
  return ov_open_callbacks(file, vorbis, nullptr, 0, FileVorbisCallbacks());
}

int64_t VorbisTotalSamples(OggVorbis_File* vorbis, int64_t limit) {
  if (!vorbis) return -1;
  ogg_int64_t total = ov_pcm_total(vorbis, -1);
  // A stream that cannot seek gives a negative total; zero is refused too.
  if (total <= 0 || total > limit) return -1;
  return static_cast<int64_t>(total);
}
