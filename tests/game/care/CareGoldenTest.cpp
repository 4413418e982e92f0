// Care drawn on real GL: a brown tuft cut by the scissors while its piece and
// powder fall, above a tuft grey from the shower with shampoo bubbles on it.
// Compared with tests/golden/care/cut_and_wash.png.
#include "CareFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace caretest {
namespace {

class CareGoldenTest : public CareFixture {};

TEST_F(CareGoldenTest, ACutPieceFallsBesideAWetLatheredTuft) {
    front_->setScale(1);  // bubbles at their own size, as in the salon
    Hair* cut = makeTuft(0, Point(230, 600));
    Hair* washed = makeTuft(0, Point(230, 470));
    cut->setHairColorNo(3);
    cut->loadNewSpriteTexture(cut->getCurrentStatusHairFileName(false));

    useShower(20);
    stroke({along(washed, 0.5f), along(washed, 0.5f), along(washed, 0.6f)});
    run(0.2f);  // it has swung down under the water; put it back for the picture
    washed->setRotation(0);
    for (int i = 0; i < 40; ++i)
        washed->changeHairToGrayOneStep();
    useShampoo();
    stroke({along(washed, 0.3f), along(washed, 0.3f), along(washed, 0.5f), along(washed, 0.7f), along(washed, 0.9f)},
           0.15f);
    ASSERT_EQ(washed->getBubbleCount(), 4);
    run(0.35f);  // the bubbles have grown in

    useBlade(Hair::kKindScissors);
    stroke({along(cut, 0.6f) + Point(0, 120), along(cut, 0.6f)});
    run(0.25f);

    scene_->setAnchorPoint(Point(0, 0));
    scene_->setPosition(Point(-200, -380));
    Image* shot = rendertest::renderToImage(scene_, 320, 300, Color4F(0.93f, 0.9f, 0.85f, 1));
    scene_->setPosition(Point(0, 0));
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "care/cut_and_wash", 6));
}

}  // namespace
}  // namespace caretest
