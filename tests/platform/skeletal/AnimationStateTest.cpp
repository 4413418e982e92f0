#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Skeleton.h"
#include "tests/platform/skeletal/SkeletalFixture.h"

using namespace platform;
using skeletal_test::LoadedFixture;

namespace {

class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.data);
        skeleton = std::make_unique<Skeleton>(*fixture.data);
        stateData = std::make_unique<AnimationStateData>(*fixture.data);
        state = std::make_unique<AnimationState>(*stateData);
        state->setListener([this](int track, AnimationEventType type, const TrackEntry& entry,
                                  const Event* event, int loopCount) {
            static const char* kNames[] = {"start", "end", "complete", "event"};
            std::string line =
                std::to_string(track) + " " + kNames[static_cast<int>(type)] + " " + entry.getAnimationName();
            if (type == AnimationEventType::Complete) line += " " + std::to_string(loopCount);
            if (event) {
                line += " " + event->data->name + " " + std::to_string(event->intValue) + " " +
                        event->stringValue;
            }
            log.push_back(line);
            if (onReport) onReport(type, entry);
        });
    }
    void step(float dt) {
        state->update(dt);
        state->apply(*skeleton);
    }
    float armRotation() const { return skeleton->findBone("arm")->rotation; }

    LoadedFixture fixture;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationStateData> stateData;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
    std::function<void(AnimationEventType, const TrackEntry&)> onReport;
};

TEST_F(AnimationStateTest, ReportsTheFourEventKindsInOrderAcrossALoopBoundary) {
    state->setAnimation(0, "wave", true);
    step(0);
    step(0.3f);  // passes the first step key
    step(0.8f);  // 1.1: the second key, the loop's end, into the next loop
    step(0.2f);  // 1.3: the first key again
    state->setAnimation(0, "jump", false);
    step(0.5f);  // jump's end and its key at the very end
    step(0.5f);  // a finished animation completes once
    state->clearTrack(0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "0 start wave",
                       "0 event wave step 1 left",
                       "0 event wave step 2 right",
                       "0 complete wave 1",
                       "0 event wave step 1 left",
                       "0 end wave",
                       "0 start jump",
                       "0 event jump shout 0 ",
                       "0 complete jump 1",
                       "0 end jump",
                   }));
}

TEST_F(AnimationStateTest, AQueuedEntryTakingOverStillReportsTheCompletionBeforeIt) {
    state->setAnimation(0, "wave", false);
    state->addAnimation(0, "jump", false, 0);  // no mix: starts as wave ends
    log.clear();
    state->update(1.05f);  // no apply in between: the whole of wave passes in one update
    EXPECT_EQ(log, (std::vector<std::string>{"0 event wave step 1 left", "0 event wave step 2 right",
                                             "0 complete wave 1", "0 end wave", "0 start jump"}));
    ASSERT_NE(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "jump");
    EXPECT_NEAR(state->getCurrent(0)->getTime(), 0.05f, 1e-5);
}

struct MixSample {
    float mixTime;
    float weight;
    float armRotation;  // 30 + (1 - w) * wave's angle + w * jump's -90; wave's angle = 180 * time here
};

TEST_F(AnimationStateTest, CrossFadesOverTheMixDuration) {
    const MixSample samples[] = {{0.05f, 0.25f, 14.25f}, {0.1f, 0.5f, -6}, {0.15f, 0.75f, -30.75f}};
    ASSERT_TRUE(stateData->setMix("wave", "jump", 0.2f));
    for (const MixSample& s : samples) {
        state->clearTracks();
        state->setAnimation(0, "wave", true);
        step(0);
        TrackEntry* jump = state->setAnimation(0, "jump", false);
        ASSERT_NE(jump, nullptr);
        EXPECT_FLOAT_EQ(jump->getMixDuration(), 0.2f);
        ASSERT_NE(jump->getMixingFrom(), nullptr);
        step(s.mixTime);
        EXPECT_NEAR(jump->getMixAlpha(), s.weight, 1e-5) << "mix time " << s.mixTime;
        EXPECT_NEAR(armRotation(), s.armRotation, 1e-3) << "mix time " << s.mixTime;
    }
    step(0.1f);  // past the mix: jump alone
    EXPECT_EQ(state->getCurrent(0)->getMixingFrom(), nullptr);
    EXPECT_NEAR(armRotation(), -60, 1e-4);
    EXPECT_FLOAT_EQ(
        stateData->getMix(fixture.data->findAnimation("jump"), fixture.data->findAnimation("wave")), 0)
        << "mixes are per ordered pair";
}

TEST_F(AnimationStateTest, BonesOnlyTheOldAnimationKeyedFadeBackToSetup) {
    ASSERT_TRUE(stateData->setMix("jump", "wave", 0.4f));
    state->setAnimation(0, "jump", false);
    step(0.5f);  // root scaled to (2, 0.5)
    state->setAnimation(0, "wave", false);
    step(0.2f);  // wave keys no scale: halfway back from jump's to the setup scale
    EXPECT_NEAR(skeleton->findBone("root")->scaleX, 1.5f, 1e-4);
    step(0.2f);
    EXPECT_NEAR(skeleton->findBone("root")->scaleX, 1, 1e-4);
}

TEST_F(AnimationStateTest, SwitchedAttachmentsAndDrawOrderReturnToSetupUnlessTheNextAnimationKeysThem) {
    auto drawOrder = [&]() {
        std::string s;
        for (Slot* slot : skeleton->getDrawOrder())
            s += slot->getData().name + " ";
        return s;
    };
    state->setAnimation(0, "wave", false);
    step(0.8f);  // the hand slot is emptied at 0.75
    EXPECT_EQ(skeleton->findSlot("hand")->getAttachment(), nullptr);
    state->setAnimation(0, "jump", false);
    step(0.3f);  // jump keys no hand: it shows its setup picture again; jump reorders
    ASSERT_NE(skeleton->findSlot("hand")->getAttachment(), nullptr);
    EXPECT_EQ(skeleton->findSlot("hand")->getAttachment()->getName(), "hand");
    EXPECT_EQ(drawOrder(), "arm hand body ");
    state->setAnimation(0, "wave", true);
    step(0.1f);  // wave keys no drawing order: back to the setup order
    EXPECT_EQ(drawOrder(), "body arm hand ");

    // What the game put in a slot by hand stays when no animation involved keys the slot.
    skeleton->setAttachment("arm", "");
    state->setAnimation(0, "jump", false);
    step(0.1f);
    EXPECT_EQ(skeleton->findSlot("arm")->getAttachment(), nullptr);
}

TEST_F(AnimationStateTest, QueuedEntriesStartAfterTheirDelay) {
    state->setAnimation(0, "wave", false);
    TrackEntry* jump = state->addAnimation(0, "jump", true, 0.5f);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(state->getCurrent(0)->getNext(), jump);
    step(0.4f);
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "wave");
    step(0.2f);
    ASSERT_EQ(state->getCurrent(0), jump);
    EXPECT_NEAR(jump->getTime(), 0.1f, 1e-5);
    EXPECT_TRUE(jump->getLoop());

    // A delay of 0 counts from the previous entry's end, less the mix between them.
    ASSERT_TRUE(stateData->setMix("wave", "jump", 0.2f));
    state->setAnimation(0, "wave", false);
    TrackEntry* late = state->addAnimation(0, "jump", false, 0);
    EXPECT_FLOAT_EQ(late->getDelay(), 0.8f);
    step(0.7f);
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "wave");
    step(0.15f);
    ASSERT_EQ(state->getCurrent(0), late);
    EXPECT_NEAR(late->getMixTime(), 0.05f, 1e-5);
    ASSERT_NE(late->getMixingFrom(), nullptr);
    EXPECT_EQ(late->getMixingFrom()->getAnimationName(), "wave");

    // On an empty track the entry becomes current at once and waits out its delay.
    TrackEntry* waiting = state->addAnimation(1, "wave", false, 0.3f);
    EXPECT_EQ(state->getCurrent(1), waiting);
    EXPECT_EQ(state->getTrackCount(), 2);
    step(0.2f);
    EXPECT_FLOAT_EQ(waiting->getTime(), 0);
    step(0.2f);
    EXPECT_NEAR(waiting->getTime(), 0.1f, 1e-5);

    // Setting an animation drops what was queued.
    state->addAnimation(0, "wave", false, 5);
    state->setAnimation(0, "wave", true);
    EXPECT_EQ(state->getCurrent(0)->getNext(), nullptr);
}

TEST_F(AnimationStateTest, ListenersMayChangeTracksWhileBeingCalled) {
    onReport = [this](AnimationEventType type, const TrackEntry& entry) {
        if (type == AnimationEventType::Complete && entry.getAnimationName() == "jump")
            state->setAnimation(0, "wave", true);
    };
    state->setAnimation(0, "jump", false);
    step(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"0 start jump", "0 event jump shout 0 ", "0 complete jump 1",
                                             "0 end jump", "0 start wave"}));
    EXPECT_EQ(state->getCurrent(0)->getAnimationName(), "wave");
}

TEST_F(AnimationStateTest, HigherTracksLayerOverLowerOnes) {
    state->setAnimation(0, "wave", false);
    state->setAnimation(1, "jump", false);
    step(0.25f);
    EXPECT_NEAR(armRotation(), -60, 1e-4);                    // jump's arm over wave's
    EXPECT_NEAR(skeleton->findBone("root")->y, 5, 1e-4);      // jump's translation over wave's
    EXPECT_NEAR(skeleton->findSlot("body")->r, 0.75f, 1e-4);  // wave's colour: jump keys none
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(1), nullptr);
    EXPECT_FALSE(state->apply(*skeleton));
}

TEST_F(AnimationStateTest, RejectsUnknownAnimationsAndTracks) {
    ScopedLogCapture capture;
    EXPECT_EQ(state->setAnimation(0, "sleep", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "sleep", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "wave", true), nullptr);
    EXPECT_EQ(state->setAnimation(AnimationState::kMaxTracks, "wave", true), nullptr);
    EXPECT_FALSE(stateData->setMix("wave", "sleep", 1));
    EXPECT_EQ(capture.sink().count(), 5u);
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(-3), nullptr);
    EXPECT_EQ(state->getTrackCount(), 0);
    state->clearTrack(7);  // nothing there: nothing happens
    state->update(-1);     // time never runs backwards
    EXPECT_TRUE(log.empty());
}

}  // namespace
