// The colour of each dab: fixed, a random entry of the list, random RGB, or a
// gradient stepping through the list; and the backup the canvas uses to redraw
// a smoothed stroke in the colours it started with.
#include <set>

#include "PaintFixture.h"
#include "platform/render/nodes/RenderTexture.h"

using namespace platform;
using namespace painttest;

namespace {

const Color3B kA(0, 0, 0);
const Color3B kB(200, 100, 40);
const Color3B kC(10, 250, 90);

class PenColourTest : public PenTest {
protected:
    PenColourTest() : PenTest(32) {}
    std::vector<Color3B> colours() const {
        std::vector<Color3B> out;
        for (const Dab& d : pen_->dabs)
            out.push_back(d.colour);
        return out;
    }
};

TEST_F(PenColourTest, AGradientSpansStepsPlusOneDabsAndRepeatsEachPairsEnd) {
    const Color3B list[] = {kA, kB};
    pen_->setPenColorArray(list, 2);
    pen_->setSmoothPenColorEveryPoint(true, 4);
    pen_->setSmoothPenColor(0, 0);
    EXPECT_EQ(pen_->getPenColor(0), kA);
    pen_->drawLine(Point(0, 0), Point(9, 0));  // ten dabs
    EXPECT_EQ(colours(), (std::vector<Color3B>{{50, 25, 10},
                                               {100, 50, 20},
                                               {150, 75, 30},
                                               kB,
                                               kB,
                                               {150, 75, 30},
                                               {100, 50, 20},
                                               {50, 25, 10},
                                               kA,
                                               kA}));
}

TEST_F(PenColourTest, SettingTheGradientPositionWrapsLargeStepsIntoTheList) {
    const Color3B list[] = {kA, kB, kC};
    pen_->setPenColorArray(list, 3);
    pen_->setSmoothPenColorEveryPoint(true, 4);
    struct Case {
        long long index, step;
        int wantIndex, wantStep;
    } cases[] = {
        {0, 0, 0, 0},  {1, 4, 1, 4}, {2, -3, 2, -3},  // within one pair: as given
        {0, 9, 2, 1},                                 // 9 = 2 pairs and 1
        {0, 8, 2, 4},                                 // a zero remainder is raised to a full pair
        {0, -6, 2, 2},                                // −6: back one pair, then −2 + 4
        {2, 13, 2, 1},                                // wraps past the end of the list
        {7, 1, 1, 1},                                 // an index outside the list wraps too
        {-1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        pen_->setSmoothPenColor(c.index, c.step);
        EXPECT_EQ(pen_->getSmoothIndex(), c.wantIndex) << c.index << "," << c.step;
        EXPECT_EQ(pen_->getSmoothStep(), c.wantStep) << c.index << "," << c.step;
    }
    pen_->setSmoothPenColor(1, 2);
    EXPECT_EQ(pen_->getPenColor(0), Color3B(105, 175, 65)) << "halfway from B to C";
}

TEST_F(PenColourTest, RandomColoursComeFromTheListOrFromRandomRGB) {
    const Color3B list[] = {kA, kB, kC};
    pen_->setPenColorArray(list, 3);
    pen_->setRandomPenColorEveryPoint(true);
    pen_->drawLine(Point(0, 0), Point(59, 0));
    std::set<int> seen;
    for (const Color3B& c : colours()) {
        int which = c == kA ? 0 : c == kB ? 1 : c == kC ? 2 : -1;
        EXPECT_NE(which, -1);
        seen.insert(which);
    }
    EXPECT_EQ(seen.size(), 3u);

    // Without a list: red, green and blue drawn in that order from the generator.
    pen_->releasePenColorArray();
    pen_->dabs.clear();
    srand48(5);
    pen_->drawLine(Point(0, 0), Point(4, 0));
    srand48(5);
    std::vector<Color3B> expected;
    for (int i = 0; i < 5; ++i) {
        Color3B c;
        c.r = static_cast<uint8_t>(lrand48() % 256);
        c.g = static_cast<uint8_t>(lrand48() % 256);
        c.b = static_cast<uint8_t>(lrand48() % 256);
        expected.push_back(c);
    }
    EXPECT_EQ(colours(), expected);
}

TEST_F(PenColourTest, ColourListsAreCopiedAndOperationsWithoutOneAreHarmless) {
    Color3B list[] = {kA, kB};
    pen_->setPenColorArray(list, 2);
    list[0] = kC;  // the pen keeps its own copy
    pen_->setSmoothPenColorEveryPoint(true, 4);
    pen_->setSmoothPenColor(0, 0);
    EXPECT_EQ(pen_->getPenColor(0), kA);
    EXPECT_EQ(pen_->getPenColorCount(), 2);

    pen_->setPenColorArray(nullptr, 5);
    EXPECT_EQ(pen_->getPenColorCount(), 0);
    pen_->setPenColor(kB, 0);
    pen_->nextSmoothPenColor(0);
    pen_->setSmoothPenColor(3, 99);
    EXPECT_EQ(pen_->getPenColor(0), kB);
    pen_->setSmoothPenColorEveryPoint(true, 0);  // no division by a zero step count
    EXPECT_EQ(pen_->getSmoothSteps(), 1);
    pen_->drawLine(Point(0, 0), Point(3, 0));
    EXPECT_EQ(pen_->dabs.size(), 4u);
}

TEST_F(PenColourTest, BackupAndRestoreBringBackColourAndGradientPosition) {
    const Color3B list[] = {kA, kB};
    pen_->setPenColorArray(list, 2);
    pen_->setSmoothPenColorEveryPoint(true, 4);
    pen_->setSmoothPenColor(0, 1);
    Color3B start = pen_->getPenColor(0);
    pen_->backupPenColor();
    pen_->drawLine(Point(0, 0), Point(6, 0));
    std::vector<Color3B> first = colours();
    pen_->restorePenColor();
    EXPECT_EQ(pen_->getPenColor(0), start);
    EXPECT_EQ(pen_->getSmoothIndex(), 0);
    EXPECT_EQ(pen_->getSmoothStep(), 1);
    pen_->dabs.clear();
    pen_->drawLine(Point(0, 0), Point(6, 0));
    EXPECT_EQ(colours(), first) << "the same stroke again gets the same colours";
}

}  // namespace
