// Tufts drawn on real GL: two tufts pointing up and right stack in the reverse
// order of their place, a tuft pointing down draws over both, and a root tuft lies
// under everything. Compared with tests/golden/hair/stacking.png; the overlaps are
// also checked pixel by pixel from the tufts' own geometry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "RenderTestSupport.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "tests/support/PictureFolder.h"

using platform::Color4B;
using platform::Point;

namespace {

constexpr int kSize = 128;
constexpr int kTolerance = 2;
const Color4B kRed(230, 40, 40, 255), kGreen(40, 200, 60, 255), kBlue(40, 60, 230, 255),
    kGrey(160, 160, 160, 255), kBackground(20, 20, 20, 255);

class HairGolden : public testsupport::PictureFolderTest {
protected:
    void SetUp() override {
        if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
        ASSERT_NO_FATAL_FAILURE(PictureFolderTest::SetUp());
        writePicture("haircut/model1/hairs/long/001.png", 70, 14, kRed);
        writePicture("haircut/model1/hairs/long/002.png", 70, 14, kGreen);
        writePicture("haircut/model1/hairs/long/003.png", 70, 14, kBlue);
        writePicture("haircut/model1/hairs/root/001.png", 30, 30, kGrey);
        g_modelNo = 1;
        info_.normalAnchor = Point(0.05f, 0.5f);
        info_.rootAnchor = Point(0.5f, 0.5f);
    }

    Hair* tuft(int colour, Point position, float rotation, int place) {
        Hair* hair = Hair::create("haircut/model1/hairs/long/00" + std::to_string(colour) + ".png", &info_,
                                  true, colour);
        hair->setHairColorNo(colour);
        hair->setAnchorPoint(info_.normalAnchor);
        hair->setPosition(position);
        hair->setDefaultZOrderX(place);
        hair->setDefaultZOrderY(place);
        hair->setRotation(rotation);
        return hair;
    }

    HairInfo info_;
};

enum class Cover { Inside, Outside, Edge };

// Pixels near a tuft's edge are left out, so edge filtering plays no part.
Cover cover(Hair* hair, Point world) {
    Point p = hair->convertToNodeSpace(world);
    const platform::Size& s = hair->getContentSize();
    auto within = [&](float m) { return p.x > m && p.y > m && p.x < s.width - m && p.y < s.height - m; };
    if (within(1.5f)) return Cover::Inside;
    return within(-1.5f) ? Cover::Edge : Cover::Outside;
}

TEST_F(HairGolden, TuftsStackByDirectionAndPlace) {
    platform::Node* scene = platform::LayerColor::create(kBackground, kSize, kSize);
    Hair* red = tuft(1, Point(20, 30), 300, 10);    // up and right, nearer the edges: on top of green
    Hair* green = tuft(2, Point(26, 28), 300, 20);  // up and right
    Hair* blue = tuft(3, Point(30, 110), 70, 30);   // down and right: over both
    Hair* root = tuft(1, Point(64, 64), 0, 40);
    root->gotoHairRootMode();
    for (Hair* hair : {blue, red, root, green})  // arrival order must not matter
        scene->addChild(hair);
    EXPECT_GT(red->getZOrder(), green->getZOrder());
    EXPECT_GT(blue->getZOrder(), red->getZOrder());
    EXPECT_EQ(root->getZOrder(), 0);

    platform::Image* image = rendertest::renderToImage(scene, kSize, kSize);
    ASSERT_NE(image, nullptr);
    // Where tufts overlap, the one latest in drawing order must show.
    Hair* const order[] = {root, green, red, blue};
    const Color4B colours[] = {kGrey, kGreen, kRed, kBlue};
    int overlaps = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Point world(x + 0.5f, y + 0.5f);
            int top = -1, covering = 0;
            bool edge = false;
            for (int i = 0; i < 4; ++i) {
                Cover c = cover(order[i], world);
                edge = edge || c == Cover::Edge;
                if (c == Cover::Inside) {
                    top = i;
                    ++covering;
                }
            }
            if (edge || covering < 2) continue;
            ++overlaps;
            Color4B got = image->getPixel(x, kSize - 1 - y);
            const Color4B& want = colours[top];
            ASSERT_TRUE(std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
                        std::abs(got.b - want.b) <= kTolerance)
                << "overlap at " << x << "," << y << " shows " << int(got.r) << "," << int(got.g) << ","
                << int(got.b) << " not tuft " << top;
        }
    }
    EXPECT_GT(overlaps, 100) << "the scene must overlap its tufts";
    EXPECT_TRUE(rendertest::matchesGolden(image, "hair/stacking", kTolerance));
}

}  // namespace
