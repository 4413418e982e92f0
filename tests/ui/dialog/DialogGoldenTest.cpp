// A popped-in dialog drawn on real GL over a striped scene: the black mask at
// opacity 150 darkens the whole window evenly, and the body with its button sits
// undarkened in the middle. Compared with tests/golden/dialog/modal_shown.png.
#include <gtest/gtest.h>

#include "../menus/UiFixture.h"
#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

namespace {

class DialogGoldenTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        REQUIRE_GL();
        UiFixture::SetUp();
    }
};

TEST_F(DialogGoldenTest, MaskDarkensEverythingButTheContent) {
    const Color4B stripes[] = {Color4B(255, 255, 255, 255), Color4B(250, 200, 60, 255),
                               Color4B(80, 170, 240, 255), Color4B(120, 220, 130, 255)};
    for (int i = 0; i < 4; ++i) {
        LayerColor* stripe = LayerColor::create(stripes[i], 192, 1024);
        stripe->setPosition(192.0f * i, 0);
        scene()->addChild(stripe);
    }
    QZSprite* body = QZSprite::create("infoDialog/bg.png");
    ASSERT_NE(body, nullptr);
    body->setPosition(384, 512);
    QZSprite* button = QZSprite::create("infoDialog/rateUs.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(220, 70);
    body->addChild(button);
    ZRModalDialog* dialog = ZRModalDialog::create(body);
    ASSERT_NE(dialog, nullptr);
    scene()->addChild(dialog, 10);
    step(1.0f / 60);
    dialog->show(ZRModalDialogAnimationPop);
    for (int i = 0; i < 12; ++i)
        step(0.05f);
    ASSERT_EQ(dialog->getMaskLayer()->getOpacity(), ZRModalDialog::kMaskOpacity);

    Image* image = rendertest::quarterShot(scene(), Color4F(0, 0, 0, 0));
    ASSERT_NE(image, nullptr);
    // Left stripe, white under the mask: 255 × (1 − 150/255) ≈ 105.
    const Color4B dimmed = image->getPixel(4, 4);
    EXPECT_NEAR(dimmed.r, 105, 3);
    EXPECT_NEAR(dimmed.g, 105, 3);
    EXPECT_TRUE(rendertest::matchesGolden(image, "dialog/modal_shown", 3));
}

}  // namespace
