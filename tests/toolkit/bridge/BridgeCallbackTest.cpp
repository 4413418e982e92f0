// Host answers: the single pending slot, delivery on the next frame, and what the
// receiving side handles itself.
#include "BridgeFixture.h"

#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Log.h"
#include "platform/base/StringObject.h"
#include "platform/host/HostReceiver.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/NotificationCenter.h"

namespace {
// Records what arrives for the tests to compare. The text is copied into a string, so it does not
// depend on how long the host's pointer stays valid. `onNote` casts without a check and may be
// used only for notifications that carry a `StringObject`.
struct Listener : platform::Ref {
    struct Answer {
        int tag;
        std::string value;
    };
    std::vector<Answer> answers;
    void onAnswer(int tag, const char* value) { answers.push_back({tag, value}); }

    std::vector<std::string> notes;
    void onNote(platform::Ref* object) {
        notes.push_back(static_cast<platform::StringObject*>(object)->getString());
    }
};
const SEL_QZHostCallback kAnswer = qzhostcallback_selector(Listener::onAnswer);
}  // namespace

TEST_F(BridgeTest, AnswersArriveOnTheNextFrameAndOnlyTheLastOfAFrameCounts) {
    Listener listener;
    QZUtils::showMessageYesNo("Go home?", 7, &listener, kAnswer);
    // Both answers enter the one slot before a frame runs, so the second replaces the first. The
    // tag delivered is the answer's 8, not the 7 the question was asked with.
    platform::HostReceiver::deliverCallback(7, "No", 3);
    platform::HostReceiver::deliverCallback(8, "Yes", 3);
    EXPECT_TRUE(listener.answers.empty()) << "nothing is delivered inside the host's call";
    frame();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].tag, 8);
    EXPECT_EQ(listener.answers[0].value, "Yes");
    frame();
    EXPECT_EQ(listener.answers.size(), 1u) << "delivered once";
    // The target stays installed: a later unhandled event reaches it too.
    platform::HostReceiver::deliverCallback(2, "again", 30);
    frame();
    EXPECT_EQ(listener.answers.size(), 2u);
}

TEST_F(BridgeTest, TexturePurgeLeavesThePendingReplyWaiting) {
    Listener listener;
    QZUtils::showMessageYesNo("Go home?", 7, &listener, kAnswer);
    platform::Image* image = platform::Image::create();
    image->initWithColor(4, 4, platform::Color4B(1, 2, 3, 255));
    platform::TextureCache* cache = platform::TextureCache::getInstance();
    ASSERT_NE(cache->addUIImage(image, "unused"), nullptr);
    platform::HostReceiver::deliverCallback(7, "Yes", 3);
    // Action 99 purges textures at once, inside this call, and must not take the slot: otherwise
    // `ignored` would replace the waiting `Yes`.
    platform::HostReceiver::deliverCallback(15, "ignored", 99);
    EXPECT_EQ(cache->textureForKey("unused"), nullptr) << "textures no node uses are gone";
    frame();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].value, "Yes");
}

TEST_F(BridgeTest, Action56PostsNotificationsNamedBeforeTheFirstComma) {
    Listener observer;
    auto* center = platform::NotificationCenter::getInstance();
    center->addObserver(&observer, notification_selector(Listener::onNote), "evt", nullptr);
    center->addObserver(&observer, notification_selector(Listener::onNote), "", nullptr);
    struct Case {
        const char* value;
    } cases[] = {{"evt,42"}, {",42"}, {"evt"}, {"evt,a,b"}};
    // No frame is run, because these notifications are posted inside the call. `evt,42` posts `42`
    // and `evt,a,b` posts `a,b`. `,42` posts nothing even though an observer is registered for the
    // empty name, and `evt` posts nothing because it has no comma.
    for (const auto& c : cases)
        platform::HostReceiver::deliverCallback(0, c.value, 56);
    EXPECT_EQ(observer.notes, (std::vector<std::string>{"42", "a,b"}));
    // The shared center outlives this local observer, so its registrations must be removed here.
    center->removeAllObservers(&observer);
}

TEST_F(BridgeTest, ShowMessageRemovesTheYesNoTarget) {
    Listener listener;
    QZUtils::showMessageYesNo("Go home?", 7, &listener, kAnswer);
    // This request brings no listener of its own, so the earlier target is dropped and the late
    // `Yes` reaches no one.
    QZUtils::showMessage("Photo saved");
    platform::HostReceiver::deliverCallback(7, "Yes", 3);
    frame();
    EXPECT_TRUE(listener.answers.empty());
}

TEST_F(BridgeTest, SoundEventsAreHandledAndNeverDelivered) {
    platform::RecordingAudioEngine audio;
    platform::AudioEngine::setShared(&audio);
    Listener listener;
    // Installs a target so that a wrongly delivered sound event would show up in `answers`.
    QZUtils::showMessageYesNo("q", 1, &listener, kAnswer);
    audio.clear();
    platform::HostReceiver::deliverCallback(1, "x", 54);
    platform::HostReceiver::deliverCallback(1, "x", 55);
    frame();
    EXPECT_TRUE(listener.answers.empty());
    std::vector<std::string> lines = audio.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines.front().find("pause"), std::string::npos);
    EXPECT_NE(lines.back().find("resume"), std::string::npos);
    // `audio` is a local, so the shared engine must stop pointing at it before the test returns.
    platform::AudioEngine::setShared(nullptr);
}

TEST_F(BridgeTest, AWaitingObjectThatDiesIsNeverCalled) {
    // The calls are counted outside the object, so a call into it after its death shows
    // as a count (and AddressSanitizer sees the freed memory too).
    struct Counted : platform::Ref {
        int* calls = nullptr;
        void onAnswer(int, const char*) { ++*calls; }
    };
    int calls = 0;
    auto* listener = new Counted();
    listener->calls = &calls;
    QZUtils::showMessageYesNo("q", 1, listener, qzhostcallback_selector(Counted::onAnswer));
    platform::HostReceiver::deliverCallback(1, "Yes", 3);
    // This destroys the object, which shows that the bridge holds no reference to its target. The
    // bridge must notice the death itself and skip the waiting answer.
    listener->release();  // gone before the frame that would deliver
    frame();
    frame();
    EXPECT_EQ(calls, 0);

    // The same object kept alive is called: the count above can show a call.
    auto* kept = new Counted();
    kept->calls = &calls;
    QZUtils::showMessageYesNo("q", 1, kept, qzhostcallback_selector(Counted::onAnswer));
    platform::HostReceiver::deliverCallback(1, "Yes", 3);
    frame();
    EXPECT_EQ(calls, 1);
    QZUtils::showMessage("done");  // lets go of the target before it goes
    kept->release();
}

TEST_F(BridgeTest, AnAnswerArrivingDuringDeliveryIsKeptForTheNextFrame) {
    struct Asker : Listener {
        void onFirst(int tag, const char* value) {
            answers.push_back({tag, value});
            // Runs while the first answer is being delivered, replacing the target and filling the
            // slot again. The slot must therefore be emptied before the callback is called;
            // emptying it afterwards would lose `Second`.
            QZUtils::showMessageYesNo("second?", 2, this, qzhostcallback_selector(Asker::onSecond));
            platform::HostReceiver::deliverCallback(2, "Second", 3);
        }
        void onSecond(int tag, const char* value) { answers.push_back({tag, value}); }
    } asker;
    QZUtils::showMessageYesNo("first?", 1, &asker, qzhostcallback_selector(Asker::onFirst));
    platform::HostReceiver::deliverCallback(1, "First", 3);
    frame();
    frame();
    ASSERT_EQ(asker.answers.size(), 2u);
    EXPECT_EQ(asker.answers[0].value, "First");
    EXPECT_EQ(asker.answers[1].value, "Second");
}

TEST_F(BridgeTest, TheLibraryHasNoStringsToGiveTheHost) {
    // Here the host asks the library. Even 102, which the library itself uses to ask the host for
    // the ad size, gets empty text in this direction.
    for (int action : {0, 18, 33, 102})
        EXPECT_EQ(platform::HostReceiver::askString(action), "");
}
