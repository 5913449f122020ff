/*
 * Compares the level's goal flags, enemy counters and remaining objects to tell whether play is
 * won or lost, and builds the goal text for the banner. Check asks IsLost first and consults IsWon
 * only if that says no. Both read the live state on each call, so no result is kept between
 * checks. The text side is separate: BuildGoalText searches the title for English phrases and adds
 * localised lines, with FormatNumber filling in the count.
 */
#include "game/battlefield/MissionGoals.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/GameApp.h"
#include "game/core/GameplayScreen.h"
#include "game/core/Localization.h"
#include "game/core/WorldObject.h"

namespace {

constexpr int kBase1DestroyedType = 17;
constexpr int kBase2DestroyedType = 19;
constexpr uint8_t kTargetBit = 0x1;
constexpr uint8_t kWasTargetBit = 0x2;

constexpr int kTextAllEnemies = 328;
constexpr int kTextSomeEnemies = 329;
constexpr int kTextTargets = 330;
constexpr int kTextDefend = 331;

// Dying objects already count as gone, so a goal does not wait for their removal.
bool IsGone(const WorldObject& object) { return object.Has(FlagRemoved) || object.Has(FlagDying); }

bool TargetStanding(ObjectRegistry& objects, ObjectRegistry::List list) {
  for (int i = 0; i < objects.Count(list); ++i) {
    WorldObject* object = objects.At(list, i);
    if (object && (object->levelByte & kTargetBit) && !IsGone(*object)) return true;
  }
  return false;
}

String Localized(GameApp* game, int id) {
  return game && game->language ? game->language->GetString(id) : String();
}

}  // namespace

int EnemiesNeeded(const GameApp& game) {
  int needed = game.enemyTotal;
  // A goal of 26 with 40 enemies gives 26; a goal of 50 with 40 enemies gives 40, so the result
  // never exceeds the total.
  if ((game.goalFlags & GoalCount) && game.goalCount != 0 && game.goalCount < needed) {
    needed = game.goalCount;
  }
  return needed;
}

void MissionGoals::Check(uint8_t& won, uint8_t& lost) const {
  lost = IsLost() ? 1 : 0;
  won = !lost && IsWon() ? 1 : 0;
}

bool MissionGoals::IsLost() const {
  if (!game || !game->gameScreen) return true;
  WorldObject* tank = game->gameScreen->PlayerTank();
  if (!tank || IsGone(*tank)) return true;
  return BaseLost();
}

bool MissionGoals::BaseLost() const {
  if (!game) return false;
  ObjectRegistry& objects = game->levelObjects;
  for (int i = 0; i < objects.Count(ObjectRegistry::Buildings); ++i) {
    WorldObject* building = objects.At(ObjectRegistry::Buildings, i);
    if (!building) continue;
    int type = building->GetTypeId();
    // A ruin with bit 1 set was a target, so its fall does not lose the level.
    if ((type == kBase1DestroyedType || type == kBase2DestroyedType) &&
        !(building->levelByte & kWasTargetBit)) {
      return true;
    }
  }
  return false;
}

bool MissionGoals::IsWon() const {
  if (!game) return false;
  if (game->goalFlags == 0) return game->enemiesDestroyed >= game->enemyTotal;
  // Each goal whose flag is set must hold; a level with only GoalTargets can be won with enemies
  // left.
  if ((game->goalFlags & GoalCount) && game->enemiesDestroyed < EnemiesNeeded(*game)) return false;
  if (game->goalFlags & GoalTargets) {
    if (TargetStanding(game->levelObjects, ObjectRegistry::Moving) ||
        TargetStanding(game->levelObjects, ObjectRegistry::Buildings)) {
      return false;
    }
  }
  return true;
}

String BuildGoalText(GameApp* game, const String& title) {
  std::string whole = title.CStr() ? title.CStr() : "";
  // Without a backslash find gives npos, and substr then keeps the whole title.
  std::string text = whole.substr(0, whole.find('\\'));
  const char* separator = "\\\\";
  auto append = [&](const String& line) {
    text += separator;
    text += line.CStr() ? line.CStr() : "";
    separator = "\\";
  };
  auto holds = [&](const char* phrase) { return whole.find(phrase) != std::string::npos; };

  if (holds("Destroy all enemy tanks")) append(Localized(game, kTextAllEnemies));
  for (int count : {19, 26, 29, 50, 40, 45}) {
    // The trailing blank keeps 19 from matching a longer number such as 190.
    std::string phrase = "Destroy " + std::to_string(count) + " ";
    if (holds(phrase.c_str())) {
      append(FormatNumber(Localized(game, kTextSomeEnemies), count));
      break;
    }
  }
  if (holds("Destroy the indicated targets") || holds("Destroy all indicated targets") ||
      holds("Destroy indicated targets") || holds("Destroy indicated target")) {
    append(Localized(game, kTextTargets));
  }
  if (holds("Defend")) append(Localized(game, kTextDefend));
  text += ".";
  return String(text.c_str());
}

String FormatNumber(const String& format, int number) {
  const char* in = format.CStr() ? format.CStr() : "";
  std::string out;
  bool used = false;
  for (size_t i = 0; in[i]; ++i) {
    // in[i] is not the terminator here, so reading one character ahead stays inside the string.
    char next = in[i + 1];
    if (in[i] == '%' && next == '%') {
      out += '%';
      ++i;
    } else if (in[i] == '%' && !used && (next == 'd' || next == 'i' || next == 'u')) {
      out += std::to_string(number);
      used = true;
      ++i;
    } else {
      out += in[i];
    }
  }
  return String(out.c_str());
}
