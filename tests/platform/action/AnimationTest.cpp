// Frame animation: frames shown in turn at their time, loops, the original frame
// put back when asked, reversal, frames kept alive by the animation, and a target
// that cannot show frames left alone with a log line.
#include <vector>

#include "platform/action/ActionInterval.h"
#include "platform/action/Animation.h"
#include "platform/action/FrameDisplay.h"
#include "platform/base/Log.h"
#include "tests/platform/action/ActionTestSupport.h"

using namespace platform;
using action_test::ActionTest;

namespace {

struct Frame : Ref {
    explicit Frame(int* deaths = nullptr) : deaths_(deaths) {}
    ~Frame() override {
        if (deaths_) ++*deaths_;
    }
    int* deaths_;
};

// A node that shows frames and remembers every change.
class FrameNode : public Node, public FrameDisplay {
public:
    static FrameNode* create() {
        auto* node = new FrameNode();
        node->init();
        node->autorelease();
        return node;
    }
    void setDisplayFrameObject(Ref* frame) override {
        shown_ = frame;
        history.push_back(frame);
    }
    Ref* getDisplayFrameObject() const override { return shown_; }
    std::vector<Ref*> history;

private:
    Ref* shown_ = nullptr;
};

class AnimationTest : public ActionTest {
protected:
    AnimationTest() {
        for (int i = 0; i < 3; ++i)
            frames.push_back(new Frame());
        original = new Frame();
        sprite = FrameNode::create();
        sprite->setDisplayFrameObject(original);
        sprite->history.clear();
    }
    ~AnimationTest() override {
        manager.removeAllActions();
        pool.drain();
        for (Ref* f : frames)
            f->release();
        original->release();
    }
    std::vector<Ref*> frames;
    Ref* original = nullptr;
    FrameNode* sprite = nullptr;
};

}  // namespace

TEST_F(AnimationTest, ShowsEachFrameForItsDelayThroughEveryLoop) {
    Animation* animation = Animation::create(frames, 0.1f, 2);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    run(animate, sprite);
    // Sampled half-way through each frame's time, then past the end.
    std::vector<Ref*> perFrame;
    step(0.05f);
    perFrame.push_back(sprite->getDisplayFrameObject());
    for (int i = 0; i < 6; ++i) {
        step(0.1f);
        perFrame.push_back(sprite->getDisplayFrameObject());
    }
    EXPECT_EQ(perFrame, (std::vector<Ref*>{frames[0], frames[1], frames[2], frames[0], frames[1], frames[2],
                                           frames[2]}));
    // Only changes are shown: six of them for two passes over three frames.
    EXPECT_EQ(sprite->history.size(), 6u);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, PutsTheOriginalFrameBackWhenAsked) {
    Animation* animation = Animation::create(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    run(Animate::create(animation), sprite);
    stepUntilIdle(1.0f / 60);
    EXPECT_EQ(sprite->getDisplayFrameObject(), original);
    EXPECT_EQ(sprite->history.back(), original);

    // Stopped half-way, it goes back too.
    run(Animate::create(animation), sprite);
    step(0.15f);
    EXPECT_EQ(sprite->getDisplayFrameObject(), frames[1]);
    manager.removeAllActionsFromTarget(sprite);
    EXPECT_EQ(sprite->getDisplayFrameObject(), original);
}

TEST_F(AnimationTest, RepeatedForeverItDoesNotFlashTheOriginalBetweenPasses) {
    Animation* animation = Animation::create(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    run(RepeatForever::create(Animate::create(animation)), sprite);
    for (int i = 0; i < 40; ++i) {
        step(0.05f);
        EXPECT_NE(sprite->getDisplayFrameObject(), original) << "step " << i;
    }
    // The frame from before the first pass is the one that comes back.
    manager.removeAllActionsFromTarget(sprite);
    EXPECT_EQ(sprite->getDisplayFrameObject(), original);
}

TEST_F(AnimationTest, ReversedPlaysTheFramesBackwards) {
    Animate* reversed = Animate::create(Animation::create(frames, 0.1f))->reverse();
    run(reversed, sprite);
    step(0.05f);
    EXPECT_EQ(stepUntilIdle(0.1f), 3);
    EXPECT_EQ(sprite->history, (std::vector<Ref*>{frames[2], frames[1], frames[0]}));
}

TEST_F(AnimationTest, TheAnimationKeepsItsFramesAlive) {
    Animation* animation = Animation::create();
    auto* frame = new Frame(&deaths);
    EXPECT_TRUE(animation->addFrame(frame));
    frame->release();
    Animation* copy = animation->clone();
    copy->retain();
    pool.drain();  // the first animation goes; the copy shares the frame
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(copy->getFrames(), std::vector<Ref*>{frame});
    copy->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(AnimationTest, ATargetThatShowsNoFramesIsLeftAloneWithALogLine) {
    ScopedLogCapture log;
    run(Animate::create(Animation::create(frames, 0.1f)));  // the plain test node
    EXPECT_TRUE(log->contains("shows no frames"));
    EXPECT_EQ(stepUntilIdle(0.1f), 3);
}

TEST_F(AnimationTest, AnEmptyAnimationEndsAtOnceAndShowsNothing) {
    run(Animate::create(Animation::create()), sprite);
    EXPECT_EQ(stepUntilIdle(0.1f), 1);
    EXPECT_TRUE(sprite->history.empty());
}
