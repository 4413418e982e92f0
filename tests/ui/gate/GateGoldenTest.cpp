// The open parental gate drawn on real GL over a plain scene: the darkened window,
// the gate's card with the number it asks for, the bird and the close button.
// Compared with tests/golden/gate/gate_open.png.
#include <gtest/gtest.h>

#include "../menus/UiFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "tests/support/GoldenImage.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRForParent.h"

using namespace platform;

namespace {

class GateGoldenTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        REQUIRE_GL();
        UiFixture::SetUp();
        ZRForParent::s_isShowing = -1;
    }
    void TearDown() override {
        UiFixture::TearDown();
        ZRForParent::s_isShowing = -1;
    }
};

TEST_F(GateGoldenTest, OpenGateShowsItsNumberAndBird) {
    scene()->addChild(LayerColor::create(Color4B(120, 200, 240, 255), 768, 1024));
    Node* parent = Node::create();
    scene()->addChild(parent);
    ASSERT_TRUE(ZRForParent::show(parent, 1, nullptr, 0, nullptr, 0));
    ZRForParent* gate = ZRForParent::current();
    ASSERT_NE(gate, nullptr);
    run(0.6f);

    scene()->setScale(0.5f);
    scene()->setAnchorPoint(Point(0, 0));
    scene()->setPosition(0, 0);
    Image* image = rendertest::renderToImage(scene(), 384, 512);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(image, "gate/gate_open", 3));
}

}  // namespace
