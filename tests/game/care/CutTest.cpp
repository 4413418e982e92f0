// Cutting with the scissors, the clipper and the razor: which tufts each blade
// takes and what they become, the piece and powder that fall, the riders beyond
// the cut, all through a finger drawn across real tufts of the pack.
#include <cmath>
#include <cstdlib>

#include "CareFixture.h"
#include "game/Bubble.h"
#include "game/Topper.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"

using namespace platform;

namespace caretest {
namespace {

enum State { kLong = 0, kShort = 1, kRoot = 2, kShaved = 3 };
const char* const kStateNames[] = {"long", "short", "root", "shaved"};

class CutTest : public CareFixture {
protected:
    void SetUp() override {
        CareFixture::SetUp();
        if (IsSkipped()) return;
        info_.minScale = 0.5f;  // the pack's 0.45, rounded for plain numbers
    }
    static void putIn(Hair* hair, State state) {
        if (state == kShort) hair->gotoHairShortMode();
        if (state == kRoot) hair->gotoHairRootMode();
        if (state == kShaved) hair->gotoHairNoneMode();
    }
    // A stroke from above the tuft onto the point at `fraction` of its length.
    void cutAt(Hair* hair, float fraction) {
        const Point target = along(hair, fraction);
        stroke({target + Point(0, 150), target});
    }
    Texture2D* texture(const char* file) const { return TextureCache::getInstance()->addImage(file); }
};

TEST_F(CutTest, EachBladeTakesTheTuftsItCanAndLeavesTheirNewState) {
    struct Case {
        int kind;
        State before;
        bool cut;
        State after;
        size_t grains;
    };
    // Long tufts are cut at 30 %, at or below the shortest length, so each changes state.
    const Case cases[] = {
        {Hair::kKindScissors, kLong, true, kShort, 2},  {Hair::kKindClipper, kLong, true, kRoot, 2},
        {Hair::kKindRazor, kLong, true, kShaved, 2},    {Hair::kKindScissors, kShort, false, kShort, 0},
        {Hair::kKindClipper, kShort, true, kRoot, 3},   {Hair::kKindRazor, kShort, true, kShaved, 3},
        {Hair::kKindScissors, kRoot, false, kRoot, 0},  {Hair::kKindClipper, kRoot, false, kRoot, 0},
        {Hair::kKindRazor, kRoot, true, kShaved, 3},    {Hair::kKindScissors, kShaved, false, kShaved, 0},
        {Hair::kKindClipper, kShaved, false, kShaved, 0}, {Hair::kKindRazor, kShaved, false, kShaved, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("blade ") + std::to_string(c.kind) + " on a " + kStateNames[c.before] + " tuft");
        answers_.clear();
        Hair* hair = makeTuft(0, Point(300, 500));
        putIn(hair, c.before);
        useBlade(c.kind);
        cutAt(hair, c.before == kLong ? 0.3f : 0.5f);
        ASSERT_EQ(answers_.size(), 1u) << "one move, one answer";
        EXPECT_EQ(answers_[0], std::vector<bool>{c.cut});
        EXPECT_EQ(hair->debug_getHairStatusNo(), c.after);
        EXPECT_EQ(pieces().size(), c.cut ? 1u : 0u);
        EXPECT_EQ(powder().size(), c.grains);
        run(1.1f);
        EXPECT_TRUE(pieces().empty() && powder().empty()) << "they fall and go within a second";
        hair->removeFromParent();
        tufts_.clear();
    }
}

TEST_F(CutTest, AScissorsCutAtThirtyPercentShortensToTheShortestLengthAndGoesShort) {
    Hair* hair = makeTuft(0);
    useBlade(Hair::kKindScissors);
    cutAt(hair, 0.3f);
    EXPECT_TRUE(hair->isShortHair());
    ASSERT_EQ(pieces().size(), 1u);
    Sprite* piece = pieces()[0];
    EXPECT_NEAR(piece->getScaleX(), 0.5f, 1e-4) << "1.0 less the shortest length 0.5";
    EXPECT_EQ(piece->getTexture(), texture("haircut/model1/hairs/long_drop/001.png"));
    EXPECT_EQ(powder().size(), 2u);  // integer part of 0.5 × 2 + 1
    EXPECT_EQ(hair->getTexture(), texture("haircut/model1/hairs/short/001.png"));
}

TEST_F(CutTest, ACutAtEightyPercentLeavesALongerTuftAndDropsTheRidersBeyondIt) {
    Hair* hair = makeTuft(0);
    const Size size = hair->getContentSize();
    useShampoo();
    stroke({along(hair, 0.96f), along(hair, 0.97f)});  // a bubble out near the tip
    ASSERT_EQ(hair->getBubbleCount(), 1);
    // Accessories take the touches that land on them: they come after the lather.
    Topper* kept = Topper::create(kAccessory, nullptr);
    Topper* beyond = Topper::create(kAccessory, nullptr);
    ASSERT_TRUE(kept && beyond);
    beyond->retain();  // to look at it after it has gone
    front_->addChild(kept);
    front_->addChild(beyond);
    ASSERT_TRUE(hair->checkTopperInHair(kept, along(hair, 0.5f)));
    ASSERT_TRUE(hair->checkTopperInHair(beyond, along(hair, 0.9f)));
    const Point middleCutAway = layoutPointOf(hair, Point(size.width * 0.9f, size.height * 0.5f));
    const Point cut = layoutPointOf(hair, Point(size.width * 0.8f, size.height * 0.5f));

    useBlade(Hair::kKindScissors);
    cutAt(hair, 0.8f);
    EXPECT_TRUE(hair->isHairNormalMode());
    EXPECT_NEAR(hair->getScaleX(), 0.8f, 1e-3);
    ASSERT_EQ(pieces().size(), 1u);
    Sprite* piece = pieces()[0];
    EXPECT_NEAR(piece->getScaleX(), 0.2f, 1e-3);
    EXPECT_EQ(piece->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_TRUE(near(piece->getPosition(), middleCutAway)) << "the middle of the part cut away";
    EXPECT_EQ(powder().size(), 1u);  // integer part of 0.2 × 2 + 1
    // Each frame moves them; right after the cut they stand where they start.
    EXPECT_LE(std::fabs(powder()[0]->getPosition().x - cut.x), 50.0f);
    EXPECT_LE(std::fabs(powder()[0]->getPosition().y - cut.y), 50.0f);

    ASSERT_EQ(hair->getRiders().size(), 1u);
    EXPECT_EQ(hair->getRiders()[0], static_cast<HairRider*>(kept));
    EXPECT_EQ(kept->getOwnerHair(), hair);
    EXPECT_EQ(beyond->getOwnerHair(), nullptr) << "a rider let go keeps no pointer to its tuft";
    EXPECT_EQ(hair->getBubbleCount(), 0);
    run(0.6f);
    EXPECT_EQ(beyond->getParent(), nullptr) << "it fell away";
    EXPECT_EQ(kept->getParent(), front_);
    EXPECT_LT(piece->getPosition().y, middleCutAway.y - 50) << "the piece falls";
    beyond->release();
}

TEST_F(CutTest, TheClipperOnAShortTuftDropsTheShortPictureAndScattersThreeGrainsNearIt) {
    Hair* hair = makeTuft(40);
    hair->gotoHairShortMode();
    const Point root = hair->getPosition();
    useBlade(Hair::kKindClipper);
    cutAt(hair, 0.5f);
    EXPECT_TRUE(hair->isRootMode());
    EXPECT_EQ(hair->getRotation(), 0);
    ASSERT_EQ(pieces().size(), 1u);
    Sprite* piece = pieces()[0];
    EXPECT_EQ(piece->getTexture(), texture("haircut/model1/hairs/short/001.png"));
    EXPECT_EQ(piece->getScaleX(), 1);
    EXPECT_EQ(piece->getPosition(), root);
    EXPECT_EQ(piece->getRotation(), 40) << "it falls as the tuft lay, not as the root now stands";
    std::vector<Sprite*> grains = powder();
    ASSERT_EQ(grains.size(), 3u);
    // A random walk from the root, 20 points at most per step and axis.
    for (size_t i = 0; i < grains.size(); ++i) {
        EXPECT_LE(std::fabs(grains[i]->getPosition().x - root.x), 20.0f * (i + 1)) << i;
        EXPECT_LE(std::fabs(grains[i]->getPosition().y - root.y), 20.0f * (i + 1)) << i;
    }
}

TEST_F(CutTest, ABladeMovedBesideEveryTuftCutsNone) {
    Hair* a = makeTuft(0, Point(300, 500));
    Hair* b = makeTuft(180, Point(300, 500));
    useBlade(Hair::kKindRazor);
    stroke({Point(320, 900), Point(330, 850)});
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0], (std::vector<bool>{false, false}));
    EXPECT_TRUE(a->isHairNormalMode() && b->isHairNormalMode());
    EXPECT_TRUE(pieces().empty() && powder().empty());
}

}  // namespace
}  // namespace caretest
