#include "engine/sound/MusicPlayer.h"

#include <xmp.h>

namespace {

xmp_context Context(void* state) { return static_cast<xmp_context>(state); }

bool IsOfferedRate(int32_t rate) {
  return rate == 8000 || rate == 11025 || rate == 16000 || rate == 22050 || rate == 44100;
}

// libxmp 4.5 loads modules it cannot play: one without channels whose first
// order names a missing pattern starts with no tempo, and its replayer reads
// wild memory once it is moved to a position. Such a module is not played.
bool PlayerIsUsable(xmp_context context) {
  xmp_module_info module;
  xmp_get_module_info(context, &module);
  xmp_frame_info frame;
  xmp_get_frame_info(context, &frame);
  return module.mod && module.mod->chn > 0 && module.mod->len > 0 && frame.virt_channels > 0 &&
         frame.speed > 0 && frame.bpm > 0;
}

}  // namespace

MusicPlayer::~MusicPlayer() {
  Stop();
  Unload();
  if (state_) xmp_free_context(Context(state_));
  state_ = nullptr;
}

bool MusicPlayer::Create() {
  if (!state_) state_ = xmp_create_context();
  if (!state_) return false;
  playing_.store(false);
  hold_ = false;
  stereo_ = false;
  loop_ = false;
  rate_ = 16000;
  ApplyFormat();
  return true;
}

void MusicPlayer::SetRate(int32_t rate) {
  if (!IsOfferedRate(rate) || rate == rate_) return;
  rate_ = rate;
  ApplyFormat();
}

void MusicPlayer::SetStereo(bool on) {
  if (on == stereo_) return;
  stereo_ = on;
  ApplyFormat();
}

void MusicPlayer::ApplyFormat() {
  // libxmp takes the format when its player starts: a running player is
  // restarted at the position it had reached.
  if (!state_ || !started_) return;
  bool wasPlaying = playing_.exchange(false);
  xmp_frame_info info;
  xmp_get_frame_info(Context(state_), &info);
  xmp_end_player(Context(state_));
  started_ = StartPlayer();
  if (started_) {
    ApplyPlayerSettings();
    xmp_set_position(Context(state_), info.pos);
  }
  playing_.store(wasPlaying && started_);
}

bool MusicPlayer::StartPlayer() {
  if (xmp_start_player(Context(state_), rate_, stereo_ ? 0 : XMP_FORMAT_MONO) != 0) return false;
  if (PlayerIsUsable(Context(state_))) return true;
  xmp_end_player(Context(state_));
  return false;
}

bool MusicPlayer::LoadFromMemory(const void* data, int32_t size) {
  Unload();
  if (!state_ || !data || size <= 0) return false;
  // A fresh libxmp context per module: one reused after certain broken
  // modules can spin in its replayer on the next one.
  xmp_free_context(Context(state_));
  state_ = xmp_create_context();
  if (!state_) return false;
  loaded_ = xmp_load_module_from_memory(Context(state_), data, size) == 0;
  return loaded_;
}

void MusicPlayer::Unload() {
  Stop();
  if (!state_ || !loaded_) return;
  if (started_) xmp_end_player(Context(state_));
  started_ = false;
  xmp_release_module(Context(state_));
  loaded_ = false;
}

void MusicPlayer::Start() {
  if (playing_.load() || !state_ || !loaded_) return;
  if (started_) xmp_end_player(Context(state_));
  started_ = StartPlayer();
  if (!started_) return;
  ApplyPlayerSettings();
  playing_.store(true);
}

void MusicPlayer::Stop() {
  if (!playing_.load()) return;
  playing_.store(false);
  if (started_) xmp_end_player(Context(state_));
  started_ = false;
}

bool MusicPlayer::SetPosition(int32_t position) {
  if (!started_ || position < 0) return false;
  xmp_module_info module;
  xmp_get_module_info(Context(state_), &module);
  // libxmp refuses a position past the end too, but not before it has moved
  // its replayer there.
  if (!module.mod || position >= module.mod->len) return false;
  xmp_set_position(Context(state_), position);
  return true;
}

void MusicPlayer::Render(int16_t* buffer, int32_t count) {
  if (!playing_.load() || hold_ || !started_ || !buffer || count <= 0) return;
  // The loop count: 0 plays on for ever, 1 ends after the first pass.
  int result = xmp_play_buffer(Context(state_), buffer, count * 2, loop_ ? 0 : 1);
  if (result == -XMP_END) playing_.store(false);
}

void MusicPlayer::SetVolume(int32_t volume) {
  volume_ = static_cast<uint8_t>(volume);
  ApplyVolume();
}

int32_t MusicPlayer::GetVolume() { return volume_; }

void MusicPlayer::ApplyPlayerSettings() {
  // The handheld's module player resampled by nearest sample; so does this
  // one, which also keeps the mixer cheap.
  xmp_set_player(Context(state_), XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
  ApplyVolume();
}

void MusicPlayer::ApplyVolume() {
  if (state_ && started_) xmp_set_player(Context(state_), XMP_PLAYER_VOLUME, volume_ * 100 / 255);
}
