#include "engine/sound/SoundManager.h"

SoundManager::SoundManager(EngineApp* app) : app_(app) {}

SoundManager::~SoundManager() = default;

bool SoundManager::Init() { return false; }

void SoundManager::SetEffectVolume(int volume) { effectVolume_ = volume; }

void SoundManager::SetMusicVolume(int volume) { musicVolume_ = volume; }

void SoundManager::EnableEffects(bool on) { effectsOn_ = on; }

void SoundManager::EnableMusic(bool on) { musicOn_ = on; }

void SoundManager::PauseOutput(bool pause) { outputPaused_ = pause; }
