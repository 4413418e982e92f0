// Which picture a tuft shows: the file-name rule for every state, curl, colour and
// pet, what each length state does to picture, anchor, scale and rotation, and a
// tuft whose pictures are missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "HairFixture.h"
#include "game/HairModel.h"
#include "platform/render/TextureCache.h"

using platform::Point;
using platform::Size;

namespace hairtest {
namespace {

// Listed in the order of the status numbers 0 to 3 that debug_getHairStatusNo() reports, though
// the tests write those numbers out and never cast.
enum class State { Long, Short, Root, None };

// Brings a newly made tuft into a state. Long needs no call because a tuft starts long, so this
// cannot take a short one back; the tests use restoreNormalHairStatus() for that.
void enter(Hair* hair, State state) {
    switch (state) {
        case State::Long:
            break;
        case State::Short:
            hair->gotoHairShortMode();
            break;
        case State::Root:
            hair->gotoHairRootMode();
            break;
        case State::None:
            hair->gotoHairNoneMode();
            break;
    }
}

// One row of the name rule; `expected` also labels the failure trace, so a broken row names
// itself.
struct NameCase {
    int model;
    State state;
    int curl;  // 0 straight, 1 first, 2 second
    int colour;
    bool drop;
    const char* expected;
};

// The folder is built from the state, then the curl, then the drop suffix, and the colour is
// padded to three digits: pet 2, long, curl 1, colour 4 with drop gives model2, long + _curly +
// _drop, 004.png.
const NameCase kNames[] = {
    {1, State::Long, 0, 1, false, "haircut/model1/hairs/long/001.png"},
    {1, State::Long, 0, 1, true, "haircut/model1/hairs/long_drop/001.png"},
    {2, State::Long, 1, 4, false, "haircut/model2/hairs/long_curly/004.png"},
    {2, State::Long, 1, 4, true, "haircut/model2/hairs/long_curly_drop/004.png"},
    {3, State::Long, 2, 10, false, "haircut/model3/hairs/long_curly2/010.png"},
    {3, State::Long, 2, 10, true, "haircut/model3/hairs/long_curly2_drop/010.png"},
    {2, State::Short, 0, 12, false, "haircut/model2/hairs/short/012.png"},
    {2, State::Short, 0, 12, true, "haircut/model2/hairs/short_drop/012.png"},
    {4, State::Short, 1, 7, false, "haircut/model4/hairs/short_curly/007.png"},
    {4, State::Short, 2, 7, true, "haircut/model4/hairs/short_curly2_drop/007.png"},
    // At the root no curl and no drop suffix; shaved is one picture for everything.
    {2, State::Root, 0, 1, false, "haircut/model2/hairs/root/001.png"},
    {2, State::Root, 1, 3, true, "haircut/model2/hairs/root/003.png"},
    {1, State::Root, 2, 5, false, "haircut/model1/hairs/root/005.png"},
    {1, State::None, 0, 1, false, "haircut/hair_none.png"},
    {4, State::None, 2, 9, true, "haircut/hair_none.png"},
    // Numbers past three digits and pets past 9 are written in full.
    {12, State::Long, 0, 1234, false, "haircut/model12/hairs/long/1234.png"},
};

TEST_F(HairTest, FileNameFollowsPetStateCurlColourAndDrop) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.expected);
        Hair* hair = makeTuft();
        ASSERT_NE(hair, nullptr);
        // The state is entered while the pet is still 1 and curl and colour are untouched, so the
        // name checked below has to come from the values set afterwards, not from one kept since
        // the state change.
        enter(hair, c.state);
        g_modelNo = c.model;
        hair->setCurlStyle(c.curl);
        hair->setHairColorNo(c.colour);
        EXPECT_EQ(hair->getCurrentStatusHairFileName(c.drop), c.expected);
        EXPECT_EQ(hair->debug_getHairCurly(), c.curl);
        // The pet number is a global, and the next row and the other tests count on pet 1. The
        // ASSERT above returns before the number is changed, so leaving early does not leak it
        // either.
        g_modelNo = 1;
    }
}

TEST_F(HairTest, CreationShowsTheGivenPictureInTheLongState) {
    Hair* hair = Hair::create("haircut/model1/hairs/long/002.png", &info_, false, 7);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/long/002.png");
    EXPECT_EQ(hair->getContentSize(), Size(kLongWidth, kLongHeight));
    EXPECT_TRUE(hair->isHairNormalMode());
    EXPECT_EQ(hair->getHairNo(), 7);
    EXPECT_FALSE(hair->isTopHair());
    // The tuft holds the address it was given, not a copy, so later changes to info_ reach it.
    EXPECT_EQ(hair->getHairInfo(), &info_);
    EXPECT_EQ(hair->debug_getHairStatusNo(), 0);
    // The picture given is 002, yet the colour number starts at 1: it is not read out of the file
    // name, and names worked out later use 001 until a colour is set.
    EXPECT_EQ(hair->getHairColorNo(), 1);
    EXPECT_FALSE(hair->isWet());
    EXPECT_EQ(hair->getReferenceCount(), 1u) << "owned only by the pool";
    // One entry for each 10 degrees from 0 to 350. The size is asserted first because the loop
    // below indexes all 36.
    ASSERT_EQ(Hair::s_hairDegreesArray.size(), 36u);
    for (size_t i = 0; i < 36; ++i)
        EXPECT_FLOAT_EQ(Hair::s_hairDegreesArray[i], 10.0f * i);
}

// What a tuft must look like just after entering a state. Root is the one row that does not keep
// the rotation: it turns the tuft to 0.
struct StateCase {
    State state;
    const char* file;
    Point anchor;  // {-1,-1}: the hair info's, filled in below
    Size size;
    bool rotationKept;
    int statusNo;
};

// Each row takes a fresh tuft from long into one state and back, so both the reset on entry and
// the saved values that return are checked.
TEST_F(HairTest, LengthStatesSetPictureAnchorScaleAndRotation) {
    // Built inside the test because two of the anchors are read from the fixture's info_.
    const StateCase cases[] = {
        {State::Short, "haircut/model1/hairs/short/001.png", info_.shortAnchor,
         Size(kShortWidth, kShortHeight), true, 1},
        {State::Root, "haircut/model1/hairs/root/001.png", info_.rootAnchor, Size(kRootWidth, kRootHeight),
         false, 2},
        {State::None, "haircut/hair_none.png", Point(0.5f, 0.5f), Size(kNoneWidth, kNoneHeight), true, 3},
    };
    const platform::Color3B grey(210, 210, 210);
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.file);
        platform::Node* parent = platform::Node::create();
        // A rotation other than 0, so that root's reset can be told from a tuft that never turned.
        Hair* hair = makeTuft(130);
        parent->addChild(hair);
        hair->setDefaultZOrderX(10);
        hair->setDefaultZOrderY(20);
        // Neither axis is at 1, so the reset to 1 shows on both, and so does the return of 1.1 and
        // -1 after growing back.
        hair->setScaleX(1.1f);
        hair->setScaleY(-1.0f);
        hair->setColor(grey);
        enter(hair, c.state);
        EXPECT_EQ(hair->getFileName(), c.file);
        EXPECT_EQ(hair->getContentSize(), c.size);
        EXPECT_EQ(hair->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(hair->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(hair->getScaleY(), 1.0f);
        EXPECT_EQ(hair->getColor(), grey) << "the colour survives the new picture";
        EXPECT_FLOAT_EQ(hair->getRotation(), c.rotationKept ? 130.0f : 0.0f);
        EXPECT_EQ(hair->debug_getHairStatusNo(), c.statusNo);
        EXPECT_FALSE(hair->isHairNormalMode());
        if (c.state == State::Root) {
            EXPECT_EQ(hair->getZOrder(), 0);
        }

        // Back to long: the long picture with the length and anchor it had before.
        hair->restoreNormalHairStatus();
        EXPECT_TRUE(hair->isHairNormalMode());
        EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/long/001.png");
        EXPECT_EQ(hair->getContentSize(), Size(kLongWidth, kLongHeight));
        EXPECT_EQ(hair->getAnchorPoint(), info_.normalAnchor);
        EXPECT_FLOAT_EQ(hair->getScaleX(), 1.1f);
        EXPECT_FLOAT_EQ(hair->getScaleY(), -1.0f);
        EXPECT_EQ(hair->getColor(), grey);
        // Compared with the order for the rotation the tuft has now rather than for 130, so this
        // ties the order to the rotation without saying which rotation a root tuft grows back
        // with.
        EXPECT_EQ(hair->getZOrder(), Hair::zOrderFor(hair->getRotation(), 10, 20))
            << "the order is recomputed for the restored rotation";
    }
}

// Leaving long saves 0.8. The later steps go from short to root to shaved, and none of them may
// save again, or the 3.0 set on the short tuft would come back as its length.
TEST_F(HairTest, NormalLengthIsSavedOnlyWhileLong) {
    Hair* hair = makeTuft(40);
    hair->setScaleX(0.8f);
    hair->gotoHairShortMode();
    hair->setScaleX(3.0f);  // a short tuft's scale is not its length
    hair->gotoHairRootMode();
    hair->gotoHairNoneMode();
    hair->restoreNormalHairStatus();
    EXPECT_FLOAT_EQ(hair->getScaleX(), 0.8f);
    EXPECT_EQ(hair->getAnchorPoint(), info_.normalAnchor);
    // Restoring a long tuft changes nothing.
    hair->setScaleX(1.2f);
    // The saved length is still 0.8 from before; a restore that did not check the state first
    // would put it back over 1.2.
    hair->restoreNormalHairStatus();
    EXPECT_FLOAT_EQ(hair->getScaleX(), 1.2f);
}

// A repeated call has to stop before it touches the tuft: going short sets the scale to 1, so
// running it twice would wipe out the 2.0 set in between.
TEST_F(HairTest, EnteringTheSameStateAgainChangesNothing) {
    Hair* hair = makeTuft(40);
    hair->gotoHairShortMode();
    hair->setScaleX(2.0f);
    hair->gotoHairShortMode();
    EXPECT_FLOAT_EQ(hair->getScaleX(), 2.0f);
    hair->gotoHairNoneMode();
    hair->setRotation(70);
    hair->gotoHairNoneMode();
    EXPECT_FLOAT_EQ(hair->getRotation(), 70.0f);
}

// Loading a picture by name is the step beneath a change of look, so it must carry over everything
// set on the tuft. Each value here is set away from its usual one to make a reset visible.
TEST_F(HairTest, PictureSwapKeepsTheTuftsLook) {
    Hair* hair = makeTuft(200);
    hair->setScaleX(1.2f);
    hair->setScaleY(-1.0f);
    hair->setAnchorPoint(Point(0.2f, 0.4f));
    hair->setColor(platform::Color3B(220, 220, 220));
    hair->setOpacity(128);
    // Read after all the setters, so the comparison below covers the picture swap alone.
    int order = hair->getZOrder();
    hair->loadNewSpriteTexture("haircut/model1/hairs/long_curly/003.png");
    EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/long_curly/003.png");
    EXPECT_EQ(hair->getAnchorPoint(), Point(0.2f, 0.4f));
    EXPECT_FLOAT_EQ(hair->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(hair->getScaleY(), -1.0f);
    EXPECT_FLOAT_EQ(hair->getRotation(), 200.0f);
    EXPECT_EQ(hair->getColor(), platform::Color3B(220, 220, 220));
    EXPECT_EQ(hair->getOpacity(), 128);
    EXPECT_EQ(hair->getZOrder(), order);
}

// Two kinds of missing picture: one at creation, which leaves an empty tuft of size 0, and one at
// a state change, where the tuft already has a picture to keep.
TEST_F(HairTest, MissingPicturesLeaveAWorkingTuft) {
    Hair* empty = Hair::create("haircut/model1/hairs/long/404.png", &info_, true, 0);
    ASSERT_NE(empty, nullptr) << "a missing picture still gives a tuft";
    EXPECT_EQ(empty->getFileName(), "haircut/model1/hairs/long/404.png");
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log_->contains("404.png"));
    // The short name is worked out from colour number 1, not from the 404 in the first name, so it
    // leads to short/001.png and the tuft gains a real size.
    empty->gotoHairShortMode();  // its short picture exists
    EXPECT_EQ(empty->getContentSize(), Size(kShortWidth, kShortHeight));

    // A colour without pictures: the state changes, the last picture stays on show.
    Hair* hair = makeTuft(90);
    hair->setHairColorNo(77);
    hair->gotoHairShortMode();
    EXPECT_TRUE(hair->isShortHair());
    // The name reported is the one asked for, even though the picture on show is still the long
    // one, as the size below tells.
    EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/short/077.png");
    EXPECT_EQ(hair->getContentSize(), Size(kLongWidth, kLongHeight));
    // The anchor follows the state and not the picture, so it moves to the short one although no
    // short picture was loaded.
    EXPECT_EQ(hair->getAnchorPoint(), info_.shortAnchor);
}

// Unlike a missing picture, missing hair info gives no tuft at all. The path is that of the
// ordinary long picture, so the null info is the one thing out of order.
TEST_F(HairTest, CreationWithoutHairInfoIsRefused) {
    EXPECT_EQ(Hair::create("haircut/model1/hairs/long/001.png", nullptr, true, 0), nullptr);
    EXPECT_TRUE(log_->contains("no hair info"));
}

}  // namespace
}  // namespace hairtest
