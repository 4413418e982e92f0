// A wheel of six pictures 60° apart drawn as the screen shows it (320 × 512 pixels
// showing 640 × 1024 points of the 768 × 1024 design), before and after the second
// item is selected: it turns to the top and slides out, and the turned wheel shows
// one item more. Compared with tests/golden/ui/wheel/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CaptureFixture.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ResourcePack.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "ui/QZWheelItem.h"
#include "ui/QZWheelLayer.h"

using namespace platform;

namespace {

constexpr int kTolerance = 3;
constexpr float kRadius = 220;

// Six items, each a different button picture kRadius out along its spoke, on a dark backdrop.
Scene* wheelScene(QZWheelLayer** out) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 30, 50, 255), 768, 1024));
    QZWheelLayer* wheel = QZWheelLayer::create();
    if (!wheel) return nullptr;
    std::vector<QZWheelItem*> items;
    for (const char* file : {"button/camera.png", "button/home.png", "button/rate.png", "button/award.png",
                             "button/menu.png", "button/music_def_on.png"}) {
        QZLayer* spoke = QZLayer::create();
        QZSprite* content = QZSprite::create(file);
        if (!spoke || !content) return nullptr;
        content->setPosition(384 + kRadius, 512);
        spoke->addChild2(content);
        items.push_back(QZWheelItem::create(spoke, content));
    }
    if (!wheel->initWithItems(items, 60, 150, Color3B(166, 166, 166), 50)) return nullptr;
    wheel->setPosition(384, 512);
    scene->addChild(wheel);
    *out = wheel;
    return scene;
}

}  // namespace

TEST_F(CaptureTest, WheelShowsItsItemsAndTurnsTheSelectedOneToTheTop) {
    REQUIRE_CAPTURE_GL();
    ASSERT_TRUE(testsupport::useResourcePack());
    QZWheelLayer* wheel = nullptr;
    Scene* scene = wheelScene(&wheel);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(capturetest::drawFrame(scene), "ui/wheel/at_rest", kTolerance));

    scene = wheelScene(&wheel);
    ASSERT_NE(scene, nullptr);
    wheel->setSelectedItem(1);  // spoke -30: the wheel turns to -60
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    for (int i = 0; i < 30; ++i)
        director->stepFrame(1.0f / 60);  // both the turn and the slide are over
    EXPECT_FLOAT_EQ(wheel->getCurrentRotate(), -60);
    EXPECT_TRUE(
        goldentest::matchesGolden(capturetest::drawFrame(scene), "ui/wheel/second_selected", kTolerance));
}
