// The headless run script (tools/headless_run/README.md describes the
// language): parsed into steps, then played by a driver that HeadlessHost
// calls whenever the program waits for an event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/host.h"

namespace host {

// A frame of the program: "frames N" waits N of these.
constexpr uint32_t kScriptFrameMs = 30;
// Exit codes the driver forces when the program does not end as the script says.
constexpr int kExpectExitFailedCode = 87;
constexpr int kQuitIgnoredCode = 88;
// How long (virtual ms) the program gets to end after "quit" or by default
// in "expect-exit".
constexpr uint32_t kDefaultExitWaitMs = 10000;

struct ScriptStep {
  enum class Kind : uint8_t { Wait, Events, Suspend, Resume, Png, ExpectExit, Quit };
  Kind kind = Kind::Wait;
  uint32_t ms = 0;
  std::vector<Event> events;
  std::string file;
  int line = 0;
};

// False with a message naming the line for a script that cannot be read.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// Reads a script from a host file, or from standard input for "-".
bool LoadScript(const std::string& hostPath, std::vector<ScriptStep>& steps, std::string& error);

// What a headless run without a script does: ten seconds of frames, then the
// window is closed.
extern const char kDefaultScript[];

// Device key names of the script ("left", "action", "softleft", "a", "7"...);
// false for an unknown name.
bool ScriptKeyCode(const std::string& name, uint32_t& virtualKey);

class ScriptDriver {
 public:
  explicit ScriptDriver(std::vector<ScriptStep> steps);

  // The HeadlessHost driver.
  bool Step(HeadlessHost& host);
  // Every step was played (the program may still be ending).
  bool Finished() const { return next_ >= steps_.size(); }
  // A quit was sent or an exit is expected: the program ending now is the
  // script's own doing.
  // Also true when only waits stand between here and an "expect-exit".
  bool AwaitingExit() const;
  // The line of the step being played, 0 after the last.
  int CurrentLine() const;
  // Problems met while playing (a PNG that could not be written...).
  int Failures() const { return failures_; }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool waiting_ = false;
  uint32_t waitUntil_ = 0;
  bool exitArmed_ = false;
  uint32_t exitDeadline_ = 0;
  int exitLine_ = 0;
  bool gaveUp_ = false;
  int failures_ = 0;
};

}  // namespace host
