#include "engine/base/UserMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/PlatformFixture.h"

namespace {

using UserMessageTest = PlatformFixture;

// The file layer cannot call the platform's boxes; the platform hands them
// down at start, so a box from below still holds the frame timer.
TEST_F(UserMessageTest, AMessageFromBelowIsThePlatformsBoxThatHoldsTheFrameTimer) {
  ASSERT_TRUE(StartFrameTimer());
  host_->AdvanceTime(50);  // the timer is long overdue
  ShowUserMessage(u"Pelmora: File Handle Restore failed.");
  EXPECT_EQ(host_->MessageTexts(), std::vector<std::string>{"Pelmora: File Handle Restore failed."});
  uint32_t due = 0;
  ASSERT_TRUE(host_->NextTimerDue(due));
  EXPECT_EQ(due, host_->Now() + 1) << "stopped for the box and started again after it";
}

TEST_F(UserMessageTest, WithoutThePlatformTheHostShowsTheTextItself) {
  SetUserMessageShower(nullptr);
  ASSERT_TRUE(StartFrameTimer());
  host_->AdvanceTime(50);
  ShowUserMessage(u"Restoring 2.2 OK");
  EXPECT_EQ(host_->MessageTexts(), std::vector<std::string>{"Restoring 2.2 OK"});
  uint32_t due = 0;
  ASSERT_TRUE(host_->NextTimerDue(due));
  EXPECT_EQ(due, host_->Now()) << "the timer kept running";
}

}  // namespace
