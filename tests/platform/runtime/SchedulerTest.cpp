// The scheduler: order within a frame, exact firing frames for interval, repeat
// and delay on 1/60 s steps, pause, and every way a callback can change the
// schedule while the frame is running.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

// Drives a scheduler of its own with fixed steps and checks which callbacks ran, in what order and
// on which frame. run() raises the frame counter and then updates the scheduler; targets read that
// counter through a pointer and note it each time they fire, while g_log records the order across
// targets. Targets are made with new and released by hand, so their reference count shows whether
// the scheduler has let go of them. Teardown empties the scheduler first, then drains the pool
// that holds the nodes, then resets the director.
constexpr float kStep = 1.0f / 60;

// Shared by targets and nodes, and cleared before each test; entries left over would break the
// whole-list comparisons.
std::vector<std::string> g_log;

class Target : public Ref {
public:
    // Starts with the test's own reference, so a count of 1 later means that the scheduler holds
    // none.
    explicit Target(std::string name = "t") : name(std::move(name)) {}
    void tick(float dt) {
        ++fired;
        firedOnFrame.push_back(frame ? *frame : 0);
        lastDt = dt;
        g_log.push_back(name + ".tick");
        // Comes last, so the counters and the log are already up to date when the hook changes the
        // schedule. The rescheduling test relies on this when it reads fired.
        if (onTick) onTick();
    }
    void tock(float) { g_log.push_back(name + ".tock"); }

    std::string name;
    int fired = 0;
    float lastDt = 0;
    std::vector<int> firedOnFrame;
    // Points at the fixture's frame_; when null, firings are noted as frame 0.
    const int* frame = nullptr;
    std::function<void()> onTick;
};

class Updated : public Node {
public:
    static Updated* create(const std::string& name, Scheduler* scheduler) {
        Updated* n = new Updated(name);
        n->autorelease();
        // Set before the node enters and before any work is scheduled, so that the work goes to
        // the scheduler under test.
        n->setScheduler(scheduler);
        n->onEnter();  // running, so its work is not paused
        return n;
    }
    void update(float) override { g_log.push_back(name_ + ".update"); }
    void tick(float) { g_log.push_back(name_ + ".tick"); }

private:
    explicit Updated(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override {
        scheduler_.unscheduleAll();
        pool_.drain();
        Director::resetForTests();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the update, so the first frame is number 1. The count carries on
            // across calls, and expected frames are therefore counted from the start of a test.
            ++frame_;
            scheduler_.update(kStep);
        }
    }
    AutoreleasePool pool_;
    Scheduler scheduler_;
    int frame_ = 0;
};

using Log = std::vector<std::string>;

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSelectors) {
    Updated* zeroA = Updated::create("zeroA", &scheduler_);
    Updated* pos = Updated::create("pos", &scheduler_);
    Updated* neg = Updated::create("neg", &scheduler_);
    Updated* zeroB = Updated::create("zeroB", &scheduler_);
    Updated* selector = Updated::create("sel", &scheduler_);
    selector->schedule(schedule_selector(Updated::tick));
    zeroA->scheduleUpdate();
    pos->scheduleUpdateWithPriority(5);
    neg->scheduleUpdateWithPriority(-3);
    zeroB->scheduleUpdate();
    run(1);
    // Lower priorities come first, and equal ones keep the order in which they were scheduled. The
    // selector runs last although it was scheduled before any of the updates.
    EXPECT_EQ(g_log, (Log{"neg.update", "zeroA.update", "zeroB.update", "pos.update", "sel.tick"}));
    for (Node* n : {zeroA, pos, neg, zeroB, selector})
        n->cleanup();
}

struct TimingCase {
    const char* name;
    float interval;
    // Counts the calls after the first one: 2 means three firings, 0 means one.
    unsigned repeat;
    // Replaces the first interval and is not added to it; with no delay, the first firing comes
    // after one interval.
    float delay;
    int frames;
    std::vector<int> expectedFrames;
};

TEST_F(SchedulerTest, FiresOnExactFramesAtSixtyPerSecond) {
    const TimingCase cases[] = {
        {"one-shot after 2 s", 0, 0, 2.0f, 200, {120}},
        {"three times every 0.1 s after 0.5 s", 0.1f, 2, 0.5f, 300, {30, 36, 42}},
        {"every frame, five times", 0, 4, 0, 20, {1, 2, 3, 4, 5}},
        {"every 0.5 s for ever", 0.5f, kRepeatForever, 0, 100, {30, 60, 90}},
        {"every frame's worth, ten times", kStep, 9, 0, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"delay of a quarter then every quarter, twice", 0.25f, 1, 0.25f, 100, {15, 30}},
    };
    // With a delay of 0.5 s and an interval of 0.1 s, the first firing is on frame 30 and the next
    // ones 6 frames apart, on 36 and 42. The step is a rounded float, so its sums can miss these
    // times by a hair, but the expected lists leave no room for slipping by a frame.
    for (const TimingCase& c : cases) {
        Target* target = new Target();
        target->frame = &frame_;
        // Restarts the count, so that each row's frames are counted from 1.
        frame_ = 0;
        scheduler_.scheduleSelector(schedule_selector(Target::tick), target, c.interval, c.repeat, c.delay,
                                    false);
        run(c.frames);
        EXPECT_EQ(target->firedOnFrame, c.expectedFrames) << c.name;
        // A limited repeat unschedules itself after its last call; only the endless row is still
        // there.
        EXPECT_EQ(scheduler_.isScheduled(schedule_selector(Target::tick), target), c.repeat == kRepeatForever)
            << c.name;
        scheduler_.unscheduleAll();
        EXPECT_EQ(target->getReferenceCount(), 1u) << c.name;
        target->release();
    }
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItLastRan) {
    Target* target = new Target();
    target->frame = &frame_;
    scheduler_.scheduleSelector(schedule_selector(Target::tick), target, 0.1f, kRepeatForever, 0, false);
    run(6);
    // Six steps make 0.1 s. The callback is given that whole span, not just the length of the
    // frame it fired on.
    EXPECT_NEAR(target->lastDt, 0.1f, 1e-5f);
    scheduler_.unscheduleAll();
    target->release();
}

TEST_F(SchedulerTest, TargetIsRetainedWhileScheduled) {
    Target* target = new Target();
    scheduler_.scheduleSelector(schedule_selector(Target::tick), target, 0, false);
    EXPECT_EQ(target->getReferenceCount(), 2u);
    scheduler_.scheduleSelector(schedule_selector(Target::tock), target, 0, false);
    // The scheduler takes one reference for a target, however many selectors it has, and gives it
    // back when the last of them is unscheduled.
    EXPECT_EQ(target->getReferenceCount(), 2u);  // once a target
    scheduler_.unscheduleSelector(schedule_selector(Target::tick), target);
    EXPECT_EQ(target->getReferenceCount(), 2u);
    scheduler_.unscheduleSelector(schedule_selector(Target::tock), target);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Target* target = new Target();
    target->frame = &frame_;
    scheduler_.scheduleSelector(schedule_selector(Target::tick), target, 0.5f, 3, 0, false);
    run(10);
    // Ten frames have passed without reaching 0.5 s. With the interval now 0 the timer fires on
    // frame 11, and a repeat of 3 gives four calls, so it ends on 14.
    scheduler_.scheduleSelector(schedule_selector(Target::tick), target, 0, 3, 0, false);
    run(10);
    // The elapsed time carries on; the repeat count is the first one.
    EXPECT_EQ(target->firedOnFrame, (std::vector<int>{11, 12, 13, 14}));
    target->release();
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacks) {
    Target* a = new Target("a");
    Target* b = new Target("b");
    Target* c = new Target("c");
    for (Target* t : {a, b, c})
        t->frame = &frame_;
    // a stops itself and b (which would have run after it this frame).
    a->onTick = [&] {
        scheduler_.unscheduleSelector(schedule_selector(Target::tick), a);
        // b's turn in this frame has not come yet, so the scheduler must drop it from a pass that
        // is already under way.
        scheduler_.unscheduleAllForTarget(b);
    };
    for (Target* t : {a, b, c})
        scheduler_.scheduleSelector(schedule_selector(Target::tick), t, 0, false);
    run(3);
    // b never ran, and c was not skipped when the entries before it went away.
    EXPECT_EQ(g_log, (Log{"a.tick", "c.tick", "c.tick", "c.tick"}));
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);

    // c wipes everything mid-frame.
    g_log.clear();
    // Removes the timer that is running as well as b's, which was added after it and so never gets
    // its turn.
    c->onTick = [&] { scheduler_.unscheduleAll(); };
    scheduler_.scheduleSelector(schedule_selector(Target::tick), b, 0, false);
    run(2);
    EXPECT_EQ(g_log, (Log{"c.tick"}));
    for (Target* t : {a, b, c}) {
        EXPECT_EQ(t->getReferenceCount(), 1u);
        t->release();
    }
}

TEST_F(SchedulerTest, WorkAddedDuringAFrameStartsOnTheNext) {
    Target* a = new Target("a");
    Target* fresh = new Target("fresh");
    Target* late = new Target("late");
    for (Target* t : {a, fresh, late})
        t->frame = &frame_;
    a->onTick = [&] {
        // Without this check the work would be scheduled again on later frames.
        if (frame_ != 1) return;
        scheduler_.scheduleSelector(schedule_selector(Target::tick), fresh, 0, false);  // a new target
        scheduler_.scheduleSelector(schedule_selector(Target::tock), a, 0, false);      // a new selector
    };
    scheduler_.scheduleSelector(schedule_selector(Target::tick), a, 0, false);
    run(2);
    // Nothing new appears on frame 1. On frame 2, a's two selectors run together, before the
    // target that was added later.
    EXPECT_EQ(g_log, (Log{"a.tick", "a.tick", "a.tock", "fresh.tick"}));
    // A one-shot with a delay, scheduled mid-frame, counts its delay from the next frame.
    late->onTick = nullptr;
    a->onTick = [&] {
        if (frame_ == 3)
            scheduler_.scheduleSelector(schedule_selector(Target::tick), late, 0, 0, 0.05f, false);
    };
    run(5);
    // Scheduled on frame 3, with 0.05 s making three frames: 4, 5 and 6. Counting frame 3 itself
    // would have fired it on 5.
    EXPECT_EQ(late->firedOnFrame, (std::vector<int>{6}));
    scheduler_.unscheduleAll();
    for (Target* t : {a, fresh, late})
        t->release();
}

TEST_F(SchedulerTest, LastCallOfARepeatMayScheduleItselfAgain) {
    Target* t = new Target();
    t->frame = &frame_;
    int rounds = 0;
    t->onTick = [&] {
        // A repeat of 1 makes two calls a round, so an even count marks the last call.
        // Rescheduling after calls 2 and 4 but not after 6 gives the six calls expected. The timer
        // is still registered during its last call, so treating the request as a mere change of
        // interval would end the series at 2.
        if (t->fired % 2 == 0 && ++rounds < 3)
            scheduler_.scheduleSelector(schedule_selector(Target::tick), t, 0, 1, 0, false);
    };
    scheduler_.scheduleSelector(schedule_selector(Target::tick), t, 0, 1, 0, false);
    run(10);
    EXPECT_EQ(t->fired, 6);
    EXPECT_FALSE(scheduler_.isScheduled(schedule_selector(Target::tick), t));
    t->release();
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeAndResume) {
    Target* t = new Target();
    t->frame = &frame_;
    scheduler_.scheduleSelector(schedule_selector(Target::tick), t, 0.1f, kRepeatForever, 0, false);
    run(3);
    scheduler_.pauseTarget(t);
    EXPECT_TRUE(scheduler_.isTargetPaused(t));
    run(100);
    scheduler_.resumeTarget(t);
    run(3);
    // Three frames before the pause and three after it make up the 0.1 s. The 100 frames between
    // them count in frame_ but not in the timer, hence 3 + 100 + 3.
    EXPECT_EQ(t->firedOnFrame, (std::vector<int>{106}));
    scheduler_.unscheduleAll();
    t->release();
}

TEST_F(SchedulerTest, UpdateUnscheduledByASelectorStopsFromTheNextFrame) {
    Updated* first = Updated::create("first", &scheduler_);
    Updated* second = Updated::create("second", &scheduler_);
    first->scheduleUpdateWithPriority(-1);
    second->scheduleUpdateWithPriority(1);
    Target* t = new Target("sel");
    // Updates run before selectors, so second has already had its update on frame 1 when this
    // takes it out.
    t->onTick = [&] { second->unscheduleUpdate(); };
    scheduler_.scheduleSelector(schedule_selector(Target::tick), t, 0, false);
    run(2);
    EXPECT_EQ(g_log, (Log{"first.update", "second.update", "sel.tick", "first.update", "sel.tick"}));
    first->cleanup();
    second->cleanup();
    scheduler_.unscheduleAll();
    t->release();
}

TEST_F(SchedulerTest, KeyedCallbacksAndTimeScale) {
    Target* owner = new Target();
    int calls = 0;
    float total = 0;
    scheduler_.schedule(
        [&](float dt) {
            ++calls;
            total += dt;
        },
        owner, 0, kRepeatForever, 0, false, "k");
    // A keyed callback is identified by its key together with its target.
    EXPECT_TRUE(scheduler_.isScheduled("k", owner));
    EXPECT_FALSE(scheduler_.isScheduled("other", owner));
    scheduler_.setTimeScale(0.5f);
    run(4);
    EXPECT_EQ(calls, 4);
    // The time scale halves the time handed over, four half steps making two whole ones, but work
    // due each frame is still called each frame.
    EXPECT_NEAR(total, 2 * kStep, 1e-6f);
    // A keyed callback that removes itself while it runs.
    scheduler_.schedule([&](float) { scheduler_.unschedule("self", owner); }, owner, 0, kRepeatForever, 0,
                        false, "self");
    // The callback removes its own entry while its body is running, so the scheduler must keep the
    // callable alive until it returns.
    run(2);
    EXPECT_FALSE(scheduler_.isScheduled("self", owner));
    scheduler_.unscheduleAll();
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    owner->release();
}

TEST_F(SchedulerTest, CallbacksAreToldTheRealTimeSinceTheyLastRan) {
    // Intervals shorter, equal to and longer than a frame: whatever the firings, the
    // times handed out add up to the time that passed since the first firing's start.
    struct Case {
        float interval;
        // The run lasts one second: 0.02 s fits 50 times and 0.25 s four times. 0.01 s would fit
        // 100 times, but a timer fires at most once a frame, so 60 is the limit.
        int fires;
    } cases[] = {{0.01f, 60}, {kStep, 60}, {0.02f, 50}, {0.25f, 4}};
    for (const auto& c : cases) {
        Target* owner = new Target();
        int calls = 0;
        double total = 0;
        scheduler_.schedule(
            [&](float dt) {
                ++calls;
                total += dt;
            },
            owner, c.interval, kRepeatForever, 0, false, "k");
        run(60);
        EXPECT_EQ(calls, c.fires) << c.interval;
        // The small addition keeps the floor from losing a firing when the quotient lands just
        // below a whole number, such as 3.9999 instead of 4.
        double expected = std::floor(60 * kStep / c.interval + 1e-4) * c.interval;  // the last firing's time
        EXPECT_LE(total, 60 * kStep + 1e-4) << c.interval;
        // The total may fall one step short of the last firing's time, but, by the check above, it
        // may not exceed the time that passed.
        EXPECT_GE(total, expected - kStep - 1e-4) << c.interval;
        scheduler_.unscheduleAll();
        owner->release();
    }
}

TEST_F(SchedulerTest, NullArgumentsAreRefused) {
    Target* t = new Target();
    ScopedLogCapture log;
    // Misuse asserts in debug builds and is answered safely in release ones.
    EXPECT_DEBUG_DEATH(scheduler_.scheduleSelector(schedule_selector(Target::tick), nullptr, 0, false),
                       "null");
    // In a debug build the call runs in a child process, which must die with a message containing
    // "null". With NDEBUG it runs in this process, so the checks below see what it left behind.
    EXPECT_DEBUG_DEATH(scheduler_.schedule(nullptr, t, 0, kRepeatForever, 0, false, "k"), "null");
    // These two calls must be tolerated in both kinds of build, so they stand outside the death
    // checks.
    scheduler_.unscheduleSelector(nullptr, t);
    scheduler_.pauseTarget(nullptr);
    EXPECT_FALSE(scheduler_.isScheduled("k", t));
    // A refused request takes no reference to its target.
    EXPECT_EQ(t->getReferenceCount(), 1u);
    t->release();
}

}  // namespace
