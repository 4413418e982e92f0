// Directions and stacking: the nearest of the 36 stored angles, one comb step along
// the shorter arc (and the flip that goes with it), and the drawing order derived
// from rotation and root place, checked on real siblings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "HairFixture.h"
#include "platform/scene/Node.h"

namespace hairtest {
namespace {

TEST_F(HairTest, RotationIndexTakesTheNearestAngleAndTheEarlierOnTies) {
    ASSERT_NE(makeTuft(), nullptr);  // fills the stored angles
    const struct {
        float angle;
        int index;
    } cases[] = {
        {0, 0},      {4.9f, 0}, {5, 0},    {5.1f, 1}, {10, 1},   {95, 9},      {180, 18},
        {185, 18},   {186, 19}, {350, 35}, {354, 35}, {355, 0},  {358, 0},     {360, 0},
        {359.9f, 0}, {-3, 0},   {-20, 0},  {400, 0},  {181, 18}, {175.5f, 18}, {344.9f, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Hair::getRotationIndex(c.angle), c.index);
    }
}

int indexOf(Hair* hair) {
    return Hair::getRotationIndex(hair->getRotation());
}

TEST_F(HairTest, CombStepMovesAFifthOfTheShorterArcAtLeastOneEntry) {
    const struct {
        int from, to, after;
    } cases[] = {
        {0, 1, 1},   {0, 5, 1},   {0, 6, 2},    {0, 18, 4},   {18, 0, 14}, {10, 3, 8},
        {2, 30, 0},  {0, 30, 34}, {30, 2, 32},  {34, 0, 35},  {35, 0, 0},  {1, 35, 0},
        {20, 1, 24}, {1, 20, 33}, {35, 17, 31}, {17, 35, 21}, {33, 3, 35}, {3, 33, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Hair* hair = makeTuft(c.from * 10.0f);
        hair->rotateOneStep(c.to * 10.0f, 1);
        EXPECT_EQ(indexOf(hair), c.after);
    }
}

TEST_F(HairTest, EveryCombStrokeReachesItsTargetAlongTheShorterArc) {
    for (int from = 0; from < 36; ++from) {
        for (int to = 0; to < 36; ++to) {
            SCOPED_TRACE(::testing::Message() << from << " -> " << to);
            Hair* hair = makeTuft(from * 10.0f);
            int arc = std::min(std::abs(to - from), 36 - std::abs(to - from));
            int steps = 0;
            while (indexOf(hair) != to && steps <= 36) {
                int before = indexOf(hair);
                hair->rotateOneStep(to * 10.0f, 2);
                int remainingBefore = std::min(std::abs(to - before), 36 - std::abs(to - before));
                int now = indexOf(hair);
                int remaining = std::min(std::abs(to - now), 36 - std::abs(to - now));
                ASSERT_LT(remaining, remainingBefore) << "each step comes nearer";
                ++steps;
            }
            EXPECT_EQ(indexOf(hair), to);
            EXPECT_LE(steps, arc);
        }
    }
}

TEST_F(HairTest, CombStepFlipsThePictureByHalfTurnAndStrokeDirection) {
    const struct {
        float from, to;
        int direction;
        float scaleY;
    } cases[] = {
        {90, 120, 1, -1},  {90, 120, 2, 1},  {200, 250, 1, 1},
        {200, 250, 2, -1}, {170, 190, 1, 1},  // lands on 180, which flips as the upper half-turn does
        {190, 170, 2, -1},                    // lands on 180 from above
        {150, 140, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " dir " << c.direction);
        Hair* hair = makeTuft(c.from);
        hair->setScaleY(5);
        hair->rotateOneStep(c.to, c.direction);
        EXPECT_FLOAT_EQ(hair->getScaleY(), c.scaleY);
    }
    // Already there: neither rotation nor flip changes.
    Hair* hair = makeTuft(120);
    hair->setScaleY(5);
    hair->rotateOneStep(121, 1);
    EXPECT_FLOAT_EQ(hair->getRotation(), 120);
    EXPECT_FLOAT_EQ(hair->getScaleY(), 5);
}

TEST_F(HairTest, DrawingOrderComesFromRotationAndPlace) {
    const struct {
        float rotation;
        int x, y;
        int order;
    } cases[] = {
        {90, 10, 20, (20 + 5000000) + (10 + 5000000)},
        {300, 10, 20, (20 + 5000000 / 20) + (10 + 5000000 / 10)},
        {0, 10, 20, (20 + 5000000) + (10 + 5000000 / 10)},
        {180, 10, 20, (20 + 5000000) + (10 + 5000000)},
        {270, 10, 20, (20 + 5000000 / 20) + (10 + 5000000)},
        {360, 10, 20, (20 + 5000000 / 20) + (10 + 5000000 / 10)},
        {89.5f, 100, 100, (100 + 5000000) + (100 + 5000000 / 100)},
        {270.5f, 100, 100, (100 + 5000000 / 100) + (100 + 5000000 / 100)},
        {-10, 10, 20, 0},
        {361, 10, 20, 0},
        // A place of 0 stacks as a place of 1 would, without dividing by zero.
        {300, 0, 0, 5000000 + 5000000},
        {45, 0, 7, (7 + 5000000) + 5000000},
        // Places far outside any layout stop at the ends of the int range.
        {90, 2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rotation << " at " << c.x << "," << c.y);
        EXPECT_EQ(Hair::zOrderFor(c.rotation, c.x, c.y), c.order);
        Hair* hair = makeTuft();
        hair->setDefaultZOrderX(c.x);
        hair->setDefaultZOrderY(c.y);
        hair->setRotation(c.rotation);
        EXPECT_EQ(hair->getZOrder(), c.order);
    }
}

TEST_F(HairTest, SettingAPlaceDoesNotReorderUntilTheNextRotation) {
    Hair* hair = makeTuft(90);
    int before = hair->getZOrder();
    hair->setDefaultZOrderX(30);
    hair->setDefaultZOrderY(40);
    EXPECT_EQ(hair->getZOrder(), before);
    hair->normalHair();
    EXPECT_EQ(hair->getZOrder(), (40 + 5000000) + (30 + 5000000));
}

// Siblings in one layout, drawn back to front.
std::vector<int> drawnOrder(platform::Node* parent) {
    parent->sortAllChildren();
    std::vector<int> out;
    for (platform::Node* child : parent->getChildren())
        out.push_back(static_cast<Hair*>(child)->getHairNo());
    return out;
}

TEST_F(HairTest, TuftsStackByDirectionAndPlace) {
    platform::Node* layout = platform::Node::create();
    const int places[] = {30, 10, 20};  // hairNo 0, 1, 2
    std::vector<Hair*> tufts;
    for (int i = 0; i < 3; ++i) {
        Hair* hair = makeTuft(90, true, i);
        hair->setDefaultZOrderX(places[i]);
        hair->setDefaultZOrderY(places[i]);
        layout->addChild(hair);
        tufts.push_back(hair);
    }
    for (Hair* hair : tufts)
        hair->setRotation(90);
    // Pointing down the lower half-turn: further from the edges draws later.
    EXPECT_EQ(drawnOrder(layout), (std::vector<int>{1, 2, 0}));
    for (Hair* hair : tufts)
        hair->setRotation(300);
    // Pointing up and right: the reverse order of place.
    EXPECT_EQ(drawnOrder(layout), (std::vector<int>{0, 2, 1}));
    // One tuft turned into the lower half-turn draws above every upward one.
    tufts[1]->setRotation(120);
    EXPECT_EQ(drawnOrder(layout).back(), 1);
    // A root tuft is always at the bottom, at rotation 0.
    tufts[2]->gotoHairRootMode();
    EXPECT_EQ(drawnOrder(layout).front(), 2);
    EXPECT_EQ(tufts[2]->getZOrder(), 0);
    EXPECT_FLOAT_EQ(tufts[2]->getRotation(), 0);
    tufts[2]->setRotation(150);
    EXPECT_EQ(tufts[2]->getZOrder(), 0);
    tufts[2]->rotateOneStep(300, 1);
    EXPECT_EQ(tufts[2]->getZOrder(), 0);
}

}  // namespace
}  // namespace hairtest
