/*
 * Checks the search for a model name in the device's text, which each test supplies by installing
 * a headless host. The search minds case, finds nothing for an empty name, and sees only the part
 * of the text that fits the system buffer.
 */
#include "engine/base/OemInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/headless/HeadlessHost.h"

namespace {

class OemInfoTest : public ::testing::Test {
 protected:
  void UseDevice(const char* oemInfo) {
    host::HostSettings settings;
    settings.oemInfo = oemInfo;
    device = std::make_unique<host::HeadlessHost>(settings);
    host::Install(device.get());
  }
  // Runs before the device member is destroyed, so the installed pointer does not outlive its
  // host.
  ~OemInfoTest() override { host::Install(nullptr); }

  std::unique_ptr<host::HeadlessHost> device;
};

TEST_F(OemInfoTest, FindsTheModelInTheDeviceText) {
  UseDevice("SAMSUNG SGH-i900");
  EXPECT_TRUE(OemInfoContains("SGH-i900"));
  EXPECT_FALSE(OemInfoContains("MotoQ"));
  EXPECT_FALSE(OemInfoContains("sgh-i900"));
  EXPECT_FALSE(OemInfoContains(""));
}

TEST_F(OemInfoTest, NonAsciiDeviceTextIsSearchedInTheCodePage) {
  // The two UTF-8 bytes become the single byte 0xAE.
  UseDevice("Motorola\xC2\xAE MotoQ");  // UTF-8 in the settings: a registered sign
  EXPECT_TRUE(OemInfoContains("MotoQ"));
  EXPECT_TRUE(OemInfoContains("Motorola\xAE"));
}

TEST_F(OemInfoTest, OnlyWhatFitsTheSystemBufferIsSearched) {
  // 127 units fit beside the terminator.
  UseDevice((std::string(122, '.') + "MotoQ").c_str());
  EXPECT_TRUE(OemInfoContains("MotoQ"));
  UseDevice((std::string(123, '.') + "MotoQ").c_str());
  EXPECT_FALSE(OemInfoContains("MotoQ"));
  EXPECT_TRUE(OemInfoContains("Moto"));
}

}  // namespace
