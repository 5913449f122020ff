/*
 * Checks the growable arrays: a plain one of pointers, one that deletes its elements, a list of
 * widgets and one of ints. All start without storage and grow by a fixed step when an append finds
 * no room. A growth that fails must leave count, capacity and contents as they were, and clearing
 * gives the storage back but keeps the step.
 */
#include "engine/base/PtrArray.h"

#include <gtest/gtest.h>

namespace {

// Counts deletions so the owning array's cleanup can be seen.
struct Tracked {
  // The counter belongs to the test and must outlive the object, whose destructor writes to it.
  explicit Tracked(int* deaths) : deaths(deaths) {}
  virtual ~Tracked() { ++*deaths; }
  int* deaths;
};

// Only the addresses matter, as distinct pointers to store; the values are not used.
int g_items[8];

TEST(PtrArrayTest, GrowsByItsFixedStep) {
  PtrArray array(3);
  EXPECT_EQ(array.Data(), nullptr);
  int capacities[7];
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(array.Append(&g_items[i]));
    capacities[i] = array.Capacity();
  }
  const int expected[7] = {3, 3, 3, 6, 6, 6, 9};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(capacities[i], expected[i]) << "after append " << i;
  EXPECT_EQ(array.Count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(array.Get(i), &g_items[i]);
}

// With a step of 0 a full array would gain no room, so the constructor raises it to 1.
TEST(PtrArrayTest, StepBelowOneIsOne) {
  PtrArray array(0);
  EXPECT_EQ(array.GrowthStep(), 1);
  array.Append(&g_items[0]);
  EXPECT_EQ(array.Capacity(), 1);
}

TEST(PtrArrayTest, RemoveAtMovesLaterEntriesDown) {
  PtrArray array(1);
  for (int i = 0; i < 4; ++i) array.Append(&g_items[i]);
  array.RemoveAt(1);
  ASSERT_EQ(array.Count(), 3);
  EXPECT_EQ(array.Get(0), &g_items[0]);
  EXPECT_EQ(array.Get(1), &g_items[2]);
  EXPECT_EQ(array.Get(2), &g_items[3]);
  // The last entry has nothing behind it to move. The two calls after it, at -1 and at the count
  // itself, must change nothing.
  array.RemoveAt(2);
  EXPECT_EQ(array.Count(), 2);
  array.RemoveAt(-1);
  array.RemoveAt(2);
  EXPECT_EQ(array.Count(), 2);
}

TEST(PtrArrayTest, OutOfRangeGetIsNull) {
  PtrArray array;
  EXPECT_EQ(array.Get(0), nullptr);
  array.Append(&g_items[0]);
  // Both ends are checked: one below the first index, and the count itself, one past the last
  // entry.
  EXPECT_EQ(array.Get(-1), nullptr);
  EXPECT_EQ(array.Get(1), nullptr);
  EXPECT_EQ(array.IndexOf(&g_items[0]), 0);
  EXPECT_EQ(array.IndexOf(&g_items[1]), -1);
}

TEST(PtrArrayTest, ClearFreesStorageAndKeepsStep) {
  PtrArray array(4);
  array.Append(&g_items[0]);
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Data(), nullptr);
  EXPECT_EQ(array.GrowthStep(), 4);
  ASSERT_TRUE(array.Append(&g_items[1]));
  EXPECT_EQ(array.Capacity(), 4);
}

TEST(PtrArrayTest, FailedGrowthKeepsTheArrayAsItWas) {
  PtrArray array(2);
  array.Append(&g_items[0]);
  array.Append(&g_items[1]);
  // Kept to show that a failed append leaves the same block in place. With the step set next,
  // 0x40000002 entries of 4 bytes need 0x100000008 bytes, which cut to 32 bits would look like 8.
  void** before = array.Data();
  // A block this size cannot be counted in 32 bits; the growth must fail.
  array.SetGrowthStep(0x40000000);
  EXPECT_FALSE(array.Append(&g_items[2]));
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.Capacity(), 2);
  EXPECT_EQ(array.Data(), before);
  EXPECT_EQ(array.Get(0), &g_items[0]);
  EXPECT_EQ(array.Get(1), &g_items[1]);
  // Growth that overflows the capacity itself fails the same way.
  array.SetGrowthStep(0x7FFFFFFF);
  // The new capacity would be 2 + 0x7FFFFFFF, more than an int can hold.
  EXPECT_FALSE(array.Append(&g_items[2]));
  EXPECT_EQ(array.Count(), 2);
}

// A null takes up an entry, so the count is 3, but only two objects are deleted. The inner block
// ends the array's life before the counter is read.
TEST(OwningPtrArrayTest, DeletesItsElementsAndSkipsNulls) {
  int deaths = 0;
  {
    OwningPtrArray<Tracked> array(5);
    array.Append(new Tracked(&deaths));
    array.Append(nullptr);
    array.Append(new Tracked(&deaths));
    EXPECT_EQ(array.Count(), 3);
  }
  EXPECT_EQ(deaths, 2);
}

TEST(OwningPtrArrayTest, DeleteAllEmptiesButKeepsTheArrayUsable) {
  int deaths = 0;
  OwningPtrArray<Tracked> array(2);
  array.Append(new Tracked(&deaths));
  array.Append(new Tracked(&deaths));
  array.Append(new Tracked(&deaths));
  array.DeleteAll();
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Data(), nullptr);
  // This object is deleted by the array's destructor at the end of the test; the counter is
  // declared first and so still exists then.
  array.Append(new Tracked(&deaths));
  EXPECT_EQ(array.Count(), 1);
}

TEST(WidgetListTest, GrowsOneAtATime) {
  WidgetList list;
  EXPECT_EQ(list.GrowthStep(), 1);
  for (int i = 0; i < 3; ++i) {
    // These are not real widgets, so the test holds only as long as the list just stores the
    // pointers and neither follows nor deletes them.
    list.Append(reinterpret_cast<Widget*>(&g_items[i]));
    EXPECT_EQ(list.Capacity(), i + 1);
  }
  EXPECT_EQ(list.Get(2), reinterpret_cast<Widget*>(&g_items[2]));
}

TEST(IntArrayTest, PushesGrowByStepAndClearResets) {
  IntArray array(4);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(array.Push(i * 10));
  EXPECT_EQ(array.Count(), 9);
  EXPECT_EQ(array.Capacity(), 12);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(array.Get(i), i * 10);
  // An index out of range answers 0, which cannot be told from a stored 0 such as the one at index
  // 0.
  EXPECT_EQ(array.Get(9), 0);
  array.Set(3, -5);
  EXPECT_EQ(array.Get(3), -5);
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Capacity(), 0);
  EXPECT_EQ(array.Data(), nullptr);
}

TEST(IntArrayTest, FailedGrowthKeepsValues) {
  IntArray array(1);
  array.Push(7);
  // The next push would need 0x40000001 ints, or 0x100000004 bytes, beyond 32 bits.
  array.SetGrowthStep(0x40000000);
  EXPECT_FALSE(array.Push(8));
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.Capacity(), 1);
  EXPECT_EQ(array.Get(0), 7);
}

}  // namespace
