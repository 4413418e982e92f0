// The game's bridge end to end on the real JVM: requests leave through the JNI
// channel, the Java host answers through the native entry point, and the answer
// reaches the waiting object on the next frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JvmFixture.h"
#include "platform/base/StringObject.h"
#include "platform/data/UserDefault.h"
#include "platform/jni/JniHelper.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/NotificationCenter.h"
#include "toolkit/QZUtils.h"

namespace {
// Keeps what the bridge delivers, in order of arrival, so a test can check both the content and
// the moment. onNote casts without checking, so its notification must carry a StringObject.
struct Listener : platform::Ref {
    std::vector<std::pair<int, std::string>> answers;
    std::vector<std::string> notes;
    void onAnswer(int tag, const char* value) { answers.push_back({tag, value}); }
    void onNote(platform::Ref* text) {
        notes.push_back(static_cast<platform::StringObject*>(text)->getString());
    }
};

// Plays the host's part: passes tag, text and action to the Java side, which answers through the
// native entry point on this same thread. The local reference is released by hand, because a
// native test thread does not return to Java, where it would be freed.
void hostAnswers(int tag, const std::string& value, int action) {
    JNIEnv* e = jvmtest::env();
    jstring text = platform::JniHelper::newString(e, value);
    jvmtest::callStaticVoid("answer", "(ILjava/lang/String;I)V", tag, text, action);
    e->DeleteLocalRef(text);
}

class JniGameBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side off each other's settings file.
        settings_ =
            (std::filesystem::temp_directory_path() / ("velmora-jni-" + std::to_string(getpid()) + ".plist"))
                .string();
        // The store is moved to the temporary file before the bridge starts, so nothing the bridge
        // saves lands in the usual settings file.
        platform::UserDefault::resetForTests();
        platform::UserDefault::getInstance()->setFilePathForTests(settings_);
        QZUtils::resetHostState();
        QZUtils::start();  // installs the game's receiver for the host's answers
        // Throws away the requests recorded so far, so a test sees only its own.
        jvmtest::takeReceived();
    }
    void TearDown() override {
        QZUtils::resetHostState();
        platform::Director::resetForTests();
        platform::UserDefault::resetForTests();
        // Removed last, once the store has been reset, so that a save still queued cannot bring
        // the file back.
        std::filesystem::remove(settings_);
    }
    void frame() { platform::Director::getInstance()->stepFrame(1.0f / 60); }
    std::string settings_;
};
}  // namespace

TEST_F(JniGameBridge, RequestsLeaveWithTheirArgumentsAndAnswersComeBackNextFrame) {
    Listener listener;
    QZUtils::sendEMail("a@example.org", "Our pet", "Look!", "/tmp/p.jpg");
    QZUtils::showMessageYesNo("Go home?", 21, &listener, qzhostcallback_selector(Listener::onAnswer));
    // Each entry is the kind of call, the action, the tag if it has one, and the text. The mail's
    // four arguments travel as one text joined with "|", and the question carries its tag 21.
    EXPECT_EQ(jvmtest::takeReceived(),
              (std::vector<std::string>{"void 2 a@example.org|Our pet|Look!|/tmp/p.jpg",
                                        "callback 3 21 Go home?"}));
    hostAnswers(21, "No", 3);
    hostAnswers(21, "Yes", 3);  // the single slot: only the last answer of the frame counts
    EXPECT_TRUE(listener.answers.empty());
    frame();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0], (std::pair<int, std::string>{21, "Yes"}));
}

TEST_F(JniGameBridge, TexturePurgeAndNotificationsWhileAReplyWaits) {
    Listener listener;
    platform::NotificationCenter::getInstance()->addObserver(
        &listener, notification_selector(Listener::onNote), "evt", nullptr);
    QZUtils::showMessageYesNo("q", 4, &listener, qzhostcallback_selector(Listener::onAnswer));
    platform::Image* image = platform::Image::create();
    image->initWithColor(2, 2, platform::Color4B(9, 9, 9, 255));
    platform::TextureCache::getInstance()->addUIImage(image, "spare");
    // Four messages before one frame: a reply, the texture purge, a notification and one without a
    // name. "evt,42" splits at the comma into the name "evt" and the text "42"; ",42" has nothing
    // before the comma and reaches no listener.
    hostAnswers(4, "Yes", 3);
    hostAnswers(15, "", 0);
    hostAnswers(0, "evt,42", 56);
    hostAnswers(0, ",42", 56);
    EXPECT_NE(platform::TextureCache::getInstance()->textureForKey("spare"), nullptr)
        << "the purge waits for the rendering thread's next frame";
    frame();
    EXPECT_EQ(platform::TextureCache::getInstance()->textureForKey("spare"), nullptr);
    EXPECT_EQ(listener.notes, (std::vector<std::string>{"42"}));
    // The reply came first and is still delivered: the messages after it do not take its slot.
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].second, "Yes");
    // The listener lives on this function's stack, so the centre must let go of it before the test
    // returns.
    platform::NotificationCenter::getInstance()->removeAllObservers(&listener);
}

TEST_F(JniGameBridge, StringRequestsReadTheJavaHostsReplies) {
    JNIEnv* e = jvmtest::env();
    jstring reply = platform::JniHelper::newString(e, "{640,100}");
    // Sets the text the Java host returns for action 102, the request getAdsSize makes for 'b'.
    // "{640,100}" is then parsed into a width of 640.
    jvmtest::callStaticVoid("setReply", "(ILjava/lang/String;)V", 102, reply);
    e->DeleteLocalRef(reply);
    platform::Size size = QZUtils::getAdsSize('b');  // no GL view: one point a pixel
    EXPECT_FLOAT_EQ(size.width, 640);
    EXPECT_EQ(jvmtest::callStaticString("askLibrary", "(I)Ljava/lang/String;", 18), "");
}
