// Combing and towelling, the two curls, straightening and dyeing, through a finger
// on real tufts of the pack: which tufts take the tool, the pictures they end with,
// and the shaking while the finger is on them.
#include <cmath>

#include "CareFixture.h"
#include "platform/runtime/Touch.h"

using namespace platform;

namespace caretest {
namespace {

// The value is printed in the traces as a number, 0 for kLong up to 3 for kShaved.
enum State { kLong, kShort, kRoot, kShaved };

class StyleTest : public CareFixture {
protected:
    // Builds the tuft long and then cuts it, so kLong needs no branch of its own. The curl is set
    // while the tuft is still long, and its picture is reloaded by hand, because the tests want a
    // tuft that was already curled before the cut. A root tuft set up with curl 1 keeps that
    // number even though its picture shows no curl.
    Hair* tuftIn(State state, int curl = 0) {
        Hair* hair = makeTuft(0, Point(300, 500));
        if (curl) {
            hair->setCurlStyle(curl);
            hair->loadNewSpriteTexture(hair->getCurrentStatusHairFileName(false));
        }
        if (state == kShort) hair->gotoHairShortMode();
        if (state == kRoot) hair->gotoHairRootMode();
        if (state == kShaved) hair->gotoHairNoneMode();
        return hair;
    }
    // The fractions run over the content size, so 0.5, 0.2 is halfway along the tuft and a fifth
    // of the way up its picture.
    Point local(Hair* hair, float fx, float fy) const {
        const Size& size = hair->getContentSize();
        return onScreen(hair, Point(size.width * fx, size.height * fy));
    }
    // Lets one test run many cases. The tufts leave the screen before the list that finds them is
    // emptied, so the next finger meets one tuft only, and the answers start again from none.
    void fresh() {
        for (Hair* hair : tufts_)
            hair->removeFromParent();
        tufts_.clear();
        answers_.clear();
    }
};

TEST_F(StyleTest, TheCombTurnsAndStretchesLongAndShortTuftsAndTheTowelDriesEveryOne) {
    const int kComb = 1;
    // The towel goes through the same useComb call as the comb. Root and shaved tufts refuse to be
    // combed by either tool.
    const struct {
        int kind;
        State state;
        bool combed;
    } cases[] = {
        {kComb, kLong, true},          {kComb, kShort, true},          {kComb, kRoot, false},
        {kComb, kShaved, false},       {Hair::kKindTowel, kLong, true}, {Hair::kKindTowel, kShort, true},
        {Hair::kKindTowel, kRoot, false}, {Hair::kKindTowel, kShaved, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.kind) + ", state " + std::to_string(c.state));
        fresh();
        Hair* hair = tuftIn(c.state);
        // Each step takes one level off 255, so ten steps give 245 and leave room to see the towel
        // lighten the tuft.
        for (int i = 0; i < 10; ++i)
            hair->changeHairToGrayOneStep();  // grey 245
        // Read after the cut, so that a tuft which refuses the comb is compared with its own angle
        // in that state.
        const float rotation = hair->getRotation();
        useComb(c.kind);
        Touch* finger = touches_.down(1, local(hair, 0.5f, 0.2f).x, local(hair, 0.5f, 0.2f).y);
        step(1.0f / 60);
        touches_.move(finger, local(hair, 0.5f, 0.8f).x, local(hair, 0.5f, 0.8f).y);  // straight up
        // The press and the move together give a single answer, with one entry for the one tuft on
        // screen.
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_EQ(answers_[0], std::vector<bool>{c.combed});
        // The towel adds two levels, 245 to 247, in root and shaved states too, although those
        // answer false. The comb leaves the grey alone.
        EXPECT_EQ(hair->getColor().r, c.kind == Hair::kKindTowel ? 247 : 245);
        if (c.combed) {
            // Towards 270 along the shorter arc, a fifth of the way: from 0 back to 340.
            EXPECT_EQ(hair->getRotation(), 340);
            EXPECT_EQ(hair->getScaleY(), -1) << "an upward stroke does not go right";
            EXPECT_NEAR(hair->getScaleX(), 1.05f, 1e-5);
        } else {
            EXPECT_EQ(hair->getRotation(), rotation);
            EXPECT_EQ(hair->getScaleX(), 1);
        }
        touches_.up(finger);
        run(0.15f);
        EXPECT_NEAR(hair->getScaleX(), 1, 1e-5) << "the stretch springs back";
    }
}

TEST_F(StyleTest, TheCombLeavingTheTuftLetsTheStretchSpringBack) {
    Hair* hair = tuftIn(kLong);
    // A scale other than 1 tells apart springing back to the tuft's own scale and springing back
    // to 1. The stroke multiplies what is there: 0.8 becomes 0.84.
    hair->setScaleX(0.8f);
    useComb(1);
    Touch* finger = touches_.down(1, along(hair, 0.3f).x, along(hair, 0.3f).y);
    step(1.0f / 60);
    touches_.move(finger, along(hair, 0.5f).x, along(hair, 0.5f).y);
    EXPECT_NEAR(hair->getScaleX(), 0.8f * 1.05f, 1e-5);
    step(1.0f / 60);
    // The finger moves 300 points off the tuft but stays down, so the spring back checked below
    // cannot come from a release.
    touches_.move(finger, along(hair, 0.5f).x, along(hair, 0.5f).y + 300);
    EXPECT_EQ(lastAnswers(), std::vector<bool>{false});
    run(0.15f);
    EXPECT_NEAR(hair->getScaleX(), 0.8f, 1e-5);
    touches_.up(finger);
}

TEST_F(StyleTest, CurlsAndTheStraightenerChangeThePictureOfTuftsThatHaveHair) {
    // Only a marker in this table: it selects useStraightener and is never passed on as a kind.
    const int kStraighten = 0;
    // A curler acts on any long or short tuft, replacing the other curl and answering true even
    // when the tuft already has that curl. Root and shaved tufts refuse and keep their curl
    // number, as the last row shows: the number stays 1 while the picture is the plain root one.
    const struct {
        int tool;  // 7, 8, or 0 for the straightener
        State state;
        int curlBefore;
        bool acted;
        int curlAfter;
        const char* picture;
    } cases[] = {
        {Hair::kKindCurly, kLong, 0, true, 1, "haircut/model1/hairs/long_curly/001.png"},
        {Hair::kKindCurly2, kLong, 0, true, 2, "haircut/model1/hairs/long_curly2/001.png"},
        {Hair::kKindCurly2, kLong, 1, true, 2, "haircut/model1/hairs/long_curly2/001.png"},
        {Hair::kKindCurly, kLong, 1, true, 1, "haircut/model1/hairs/long_curly/001.png"},
        {Hair::kKindCurly, kShort, 2, true, 1, "haircut/model1/hairs/short_curly/001.png"},
        {Hair::kKindCurly, kRoot, 0, false, 0, "haircut/model1/hairs/root/001.png"},
        {Hair::kKindCurly2, kShaved, 0, false, 0, "haircut/hair_none.png"},
        {kStraighten, kLong, 2, true, 0, "haircut/model1/hairs/long/001.png"},
        {kStraighten, kShort, 1, true, 0, "haircut/model1/hairs/short/001.png"},
        {kStraighten, kRoot, 1, false, 1, "haircut/model1/hairs/root/001.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("tool ") + std::to_string(c.tool) + " → " + c.picture);
        fresh();
        Hair* hair = tuftIn(c.state, c.curlBefore);
        // A new picture must not change the size, since the size decides where points along the
        // tuft lie.
        const Size sizeBefore = hair->getContentSize();
        if (c.tool == kStraighten) {
            useStraightener();
        } else {
            useCurler(c.tool);
        }
        // The curlers and the straightener act on the press itself, so no move is needed before
        // the answer is read.
        Touch* finger = touches_.down(1, along(hair, 0.5f).x, along(hair, 0.5f).y);
        EXPECT_EQ(lastAnswers(), std::vector<bool>{c.acted});
        EXPECT_EQ(hair->debug_getHairCurly(), c.curlAfter);
        EXPECT_EQ(hair->getFileName(), c.picture);
        EXPECT_EQ(hair->getContentSize(), sizeBefore);
        EXPECT_EQ(hair->getActionByTag(Hair::kTagShaking) != nullptr, c.acted);
        touches_.up(finger);
        // Checked with no frame in between: lifting the finger must remove the action at once.
        EXPECT_EQ(hair->getActionByTag(Hair::kTagShaking), nullptr);
    }
}

TEST_F(StyleTest, ATuftShakesWhileTheCurlerIsOnItAndSettlesWhenTheFingerLeaves) {
    Hair* hair = makeTuft(60);
    const int order = hair->getZOrder();
    useCurler(Hair::kKindCurly);
    Touch* finger = touches_.down(1, along(hair, 0.5f).x, along(hair, 0.5f).y);
    bool moved = false;
    // Thirty frames are half a second of shaking, during which the angle must stay between 56 and
    // 65.
    for (int frame = 0; frame < 30; ++frame) {
        step(1.0f / 60);
        const float offset = hair->getRotation() - 60;
        EXPECT_GE(offset, -4);
        EXPECT_LE(offset, 5);
        // Without this flag a tuft that never moved would pass both limits.
        moved = moved || offset != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(hair->getZOrder(), order) << "shaking keeps the drawing order";
    touches_.move(finger, along(hair, 0.5f).x, along(hair, 0.5f).y + 300);  // off the tuft
    EXPECT_EQ(lastAnswers(), std::vector<bool>{false});
    // Compared exactly and before another frame runs: leaving the tuft puts back the starting
    // angle instead of keeping whatever offset the shake had reached.
    EXPECT_EQ(hair->getRotation(), 60);
    EXPECT_EQ(hair->getActionByTag(Hair::kTagShaking), nullptr);
    touches_.up(finger);
}

TEST_F(StyleTest, DyeTakesOnlyOnTheBandAcrossThePictureInAnyState) {
    // On the long tuft, at the same x of 100, height 30 takes the dye while 50 and 10 do not, so
    // the band ends somewhere between those heights. A refused tuft keeps colour 1 and picture
    // 001. A shaved tuft takes the colour number, but its picture stays the same.
    const struct {
        State state;
        Point local;  // in the tuft's own space
        int colour;
        const char* picture;
    } cases[] = {
        {kLong, Point(100, 30), 5, "haircut/model1/hairs/long/005.png"},
        {kLong, Point(100, 50), 1, "haircut/model1/hairs/long/001.png"},
        {kLong, Point(100, 10), 1, "haircut/model1/hairs/long/001.png"},
        {kShort, Point(50, 22), 5, "haircut/model1/hairs/short/005.png"},
        {kRoot, Point(20, 44), 5, "haircut/model1/hairs/root/005.png"},
        {kShaved, Point(12, 23), 5, "haircut/hair_none.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        fresh();
        Hair* hair = tuftIn(c.state);
        // Set after the tuft is built, so the check below shows that loading the dyed picture does
        // not reset the tint.
        hair->setColor(Color3B(230, 230, 230));  // a wet tuft keeps its grey
        useDye(5);
        const Point screen = onScreen(hair, c.local);
        Touch* finger = touches_.down(1, screen.x, screen.y);
        EXPECT_EQ(hair->getHairColorNo(), c.colour);
        EXPECT_EQ(hair->getFileName(), c.picture);
        EXPECT_EQ(hair->getColor(), Color3B(230, 230, 230));
        // The tuft shakes exactly in the cases where the dye took, which are the ones expecting
        // colour 5.
        EXPECT_EQ(hair->getActionByTag(Hair::kTagShaking) != nullptr, c.colour == 5);
        touches_.up(finger);
    }
}

}  // namespace
}  // namespace caretest
