// A started bridge on a recording host, the director stepped by hand, and fresh
// stored settings for each test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/data/UserDefault.h"
#include "platform/host/HostChannel.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

// Runs each test against a recording host. The members are built before `SetUp`, so `start()`
// already talks to that host, and `TearDown` resets the shared state that would otherwise leak
// into the next test.
class BridgeTest : public ::testing::Test {
protected:
    using Call = platform::RecordingHostChannel::Call;
    using Kind = platform::RecordingHostChannel::Kind;

    void SetUp() override {
        // The process id keeps test processes running in parallel from sharing one file.
        settingsPath_ = (std::filesystem::temp_directory_path() /
                         ("velmora-bridge-" + std::to_string(::getpid()) + ".plist"))
                            .string();
        std::filesystem::remove(settingsPath_);
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        QZUtils::resetHostState();
        QZUtils::start();
        // Drops whatever `start()` sent, so tests count from zero.
        host_.clear();
    }
    void TearDown() override {
        QZUtils::resetHostState();
        platform::Director::resetForTests();
        platform::UserDefault::resetForTests();
        std::filesystem::remove(settingsPath_);
    }
    void frame() { platform::Director::getInstance()->stepFrame(1.0f / 60); }

    std::string settingsPath_;
    platform::RecordingHostChannel host_;
    // Declared after `host_`, so it is destroyed first, while the channel it was given still
    // exists.
    platform::ScopedHostChannel scope_{&host_};
};
