/*
 * Drives the QZUtils calls that talk to the host and checks what reaches a recording channel
 * standing in for it. Requests go out as an action number with a comma-joined argument string, and
 * scripted answers come back for the device type. The helpers remember the first-run flag, the
 * started state, the ads switch and the device type between calls, so the fixture resets them
 * around each test. Some requests depend on start() having run, and the first-run flag also
 * depends on the settings file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/data/UserDefault.h"
#include "platform/host/HostChannel.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

namespace {

using Call = platform::RecordingHostChannel::Call;
using Kind = platform::RecordingHostChannel::Kind;

// host_ is declared before scope_ so that it is built first and destroyed last; scope_ holds its
// address for the whole test. The process id in the file name keeps test processes running side by
// side from sharing settings.
class HostRequests : public ::testing::Test {
protected:
    void SetUp() override {
        settingsPath_ = (std::filesystem::temp_directory_path() /
                         ("velmora-toolkit-host-" + std::to_string(::getpid()) + ".plist"))
                            .string();
        // The old file goes before the new UserDefault is pointed at the path, otherwise a
        // first-run flag left by an earlier test could be read back.
        std::filesystem::remove(settingsPath_);
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        QZUtils::resetHostState();
    }
    void TearDown() override {
        QZUtils::resetHostState();
        platform::UserDefault::resetForTests();
        std::filesystem::remove(settingsPath_);
        // One test ends the Director's run, so it is reset here to keep that from reaching later
        // tests.
        platform::Director::resetForTests();
    }
    // A new launch: what is in memory goes, the settings file stays.
    void relaunch() {
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settingsPath_);
        QZUtils::resetHostState();
    }
    std::string settingsPath_;
    platform::RecordingHostChannel host_;
    platform::ScopedHostChannel scope_{&host_};
};

// The flag changes at the second start(), not at the second launch: after the first relaunch it
// still reads true until start() runs. That requires the first start() to leave a mark in the
// settings file, since relaunch() wipes the memory.
TEST_F(HostRequests, FirstRunFlagHoldsForTheWholeFirstLaunch) {
    EXPECT_TRUE(QZUtils::isFirstRunAfterInstall());
    QZUtils::start();
    EXPECT_TRUE(QZUtils::isStarted());
    EXPECT_TRUE(QZUtils::isFirstRunAfterInstall()) << "still the first launch after start";
    relaunch();
    EXPECT_TRUE(QZUtils::isFirstRunAfterInstall());
    QZUtils::start();
    EXPECT_FALSE(QZUtils::isFirstRunAfterInstall()) << "the second start clears it";
    relaunch();
    QZUtils::start();
    EXPECT_FALSE(QZUtils::isFirstRunAfterInstall());
}

TEST_F(HostRequests, StartUpRequestsUseTheirArgumentFormats) {
    // start() comes first because updateMoreGameData refuses to work without it. It adds no
    // request of its own, as the expected list begins with action 21.
    QZUtils::start();
    QZUtils::updateMoreGameData("", true, "ACCOUNT1234567");
    QZUtils::checkRatingOnStartup(nullptr, "Rate us!", "market://x", false);
    QZUtils::callRating(true, "T", "M", "S", true);
    QZUtils::prepareAdsFullScreen("0123456789abcde");
    QZUtils::callaction_void(14, nullptr);
    std::vector<Call> expected = {{Kind::Void, 21, 0, ",1,ACCOUNT1234567"},
                                  {Kind::Void, 22, 0, ",Rate us!,market://x,0"},
                                  {Kind::Void, 23, 0, "T,M,S,1"},
                                  {Kind::Void, 41, 0, "0123456789abcde"},
                                  {Kind::Void, 14, 0, ""}};
    EXPECT_EQ(host_.calls(), expected);
}

TEST_F(HostRequests, MoreGamesBeforeStartIsRefusedAndEndsTheRun) {
    platform::ScopedLogCapture log;
    QZUtils::updateMoreGameData("", true, "A");
    EXPECT_EQ(host_.count(), 0u);
    EXPECT_TRUE(log->contains("updateMoreGameData: please call QZUtils::start(xxx, xxx)."));
    // The end of the run is looked for after one frame has been stepped, when the Director has had
    // the chance to act on the request.
    platform::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_TRUE(platform::Director::getInstance()->isEnded());
}

// With the switch on, prepareAdsFullScreen and action 31 are dropped before the channel, while
// action 16 still passes. The count is asserted first so that calls()[0] exists when it is read.
TEST_F(HostRequests, AdsDisabledSwitchHoldsBackAdRequests) {
    QZUtils::setAdsDisabled(true);
    QZUtils::prepareAdsFullScreen("x");
    QZUtils::callaction_void(31, "1");
    QZUtils::callaction_void(16, "");
    ASSERT_EQ(host_.count(), 1u);
    EXPECT_EQ(host_.calls()[0].action, 16);
}

TEST_F(HostRequests, PlainActionsAreLoggedWithTheirNumber) {
    platform::ScopedLogCapture log;
    QZUtils::callaction_void(14, "");
    ASSERT_TRUE(log->contains("callaction_void: actiontype 14"));
    auto lines = log->lines();
    EXPECT_EQ(lines.back().tag, "QZUtils");
    EXPECT_EQ(lines.back().priority, platform::LogPriority::Debug);
}

TEST_F(HostRequests, DeviceTypeIsAskedAgainUntilTheHostAnswers) {
    // The queued answer is used once, before the standing one set on the next line. The first
    // query therefore gets an empty string and the second gets "iPhone5".
    host_.queueAnswer(33, "");
    host_.setAnswer(33, "iPhone5");
    EXPECT_FALSE(QZUtils::isIPhone5()) << "no answer yet";
    EXPECT_TRUE(QZUtils::isIPhone5()) << "an empty answer is not remembered";
    host_.setAnswer(33, "Android-tablet");
    EXPECT_EQ(QZUtils::getDeviceType(), "iPhone5") << "a real answer is kept";
    // Two requests for three queries: the third was answered from memory, which is why the changed
    // answer "Android-tablet" is not seen.
    EXPECT_EQ(host_.callsOf(33).size(), 2u);
}

// The two low-performance checks are separate judgements: "iPad1" is low only by the iOS one,
// "Android" only by the general one, and "iPhone" by both. "iPhone5" counts as a small screen
// without being low in either.
TEST_F(HostRequests, DeviceFactsFromTheType) {
    const struct {
        const char* type;
        bool iPhone5, small, low, iosLow;
    } cases[] = {
        {"iPhone5", true, true, false, false},       {"iPhone", false, true, true, true},
        {"iPad1", false, false, false, true},        {"Android", false, false, true, false},
        {"AndroidPhone", false, false, true, false}, {"iPad3", false, false, false, false},
    };
    for (const auto& c : cases) {
        // A non-empty device type is kept, so without this reset later rows would be judged by the
        // first row's type.
        QZUtils::resetDeviceFacts();
        host_.setAnswer(33, c.type);
        EXPECT_EQ(QZUtils::isIPhone5(), c.iPhone5) << c.type;
        EXPECT_EQ(QZUtils::isSmallScreen(), c.small) << c.type;
        EXPECT_EQ(QZUtils::isLowPerformanceDevice(), c.low) << c.type;
        EXPECT_EQ(QZUtils::isIosLowPerformanceDevice(), c.iosLow) << c.type;
    }
    // The last row's type, "iPad3", is still in force for these two checks.
    EXPECT_TRUE(QZUtils::isIosRetina());
    EXPECT_EQ(QZUtils::getDeviceOSVersion(), 0);
}

}  // namespace
