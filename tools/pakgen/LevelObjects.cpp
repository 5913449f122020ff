/*
 * Holds the fixed properties of every object type and finds them by id. BuildLevel uses them to
 * sort objects into the movable and static lists, and CheckLevel to count capacities, work out
 * covered cells and add up the resume image.
 */
#include "tools/pakgen/LevelObjects.h"

namespace {

// State bytes: flags and velocity (12), then the class's own fields.
constexpr int kBase = 12, kTank = kBase + 40, kBuilding = kBase + 14;

// After id and name come the flags movable, sprite and building, the extra data, width and height
// in cells, whether it blocks, and the state bytes. The sums give 52 bytes for a tank, 26 for a
// building and 12 + 10 + 6 + 52 = 80 for a pad. A ruin has the same size in cells as its intact
// building. A changed size moves the cells CheckLevel tests, and a changed byte count moves its
// resume total.
constexpr ObjectType kTypes[] = {
    {0, "GoodTank", true, false, false, Extras::None, 1, 1, true, kTank + 4},
    {1, "Wall1", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {2, "Wall2", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {3, "Tank1", true, false, false, Extras::None, 1, 1, true, kTank},
    {4, "Tank2", true, false, false, Extras::None, 1, 1, true, kTank},
    {5, "Tank3", true, false, false, Extras::None, 1, 1, true, kTank},
    {6, "Tank4", true, false, false, Extras::None, 1, 1, true, kTank},
    {7, "Tank5", true, false, false, Extras::None, 1, 1, true, kTank},
    {8, "Hill", false, false, false, Extras::None, 6, 4, true, kBase},
    {9, "Hedgehog", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {10, "Tree", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {11, "DeadTree", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {12, "House", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {13, "HouseDestroyed", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {14, "Factory", false, false, true, Extras::None, 3, 4, true, kBuilding},
    {15, "FactoryDestroyed", false, false, true, Extras::None, 3, 4, true, kBuilding},
    {16, "Base1", false, false, true, Extras::None, 4, 4, true, kBuilding},
    {17, "Base1Destroyed", false, false, true, Extras::None, 4, 4, true, kBuilding},
    {18, "Base2", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {19, "Base2Destroyed", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {20, "Windmill", false, false, true, Extras::None, 3, 3, true, kBuilding},
    {21, "WindmillDestroyed", false, false, true, Extras::None, 3, 3, true, kBuilding},
    {22, "Radar", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {23, "RadarDestroyed", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {24, "Bonus", true, true, false, Extras::BonusKind, 1, 1, false, kBase + 24},
    {25, "GoodTankBonus", true, false, false, Extras::None, 1, 1, true, kTank},
    // A pad may hold a tank: its definition and state go into the image too.
    {26, "TankCreator", true, true, false, Extras::Pad, 1, 1, false, kBase + 10 + 6 + kTank},
    {27, "Bush", false, false, false, Extras::Frame, 1, 1, true, kBase},
    {28, "House2", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {29, "House2Destroyed", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {30, "House3", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {31, "House3Destroyed", false, false, true, Extras::None, 2, 2, true, kBuilding},
    {34, "BurntGround", true, true, false, Extras::None, 2, 2, false, kBase + 8},
    {35, "Wall1Destroyed", true, true, false, Extras::None, 1, 1, false, kBase},
    {36, "PulseWave", true, true, false, Extras::Pulse, 1, 1, false, kBase},
};

}  // namespace

// Searches by id instead of indexing, because the ids have a gap: 31 is followed by 34. An unknown
// id such as 32 gives null, which callers must rule out before reading a field. The pointer refers
// to the constant table, so it stays valid and nobody frees it.
const ObjectType* FindObjectType(int id) {
  for (const ObjectType& t : kTypes) {
    if (t.id == id) return &t;
  }
  return nullptr;
}
