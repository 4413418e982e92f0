// A JSON layout drawn on headless GL: pictures placed about the panel's centre
// with their scale, rotation, flip, tint and opacity, a clipped inner panel, and
// the same layout half way through a timeline.
#include <gtest/gtest.h>

#include <string>

#include "JsonLayoutFixture.h"
#include "RenderTestSupport.h"
#include "layout/QZLayerJson.h"
#include "tests/support/GoldenImage.h"

using jsontest::layoutFile;
using jsontest::widget;

namespace {

class JsonGolden : public jsontest::JsonLayoutTest {
protected:
    // Writes the three pictures and loads one layout that both tests share, so a change to a
    // widget here alters both golden images.
    QZLayerJson* loadScene() {
        writePicture("ui/red.png", 16, 16, platform::Color4B(220, 40, 40, 255));
        writePicture("ui/blue.png", 12, 8, platform::Color4B(40, 60, 220, 255));
        // A white picture shows the tint unchanged: multiplied by (40, 200, 60) it gives that very
        // colour.
        writePicture("ui/white.png", 16, 16, platform::Color4B(255, 255, 255, 255));
        // Children are placed from the panel's centre, (32,24) in a 64 by 48 panel, so "red" at
        // (-16,8) lands at (16,32). The inner panel is 20 by 8, and its child at (-10,-4) starts
        // in its lower left corner. That picture is 16 high, so its upper half must be clipped
        // away.
        return load(layoutFile(
            widget("Panel", R"("width": 64, "height": 48)",
                   {widget("ImageView", R"("name": "red", "x": -16, "y": 8, "rotation": 45,
                        "fileNameData": {"path": "ui/red.png"})"),
                    widget("ImageView", R"("name": "blue", "x": 14, "y": 10, "scaleX": 2, "opacity": 128,
                        "fileNameData": {"path": "ui/blue.png"}, "ZOrder": 2)"),
                    widget("Button", R"("name": "tinted", "x": 16, "y": -12, "colorR": 40, "colorG": 200,
                        "colorB": 60, "normalData": {"path": "ui/white.png"})"),
                    widget("Panel", R"("name": "clip", "x": -28, "y": -20, "width": 20, "height": 8,
                        "anchorPointX": 0, "anchorPointY": 0, "clipAble": true)",
                           {widget("ImageView", R"("name": "clipped", "anchorPointX": 0, "anchorPointY": 0,
                                "x": -10, "y": -4, "fileNameData": {"path": "ui/white.png"})")})}),
            R"({"actionlist": [{"name": "slide", "unittime": 0.1, "actionnodelist": [
                {"name": "red", "actionframelist": [
                    {"frameid": 0, "positionx": -16, "positiony": 8, "rotation": 45},
                    {"frameid": 10, "positionx": 16, "positiony": 8, "rotation": 0, "scalex": 0.5,
                     "scaley": 0.5, "opacity": 64}]}]}]})"));
    }
};

TEST_F(JsonGolden, LayoutDrawsItsWidgets) {
    REQUIRE_GL();
    QZLayerJson* layer = loadScene();
    ASSERT_NE(layer, nullptr);
    // The image has the panel's size, and the opaque black ground makes the half transparent
    // "blue" come out darker.
    platform::Image* image = rendertest::renderToImage(layer, 64, 48, platform::Color4F(0, 0, 0, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(image, "layout_json/widgets", 3));
}

TEST_F(JsonGolden, TimelineHalfWay) {
    REQUIRE_GL();
    QZLayerJson* layer = loadScene();
    ASSERT_NE(layer, nullptr);
    // The timeline runs from frame 0 to frame 10 at 0.1 seconds a frame, one second in all.
    layer->playAnimation("slide", true);
    // Half a second is 30 steps of 1/60 s, which stops "red" midway in time between its two key
    // frames.
    step(0.5f);
    platform::Image* image = rendertest::renderToImage(layer, 64, 48, platform::Color4F(0, 0, 0, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(goldentest::matchesGolden(image, "layout_json/timeline_half", 3));
}

}  // namespace
