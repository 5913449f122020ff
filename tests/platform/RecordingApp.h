// An application that records what the platform layer asks of it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/StubApp.h"

// Key, character, pointer, pause and volume-setting calls are appended to one list in order of
// arrival, so a test can compare the whole sequence through Joined. Volume getters leave no entry,
// and RunFrame only raises its counter.
class RecordingApp : public StubApp {
 public:
  std::vector<std::string> calls;
  bool charAnswer = true;
  int effectVolume = 50;
  int musicVolume = 50;
  int frames = 0;

  bool Pause() override {
    calls.push_back("Pause");
    return true;
  }
  int MapKey(int virtualKey) override {
    calls.push_back("MapKey(" + std::to_string(virtualKey) + ")");
    // The virtual keys 0x25 to 0x28 (left, up, right, down) become 1 to 4, so up gives 0x26 - 0x24
    // = 2. Other keys give 9.
    return virtualKey >= 0x25 && virtualKey <= 0x28 ? virtualKey - 0x24 : 9;
  }
  bool OnKey(int key, int down) override {
    calls.push_back("OnKey(" + std::to_string(key) + "," + std::to_string(down) + ")");
    return true;
  }
  bool OnChar(int c) override {
    calls.push_back("OnChar(" + std::to_string(c) + ")");
    return charAnswer;
  }
  bool OnPointer(int x, int y, int kind) override {
    calls.push_back("OnPointer(" + std::to_string(x) + "," + std::to_string(y) + "," +
                    std::to_string(kind) + ")");
    return true;
  }
  int GetEffectVolume() override { return effectVolume; }
  int GetMusicVolume() override { return musicVolume; }
  void SetEffectVolume(int v) override {
    effectVolume = v;
    calls.push_back("Effects(" + std::to_string(v) + ")");
  }
  void SetMusicVolume(int v) override {
    musicVolume = v;
    calls.push_back("Music(" + std::to_string(v) + ")");
  }
  bool RunFrame() override {
    ++frames;
    return true;
  }

  std::string Joined() const {
    std::string out;
    // The space goes before each entry except the first, so there is none at either end.
    for (const std::string& c : calls) out += (out.empty() ? "" : " ") + c;
    return out;
  }
};
