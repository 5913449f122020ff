/*
 * Turns a screen size into a display type, and a display type into the numbers the game is laid
 * out and timed with. ClassifyDisplay picks the type, and both fill functions pass it through
 * LayoutOf, which answers a column of the per-type table or -1 when the type has no layout. Sizes
 * come from two sparse tables, one shared and one with a column per layout, while the speeds do
 * not depend on the layout. The two fills touch separate arrays, so they can run in either order.
 */
#include "game/core/LayoutMetrics.h"

namespace {

// The index is a position in LayoutMetrics::entries and must stay below kEntryCount, because the
// fill writes through it without a range check.
struct Common {
  int index;
  int32_t value;
};

// Entries with the same value on every layout.
constexpr Common kCommon[] = {
    {0, 25},   {1, 50},   {4, 24},   {5, 24},   {8, 24},   {11, 50},  {12, 50},  {13, 64},
    {14, 128}, {15, 50},  {16, 50},  {17, 75},  {18, 100}, {19, 75},  {20, 100}, {21, 100},
    {22, 100}, {23, 50},  {24, 50},  {25, 75},  {26, 75},  {27, 50},  {28, 50},  {29, 10},
    {30, 9},   {31, 8},   {32, 7},   {33, 6},   {34, 4},   {35, 2},   {36, 2},   {37, 1},
    {38, 34},  {39, 58},  {40, 72},  {41, 30},  {42, 25},  {43, 30},  {44, 50},  {45, 50},
    {46, 25},  {48, 25},  {50, 25},  {51, 25},  {52, 25},  {53, 40},  {54, 90},  {55, 50},
    {56, 2},   {57, 25},  {58, 40},  {59, 60},  {60, 25},  {61, 50},  {62, 2},   {63, 150},
    {64, 100}, {65, 6},   {67, 25},  {69, 6},   {70, 2},   {71, 2},   {73, 26},  {74, 18},
    {75, 33},  {76, 4},   {77, 10},  {78, 30},  {79, 30},  {80, 30},  {81, 12},  {82, 40},
    {83, 10},  {84, 160}, {85, 320}, {87, 100}, {89, 12},  {90, 0},   {98, 26},  {101, 5},
    {104, 200}, {105, 8}, {106, 1},  {111, 6},  {112, 2},  {113, 2},  {114, 5},  {115, 0},
    {116, -2}, {117, 6},  {119, 3},  {125, 10}, {126, 1},  {127, 54}, {128, 3},  {129, 1},
    {130, 3},  {132, 2},  {135, 2},  {136, 0},  {137, 26}, {138, 2},  {139, 52}, {142, 22},
};

// Layout columns of the per-type table.
enum Layout { k320Square, k320x240, k480x640, k240Square, k240x320, k240x400, k480x800, kWide, kTall,
              // Stays last, so that its value, 9, is the number of columns. The order of the names
              // is the order of the numbers in each kPerType row; a new layout needs its number at
              // the same place in each row, since a row left short is padded with zeros.
              kLayoutCount };

struct PerType {
  int index;
  // Indexed by Layout: k480x640 is column 2, so the row of entry 131 gives 109 for it.
  int32_t values[kLayoutCount];
};

// Screen positions and sizes of the HUD and the dialogs.
constexpr PerType kPerType[] = {
    {100, {5, 2, -2, 2, 2, 5, -2, 5, 5}},
    {107, {60, 45, 70, 40, 70, 70, 70, 60, 60}},
    {108, {20, 20, 20, 2, 20, 20, 20, 20, 20}},
    {120, {4, 4, 8, 4, 4, 4, 8, 4, 4}},
    {121, {20, 2, 20, 2, 20, 20, 20, 20, 20}},
    {122, {-2, -5, -2, -6, -5, -2, -2, -2, -2}},
    {124, {0, -3, 0, -5, -2, -1, 0, 0, 0}},
    {131, {229, 229, 109, 149, 149, 149, 109, 309, 229}},
    {133, {201, 201, 288, 141, 141, 141, 288, 281, 201}},
    {134, {0, 0, 4, 0, 0, 0, 4, 0, 0}},
    {140, {8, 8, 0, 8, 8, 8, 0, 8, 8}},
    {141, {6, 6, -1, 6, 6, 6, -1, 6, 6}},
    {143, {6, 6, -1, 6, 6, 6, -1, 6, 6}},
    {144, {22, 22, 32, 22, 22, 22, 32, 22, 22}},
    {145, {1, 1, -6, 1, 1, 1, -6, 1, 1}},
    {146, {80, 60, 120, 60, 80, 80, 120, 80, 80}},
    {147, {50, 30, 80, 40, 40, 40, 80, 50, 50}},
    {148, {64, 44, 120, 50, 64, 64, 120, 64, 64}},
    {149, {111, 91, 200, 100, 116, 116, 200, 111, 111}},
    {150, {160, 120, 360, 130, 150, 150, 360, 160, 160}},
    {151, {207, 167, 440, 180, 202, 202, 440, 207, 207}},
    {152, {70, 55, 120, 45, 75, 75, 120, 70, 70}},
    {153, {40, 27, 80, 27, 40, 40, 80, 40, 40}},
    {154, {210, 210, 350, 170, 170, 170, 350, 210, 210}},
    {155, {90, 90, 100, 60, 60, 60, 100, 120, 90}},
    {156, {55, 40, 120, 40, 50, 50, 120, 55, 55}},
    {157, {32, 19, 70, 19, 32, 32, 70, 32, 32}},
    {158, {50, 35, 120, 45, 65, 65, 120, 50, 50}},
    {159, {24, 18, 45, 15, 20, 20, 45, 24, 24}},
    {160, {200, 200, 280, 140, 140, 140, 280, 280, 200}},
};

// 16.16 values, the same on every layout; F18 stays 0.
constexpr int32_t kSpeeds[LayoutMetrics::kSpeedCount - 1] = {
    65536,  131072, 170394, 19661,                             // world scale, player speeds
    65536,  78643,  91750,  111411, 131072,                    // Tank1..Tank5
    262144,                                                    // missile
    114688, 81920,  49152,  16384, -16384, -49152, -81920, -114688,  // weather drift
};

// The display type numbers have gaps (1, 2, 4, 6, 12 and so on) and cannot index a row themselves.
int LayoutOf(int displayType) {
  switch (displayType) {
    case DisplayTypes::k320x320:
    case DisplayTypes::k320x320Alt: return k320Square;
    case DisplayTypes::k320x240: return k320x240;
    case DisplayTypes::k480x640: return k480x640;
    case DisplayTypes::k240x240: return k240Square;
    case DisplayTypes::k240x320: return k240x320;
    case DisplayTypes::k240x400: return k240x400;
    case DisplayTypes::k480x800: return k480x800;
    case DisplayTypes::kWide: return kWide;
    case DisplayTypes::kTall: return kTall;
    // kNone ends up here too, which is how a screen that matched no size makes both fills answer
    // false.
    default: return -1;
  }
}

}  // namespace

// Sizes must match exactly, and only the two largest are accepted in both orientations: 320x240
// and 240x320 are different types with different columns.
int ClassifyDisplay(int w, int h) {
  if ((w == 480 && h == 640) || (w == 640 && h == 480)) return DisplayTypes::k480x640;
  if ((w == 480 && h == 800) || (w == 800 && h == 480)) return DisplayTypes::k480x800;
  if (w == 240 && h == 320) return DisplayTypes::k240x320;
  if (w == 240 && h == 240) return DisplayTypes::k240x240;
  if (w == 240 && h == 400) return DisplayTypes::k240x400;
  if (w == 320 && h == 240) return DisplayTypes::k320x240;
  if (w == 320 && h == 320) return DisplayTypes::k320x320;
  // Both open-ended sizes exclude 400 itself: 320x480 is kTall and 480x320 is kWide, but 320x400
  // gives kNone.
  if (w == 320 && h > 400) return DisplayTypes::kTall;
  if (w > 400 && h == 320) return DisplayTypes::kWide;
  return DisplayTypes::kNone;
}

bool FillLayoutMetrics(LayoutMetrics& metrics, int displayType) {
  int layout = LayoutOf(displayType);
  if (layout < 0) return false;
  // Clearing comes first, so an index that neither table lists reads as 0, whatever the table held
  // before.
  for (int32_t& entry : metrics.entries) entry = 0;
  for (const Common& c : kCommon) metrics.entries[c.index] = c.value;
  // No index stands in both tables at present; if one did, this later loop would win.
  for (const PerType& p : kPerType) metrics.entries[p.index] = p.values[layout];
  return true;
}

// The type only decides whether the table is filled at all, as the values are the same for each
// layout.
bool FillSpeedMetrics(LayoutMetrics& metrics, int displayType) {
  if (LayoutOf(displayType) < 0) return false;
  for (int i = 0; i < LayoutMetrics::kSpeedCount - 1; ++i) metrics.speeds[i] = kSpeeds[i];
  // kSpeeds is one shorter than the table, so the last speed is set on its own.
  metrics.speeds[LayoutMetrics::kSpeedCount - 1] = 0;
  return true;
}
