// The skeleton node on the runtime's fixture skeleton: creation and data
// ownership, tracks by name, the two listeners, geometry and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/Slot.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "tests/skeleton/SkeletonTestSupport.h"

using namespace platform;
using namespace skeltest;

namespace {

// The scheduler holds a node for its per-frame update until the node is cleaned
// up, as removing it from its parent does.
void dropNode(Node* node) {
    // Cleaning up first matters to the tests that read a reference count right after this call:
    // with the scheduler still holding the node, the release would not destroy it. The caller must
    // own a reference, and the pool must have been drained already if the node is to go at once.
    node->cleanup();
    node->release();
}

class SkeletonNodeTest : public ::testing::Test {
protected:
    // Nodes have to go before the cache here, so that each gives back its holder while the cache
    // still has its own reference. The pool comes after the director because a new node can be
    // held by both.
    void TearDown() override {
        Director::resetForTests();  // lets go of every node scheduled for updates
        pool_.drain();
        QZSkeletonDataCache::destroyInstance();
    }
    QZSkeletonAnimation* fromFiles() {
        QZSkeletonAnimation* node = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
        // A non-fatal check, since the fatal ASSERT forms return without a value and cannot stand
        // in a function that returns a pointer. Callers therefore test for null again before using
        // the node.
        EXPECT_NE(node, nullptr);
        return node;
    }
    // Nodes made by the create functions are released when this pool drains, so a test can use
    // them without a retain as long as it does not drain the pool first.
    AutoreleasePool pool_;
};

// ---- creation and ownership

TEST_F(SkeletonNodeTest, FourCreationFormsAndWhoOwnsTheData) {
    QZSkeletonAnimation* files = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas(), 2);
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isOwnsSkeletonData());
    EXPECT_EQ(files->getSkeletonDataFile(), fixtureJson());
    EXPECT_EQ(files->getAtlasFile(), fixtureAtlas());
    // The arm sits at x 4 in the file, and the scale of 2 given at creation makes it 8.
    EXPECT_FLOAT_EQ(files->getSkeletonData()->findBone("arm")->x, 8) << "the scale is applied at load";

    auto atlas = Atlas::createFromFile(fixtureAtlas());
    ASSERT_TRUE(atlas);
    // The node gets a plain pointer while the unique_ptr above stays the atlas's owner. The node
    // is therefore dropped at the end of the body, before the local atlas is destroyed.
    QZSkeletonAnimation* onAtlas = QZSkeletonAnimation::createWithFile(fixtureJson(), atlas.get());
    ASSERT_NE(onAtlas, nullptr);
    EXPECT_TRUE(onAtlas->isOwnsSkeletonData());
    EXPECT_EQ(onAtlas->getSkeletonDataFile(), "") << "no file names are kept for a loaded atlas";
    EXPECT_EQ(onAtlas->getAtlasFile(), "");

    QZSkeletonData* holder =
        QZSkeletonDataCache::getInstance()->addSkeletonData(fixtureJson(), fixtureAtlas());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getReferenceCount(), 1u);
    QZSkeletonAnimation* shared = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(shared, nullptr);
    EXPECT_FALSE(shared->isOwnsSkeletonData());
    EXPECT_EQ(shared->getSkeletonData(), holder->getSkeletonData());
    EXPECT_EQ(shared->getSkeletonDataHolder(), holder);
    EXPECT_EQ(holder->getReferenceCount(), 2u) << "the node retains the holder";

    // Built on the raw data of another node, with neither ownership nor a holder to retain.
    // Nothing keeps that data alive for it, so the node called files has to outlive this one.
    QZSkeletonAnimation* bare = QZSkeletonAnimation::createWithData(files->getSkeletonData());
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->isOwnsSkeletonData());
    EXPECT_EQ(bare->getSkeletonDataHolder(), nullptr);

    std::vector<Node*> nodes{shared, bare, onAtlas, files};  // nodes on shared data go first
    // Without these references the drain could destroy the nodes in an order of its own. With
    // them, the vector's order decides.
    for (Node* node : nodes)
        node->retain();
    pool_.drain();
    // Draining gives up the pool's references to the nodes, but the nodes live on and so does
    // their hold on the shared data.
    EXPECT_EQ(holder->getReferenceCount(), 2u);
    dropNode(shared);
    EXPECT_EQ(holder->getReferenceCount(), 1u) << "destroying the node released the holder";
    // Starts at 1 because the first node, shared, was dropped above.
    for (size_t i = 1; i < nodes.size(); ++i)
        dropNode(nodes[i]);
}

TEST_F(SkeletonNodeTest, EveryFormAnswersNullWithALogLineForBadInput) {
    ScopedLogCapture capture;
    EXPECT_EQ(QZSkeletonAnimation::createWithFile(fixture("missing.json"), fixtureAtlas()), nullptr);
    EXPECT_EQ(QZSkeletonAnimation::createWithFile(fixtureJson(), fixture("missing.atlas")), nullptr);
    // The casts choose between overloads: a bare nullptr would fit more than one of them and not
    // compile.
    EXPECT_EQ(QZSkeletonAnimation::createWithFile(fixtureJson(), static_cast<Atlas*>(nullptr)), nullptr);
    EXPECT_EQ(QZSkeletonAnimation::createWithData(static_cast<QZSkeletonData*>(nullptr)), nullptr);
    EXPECT_EQ(QZSkeletonAnimation::createWithData(static_cast<SkeletonData*>(nullptr)), nullptr);
    // Five failing calls must each leave a line with this prefix. A lower bound is used so that a
    // call may log more than once.
    EXPECT_GE(capture.sink().countContaining("QZSkeletonAnimation::create"), 5u);
}

TEST_F(SkeletonNodeTest, TwoNodesOnOneCachedHolderOutliveEachOther) {
    QZSkeletonDataCache* cache = QZSkeletonDataCache::getInstance();
    QZSkeletonData* holder = cache->addSkeletonData(fixtureJson(), fixtureAtlas());
    ASSERT_NE(holder, nullptr);
    // This reference keeps the pointer valid for the comparisons below, but it also makes the
    // holder count as used until it is released.
    holder->retain();  // watch it from here

    QZSkeletonAnimation* first = QZSkeletonAnimation::createWithData(holder);
    // The second node gets its holder by looking up the cache, not from the pointer above, and
    // must still end up on the same data.
    QZSkeletonAnimation* second = QZSkeletonAnimation::createWithData(cache->getSkeletonData(fixtureJson()));
    ASSERT_TRUE(first && second);
    first->retain();
    second->retain();
    pool_.drain();
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    first->playAnimation("wave", true);
    first->update(0.25f);
    // Dropped in the middle of a looping animation, after its pose was changed. The shared data
    // must not be affected, since the second node goes on using it.
    dropNode(first);

    cache->removeUnusedSkeletonData();
    EXPECT_EQ(cache->getSkeletonData(fixtureJson()), holder) << "still used by the second node";

    // The survivor plays on the shared data.
    second->playAnimation("jump", false);
    second->update(0.5f);
    // The jump lasts 0.5 s, so this update takes it to its end, where the root stands at height
    // 10. The first node's wave has left no trace in this pose.
    EXPECT_FLOAT_EQ(second->findBone("root")->getWorldY(), 10);
    EXPECT_EQ(second->getAnimationName(0), "jump");
    EXPECT_EQ(holder->getReferenceCount(), 3u);  // cache, second node, this test
    dropNode(second);
    EXPECT_EQ(holder->getReferenceCount(), 2u);

    // Two references are left, the cache's and the test's. Giving up the test's brings the count
    // to 1, and only then does the removal below treat the entry as unused.
    holder->release();
    cache->removeUnusedSkeletonData();
    EXPECT_EQ(cache->getSkeletonData(fixtureJson()), nullptr) << "no node uses it any more";
    EXPECT_EQ(cache->size(), 0u);
}

// ---- tracks by name

TEST_F(SkeletonNodeTest, MixingThreeNamesSetsSixOrderedPairs) {
    QZSkeletonData* holder = holderFromJson(R"({"bones": [{"name": "root"}],
        "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1, "angle": 10}]}}},
                       "b": {"bones": {"root": {"rotate": [{"time": 1, "angle": 20}]}}},
                       "c": {"bones": {"root": {"rotate": [{"time": 1, "angle": 30}]}}}}})");
    ASSERT_NE(holder, nullptr);
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(node, nullptr);
    const char* names[] = {"a", "b", "c"};
    // A mix belongs to an ordered pair, so three names give 3 × 2 = 6 of them: a to b and b to a
    // are set separately.
    node->setAnimationMix(names, 3, 0.2f);

    // A reference to the node's own state data, so the mixes changed further down are seen here
    // without fetching it again.
    const AnimationStateData& mixes = *node->getStateData();
    int set = 0;
    for (const char* from : names) {
        for (const char* to : names) {
            float mix = mixes.getMix(node->getAnimation(from), node->getAnimation(to));
            // Turning one side into a string compares the text. Two char pointers would compare
            // addresses instead.
            if (std::string(from) == to) {
                EXPECT_FLOAT_EQ(mix, mixes.getDefaultMix()) << from << " to itself is left alone";
            } else {
                EXPECT_FLOAT_EQ(mix, 0.2f) << from << " to " << to;
                ++set;
            }
        }
    }
    EXPECT_EQ(set, 6);

    // The single form, and an unknown name in either place changes nothing.
    EXPECT_TRUE(node->setAnimationMix("a", "b", 0.5f));
    EXPECT_FLOAT_EQ(mixes.getMix(node->getAnimation("a"), node->getAnimation("b")), 0.5f);
    ScopedLogCapture quiet;
    EXPECT_FALSE(node->setAnimationMix("a", "nope", 0.5f));
    node->setAnimationMix(std::vector<std::string>{"nope", "c"}, 0.7f);
    // Both pairs made from "nope" and "c" contain the unknown name and are skipped, so a to c
    // keeps the 0.2 from the first call and not 0.7.
    EXPECT_FLOAT_EQ(mixes.getMix(node->getAnimation("a"), node->getAnimation("c")), 0.2f);
}

TEST_F(SkeletonNodeTest, LoopAndCompletionQueriesPerTrack) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    // Nothing played yet: every track reads as finished and not looping.
    EXPECT_TRUE(node->isSkeletonAniCompleted(0));
    EXPECT_FALSE(node->isAnimationLoop(0));
    EXPECT_EQ(node->getPlayingAnimationName(0), "");
    EXPECT_EQ(node->getAnimationName(0), "");

    node->playAnimation("wave", true, 0);
    node->playAnimation("jump", false, 1);
    EXPECT_EQ(node->getTrackCount(), 2);
    EXPECT_TRUE(node->isAnimationLoop(0));
    EXPECT_FALSE(node->isAnimationLoop(1));
    // Tracks past the count of 2, a negative one and a far too large one must all answer false
    // instead of reading outside the list.
    for (int track : {2, 5, -1, 1000})
        EXPECT_FALSE(node->isAnimationLoop(track)) << "track " << track;

    // Jump is halfway through its 0.5 s here, so it is neither finished nor without a playing
    // name.
    node->update(0.25f);
    EXPECT_FALSE(node->isSkeletonAniCompleted(1));
    EXPECT_EQ(node->getPlayingAnimationName(1), "jump");

    node->update(0.5f);  // jump (0.5 s) is over, wave (1 s) loops on
    EXPECT_TRUE(node->isSkeletonAniCompleted(1));
    EXPECT_EQ(node->getPlayingAnimationName(1), "") << "finished and not looping";
    EXPECT_EQ(node->getAnimationName(1), "jump") << "the recorded name stays";

    node->update(0.5f);  // wave past its duration, looping
    // Wave has now run 0.25 + 0.5 + 0.5 = 1.25 s against a duration of 1 s. Completed means that
    // the duration has been passed once, not that the animation has stopped, so a looping track
    // can be completed and still playing.
    EXPECT_TRUE(node->isSkeletonAniCompleted(0));
    EXPECT_EQ(node->getPlayingAnimationName(0), "wave") << "a looping animation is still playing";

    // Stopping a track empties it; the name of what last started stays.
    node->stopAnimation(0);
    // An empty track has no playing name, even though the animation that ran on it was looping.
    EXPECT_EQ(node->getPlayingAnimationName(0), "");
    EXPECT_EQ(node->getAnimationName(0), "wave");
    node->clearAllAnimation();
    EXPECT_TRUE(node->isSkeletonAniCompleted(1));
    EXPECT_EQ(node->getAnimationName(1), "jump");
}

TEST_F(SkeletonNodeTest, RecordedNameFollowsTheLastStartOnEachTrack) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    node->playAnimation("jump", false, 0);
    node->addAnimation("wave", true, 0, 0);  // follows jump
    // Starting on track 3 leaves the tracks between unused; track 2 must read as empty rather than
    // fail.
    node->playAnimation("wave", false, 3);
    node->update(0);
    // The queued wave does not count yet: the recorded name changes when an animation starts, not
    // when it is added.
    EXPECT_EQ(node->getAnimationName(0), "jump");
    EXPECT_EQ(node->getAnimationName(3), "wave");
    EXPECT_EQ(node->getAnimationName(2), "");
    // The 0.6 s step passes the end of jump at 0.5 s, which lets the queued wave take over within
    // this one update.
    node->update(0.6f);
    EXPECT_EQ(node->getAnimationName(0), "wave") << "the queued one started";
    EXPECT_EQ(node->getPlayingAnimationName(0), "wave");

    EXPECT_NE(node->getAnimation("wave"), nullptr);
    EXPECT_EQ(node->getAnimation("nope"), nullptr);
    ScopedLogCapture quiet;
    // An unknown name starts nothing and answers null, so callers have to check the returned entry
    // before using it.
    EXPECT_EQ(node->playAnimation("nope", false, 0), nullptr);
}

// ---- listeners

TEST_F(SkeletonNodeTest, CompletionAndUserEventsReachTheirListeners) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    auto* listener = new SkeletonListener();
    listener->listenTo(node);
    // The two animations run on different tracks, and the track number closes each logged line, so
    // the source of every report can be told apart.
    node->playAnimation("wave", false, 2);
    node->playAnimation("jump", true, 0);
    // Eleven steps of 0.1 s make 1.1 s: past the end of wave and the second round of jump, both at
    // 1 s, and well short of jump's third at 1.5 s. The extra step also absorbs rounding, since
    // ten steps might add up to slightly less than 1.
    for (int frame = 0; frame < 11; ++frame)
        node->update(0.1f);

    std::vector<std::string> wanted{"event shout 0 0 '' 0",        // jump's event at 0.5 s has no values
                                    "complete 0",                  // jump loops every 0.5 s
                                    "event step 0.5 1 'left' 2",   // wave at 0.25 s: the event's own values
                                    "event step 0.5 2 'right' 2",  // wave at 0.75 s: the key's values
                                    "complete 2",                  // wave once, at 1 s
                                    "event shout 0 0 '' 0",
                                    "complete 0"};
    // A sorted copy is compared, because the order in which two tracks report within a frame is
    // not what is tested here. Repeated lines still count, so both rounds of jump must appear. The
    // original log keeps its order for the check on the steps.
    std::vector<std::string> got = listener->log;
    std::sort(wanted.begin(), wanted.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, wanted);
    EXPECT_EQ(listener->lastNode, node);

    // The step events come in time order on their track.
    std::vector<std::string> steps;
    // rfind with start position 0 can match only at the beginning of the line, which makes it a
    // test for the prefix.
    for (const std::string& line : listener->log)
        if (line.rfind("event step", 0) == 0) steps.push_back(line);
    EXPECT_EQ(steps, (std::vector<std::string>{"event step 0.5 1 'left' 2", "event step 0.5 2 'right' 2"}));

    // Without listeners the same events pass silently.
    node->setOnSkeletonCompleted(nullptr, nullptr);
    // A target without a function to call has to count as no listener; the object is passed here
    // but must not be called.
    node->setOnSkeletonEventsTrigger(listener, nullptr);
    listener->log.clear();
    node->playAnimation("wave", false, 2);
    for (int frame = 0; frame < 11; ++frame)
        node->update(0.1f);
    EXPECT_TRUE(listener->log.empty());
    listener->release();
}

TEST_F(SkeletonNodeTest, AListenerMayDropTheNodeFromItsCompletion) {
    struct Dropper : SkeletonListener {
        // Takes the node and the track number, the arguments a completion listener is called with.
        // The line is logged before the release, so it is recorded whatever happens to the node.
        void completedAndDrop(Node* node, int) {
            log.push_back("dropped");
            node->release();
        }
    };
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    // The retain comes before the cleanup and the drain, which give up the scheduler's and the
    // pool's references. What remains is this one reference, and the listener releases it.
    node->retain();
    node->cleanup();
    pool_.drain();
    auto* listener = new Dropper();
    node->setOnSkeletonCompleted(listener, skeletoncompleted_selector(Dropper::completedAndDrop));
    node->playAnimation("jump", false);
    // The test must not touch the node after this line. The update, for its part, has to cope with
    // the listener giving up the last reference while it is still running.
    node->update(0.6f);  // the last reference goes inside the report
    EXPECT_EQ(listener->log, std::vector<std::string>{"dropped"});
    listener->release();
}

// ---- geometry

TEST_F(SkeletonNodeTest, WorldPositionsAddTheNodePositionAndTheRoot) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    // With the root at (0, 0) and the arm at (4, 6) inside the skeleton, the arm's answer is (100
    // + 4, 50 + 6) = (104, 56).
    node->setPosition(100, 50);
    node->setScale(3);  // neither scale nor rotation of the node applies
    node->setRotation(45);
    EXPECT_EQ(node->getBoneWorldPosition("arm"), Point(104, 56));
    EXPECT_EQ(node->getSlotWorldPosition("hand"), Point(104, 56));
    EXPECT_EQ(node->getSlotWorldPosition("body"), Point(100, 50));

    // With the root moved by the animation its offset counts for the root itself
    // and again for the bones below it.
    node->playAnimation("wave", false);
    node->update(1);  // root at (10, 20), the arm back at its setup angle
    // Node position plus the root's offset twice: 100 + 10 + 10 = 120 and 50 + 20 + 20 = 90.
    EXPECT_EQ(node->getBoneWorldPosition("root"), Point(120, 90));
    // The arm's position within the skeleton is (14, 26), which already contains the root's (10,
    // 20). Adding the root again and the node's (100, 50) gives (124, 96).
    EXPECT_EQ(node->getBoneWorldPosition(node->findBone("arm")), Point(124, 96));

    ScopedLogCapture capture;
    // An unknown name answers the bare node position. The root's offset of (10, 20) is not added,
    // although the root is moved at this point.
    EXPECT_EQ(node->getBoneWorldPosition("nope"), Point(100, 50));
    EXPECT_EQ(node->getSlotWorldPosition("nope"), Point(100, 50));
    EXPECT_TRUE(capture.sink().contains("no bone nope"));
}

struct AnchorCase {
    // Becomes the last part of the test's name, so it may contain only letters, digits and
    // underscores and must differ between the cases.
    const char* name;
    const char* slot;
    const char* skin;        // null: default
    const char* attachment;  // null: the setup one
    Point expected;
};

class SlotAnchor : public SkeletonNodeTest, public ::testing::WithParamInterface<AnchorCase> {};

// Worked by hand from the fixture's attachments: the bone's origin (0, 0) seen
// from the picture's centre, turned back by the picture's rotation and divided by
// its scaled size.
TEST_P(SlotAnchor, IsWhereTheBoneLiesInThePicture) {
    const AnchorCase& c = GetParam();
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    // The skin is set before the attachment, so that an attachment name is looked up with the
    // case's own skin in place.
    if (c.skin) {
        ASSERT_TRUE(node->setSkin(c.skin));
    }
    if (c.attachment) {
        ASSERT_TRUE(node->setAttachment(c.slot, c.attachment));
    }
    Point anchor = node->getSlotAnchorPoint(c.slot);
    // Compared within float rounding, since the rotated case goes through a sine and a cosine.
    EXPECT_FLOAT_EQ(anchor.x, c.expected.x);
    EXPECT_FLOAT_EQ(anchor.y, c.expected.y);
}

// Anchors are fractions of the picture's size, with 0.5 at its centre. They are not limited to the
// range from 0 to 1: a bone lying outside its picture, as for the rotated hand, gives values below
// 0 or above 1.
INSTANTIATE_TEST_SUITE_P(
    Fixture, SlotAnchor,
    ::testing::Values(
        // x 6, 16 × 8: (−6 / 16 + 0.5, 0 / 8 + 0.5)
        AnchorCase{"arm", "arm", nullptr, nullptr, Point(0.125f, 0.5f)},
        // y 8, 16 × 16: (0.5, −8 / 16 + 0.5)
        AnchorCase{"body", "body", nullptr, nullptr, Point(0.5f, 0)},
        // y 12, scale 1.5, 16 × 16: (0.5, −12 / 24 + 0.5)
        AnchorCase{"big_body", "body", "big", nullptr, Point(0.5f, 0)},
        // x 14 turned by 45°, 8 × 8: px = −14 cos 45° = −9.8994949, py = 14 sin 45° = 9.8994949;
        // (−9.8994949 / 8 + 0.5, 9.8994949 / 8 + 0.5)
        AnchorCase{"rotated_hand", "hand", nullptr, "hand-open", Point(-0.73743686f, 1.73743686f)}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(SkeletonNodeTest, SlotInfoGathersAnchorPositionSizeAndBoneRotation) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    node->setPosition(10, 20);
    ASSERT_TRUE(node->setAttachment("hand", "hand-open"));
    Point anchor, position;
    Size size;
    float rotation = 0;
    ASSERT_TRUE(node->getSlotInfo("hand", &anchor, &position, &size, &rotation));
    EXPECT_FLOAT_EQ(anchor.x, -0.73743686f);
    // The node's (10, 20) plus the arm's (4, 6); the root is not moved here and adds nothing.
    EXPECT_EQ(position, Point(14, 26));
    EXPECT_EQ(size, Size(8, 8));
    // The 45° by which the picture itself is turned on the bone is not part of this value.
    EXPECT_FLOAT_EQ(rotation, 30) << "the bone's local rotation";
    // Each out pointer may be null on its own, so a caller can ask for the size alone.
    EXPECT_TRUE(node->getSlotInfo(node->findSlot("arm"), nullptr, nullptr, &size, nullptr));
    EXPECT_EQ(size, Size(16, 8));

    // A slot showing nothing, or no slot at all.
    ScopedLogCapture capture;
    node->setAttachment("hand", "");
    // A value the function would not produce by itself, so even an overwrite with zeros would be
    // noticed below.
    anchor = Point(7, 7);
    EXPECT_FALSE(node->getSlotInfo("hand", &anchor, &position, &size, &rotation));
    EXPECT_EQ(anchor, Point(7, 7)) << "outs untouched";
    // The form that returns a point has no way to report failure and answers (0, 0), which is also
    // a possible anchor. Callers that need to tell the two apart use getSlotInfo() and its result.
    EXPECT_EQ(node->getSlotAnchorPoint("hand"), Point(0, 0));
    EXPECT_FALSE(node->getSlotInfo("nope", &anchor, nullptr, nullptr, nullptr));
    EXPECT_EQ(node->getSlotAnchorPoint(static_cast<Slot*>(nullptr)), Point(0, 0));
    EXPECT_TRUE(capture.sink().contains("shows no picture"));
}

TEST_F(SkeletonNodeTest, APictureWithoutSizeGivesACentredAnchorNotInfinity) {
    // The scaleX of 0 makes the drawn width 16 × 0 = 0, and the anchor's x would be −4 divided by
    // that. The height stays 16 with y at 0, so the usual formula gives 0.5 for y as well.
    QZSkeletonData* holder = holderFromJson(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "flat", "bone": "root", "attachment": "body"}],
        "skins": {"default": {"flat": {"body": {"x": 4, "scaleX": 0, "width": 16, "height": 16}}}}})");
    ASSERT_NE(holder, nullptr);
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(node, nullptr);
    ScopedLogCapture capture;
    Point anchor = node->getSlotAnchorPoint("flat");
    EXPECT_FLOAT_EQ(anchor.x, 0.5f);
    EXPECT_FLOAT_EQ(anchor.y, 0.5f);
    EXPECT_TRUE(capture.sink().contains("no size"));
}

// ---- copies

TEST_F(SkeletonNodeTest, CloneSharesTheHolderOrReloadsTheFilesAtScaleOne) {
    // The scale of 2 is given so that a reload can be recognised: the original's arm is at x 8,
    // while a copy read at scale 1 has it at 4.
    QZSkeletonAnimation* files = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas(), 2);
    ASSERT_NE(files, nullptr);
    files->setPosition(30, 40);
    // These values all differ from those of a new node, so a property the copy failed to take over
    // would show.
    files->setScaleX(-1);
    files->setColor2(Color3B(10, 20, 30));
    files->setOpacity(99);
    files->clickAble = true;
    files->touchPriority = -7;

    // clone() returns a more general node type, hence the cast. A copy of another type would
    // become null and be caught by the check below.
    auto* copy = dynamic_cast<QZSkeletonAnimation*>(files->clone(true, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getSkeletonData(), files->getSkeletonData()) << "its own data, read again";
    EXPECT_FLOAT_EQ(copy->getSkeletonData()->findBone("arm")->x, 4) << "at scale 1";
    EXPECT_EQ(copy->getSkeletonDataFile(), fixtureJson());
    EXPECT_EQ(copy->getPosition(), Point(30, 40));
    EXPECT_FLOAT_EQ(copy->getScaleX(), -1);
    EXPECT_EQ(copy->getColor2(), Color3B(10, 20, 30));
    // The tint must reach the node's own colour too, not only the value kept for getColor2().
    EXPECT_EQ(copy->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(copy->getOpacity(), 99);
    EXPECT_TRUE(copy->clickAble);
    EXPECT_EQ(copy->touchPriority, -7);
    auto* withoutEvents = dynamic_cast<QZSkeletonAnimation*>(files->clone(false, false));
    ASSERT_NE(withoutEvents, nullptr);
    // With the first argument false the copy keeps the default priority of 0 instead of the
    // original's −7.
    EXPECT_EQ(withoutEvents->touchPriority, 0);

    QZSkeletonData* holder =
        QZSkeletonDataCache::getInstance()->addSkeletonData(fixtureJson(), fixtureAtlas());
    QZSkeletonAnimation* shared = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(shared, nullptr);
    auto* sharedCopy = dynamic_cast<QZSkeletonAnimation*>(shared->clone(false, true));
    ASSERT_NE(sharedCopy, nullptr);
    EXPECT_EQ(sharedCopy->getSkeletonDataHolder(), holder);
    // The cache, the first node and its copy hold one reference each. Nothing was read again for
    // the copy.
    EXPECT_EQ(holder->getReferenceCount(), 3u);
}

TEST_F(SkeletonNodeTest, CloneOfANodeOnALoadedAtlasAnswersNull) {
    auto atlas = Atlas::createFromFile(fixtureAtlas());
    ASSERT_TRUE(atlas);
    QZSkeletonAnimation* onAtlas = QZSkeletonAnimation::createWithFile(fixtureJson(), atlas.get());
    ASSERT_NE(onAtlas, nullptr);
    ScopedLogCapture capture;
    // A node that owns its data is copied by loading its files again, and a node made on a loaded
    // atlas has kept no file names. The only possible answer is null, with a log line.
    EXPECT_EQ(onAtlas->clone(true, false), nullptr);
    EXPECT_TRUE(capture.sink().contains("no files to reload from"));

    // A copy on the same data has no holder and no files either.
    QZSkeletonAnimation* bare = onAtlas->cloneWithSkeletonData(false, false);
    // Sharing the runtime data needs no files, so this kind of copy works where clone() does not.
    // It inherits the lack of file names, which is why cloning it fails as well.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->clone(false, false), nullptr);
    pool_.drain();
}

TEST_F(SkeletonNodeTest, CloneWithSkeletonDataSharesTheRuntimeData) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    node->setPosition(5, 6);
    node->setColor2(Color3B(1, 2, 3));
    node->setOnClick(nullptr, nullptr);
    node->moveAble = true;

    // With both flags false the position and the tint stay at their defaults. The file names are
    // still passed on, because they tell where the data came from and a later clone() needs them.
    QZSkeletonAnimation* plain = node->cloneWithSkeletonData(false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getSkeletonData(), node->getSkeletonData());
    EXPECT_FALSE(plain->isOwnsSkeletonData());
    EXPECT_EQ(plain->getSkeletonDataHolder(), nullptr);
    EXPECT_EQ(plain->getSkeletonDataFile(), fixtureJson());
    EXPECT_EQ(plain->getAtlasFile(), fixtureAtlas());
    EXPECT_EQ(plain->getPosition(), Point(0, 0)) << "no property copy asked for";
    EXPECT_EQ(plain->getColor2(), Color3B::white());

    QZSkeletonAnimation* full = node->cloneWithSkeletonData(true, true);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getPosition(), Point(5, 6));
    EXPECT_EQ(full->getColor2(), Color3B(1, 2, 3));
    EXPECT_TRUE(full->moveAble);

    // A copy of the copy reloads from the file names it was given.
    auto* reloaded = dynamic_cast<QZSkeletonAnimation*>(plain->clone(false, false));
    ASSERT_NE(reloaded, nullptr);
    // Reading the files again gives the new node data of its own, unlike the copy it was made
    // from, which only borrows.
    EXPECT_TRUE(reloaded->isOwnsSkeletonData());
    pool_.drain();  // copies go before the node whose data they use
}

TEST_F(SkeletonNodeTest, OwnTagAndTintBeforeAnySet) {
    QZSkeletonAnimation* node = fromFiles();
    ASSERT_NE(node, nullptr);
    // −1 is the value before any tag is set.
    EXPECT_FLOAT_EQ(node->getUserTag(), -1);
    EXPECT_EQ(node->getColor2(), Color3B::white()) << "an untinted look until set";
    node->setUserTag(4.5f);
    EXPECT_FLOAT_EQ(node->getUserTag(), 4.5f);
    // The same object answers differently through its base type: each class stores its own tag,
    // and the type of the pointer decides which one is read. A tag of 4.5 set on the skeleton node
    // is therefore not visible to code that holds it as a QZBase.
    EXPECT_FLOAT_EQ(static_cast<QZBase*>(node)->getUserTag(), -1) << "the touch behaviour keeps its own tag";
    EXPECT_EQ(QZBase::nodeQZInstanceType(node), -1);
}

}  // namespace
