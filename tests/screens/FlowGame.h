// The application with its level and resume reads played by the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameApp.h"

class FlowGame : public GameApp {
 public:
  using GameApp::GameApp;

  bool levelReads = true;
  bool resumeReads = false;
  int32_t resumeLevel = 0;
  std::vector<std::string> levelsRead;
  // Runs in place of the read, before its answer: what the file would hold.
  std::function<void(FlowGame&)> levelContent;

 protected:
  bool ReadLevelFile(const String& path) override {
    levelsRead.push_back(path.CStr());
    if (levelContent) levelContent(*this);
    return levelReads;
  }
  bool ReadResumeFile(int32_t& level) override {
    if (!resumeReads) return false;
    level = resumeLevel;
    return true;
  }
};
