// Tremor over the engine's File objects: the four callbacks that
// ov_open_callbacks takes, with the File as the data source.
//
// Tremor and libvorbis share symbol names: a binary links one of them only.
#pragma once

#include <tremor/ivorbisfile.h>

#include <cstdint>

class File;

// read = File::Read of size x count bytes (answers the bytes read); seek maps
// SEEK_SET, SEEK_CUR and SEEK_END (offset negated, the File counts back from
// the end) and answers 0 or -1; close does nothing; tell = File::Tell.
ov_callbacks FileVorbisCallbacks();

// ov_open_callbacks over file with no initial data; 0 on success. The file
// must outlive the decoder.
int OpenVorbisFile(File* file, OggVorbis_File* vorbis);

// Sample rates the engine accepts from an Ogg stream.
constexpr long kMaxVorbisRate = 96000;
inline bool VorbisRateAccepted(long rate) { return rate > 0 && rate <= kMaxVorbisRate; }

// Samples per channel of the whole stream (ov_pcm_total), or -1 when the
// stream does not tell or answers more than limit.
int64_t VorbisTotalSamples(OggVorbis_File* vorbis, int64_t limit);
