// How interval time is handed out: steps add up to the duration, the end is exactly
// progress 1 on the right frame, composites carry a mid-frame remainder onwards,
// instants inside them run once however large the step.
#include <cmath>
#include <utility>
#include <vector>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "tests/platform/action/ActionTestSupport.h"

using namespace platform;
using action_test::ActionTest;
using action_test::Probe;

namespace {
// A float can't hold 1/60 exactly, so summed steps land close to a duration such as 0.3 s but need
// not meet it. The frame counts below expect that rounding to be absorbed and not to cost an extra
// frame.
constexpr float kFrame = 1.0f / 60;

// The count is the duration over dt, rounded up: 0.25 s in steps of 0.1 s has reached 0.2 s after
// two steps and needs a third. A duration of 0 still takes one step.
struct StepCase {
    float duration;
    float dt;
    size_t frames;  // the step that must hand out progress 1
};

class IntervalSteps : public ActionTest, public ::testing::WithParamInterface<StepCase> {};
}  // namespace

TEST_P(IntervalSteps, EndExactlyOnTheFrameTheDurationIsReached) {
    const StepCase c = GetParam();
    Probe* probe = Probe::create(c.duration);
    run(probe);
    // The helper answers -1 past the limit, so an action that doesn't end fails this check instead
    // of hanging the run.
    EXPECT_EQ(stepUntilIdle(c.dt, 10000), static_cast<int>(c.frames));
    // The manager is done with the probe by now, but the probe was autoreleased and the fixture's
    // pool is not drained before the teardown, so its record can still be read.
    const std::vector<float>& p = probe->progress();
    // This has to be an ASSERT: back() on an empty vector is undefined, so the test must stop here
    // if nothing was recorded.
    ASSERT_EQ(p.size(), c.frames);
    EXPECT_EQ(p.back(), 1.0f);
    // The last entry is left out because the formula overshoots there: 0.25 s by 0.1 s gives 0.4,
    // 0.8, then 1.2 where progress 1 is wanted. With a zero duration there is a single entry, so
    // the loop body, which divides by the duration, is not entered.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        EXPECT_LT(p[i], 1.0f) << "step " << i;
        if (i > 0) {
            EXPECT_GT(p[i], p[i - 1]) << "step " << i;
        }
        // Each step is the time stepped so far over the duration.
        EXPECT_NEAR(p[i], (i + 1) * c.dt / c.duration, 1e-5) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Durations, IntervalSteps,
                         ::testing::Values(StepCase{0.3f, kFrame, 18}, StepCase{0.5f, kFrame, 30},
                                           // 1/50 s is stored just below 0.02: 15 steps still end it
                                           StepCase{0.3f, 0.02f, 15}, StepCase{1.0f, 1.0f / 30, 30},
                                           StepCase{0.25f, 0.1f, 3}, StepCase{2.0f, kFrame, 120},
                                           StepCase{0.0f, kFrame, 1}, StepCase{0.0f, 0.0f, 1}));

TEST_F(ActionTest, SequenceOfPointThreeAndPointTwoEndsOnFrameThirtyWithExactValues) {
    node->setPosition(0, 0);
    run(Sequence::create({MoveBy::create(0.3f, Point(30, 0)), MoveTo::create(0.2f, Point(100, 50))}));
    step(kFrame, 17);
    EXPECT_LT(node->getPositionX(), 30.0f);
    step(kFrame);  // frame 18: the first part is over, exactly
    // The exact end needs two things: MoveBy was handed progress 1, and no rounding leftover of
    // frame 18 has already pulled the node towards MoveTo's target.
    EXPECT_EQ(node->getPosition(), Point(30, 0));
    step(kFrame, 11);  // frame 29
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
    EXPECT_NE(node->getPosition(), Point(100, 50));
    step(kFrame);  // frame 30
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(100, 50));
}

// Of the first 0.15 s, 0.1 s finishes the move along x and the other 0.05 s is half of the move
// along y, hence 5. The second step has more time than the remaining 0.05 s and must stop at the
// end point.
TEST_F(ActionTest, SequenceCarriesTheRestOfAFrameIntoTheNextAction) {
    node->setPosition(0, 0);
    run(Sequence::create({MoveBy::create(0.1f, Point(10, 0)), MoveBy::create(0.1f, Point(0, 10))}));
    step(0.15f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4);
    step(0.15f);
    EXPECT_EQ(node->getPosition(), Point(10, 10));
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

// One 10 s step passes the delay and all four calls, two of them in the nested sequence. The
// second step checks that a finished sequence is not run again.
TEST_F(ActionTest, InstantsInsideASequenceRunExactlyOnceEvenWithAHugeStep) {
    int calls = 0;
    auto count = [&calls] { ++calls; };
    run(Sequence::create({CallFunc::create(count), DelayTime::create(0.1f), CallFunc::create(count),
                          Sequence::create({CallFunc::create(count), CallFunc::create(count)})}));
    step(10.0f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    step(10.0f);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, InstantsAtTheEndOfAStepRunOnTheFrameTheyAreReached) {
    std::vector<int> frames;
    // Declared outside the loop because the callbacks capture it by reference and record the frame
    // being stepped when they fire. Each 0.05 s delay is two steps of 0.025 s, so they fire on
    // frames 2 and 4; the loop goes on to 10 to catch a late repeat.
    int frame = 0;
    run(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { frames.push_back(frame); }),
                          DelayTime::create(0.05f), CallFunc::create([&] { frames.push_back(frame); })}));
    for (frame = 1; frame <= 10; ++frame)
        step(0.025f);
    EXPECT_EQ(frames, (std::vector<int>{2, 4}));
}

struct RepeatCase {
    unsigned times;
    float runDuration;
    float dt;
};

class RepeatCounts : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCounts, RunsExactlyTheCountAndLastsTimesTheRun) {
    const RepeatCase c = GetParam();
    int calls = 0;
    Repeat* repeat = Repeat::create(
        Sequence::create({DelayTime::create(c.runDuration), CallFunc::create([&] { ++calls; })}), c.times);
    ASSERT_NE(repeat, nullptr);
    EXPECT_FLOAT_EQ(repeat->getDuration(), c.times * c.runDuration);
    run(repeat);
    const int frames = stepUntilIdle(c.dt);
    EXPECT_EQ(calls, static_cast<int>(c.times));
    const double total = static_cast<double>(c.times) * c.runDuration;
    // 7 runs of 0.05 s are 0.35 s, which at 0.03 s a step is 11.67, so 12 frames. Taking off 1e-4
    // keeps a quotient like 18.000001 from rounding up to 19. The max covers a total of 0, where
    // the formula gives 0 although the action still needs one frame to end.
    EXPECT_EQ(frames, std::max(1, static_cast<int>(std::ceil(total / c.dt - 1e-4))));
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatCounts,
                         ::testing::Values(RepeatCase{1, 0.1f, kFrame}, RepeatCase{3, 0.1f, kFrame},
                                           RepeatCase{7, 0.05f, 0.03f},  // runs end mid-frame
                                           RepeatCase{5, 0.1f, 1.0f},    // every run in one step
                                           RepeatCase{4, 0.0f, kFrame},  // instant runs
                                           RepeatCase{0, 0.1f, kFrame}));

// The first 0.15 s holds one whole run and half of the next, 10 + 5. Dropping the overshoot at the
// end of a run would leave the node at 10.
TEST_F(ActionTest, RepeatCarriesTheOvershootIntoTheNextRun) {
    node->setPosition(0, 0);
    run(Repeat::create(MoveBy::create(0.1f, Point(10, 0)), 3));
    step(0.15f);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-4);
    step(0.15f);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatOfAnInstantRunsItEveryTimeInOneStep) {
    int calls = 0;
    run(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    step(kFrame);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsTheOvershootOverManyFrames) {
    // 100 steps of 0.0375 s = 3.75 s: 37 whole runs of 0.1 s. Dropping each run's
    // overshoot would give one run every three frames, 33.
    int calls = 0;
    run(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    // 3.75 s is 37.5 runs, so the last step ends in the middle of a run and rounding can't tip the
    // count either way.
    step(0.0375f, 100);
    EXPECT_EQ(calls, 37);
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverTurnsSteadilyForAThousandsOfFrames) {
    node->setRotation(0);
    run(RepeatForever::create(RotateBy::create(0.25f, 90)));
    step(kFrame, 6000);  // 100 s: 400 quarter-second turns
    // Rotation adds up past 360 without wrapping: 400 turns of 90 degrees. The wide tolerance
    // leaves room for rounding gathered over 6000 steps, yet one lost turn would be off by 90.
    EXPECT_NEAR(node->getRotation(), 36000.0f, 0.5f);
}

// Runs of zero length use up no time, so repeating until the step is spent would not end. One run
// per step is the rule, whatever dt is, unlike Repeat, which does its whole count in one step.
TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    run(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    step(1.0f, 5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->setPosition(0, 0);
    node->setRotation(0);
    Spawn* spawn = Spawn::create({MoveBy::create(0.2f, Point(20, 0)), RotateBy::create(0.1f, 90)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.2f);
    run(spawn);
    step(0.05f, 2);
    // After 0.1 s the rotation is over and has to hold its end value while the move, now at its
    // half, goes on.
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4);
    step(0.05f, 2);
    EXPECT_EQ(node->getPosition(), Point(20, 0));
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpeedScalesTheStep) {
    node->setPosition(0, 0);
    run(Speed::create(MoveBy::create(1.0f, Point(100, 0)), 2.0f));
    step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-4);
    step(0.25f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

// The bad steps must count as no time at all. Adding -0.25 would leave 0.25 s on the clock and the
// last step would end at 75; a NaN added to the elapsed time would stay there for good.
TEST_F(ActionTest, NegativeAndNanStepsDoNotMoveTimeBackwards) {
    node->setPosition(0, 0);
    run(MoveBy::create(1.0f, Point(100, 0)));
    step(0.5f);
    step(-0.25f);
    step(std::nanf(""));
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-4);
    step(0.5f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

namespace {
// An interval that picks its next duration from a list each time it starts, as a
// random delay does.
class Varying : public ActionInterval {
public:
    static Varying* create(std::vector<float> durations, int* starts) {
        auto* v = new Varying(std::move(durations), starts);
        v->autorelease();
        return v;
    }
    // The clone starts at the head of the list again but counts into the same counter as its
    // original.
    Varying* clone() const override { return create(durations_, starts_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The position in the list outlives a run, so restarting the same object moves on to the
        // next duration and wraps at the end. The list must not be empty, or the modulo divides by
        // zero.
        setDuration(durations_[next_++ % durations_.size()]);
        ++*starts_;
    }

private:
    // The base is initialised before the members, so durations[0] is read before the vector is
    // moved from.
    Varying(std::vector<float> durations, int* starts)
        : ActionInterval(durations[0]), durations_(std::move(durations)), starts_(starts) {}
    std::vector<float> durations_;
    size_t next_ = 0;
    int* starts_;
};
}  // namespace

TEST_F(ActionTest, RepeatForeverFollowsADurationChosenAtEachStart) {
    // Runs of 0.11, 0.31 and 0.21 s end at 0.11, 0.42, 0.63 and 0.74 s.
    int starts = 0;
    run(RepeatForever::create(Varying::create({0.11f, 0.31f, 0.21f}, &starts)));
    // The first start happens when the action is added, before any step. The run ending at 0.11 s
    // is passed by step 3 (0.15 s), those ending at 0.42, 0.63 and 0.74 s by steps 9, 13 and 15,
    // and each passing begins the next run.
    const int expected[] = {1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5};  // after 0, 1, … 15 steps
    for (int frame = 0; frame <= 15; ++frame) {
        if (frame > 0) step(0.05f);
        EXPECT_EQ(starts, expected[frame]) << "after " << frame << " steps";
    }
}

TEST_F(ActionTest, SpawnAndEaseTakeTheDurationTheirActionChoseAtItsStart) {
    int starts = 0;
    Varying* inner = Varying::create({0.1f, 0.4f}, &starts);
    Spawn* spawn = Spawn::create({Varying::create({0.3f}, &starts), EaseSineIn::create(inner)});
    run(spawn);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.3f);
    EXPECT_EQ(stepUntilIdle(0.05f), 6);
    spawn->retain();
    // Running the same object again starts its children again. The one-entry list wraps back to
    // 0.3 while the eased one moves on to 0.4, so the longest is now 0.4 s, 8 steps of 0.05 s
    // instead of 6.
    run(spawn);  // the eased one now picks 0.4
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.4f);
    EXPECT_EQ(stepUntilIdle(0.05f), 8);
    spawn->release();
}
