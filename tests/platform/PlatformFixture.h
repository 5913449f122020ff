// A headless host and a recording application wired into the platform layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PlatformState.h"
#include "host/headless/HeadlessHost.h"
#include "tests/platform/RecordingApp.h"

class PlatformFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<host::HeadlessHost>();
    host::Install(host_.get());
    ResetPlatformState();
    app_ = new RecordingApp();
    g_platform.application = app_;
    g_platform.mainWindow = true;
  }
  void TearDown() override {
    g_platform.application = nullptr;
    delete app_;
    ResetPlatformState();
    host::Install(nullptr);
  }

  // Whether a quit message with code 0 is waiting (a stalled run answers
  // another code, so only a posted quit counts).
  bool QuitPosted() {
    host_->KillTimer(1);
    host::Event event;
    for (int i = 0; i < 1000 && host_->GetEvent(event); ++i) {
    }
    return event.type == host::EventType::Quit && event.exitCode == 0;
  }

  std::unique_ptr<host::HeadlessHost> host_;
  RecordingApp* app_ = nullptr;
};
