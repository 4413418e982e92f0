// The toolkit's instant actions and the random delay, run by the director's
// action manager inside sequences as the scenes use them.
#include <cstdlib>
#include <set>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInterval.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "tests/toolkit/touch/QZTestNode.h"
#include "toolkit/QZActions.h"

using namespace qztest;
using platform::Point;

namespace {

// Drives the director by hand at a fixed step, so action times depend on the frame count and not
// on the clock.
void stepFrames(int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i)
        platform::Director::getInstance()->stepFrame(dt);
}

}  // namespace

using QZActions = TouchFixture;

// The endless action is there to prove the clean-up: it would still be counted at the end if the
// node were only taken out of its parent.
TEST_F(QZActions, RemoveTakesTheTargetOutWithCleanUp) {
    TestNode* node = addNode();
    // Removal drops the scene's hold on the node. This reference keeps it alive for the checks
    // that follow.
    node->retain();
    node->runAction(platform::RepeatForever::create(platform::DelayTime::create(1)));
    node->runAction(
        platform::Sequence::create({platform::DelayTime::create(0.1f), QZActionRemove::create()}));
    // Three frames are 0.05 s, half of the delay, so the node must still be in the scene.
    stepFrames(3);
    EXPECT_EQ(node->getParent(), scene_);
    // Eight frames in all are about 0.13 s, which is past the delay of 0.1 s.
    stepFrames(5);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->release();
}

TEST_F(QZActions, RemoveCopiesAsAnotherRemove) {
    QZActionRemove* remove = QZActionRemove::create();
    // The copy comes back as the action's own type, so no cast is needed here; the dynamic_cast
    // below checks that the object really is one.
    QZActionRemove* copy = remove->clone();
    EXPECT_NE(copy, remove);
    EXPECT_NE(dynamic_cast<QZActionRemove*>(copy), nullptr);
    // A repeated sequence copies its actions: the copy still removes.
    TestNode* node = addNode();
    node->retain();
    // The sequence is cloned as well, so the action that runs is a copy of a copy. Five frames,
    // about 0.08 s, outlast the delay of 0.05 s.
    node->runAction(platform::Sequence::create({platform::DelayTime::create(0.05f), copy})->clone());
    stepFrames(5);
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
}

// The action runs on one node and changes another. Both are checked after each step, so an action
// that used its target by mistake would fail on the first node.
TEST_F(QZActions, ShowAndHideActOnTheirOwnNodeNotTheTarget) {
    TestNode* a = addNode(Point(0, 0), 1);
    TestNode* b = addNode(Point(200, 0), 2);
    // Hidden beforehand, so that the show action has something to change.
    b->setVisible(false);
    a->runAction(QZActionShow::create(b));
    stepFrames(1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(a->isVisible());
    a->runAction(QZActionHide::create(b));
    stepFrames(1);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(a->isVisible());
}

// The node named at creation stays alive until the action has gone, so a node
// removed while the action waits is never touched after its death.
TEST_F(QZActions, ShowKeepsItsNodeAlive) {
    TestNode* target = addNode();
    TestNode* shown = TestNode::create();
    bool destroyed = false;
    shown->onDestroy = [&destroyed] { destroyed = true; };
    target->runAction(platform::Sequence::create(
        {platform::DelayTime::create(0.5f), QZActionShow::create(shown), QZActionHide::create(shown)}));
    // The drain drops the pool's hold on the new node, which has no parent. From here only the
    // waiting actions keep it alive.
    pool_->drain();
    EXPECT_FALSE(destroyed);
    // Forty frames are about 0.67 s, so the delay of 0.5 s ends and both instant actions run.
    stepFrames(40);
    // The second drain releases whatever was left to the pool in the meantime; after it the node
    // must be gone.
    pool_->drain();
    EXPECT_TRUE(destroyed);
}

// A missing node is refused at creation with null and a log line, so a caller has to check the
// result before putting it into a sequence.
TEST_F(QZActions, NullNodesAreRefused) {
    platform::ScopedLogCapture capture;
    EXPECT_EQ(QZActionShow::create(nullptr), nullptr);
    EXPECT_EQ(QZActionHide::create(nullptr), nullptr);
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "QZActionShow::create: no node"));
}

// The setters work on any node that is also a QZBase of the right kind, so one sequence is tried
// on a sprite and on a layer.
TEST_F(QZActions, SettersReachTheTouchBehaviour) {
    TestSprite* sprite = addNode<TestSprite>(Point(0, 0), 1);
    TestLayer* layer = addNode<TestLayer>(Point(200, 0), 2);
    for (QZBase* b : std::vector<QZBase*>{sprite, layer}) {
        // Running an action needs the scene node, while the touch properties are read through
        // QZBase; nodeInstance leads from one to the other.
        platform::Node* n = b->nodeInstance();
        n->runAction(
            platform::Sequence::create({QZActionSetUserTag::create(3.5f), QZActionSetZOrder::create(7),
                                        QZActionSetEnabled::create(false, false)}));
    }
    stepFrames(2);
    for (QZBase* b : std::vector<QZBase*>{sprite, layer}) {
        EXPECT_FLOAT_EQ(b->getUserTag(), 3.5f);
        EXPECT_EQ(b->nodeInstance()->getZOrder(), 7);
        EXPECT_FALSE(b->isEnabled());
    }
}

// A target without the touch behaviour gets a log line, not a crash.
TEST_F(QZActions, SettersSkipNodesWithoutTheBehaviour) {
    platform::Node* plain = platform::Node::create();
    scene_->addChild(plain);
    // A node of this kind is skipped like a plain one, so having the behaviour is not enough for
    // the tag and enabled setters.
    TestNode* nodeBased = addNode();  // carries the behaviour, but on no sprite or layer
    platform::ScopedLogCapture capture;
    for (platform::Node* n : std::vector<platform::Node*>{plain, nodeBased})
        n->runAction(platform::Sequence::create({QZActionSetUserTag::create(2),
                                                 QZActionSetEnabled::create(false, true),
                                                 QZActionSetZOrder::create(-3)}));
    stepFrames(2);
    // The tag still has its initial -1 and not the 2 of the action, and the node stays enabled.
    EXPECT_FLOAT_EQ(nodeBased->getUserTag(), -1);
    EXPECT_TRUE(nodeBased->isEnabled());
    EXPECT_EQ(plain->getZOrder(), -3);  // the z-order needs no behaviour
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "QZActionSetUserTag: target has no touch behaviour"));
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "QZActionSetEnabled: target has no touch behaviour"));
}

TEST_F(QZActions, StopEffectStopsThatEffect) {
    platform::RecordingAudioEngine audio;
    // The shared engine is a plain pointer to the local recorder, so it has to be cleared again
    // before the recorder leaves scope.
    platform::AudioEngine::setShared(&audio);
    TestNode* node = addNode();
    node->runAction(
        platform::Sequence::create({platform::DelayTime::create(0.1f), QZActionStopEffect::create(42)}));
    // Before the delay of 0.1 s is over, nothing may have reached the engine.
    stepFrames(3);
    EXPECT_TRUE(audio.lines().empty());
    stepFrames(5);
    ASSERT_EQ(audio.lines().size(), 1u);
    // Only the call's name and the effect number are looked for, so the rest of the recorded line
    // may change freely.
    EXPECT_NE(audio.lines()[0].find("stopEffect"), std::string::npos);
    EXPECT_NE(audio.lines()[0].find("42"), std::string::npos);
    platform::AudioEngine::setShared(nullptr);
}

// Only the clones are run, so a value lost in copying would show on the sprite. The delay is
// compared by its bounds, since its duration is random.
TEST_F(QZActions, CopiesKeepTheirValues) {
    TestSprite* sprite = addNode<TestSprite>();
    sprite->runAction(QZActionSetUserTag::create(9)->clone());
    sprite->runAction(QZActionSetZOrder::create(5)->clone());
    sprite->runAction(QZActionSetEnabled::create(false, false)->clone());
    stepFrames(1);
    EXPECT_FLOAT_EQ(sprite->getUserTag(), 9);
    EXPECT_EQ(sprite->getZOrder(), 5);
    EXPECT_FALSE(sprite->isEnabled());
    QZActionDelayTimeRandom* delay = QZActionDelayTimeRandom::create(0.25f, 0.75f);
    QZActionDelayTimeRandom* copy = delay->clone();
    EXPECT_FLOAT_EQ(copy->getMinimum(), 0.25f);
    EXPECT_FLOAT_EQ(copy->getMaximum(), 0.75f);
}

// ---- random delay

TEST_F(QZActions, RandomDelayDrawsInRangeAtCreationAndEveryStart) {
    // A fixed seed keeps the draws the same from run to run, so the checks on spread below do not
    // depend on luck.
    srand48(20261223);
    TestNode* node = addNode();
    QZActionDelayTimeRandom* delay = QZActionDelayTimeRandom::create(0.5f, 1.5f);
    ASSERT_NE(delay, nullptr);
    std::set<float> seen;
    float lowest = 10, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        // Round 0 reads the duration drawn at creation. In later rounds the comma operator starts
        // the action first, which draws anew, and then reads the result.
        const float d = i == 0 ? delay->getDuration() : (delay->startWithTarget(node), delay->getDuration());
        seen.insert(d);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        ASSERT_GE(d, 0.5f);
        // Draws move in steps of 0.0001 and leave out the maximum: the highest is 0.5 + 9999 ×
        // 0.0001 = 1.4999. The small addition allows for float rounding.
        ASSERT_LE(d, 1.4999f + 1e-6f);
    }
    // 5000 draws from 10000 values should give about 3900 different ones, so 3000 leaves ample
    // room, while a duration drawn only once would give 1.
    EXPECT_GT(seen.size(), 3000u);  // 10000 possible values: draws rarely repeat
    EXPECT_LT(lowest, 0.51f);
    EXPECT_GT(highest, 1.49f);
}

namespace {

// One range without a single whole step in it, and the fixed wait it must give.
struct FixedDelayCase {
    float minimum;
    float maximum;
    float expected;
};

}  // namespace

class RandomDelayEdges : public QZActions, public ::testing::WithParamInterface<FixedDelayCase> {};

TEST_P(RandomDelayEdges, EmptyOrInvertedRangeWaitsTheMinimum) {
    TestNode* node = addNode();
    QZActionDelayTimeRandom* delay = QZActionDelayTimeRandom::create(GetParam().minimum, GetParam().maximum);
    ASSERT_NE(delay, nullptr);
    // The duration is read before each start, so round 0 checks the creation draw and the later
    // ones check the redraws.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(delay->getDuration(), GetParam().expected);
        delay->startWithTarget(node);
    }
}

// A range of 0.00005 is half a step of 0.0001, which counts as no step at all, so the wait is the
// minimum, as for an empty range.
INSTANTIATE_TEST_SUITE_P(Table, RandomDelayEdges,
                         ::testing::Values(FixedDelayCase{0.7f, 0.7f, 0.7f}, FixedDelayCase{0, 0, 0},
                                           FixedDelayCase{1, 0.5f, 1},           // inverted
                                           FixedDelayCase{0.2f, 0.20005f, 0.2f}  // under one step
                                           ));

// NaN and infinity are refused at creation, in either bound; an inverted range, by contrast, is
// accepted.
TEST_F(QZActions, RandomDelayRefusesNonFiniteBounds) {
    platform::ScopedLogCapture capture;
    EXPECT_EQ(QZActionDelayTimeRandom::create(NAN, 1), nullptr);
    EXPECT_EQ(QZActionDelayTimeRandom::create(0, INFINITY), nullptr);
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils",
                           "QZActionDelayTimeRandom::create: bounds are not finite numbers"));
    // A range too wide to count in an int still draws within it.
    QZActionDelayTimeRandom* wide = QZActionDelayTimeRandom::create(0, 1e9f);
    // 1e9 seconds in steps of 0.0001 are 1e13 steps, far beyond the roughly 2.1e9 an int can hold.
    ASSERT_NE(wide, nullptr);
    EXPECT_GE(wide->getDuration(), 0);
    EXPECT_LE(wide->getDuration(), 1e9f);
}

// Repeated for ever, each run waits its own time; the repetitions are measured by
// a counter the sequence bumps after every wait.
TEST_F(QZActions, RandomDelayRepeatedForeverWaitsADifferentTimeEachRun) {
    srand48(7);
    TestNode* node = addNode();
    std::vector<int64_t> stamps;
    int64_t now = 0;
    // The callback stores the current value of the frame counter below, so each stamp is the
    // millisecond at which one wait ended.
    auto* mark = platform::CallFunc::create([&stamps, &now] { stamps.push_back(now); });
    node->runAction(platform::RepeatForever::create(
        platform::Sequence::create({QZActionDelayTimeRandom::create(0.5f, 1.5f), mark})));
    for (int ms = 1; ms <= 30000; ++ms) {
        // Set before the step, because the callback runs inside stepFrame and reads it there.
        now = ms;
        platform::Director::getInstance()->stepFrame(0.001f);
    }
    // Waits average one second, so 30 seconds give about 30 stamps.
    ASSERT_GT(stamps.size(), 20u);
    std::set<int64_t> gaps;
    for (size_t i = 1; i < stamps.size(); ++i) {
        // Waits end on whole frames of 1 ms, so a gap may lie a millisecond outside the range of
        // 500 to 1500.
        const int64_t gap = stamps[i] - stamps[i - 1];
        EXPECT_GE(gap, 499) << "run " << i;
        EXPECT_LE(gap, 1501) << "run " << i;
        gaps.insert(gap);
    }
    // If the delay kept the duration of its first run, the gaps would be nearly equal and the set
    // would hold one or two values.
    EXPECT_GT(gaps.size(), stamps.size() / 2);
}
