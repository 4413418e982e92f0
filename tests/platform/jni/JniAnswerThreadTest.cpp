// The host answering from a thread of its own, as a phone's UI thread does, while
// the rendering thread runs frames: every answer reaches the game on the rendering
// thread, in the order the host gave them, and nothing races (run under TSan).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "platform/base/StringObject.h"
#include "platform/data/UserDefault.h"
#include "platform/host/HostReceiver.h"
#include "platform/jni/JniHelper.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/NotificationCenter.h"
#include "toolkit/QZUtils.h"

namespace {
struct Listener : platform::Ref {
    std::vector<int> replyTags;
    std::vector<std::string> replyValues;
    std::vector<std::string> notes;
    void onAnswer(int tag, const char* value) {
        replyTags.push_back(tag);
        replyValues.push_back(value);
    }
    void onNote(platform::Ref* text) { notes.push_back(static_cast<platform::StringObject*>(text)->getString()); }
};

class JniAnswerThread : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = (std::filesystem::temp_directory_path() /
                     ("velmora-jni-thread-" + std::to_string(getpid()) + ".plist"))
                        .string();
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settings_);
        QZUtils::resetHostState();
        platform::NotificationCenter::getInstance()->addObserver(
            &listener_, notification_selector(Listener::onNote), "note", nullptr);
    }
    void TearDown() override {
        platform::NotificationCenter::getInstance()->removeAllObservers(&listener_);
        QZUtils::resetHostState();
        platform::Director::resetForTests();
        platform::UserDefault::resetForTests();
        std::filesystem::remove(settings_);
    }
    void frame() { platform::Director::getInstance()->stepFrame(1.0f / 60); }
    void waitForHostThread() { jvmtest::callStaticVoid("awaitAnswering", "()V"); }
    void askYesNo() {
        QZUtils::showMessageYesNo("Go home?", 1, &listener_, qzhostcallback_selector(Listener::onAnswer));
        jvmtest::takeReceived();
    }
    std::vector<std::string> expectedNotes(int count) const {
        std::vector<std::string> out;
        for (int i = 0; i < count; i += 2) out.push_back(std::to_string(i));
        return out;
    }

    std::string settings_;
    Listener listener_;
};
}  // namespace

TEST_F(JniAnswerThread, AnswersFromTheHostsThreadArriveOnFramesInOrder) {
    QZUtils::start();
    askYesNo();
    constexpr int kAnswers = 4000;
    jvmtest::callStaticVoid("startAnswering", "(II)V", kAnswers, 3);
    // The rendering thread keeps drawing while the host talks.
    for (int f = 0; f < 100000 && listener_.notes.size() < kAnswers / 2; ++f) frame();
    waitForHostThread();
    frame();
    frame();
    EXPECT_EQ(listener_.notes, expectedNotes(kAnswers)) << "every notification, in the host's order";
    ASSERT_FALSE(listener_.replyTags.empty());
    for (size_t i = 1; i < listener_.replyTags.size(); ++i)
        ASSERT_LT(listener_.replyTags[i - 1], listener_.replyTags[i]) << "replies never go back in time";
    // One slot: of the replies that came within one frame only the newest is delivered,
    // and the very last reply is never lost.
    EXPECT_EQ(listener_.replyTags.back(), kAnswers - 1);
    EXPECT_EQ(listener_.replyValues.back(), "reply " + std::to_string(kAnswers - 1));
    EXPECT_EQ(platform::HostReceiver::postedCount(), 0u);
}

TEST_F(JniAnswerThread, AnswersBeforeTheBridgeStartsAreKeptUntilItDoes) {
    askYesNo();  // a waiting object before start, as a scene might install one early
    jvmtest::callStaticVoid("startAnswering", "(II)V", 4, 3);
    waitForHostThread();
    frame();
    frame();
    EXPECT_TRUE(listener_.notes.empty()) << "no one to hear them yet";
    EXPECT_EQ(platform::HostReceiver::postedCount(), 4u);
    QZUtils::start();
    frame();
    EXPECT_EQ(listener_.notes, (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(listener_.replyTags, (std::vector<int>{3})) << "the newer reply overwrote the older one";
}
