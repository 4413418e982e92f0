// The pink age dialog drawn on real GL with two digits entered: the darkened
// window, the pad, the display with "12" and the Cancel button now shown.
// Compared with tests/golden/survey/age_pink_12.png.
#include <gtest/gtest.h>

#include "../menus/UiFixture.h"
#include "RenderTestSupport.h"
#include "layout/QZLayerJson.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "tests/support/GoldenImage.h"
#include "ui/ZRPlayerSurvey.h"

using namespace platform;

namespace {

class SurveyGoldenTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        REQUIRE_GL();
        UiFixture::SetUp();
    }
};

TEST_F(SurveyGoldenTest, AgeDialogWithTwoDigits) {
    scene()->addChild(LayerColor::create(Color4B(240, 230, 120, 255), 768, 1024));
    Node* parent = Node::create();
    scene()->addChild(parent);
    ZRPlayerSurvey* survey = ZRPlayerSurvey::showDialog(ZRSurveyTypeAgePink, parent, 1, nullptr);
    ASSERT_NE(survey, nullptr);
    run(0.6f);
    tapNode(survey->getLayout()->getSubNodeByKey("num1"));
    tapNode(survey->getLayout()->getSubNodeByKey("num2"));
    run(0.3f);  // the buttons' press effect settles

    scene()->setScale(0.5f);
    scene()->setAnchorPoint(Point(0, 0));
    scene()->setPosition(0, 0);
    Image* image = rendertest::renderToImage(scene(), 384, 512);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(image, "survey/age_pink_12", 3));
}

}  // namespace
