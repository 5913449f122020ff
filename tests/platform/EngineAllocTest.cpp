/*
 * Checks, with allocations made to fail on demand, that EngineAlloc reports a failure in a message
 * box, returns null and leaves the frame timer running afterwards.
 */
#include "engine/base/EngineAlloc.h"

#include <gtest/gtest.h>

#include "tests/platform/PlatformFixture.h"

namespace {

using EngineAllocTest = PlatformFixture;

TEST_F(EngineAllocTest, AFailedAllocationTellsTheUserAndAnswersNull) {
  // Counts from the next allocation: the first succeeds, the 1234-byte one fails and the third
  // succeeds again.
  FailEngineAllocNumber(2);
  void* first = EngineAlloc(10);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(EngineAlloc(1234), nullptr);
  ASSERT_EQ(host_->MessageTexts().size(), 1u);
  EXPECT_EQ(host_->MessageTexts()[0], "Malloc failed: 1234 bytes");
  void* third = EngineAlloc(10);
  EXPECT_NE(third, nullptr) << "only the one allocation fails";
  EngineFree(first);
  EngineFree(third);
  EngineFree(nullptr);
}

TEST_F(EngineAllocTest, TheMessageBoxStopsTheFrameTimerWhileItIsOpen) {
  ASSERT_TRUE(StartFrameTimer());
  FailEngineAllocNumber(1);
  EXPECT_EQ(EngineAlloc(8), nullptr);
  EXPECT_TRUE(g_platform.timerRunning) << "started again once the box is closed";
  EXPECT_TRUE(host_->TimerActive(1));
}

}  // namespace
