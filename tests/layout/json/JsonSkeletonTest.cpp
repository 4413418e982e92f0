// Skeleton widgets: the files come from a JSON text inside the options; skeletons
// of one file in a layout share one copy of its data (which outlives whichever
// node is removed first); cached data is used when the cache has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "JsonLayoutFixture.h"
#include "layout/QZLayerJson.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/Skin.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "skeleton/QZSkeletonData.h"
#include "skeleton/QZSkeletonDataCache.h"

using jsontest::layoutFile;
using jsontest::widget;

namespace fs = std::filesystem;

namespace {

// Loads layouts whose widgets carry a skeleton's file names as JSON text inside a string option,
// and checks the nodes the layer makes of them. The fixture puts the skeleton files in place
// before a test loads anything; skeletonWidget and kFiles then build the text that load reads.
// From there the tests follow the skeleton data: shared by two nodes, outliving one of them, or
// taken from the cache.
class JsonSkeleton : public jsontest::JsonLayoutTest {
protected:
    // copy_file throws when its target is already there, so each test needs a folder that does not
    // hold these files yet.
    void SetUp() override {
        JsonLayoutTest::SetUp();
        fs::create_directories(dir() + "/skeletons");
        for (const char* name : {"fixture.json", "fixture.atlas", "fixture.png"}) {
            fs::copy_file(std::string(SKELETAL_FIXTURES) + "/" + name, dir() + "/skeletons/" + name);
        }
    }

    // The property is JSON that travels as a string within JSON, so {"Skin": "big"} is written as
    // {\"Skin\": \"big\"}. Quotes are the one character escaped, so a property must hold no
    // backslash or line break. The extra members come without a leading comma.
    static std::string skeletonWidget(const std::string& name, const std::string& property,
                             const std::string& extra = "") {
        std::string escaped;
        for (char c : property)
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        return widget("ZRSpineView", "\"name\": \"" + name + "\", \"customProperty\": \"" + escaped + "\"" +
                                         (extra.empty() ? "" : ", " + extra));
    }
};

// The braces are left out so that a test can add members, such as a skin, before it closes the
// object.
constexpr const char* kFiles = R"("JsonFile": "skeletons/fixture.json", "AtlasFile": "skeletons/fixture.atlas")";

TEST_F(JsonSkeleton, TwoSkeletonsOfOneFileShareItsDataAndEitherMayGoFirst) {
    QZLayerJson* layer = load(layoutFile(widget(
        "Panel", R"("width": 100, "height": 100)",
        {skeletonWidget("first",
               std::string("{") + kFiles + R"(, "Skin": "big", "Animation": "wave", "AniLoop": true})",
               R"("x": 10, "ignoreSize": false, "width": 30, "height": 40)"),
         skeletonWidget("second", std::string("{") + kFiles + "}"),
         skeletonWidget("noAtlas", R"({"JsonFile": "skeletons/fixture.json"})"),
         skeletonWidget("badFiles", R"({"JsonFile": "skeletons/none.json", "AtlasFile": "skeletons/fixture.atlas"})")})));
    ASSERT_NE(layer, nullptr);
    QZSkeletonAnimation* first = layer->getSubSkeletonByKey("first");
    QZSkeletonAnimation* second = layer->getSubSkeletonByKey("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(layer->getSubSkeletonByKey("noAtlas"), nullptr);
    EXPECT_EQ(layer->getSubSkeletonByKey("badFiles"), nullptr);
    // Four widgets go in and two nodes come out: a skeleton that names no atlas, or a file that
    // cannot be loaded, leaves no node, yet the layer itself is still made.
    EXPECT_EQ(layer->getSubNodeCount(), 2);
    EXPECT_TRUE(log_->contains("cannot load skeleton skeletons/none.json"));

    // Checked first because two null pointers would also pass the comparison below.
    EXPECT_NE(first->getSkeletonData(), nullptr);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    // The x of 10 counts from the centre of the 100 x 100 panel, so 50 + 10 = 60; no y is given,
    // which leaves 50.
    EXPECT_EQ(first->getPosition(), platform::Point(60, 50));
    ASSERT_NE(first->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(first->getSkeleton()->getSkin()->getName(), "big");
    ASSERT_NE(first->getCurrent(0), nullptr);
    EXPECT_EQ(first->getCurrent(0)->getAnimationName(), "wave");
    EXPECT_TRUE(first->getCurrent(0)->getLoop());
    EXPECT_EQ(second->getCurrent(0), nullptr);
    EXPECT_FALSE(first->clickEffect);

    // The first made goes first; the second still runs on live data (AddressSanitizer watches).
    layer->removeSubNode("first", true);
    // Drops any reference the pool still holds, so that the pool alone does not keep the first
    // node alive.
    pool_.drain();
    second->playAnimation("jump", true);
    second->update(0.1f);
    EXPECT_EQ(second->getCurrent(0)->getAnimationName(), "jump");
}

TEST_F(JsonSkeleton, CachedDataIsUsedWhenTheCacheHasTheFile) {
    // The cache must be filled before the load, and under the same file name that kFiles gives.
    QZSkeletonData* cached =
        QZSkeletonDataCache::getInstance()->addSkeletonData("skeletons/fixture.json", "skeletons/fixture.atlas");
    ASSERT_NE(cached, nullptr);
    QZLayerJson* layer = load(layoutFile(
        widget("Panel", R"("width": 10, "height": 10)",
               {skeletonWidget("a", std::string("{") + kFiles + "}"), skeletonWidget("b", std::string("{") + kFiles + "}")})));
    ASSERT_NE(layer, nullptr);
    for (const char* key : {"a", "b"}) {
        QZSkeletonAnimation* node = layer->getSubSkeletonByKey(key);
        ASSERT_NE(node, nullptr) << key;
        // The holder must be the cached object itself, not a second one read from the same file.
        EXPECT_EQ(node->getSkeletonDataHolder(), cached) << key;
        EXPECT_EQ(node->getSkeletonData(), cached->getSkeletonData()) << key;
    }
}

// The touch area is laid around the anchor the layout gives, whatever that anchor is;
// a kept size of 30 x 40 always covers 30 x 40 points of the node.
TEST_F(JsonSkeleton, KeptSizeTouchAreaSitsAroundTheLayoutsAnchor) {
    // The anchor text starts with a comma because it is appended after the height. The expected
    // origin is minus the anchor times the size: anchor (1, 0.25) on 30 x 40 gives (-30, -10).
    struct Case {
        const char* anchor;
        platform::Rect touch;
    } cases[] = {
        {"", platform::Rect(-15, -20, 30, 40)},  // centred by default
        {R"(, "anchorPointX": 0, "anchorPointY": 0)", platform::Rect(0, 0, 30, 40)},
        {R"(, "anchorPointX": 1, "anchorPointY": 0.25)", platform::Rect(-30, -10, 30, 40)},
    };
    for (const Case& c : cases) {
        QZLayerJson* layer = load(layoutFile(
            widget("Panel", R"("width": 100, "height": 100)",
                   {skeletonWidget("pet", std::string("{") + kFiles + "}",
                          std::string(R"("ignoreSize": false, "width": 30, "height": 40)") + c.anchor)})));
        ASSERT_NE(layer, nullptr) << c.anchor;
        QZSkeletonAnimation* pet = layer->getSubSkeletonByKey("pet");
        ASSERT_NE(pet, nullptr) << c.anchor;
        const platform::Rect& touch = pet->getCustomizeTouchRect();
        EXPECT_FLOAT_EQ(touch.origin.x, c.touch.origin.x) << c.anchor;
        EXPECT_FLOAT_EQ(touch.origin.y, c.touch.origin.y) << c.anchor;
        EXPECT_FLOAT_EQ(touch.size.width, 30) << c.anchor;
        EXPECT_FLOAT_EQ(touch.size.height, 40) << c.anchor;
    }
}

}  // namespace
