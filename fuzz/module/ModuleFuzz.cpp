// MusicPlayer::LoadFromMemory on arbitrary bytes, one player reloaded for every
// input; a module that loads is started and rendered for a few buffers,
// without loop, as the mixer does.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/sound/MusicPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // One player for every input: each load must start from a clean state.
  static MusicPlayer* player = [] {
    auto* p = new MusicPlayer();
    p->Create();
    p->SetRate(22050);
    return p;
  }();
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  if (!player->LoadFromMemory(size ? bytes.get() : nullptr, static_cast<int32_t>(size))) return 0;
  player->SetVolume(200);
  player->SetLoop(false);
  player->Start();
  player->SetPosition(static_cast<int32_t>(size % 4));
  int16_t buffer[496];
  for (int i = 0; i < 8 && player->IsPlaying(); ++i) player->Render(buffer, 496);
  player->Unload();
  return 0;
}
