/*
 * Encodes interleaved 16-bit samples as a whole Ogg Vorbis stream in memory. The three header
 * packets go in first; then PCM enters libvorbis in chunks, finished blocks come out as packets,
 * and each completed page is appended to the output. A zero-length write announces the end of the
 * input, and the page flagged as end of stream stops the loop.
 */
#include "tools/oggmake/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                               float quality, uint32_t serial) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Only info exists at this point, so it alone needs clearing before the empty result reports the
  // failure.
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "oggmake");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  // The headers end on a page of their own, as decoders expect.
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  const size_t kChunk = 1024;
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    // For 9923 mono frames this gives nine chunks of 1024, one of 707 and then 0, which takes the
    // end-of-input branch.
    size_t n = std::min(kChunk, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          // In stereo, frame 3 of channel 1 is sample 7. The division maps -32768 to exactly -1.0.
          buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Setting ended even without an end-of-stream page guarantees that the zero-length write
    // happens once.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
        if (ogg_page_eos(&page)) ended = true;
      }
      ended = true;
    }
  }

  // The info goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}
