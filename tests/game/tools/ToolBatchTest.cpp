// How the wet hair is drawn: every tuft of a hair layout with its water drops falling
// goes out in one draw call, the drops still the tuft's own child, drawn right after
// it; and the layout's pixels, and the whole screen's under the drier with the dye
// bottles in the bar, are the same as with one texture a batch.
#include "ToolsFixture.h"

#include "RenderTestSupport.h"
#include "game/Hair.h"
#include "game/HairWaterParticle.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"

using namespace platform;

namespace toolstest {
namespace {

class ToolBatchTest : public ToolsFixture {
protected:
    // Every tuft wet, its drops bursting.
    void soakEveryTuft() {
        for (Hair* hair : salon_->getHairs()) {
            for (int i = 0; i < 60; ++i)
                hair->changeHairToGrayOneStep();
            if (!hair->getChildByTag(Hair::kTagWaterDrops))
                hair->addChild(HairWaterParticle::create(), 0, Hair::kTagWaterDrops);
            auto* water = static_cast<HairWaterParticle*>(hair->getChildByTag(Hair::kTagWaterDrops));
            water->getEmitter()->resetSystem();
        }
        run(0.35f);  // drops come some nine a second
    }
    // The layout drawn where it sits on the screen; the draw calls it took.
    Image* drawLayout(QZLayerPList* layout, unsigned& drawCalls) {
        GLRenderer* gl = GLRenderer::current();
        RenderTexture* target = RenderTexture::create(768, 1024);
        if (!gl || !target) return nullptr;
        target->beginWithClear(0, 0, 0, 0);
        const unsigned before = gl->getDrawCallCount();
        layout->visit(gl, layout->getParent()->nodeToWorldTransform());
        target->end();
        drawCalls = gl->getDrawCallCount() - before;
        Image* image = target->newImage(true);
        if (image) image->autorelease();
        return image;
    }
    static int differingPixels(Image* a, Image* b) {
        int differing = 0;
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x)
                if (a->getPixel(x, y) != b->getPixel(x, y)) ++differing;
        return differing;
    }
};

TEST_F(ToolBatchTest, EachHairLayoutWithItsWaterDropsDrawsInOneCall) {
    soakEveryTuft();
    GLRenderer* gl = GLRenderer::current();
    ASSERT_NE(gl, nullptr);
    gl->setTextureSlotsEnabled(true);
    ASSERT_TRUE(gl->isTextureSlotsEnabled());
    for (QZLayerPList* layout : {salon_->getBackHairLayer(), salon_->getFrontHairLayer()}) {
        int wetTufts = 0;
        for (Node* child : layout->getChildren()) {
            Hair* hair = dynamic_cast<Hair*>(child);
            if (!hair || !hair->isVisible()) continue;
            auto* water = dynamic_cast<HairWaterParticle*>(hair->getChildByTag(Hair::kTagWaterDrops));
            ASSERT_NE(water, nullptr) << "the drops stay the tuft's child";
            EXPECT_GT(water->getEmitter()->getParticleCount(), 0u);
            ++wetTufts;
        }
        ASSERT_GE(wetTufts, 4);
        SCOPED_TRACE(wetTufts);

        gl->setTextureSlotsEnabled(false);
        unsigned apartCalls = 0;
        Image* apart = drawLayout(layout, apartCalls);
        gl->setTextureSlotsEnabled(true);
        unsigned togetherCalls = 0;
        Image* together = drawLayout(layout, togetherCalls);
        ASSERT_TRUE(apart && together);

        // One texture a batch: the drops part the tufts, tuft and drops in turn.
        EXPECT_GE(apartCalls, unsigned(2 * wetTufts));
        EXPECT_EQ(togetherCalls, 1u);
        EXPECT_EQ(differingPixels(apart, together), 0);
    }
}

TEST_F(ToolBatchTest, TheDrierOverWetHairLooksTheSameInFewerDrawCalls) {
    soakEveryTuft();
    selectTool(Haircut::kToolDrier);
    showPage(3);  // twelve dye bottles, twelve pictures
    const std::vector<Point> across = acrossHair(10, 0.5f);
    const Point middle = across[across.size() / 2];
    Touch* finger = touches_.down(9, middle.x, middle.y);
    run(0.3f);  // blowing: drier particles out, bubbles gone, tufts drying
    GLRenderer* gl = GLRenderer::current();
    ASSERT_NE(gl, nullptr);
    Node* scene = director()->getRunningScene();
    unsigned calls[2] = {0, 0};
    Image* shots[2] = {nullptr, nullptr};
    for (bool slots : {false, true}) {
        gl->setTextureSlotsEnabled(slots);
        const unsigned before = gl->getDrawCallCount();
        shots[slots] = rendertest::renderToImage(scene, 768, 1024, Color4F(0, 0, 0, 1));
        calls[slots] = gl->getDrawCallCount() - before;
    }
    ASSERT_TRUE(shots[0] && shots[1]);
    EXPECT_EQ(differingPixels(shots[0], shots[1]), 0);
    EXPECT_GT(calls[0], 40u) << "one texture a batch";
    EXPECT_LE(calls[1], 8u) << "eight pictures a batch";
    touches_.up(finger);  // the frame after lets the shots go
    step(1.0f / 60);
}

}  // namespace
}  // namespace toolstest
