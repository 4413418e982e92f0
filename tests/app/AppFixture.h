// A whole launch on the manual clock: recording audio and host, private settings,
// geometry-only GL view, and fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/AppEntry.h"
#include "app/GameApplication.h"
#include "app/ScreenScale.h"
#include "app/Splash.h"
#include "game/Common.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/UserDefault.h"
#include "platform/host/HostChannel.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        settingsPath_ = (std::filesystem::temp_directory_path() /
                         ("velmora-app-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".plist"))
                            .string();
        std::filesystem::remove(settingsPath_);
        platform::Clock::useManual(1000000);
        platform::AudioEngine::setShared(&audio_);
        platform::HostChannel::setCurrent(&host_);
        // The launch alone is watched: the splash hands over to an empty scene unless
        // a test clears this to see the title scene the start-up installs.
        Splash::setNextSceneFactory(&plainNextScene);
        freshProcess();
    }
    static platform::Scene* plainNextScene() { return platform::Scene::create(); }
    void TearDown() override {
        endProcess();
        Splash::setNextSceneFactory(nullptr);
        platform::HostChannel::setCurrent(nullptr);
        platform::AudioEngine::setShared(nullptr);
        platform::Clock::useWall();
        std::filesystem::remove(settingsPath_);
    }
    // What a new process starts with; the settings file survives.
    void freshProcess() {
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        QZUtils::resetSoundState();
        QZUtils::resetHostState();
        Common::resetForTests();
        TO_SCALE_WIDTH = 1.0f;
    }
    void endProcess() {
        GameApplication::destroyInstance();
        resetAppEntryForTests();
        platform::Director::resetForTests();
        platform::AutoreleasePool::current().drain();
    }
    void relaunch() {
        endProcess();
        freshProcess();
        velmoraRenderSurfaceCreated(1536, 2048);
    }
    // Frames of 1/60 s, the clock moving with them.
    void runFor(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            platform::Clock::advanceMicros(16667);
            platform::Director::getInstance()->stepFrame(1.0f / 60);
        }
    }
    size_t hostCalls(int action) const { return host_.callsOf(action).size(); }

    std::string settingsPath_;
    platform::RecordingAudioEngine audio_;
    platform::RecordingHostChannel host_;
};
