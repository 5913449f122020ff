// The application's sound object.
#pragma once

class EngineApp;

class SoundManager {
 public:
  explicit SoundManager(EngineApp* app);
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;
  virtual ~SoundManager();

  // Opens the output; false leaves the program silent.
  virtual bool Init();
  virtual void SetEffectVolume(int volume);
  virtual void SetMusicVolume(int volume);
  virtual void EnableEffects(bool on);
  virtual void EnableMusic(bool on);
  virtual void PauseOutput(bool pause);

 private:
  [[maybe_unused]] EngineApp* app_;
  bool effectsOn_ = false;
  bool musicOn_ = false;
  int effectVolume_ = 100;
  int musicVolume_ = 100;
  bool outputPaused_ = false;
};
