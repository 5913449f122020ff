// Decides whether the running level is won or lost, from the level's goal
// flags and counters kept by the application; and turns the goal phrases of a
// level title into the banner's localised goal lines.
#pragma once

#include <cstdint>

#include "engine/base/String.h"

class GameApp;

enum GoalFlag : uint16_t {
  GoalCount = 0x1,    // a number of enemies (the goal count)
  GoalTargets = 0x10, // every indicated target (level byte bit 0)
};

class MissionGoals {
 public:
  explicit MissionGoals(GameApp* application = nullptr) : game(application) {}

  // Losing comes first: a lost level is never won on the same check.
  void Check(uint8_t& won, uint8_t& lost) const;
  // No screen, no tank, a removed or dying tank, or a lost base.
  bool IsLost() const;
  bool IsWon() const;
  // The ruin of a base that was not itself an indicated target.
  bool BaseLost() const;

  GameApp* game = nullptr;
};

// The enemies a level asks for: the goal count when it is set and below the
// enemy total, else every enemy.
int EnemiesNeeded(const GameApp& game);

// The title up to its first backslash, then one line for each goal phrase
// found in the whole title, then ".". Backslashes separate the lines; the
// first goal line is preceded by an empty one.
String BuildGoalText(GameApp* game, const String& title);

// A localised format with one integer: the first "%d" (or "%i", "%u") takes
// the number, "%%" gives "%", anything else is kept as written, so a language
// file can never steer the formatting.
String FormatNumber(const String& format, int number);
