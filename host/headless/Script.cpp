/*
 * Turns each script command into one or more simple steps, so that press, tap and drag become
 * groups of events with waits between them. ScriptDriver::Step plays these until it has queued
 * events or moved the clock, and then answers true; it answers false when a timer comes first or
 * when it has given up on the program. Once a quit or expect-exit is reached, no further step is
 * played and only the deadline counts.
 */
#include "host/headless/Script.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "host/headless/PngWriter.h"
#include "host/keys.h"

namespace host {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Base 0 takes decimal, 0x hexadecimal and octal with a leading zero, so 010 is 8. The whole text
// must be a number, and value is untouched on failure. strtol clamps an overflowing text to the
// ends of long, outside the ranges asked for here.
bool ParseNumber(const std::string& text, long minimum, long maximum, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0' || v < minimum || v > maximum) return false;
  value = v;
  return true;
}

Event KeyEvent(uint32_t key, bool down) {
  Event e;
  e.type = down ? EventType::KeyDown : EventType::KeyUp;
  e.key = key;
  return e;
}

Event CharEvent(uint32_t c) {
  Event e;
  e.type = EventType::Char;
  e.character = c;
  return e;
}

// A negative coordinate wraps into its word, -1 as 0xFFFF; callers limit x and y to the signed
// 16-bit range, so nothing is lost.
Event StylusEvent(EventType type, long x, long y) {
  Event e;
  e.type = type;
  e.xWord = static_cast<uint16_t>(x);
  e.yWord = static_cast<uint16_t>(y);
  return e;
}

// The character the device's keyboard driver makes of a key press, or 0.
uint32_t CharacterOfKey(uint32_t key) {
  // Letters come out in lower case, while a digit's key code already is its character.
  if (key >= kVkA && key <= kVkA + 25) return 'a' + (key - kVkA);
  if (key >= kVk0 && key <= kVk0 + 9) return key;
  switch (key) {
    case kVkEscape: return 0x1B;
    case kVkBackspace: return 0x08;
    case kVkReturn: return 0x0D;
    case kVkSpace: return ' ';
    default: return 0;
  }
}

ScriptStep MakeStep(ScriptStep::Kind kind, int line) {
  ScriptStep s;
  s.kind = kind;
  s.line = line;
  return s;
}

ScriptStep WaitStep(uint32_t ms, int line) {
  ScriptStep s = MakeStep(ScriptStep::Kind::Wait, line);
  s.ms = ms;
  return s;
}

ScriptStep EventStep(std::vector<Event> events, int line) {
  ScriptStep s = MakeStep(ScriptStep::Kind::Events, line);
  s.events = std::move(events);
  return s;
}

}  // namespace

// Tries the names, then a single letter, digit, * or #, then a hexadecimal code from 1 to 0xFE.
// Names must match in case, single letters need not: Left is unknown, but a and A are one key.
// virtualKey is written only on success.
bool ScriptKeyCode(const std::string& name, uint32_t& virtualKey) {
  struct Named {
    const char* name;
    uint32_t key;
  };
  static const Named kNames[] = {
      {"left", kVkLeft},       {"right", kVkRight},       {"up", kVkUp},
      {"down", kVkDown},       {"action", kVkReturn},     {"enter", kVkReturn},
      {"softleft", kVkF1},     {"softright", kVkF2},      {"back", kVkEscape},
      {"escape", kVkEscape},   {"talk", kVkF3},           {"end", kVkF4},
      {"volup", kVkF6},        {"voldown", kVkF7},        {"home", kVkLeftWin},
      {"star", kVkStar},       {"pound", kVkPound},       {"space", kVkSpace},
      {"backspace", kVkBackspace}};
  for (const Named& n : kNames) {
    if (name == n.name) {
      virtualKey = n.key;
      return true;
    }
  }
  if (name.size() == 1) {
    char c = name[0];
    // Letter key codes are the ASCII capitals, so a becomes 0x41.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      virtualKey = static_cast<uint32_t>(c);
      return true;
    }
    if (c == '*') return virtualKey = kVkStar, true;
    if (c == '#') return virtualKey = kVkPound, true;
  }
  long code = 0;
  // The prefix is required, so a bare 13 is an unknown name and not a key code.
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
      ParseNumber(name, 1, 0xFE, code)) {
    virtualKey = static_cast<uint32_t>(code);
    return true;
  }
  return false;
}

// Steps gather in a local list that is moved out only at the end, so a script with an error leaves
// the caller's steps as they were.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::vector<ScriptStep> parsed;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why + ": " + raw;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    // Words would skip the carriage return of a CRLF line anyway, but error messages quote raw.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> w = Words(raw);
    if (w.empty() || w[0][0] == '#') continue;  // blank or a comment line
    const std::string& command = w[0];
    long a = 0, b = 0, c = 0, d = 0, n = 0;
    if (command == "frames" || command == "ms") {
      if (w.size() != 2 || !ParseNumber(w[1], 0, 100000000, n)) return fail("expected a count");
      uint32_t ms = static_cast<uint32_t>(n) * (command == "frames" ? kScriptFrameMs : 1);
      parsed.push_back(WaitStep(ms, line));
    } else if (command == "key" || command == "press") {
      bool press = command == "press";
      size_t nameAt = press ? 1 : 2;
      if (w.size() != nameAt + 1 || (!press && w[1] != "down" && w[1] != "up")) {
        return fail(press ? "expected: press NAME" : "expected: key down|up NAME");
      }
      uint32_t key = 0;
      if (!ScriptKeyCode(w[nameAt], key)) return fail("unknown key name");
      // A key given as a 0x code is sent without a character: key down 0x41 queues a KeyDown
      // alone, key down a also a Char for 'a'.
      bool named = w[nameAt].compare(0, 2, "0x") != 0;
      std::vector<Event> down = {KeyEvent(key, true)};
      if (named && CharacterOfKey(key)) down.push_back(CharEvent(CharacterOfKey(key)));
      // Down and up are a frame apart, so that the program can run while the key is held.
      if (press) {
        parsed.push_back(EventStep(down, line));
        parsed.push_back(WaitStep(kScriptFrameMs, line));
        parsed.push_back(EventStep({KeyEvent(key, false)}, line));
      } else if (w[1] == "down") {
        parsed.push_back(EventStep(down, line));
      } else {
        parsed.push_back(EventStep({KeyEvent(key, false)}, line));
      }
    } else if (command == "char") {
      if (w.size() != 2) return fail("expected: char C|0xNN");
      uint32_t ch = 0;
      // Spelled out because Words splits at blanks, so a literal one never gets here.
      if (w[1] == "space") {
        ch = ' ';
      } else if (w[1].size() == 1) {
        // The cast keeps a byte such as 0xE9 from being sign-extended.
        ch = static_cast<unsigned char>(w[1][0]);
      } else if (ParseNumber(w[1], 1, 0xFF, n) && w[1].compare(0, 2, "0x") == 0) {
        ch = static_cast<uint32_t>(n);
      } else {
        return fail("expected one character or 0xNN");
      }
      parsed.push_back(EventStep({CharEvent(ch)}, line));
    } else if (command == "tap") {
      if (w.size() != 3 || !ParseNumber(w[1], -32768, 32767, a) ||
          !ParseNumber(w[2], -32768, 32767, b)) {
        return fail("expected: tap X Y");
      }
      parsed.push_back(EventStep({StylusEvent(EventType::StylusDown, a, b)}, line));
      parsed.push_back(WaitStep(kScriptFrameMs, line));
      parsed.push_back(EventStep({StylusEvent(EventType::StylusUp, a, b)}, line));
    } else if (command == "drag") {
      long steps = 5;
      if ((w.size() != 5 && w.size() != 6) || !ParseNumber(w[1], -32768, 32767, a) ||
          !ParseNumber(w[2], -32768, 32767, b) || !ParseNumber(w[3], -32768, 32767, c) ||
          !ParseNumber(w[4], -32768, 32767, d) ||
          (w.size() == 6 && !ParseNumber(w[5], 1, 1000, steps))) {
        return fail("expected: drag X1 Y1 X2 Y2 [steps]");
      }
      parsed.push_back(EventStep({StylusEvent(EventType::StylusDown, a, b)}, line));
      for (long i = 1; i <= steps; ++i) {
        parsed.push_back(WaitStep(kScriptFrameMs, line));
        // Multiplying before dividing makes the last move land exactly on the target: from 0 to 12
        // in 5 steps x is 2, 4, 7, 9, 12.
        long x = a + (c - a) * i / steps, y = b + (d - b) * i / steps;
        parsed.push_back(EventStep({StylusEvent(EventType::StylusMove, x, y)}, line));
      }
      parsed.push_back(WaitStep(kScriptFrameMs, line));
      parsed.push_back(EventStep({StylusEvent(EventType::StylusUp, c, d)}, line));
    } else if (command == "suspend" || command == "resume") {
      if (w.size() != 1) return fail("expected no argument");
      parsed.push_back(MakeStep(command == "suspend" ? ScriptStep::Kind::Suspend
                                                 : ScriptStep::Kind::Resume, line));
    } else if (command == "png") {
      if (w.size() != 2) return fail("expected: png FILE");
      ScriptStep s = MakeStep(ScriptStep::Kind::Png, line);
      s.file = w[1];
      parsed.push_back(s);
    } else if (command == "expect-exit") {
      if (w.size() > 2 || (w.size() == 2 && !ParseNumber(w[1], 0, 100000000, n))) {
        return fail("expected: expect-exit [ms]");
      }
      ScriptStep s = MakeStep(ScriptStep::Kind::ExpectExit, line);
      s.ms = w.size() == 2 ? static_cast<uint32_t>(n) : kDefaultExitWaitMs;
      parsed.push_back(s);
    } else if (command == "quit") {
      if (w.size() != 1) return fail("expected no argument");
      parsed.push_back(MakeStep(ScriptStep::Kind::Quit, line));
    } else {
      return fail("unknown command");
    }
  }
  steps = std::move(parsed);
  return true;
}

// 333 frames of 30 ms make 9990 virtual ms.
const char kDefaultScript[] = "frames 333\nquit\n";

bool LoadScript(const std::string& hostPath, std::vector<ScriptStep>& steps, std::string& error) {
  std::string text;
  if (hostPath == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
      error = "cannot read " + hostPath;
      return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!ParseScript(text, steps, error)) {
    error = (hostPath == "-" ? std::string("stdin") : hostPath) + ": " + error;
    return false;
  }
  return true;
}

ScriptDriver::ScriptDriver(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

// Looks ahead without playing anything. Any step other than a wait before the expect-exit means
// the script still has work for the program, so an end now would be early. Trailing waits alone
// answer false, until Step arms the exit with the quit it appends.
bool ScriptDriver::AwaitingExit() const {
  if (exitArmed_) return true;
  for (size_t i = next_; i < steps_.size(); ++i) {
    if (steps_[i].kind == ScriptStep::Kind::ExpectExit) return true;
    if (steps_[i].kind != ScriptStep::Kind::Wait) return false;
  }
  return false;
}

int ScriptDriver::CurrentLine() const {
  if (next_ < steps_.size()) return steps_[next_].line;
  return 0;
}

// Each call resumes from waiting_, exitArmed_ and next_, testing the first two before it takes a
// new step. A continue goes on within the same call; a return hands control back to the host.
bool ScriptDriver::Step(HeadlessHost& host) {
  for (;;) {
    if (waiting_) {
      // The signed difference stays right across a wrap of the tick count while both times lie
      // less than 2^31 ms apart: 5 minus 0xFFFFFFFB is 10 ms to go.
      if (static_cast<int32_t>(waitUntil_ - host.Now()) > 0) {
        // Answering false lets the next timer through; WaitUntil moves the
        // clock itself only when no timer would.
        uint32_t due = 0;
        // A timer due exactly at the end of the wait still goes before the script.
        if (host.NextTimerDue(due) && static_cast<int32_t>(due - waitUntil_) <= 0) return false;
        host.AdvanceTime(waitUntil_ - host.Now());
        return true;
      }
      waiting_ = false;
    }
    if (exitArmed_) {
      // next_ stands still once the exit is armed, so the step before it is the one that armed it.
      // That tells an expect-exit from a quit, whether written or appended.
      const ScriptStep* s = next_ > 0 ? &steps_[next_ - 1] : nullptr;
      bool expected = s && s->kind == ScriptStep::Kind::ExpectExit;
      if (gaveUp_) return false;
      if (static_cast<int32_t>(exitDeadline_ - host.Now()) <= 0) {
        std::fprintf(stderr, "headless_run: line %d: the program did not end %s; stopping it\n",
                     exitLine_, expected ? "as expected" : "after quit");
        // Set so that the forced quit is posted once; later calls answer false.
        gaveUp_ = true;
        host.PostQuit(expected ? kExpectExitFailedCode : kQuitIgnoredCode);
        return true;
      }
      uint32_t due = 0;
      if (host.NextTimerDue(due) && static_cast<int32_t>(due - exitDeadline_) <= 0) return false;
      host.AdvanceTime(exitDeadline_ - host.Now());
      return true;
    }
    if (next_ >= steps_.size()) {
      // The end of the script closes the window, as "quit" does.
      ScriptStep quit = MakeStep(ScriptStep::Kind::Quit, steps_.empty() ? 0 : steps_.back().line);
      steps_.push_back(quit);
    }
    const ScriptStep& step = steps_[next_++];
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        waiting_ = true;
        // Counted from the moment the step is reached; a wait of 0 ends on the next pass of the
        // loop.
        waitUntil_ = host.Now() + step.ms;
        continue;
      case ScriptStep::Kind::Events:
        for (const Event& e : step.events) host.QueueEvent(e);
        return true;
      case ScriptStep::Kind::Suspend:
      case ScriptStep::Kind::Resume: {
        PowerNotice notice;
        notice.stateFlags =
            step.kind == ScriptStep::Kind::Suspend ? kPowerStateSuspend : kPowerStateOn;
        host.QueuePowerNotice(notice);
        // The watcher thread takes the notice and sets its flags; give it the
        // moment it needs before the program goes on.
        if (!host.WaitPowerNoticesTaken(2000)) {
          std::fprintf(stderr, "headless_run: line %d: nobody took the power notice\n",
                       step.line);
          ++failures_;
        }
        // Real time, not the host's clock, since another thread has to get its turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      case ScriptStep::Kind::Png: {
        std::string error;
        if (!WritePng(host.ReadScreen(), step.file, error)) {
          std::fprintf(stderr, "headless_run: line %d: %s\n", step.line, error.c_str());
          ++failures_;
        }
        continue;
      }
      case ScriptStep::Kind::ExpectExit:
        exitArmed_ = true;
        // The countdown above starts in this same call, so timers due before the deadline still
        // get through.
        exitDeadline_ = host.Now() + step.ms;
        exitLine_ = step.line;
        continue;
      case ScriptStep::Kind::Quit: {
        Event e;
        // Asks the program to end by itself through the window's closing; PostQuit forces the end
        // only after the deadline.
        e.type = EventType::Destroy;
        host.QueueEvent(e);
        exitArmed_ = true;
        exitDeadline_ = host.Now() + kDefaultExitWaitMs;
        exitLine_ = step.line;
        return true;
      }
    }
  }
}

}  // namespace host
