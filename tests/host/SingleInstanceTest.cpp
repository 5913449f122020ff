/*
 * Checks that one program at a time can hold an instance name in a folder, and that a later claim
 * notifies the holder. Take() answers First or Other, and the holder's callback counts the claims
 * that came after it. Each test uses its own TempFolder, so locks from other tests or a running
 * game cannot interfere.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/common/SingleInstance.h"
#include "TempFolder.h"

namespace {

using host::SingleInstance;

// The callback need not have run when the second Take() returns, so this polls for up to 200 x 10
// ms, about two seconds.
bool WaitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 200 && value.load() < wanted; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return value.load() >= wanted;
}

TEST(SingleInstanceTest, SecondClaimRaisesTheFirst) {
  TempFolder folder;
  // Declared before first, so the counter is destroyed after the object whose callback increments
  // it.
  std::atomic<int> raises{0};
  SingleInstance first(folder.Host(), "brastle-test");
  ASSERT_EQ(first.Take([&] { ++raises; }), SingleInstance::Claim::First);
  {
    // flock locks belong to an open file, so a second object in the same
    // process stands for a second program.
    SingleInstance second(folder.Host(), "brastle-test");
    EXPECT_EQ(second.Take([] {}), SingleInstance::Claim::Other);
  }
  EXPECT_TRUE(WaitFor(raises, 1));
  SingleInstance third(folder.Host(), "brastle-test");
  EXPECT_EQ(third.Take([] {}), SingleInstance::Claim::Other);
  EXPECT_TRUE(WaitFor(raises, 2));
  // The holder gets First again and does not collide with its own lock.
  EXPECT_EQ(first.Take([] {}), SingleInstance::Claim::First);  // asking again
}

TEST(SingleInstanceTest, LockIsFreeAgainAfterTheFirstEnds) {
  TempFolder folder;
  {
    SingleInstance first(folder.Host(), "brastle-test");
    ASSERT_EQ(first.Take([] {}), SingleInstance::Claim::First);
  }
  // The inner scope has destroyed the first holder, which must have released the lock by then.
  SingleInstance next(folder.Host(), "brastle-test");
  EXPECT_EQ(next.Take([] {}), SingleInstance::Claim::First);
}

TEST(SingleInstanceTest, OtherClassesDoNotMeet) {
  TempFolder folder;
  SingleInstance a(folder.Host(), host::InstanceName("Brastle", "Brastle"));
  SingleInstance b(folder.Host(), host::InstanceName("Other", "Brastle"));
  EXPECT_EQ(a.Take([] {}), SingleInstance::Claim::First);
  EXPECT_EQ(b.Take([] {}), SingleInstance::Claim::First);
}

TEST(SingleInstanceTest, NamesAreSafeAndShort) {
  EXPECT_EQ(host::InstanceName("Vendrake_Engine_Window", "Vendrake Engine 2.5"),
            "brastle-Vendrake_Engine_Window-Vendrake_Engine_2.5");
  std::string longName = host::InstanceName(std::string(200, 'x'), "a/b");
  EXPECT_LE(longName.size(), 60u);
  EXPECT_EQ(longName.find('/'), std::string::npos);
  // The names differ only after 200 equal characters, far beyond the 60 allowed, so simply cutting
  // them would make two programs collide.
  EXPECT_NE(host::InstanceName(std::string(200, 'x'), "1"),
            host::InstanceName(std::string(200, 'x'), "2"));
}

}  // namespace
