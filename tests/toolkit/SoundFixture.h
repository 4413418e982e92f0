// A recording audio engine and a private settings file for sound tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/data/UserDefault.h"
#include "toolkit/QZUtils.h"

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        settingsPath_ = (std::filesystem::temp_directory_path() /
                         ("velmora-sound-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".plist"))
                            .string();
        std::filesystem::remove(settingsPath_);
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        platform::AudioEngine::setShared(&audio_);
        QZUtils::resetSoundState();
    }
    void TearDown() override {
        QZUtils::resetSoundState();
        platform::AudioEngine::setShared(nullptr);
        platform::UserDefault::resetForTests();
        std::filesystem::remove(settingsPath_);
    }
    // The engine calls since the last look, then forgets them.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> lines = audio_.lines();
        audio_.clear();
        return lines;
    }
    // What the settings file holds, read back as the next launch would.
    int storedInt(const char* key, int fallback) {
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        return platform::UserDefault::getInstance()->getIntegerForKey(key, fallback);
    }

    platform::RecordingAudioEngine audio_;
    std::string settingsPath_;
};

using Lines = std::vector<std::string>;
