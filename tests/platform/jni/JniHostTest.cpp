// Both directions of the bridge through a real JVM and the real entry points.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "platform/host/HostChannel.h"
#include "platform/host/HostReceiver.h"
#include "platform/jni/JniHelper.h"
#include "platform/runtime/Director.h"

using platform::HostChannel;
using platform::HostReceiver;

namespace {
struct Answer {
    int tag;
    std::string value;
    int action;
};
// Shared by the tests below and filled through recordAnswer, so a test clears it before it counts
// entries.
std::vector<Answer> answers;
void recordAnswer(int tag, const std::string& value, int action) {
    answers.push_back({tag, value, action});
}
std::string answerString(int action) {
    return "lib:" + std::to_string(action);
}

// Answers posted by the host are handed to the receiver during a director step, so a test calls
// this before it looks at them.
void nextFrame() { platform::Director::getInstance()->stepFrame(1.0f / 60); }

// Goes through the host class's Java method, so an answer takes the real path back into native
// code. The local reference is deleted by hand because this thread never returns to Java, which
// would otherwise free it.
void hostAnswers(int tag, const std::string& value, int action) {
    JNIEnv* e = jvmtest::env();
    jstring text = platform::JniHelper::newString(e, value);
    jvmtest::callStaticVoid("answer", "(ILjava/lang/String;I)V", tag, text, action);
    e->DeleteLocalRef(text);
}
}  // namespace

TEST(JniBridge, ActionsArriveWithTheirExactArguments) {
    // Throws away calls recorded by earlier tests; the comparison below is with the full list.
    jvmtest::takeReceived();
    HostChannel::sendVoid(14, "");
    HostChannel::sendVoid(2, "to@example.org|Hi|Body|/tmp/a.jpg");
    HostChannel::sendVoidCallback(3, 9, "Leave now?");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "");  // no reply scripted
    EXPECT_EQ(jvmtest::takeReceived(), (std::vector<std::string>{
                                           "void 14 ",
                                           "void 2 to@example.org|Hi|Body|/tmp/a.jpg",
                                           "callback 3 9 Leave now?",
                                           "string 33 ",
                                       }));
}

TEST(JniBridge, StringAnswersComeBackWhole) {
    // The emoji lies outside the 16-bit range, so Java holds it as two UTF-16 units, and it must
    // come back as one four-byte UTF-8 sequence.
    struct Case {
        const char* reply;
    } cases[] = {{"Y"}, {"{320,50}"}, {"héllo wörld ✓"}, {"pet 🐶 emoji"}, {""}};
    for (const auto& c : cases) {
        JNIEnv* e = jvmtest::env();
        jstring reply = platform::JniHelper::newString(e, c.reply);
        jvmtest::callStaticVoid("setReply", "(ILjava/lang/String;)V", 36, reply);
        e->DeleteLocalRef(reply);
        EXPECT_EQ(HostChannel::sendReturnString(36, ""), c.reply);
    }
}

TEST(JniBridge, AnyBytesCrossWithoutHarm) {
    jvmtest::takeReceived();
    // The literal is split before "b" because a hex escape takes in as many hex digits as follow.
    // \xc3 starts a two-byte sequence whose second byte is absent.
    std::string invalid = std::string("a\xff\xfe") + "b" + std::string("\xc3", 1);  // broken UTF-8
    std::string withNul("x\0y", 3);
    std::string huge(1 << 20, 'q');
    HostChannel::sendVoid(1, invalid);
    HostChannel::sendVoid(1, withNul);
    HostChannel::sendVoid(1, huge);
    auto received = jvmtest::takeReceived();
    ASSERT_EQ(received.size(), 3u);
    // Three bad bytes give three replacement characters, EF BF BD each, while the valid a and b
    // stay in place.
    EXPECT_EQ(received[0],
              "void 1 a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // "void 1 " is 7 characters and the value 3, which makes 10. The explicit length keeps the
    // text after the NUL.
    EXPECT_EQ(received[1], std::string("void 1 x\0y", 10));
    EXPECT_EQ(received[2].size(), 7u + huge.size());
}

TEST(JniBridge, HostAnswersReachTheInstalledReceiverOnTheNextFrame) {
    answers.clear();
    HostReceiver::install(recordAnswer, answerString);
    hostAnswers(7, "Yes", 3);
    hostAnswers(15, "", 0);
    hostAnswers(-1, "evt,42", 56);
    EXPECT_TRUE(answers.empty()) << "handed over, not handled on the host's call";
    nextFrame();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].tag, 7);
    EXPECT_EQ(answers[0].value, "Yes");
    EXPECT_EQ(answers[0].action, 3);
    EXPECT_EQ(answers[1].tag, 15);
    EXPECT_EQ(answers[2].value, "evt,42");
    EXPECT_EQ(answers[2].action, 56);
    EXPECT_EQ(jvmtest::callStaticString("askLibrary", "(I)Ljava/lang/String;", 18), "lib:18");
    // Takes the receiver away for the tests that follow, and shows that a query with nobody to
    // answer gives an empty string.
    HostReceiver::install(nullptr, nullptr);
    EXPECT_EQ(jvmtest::callStaticString("askLibrary", "(I)Ljava/lang/String;", 18), "");
}

TEST(JniBridge, AnswersBeforeAnyReceiverWaitForIt) {
    answers.clear();
    // With no receiver, the frame step below must leave both answers in the queue.
    HostReceiver::install(nullptr, nullptr);
    hostAnswers(1, "early", 3);
    hostAnswers(2, "earlier still waiting", 30);
    nextFrame();
    EXPECT_EQ(HostReceiver::postedCount(), 2u) << "kept, not dropped";
    HostReceiver::install(recordAnswer, answerString);
    // The waiting answers come out on the first frame after the install, in the order they were
    // posted.
    nextFrame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].value, "early");
    EXPECT_EQ(answers[1].action, 30);
    EXPECT_EQ(HostReceiver::postedCount(), 0u);
    HostReceiver::install(nullptr, nullptr);
}

TEST(JniBridge, CallsFromAnotherThreadAttachIt) {
    jvmtest::takeReceived();
    std::thread worker([] { HostChannel::sendVoid(43, "photo_saved"); });
    // The join makes sure the call has been recorded before the list is read.
    worker.join();
    EXPECT_EQ(jvmtest::takeReceived(), (std::vector<std::string>{"void 43 photo_saved"}));
}
