/*
 * Builds skeletons from short JSON strings or the shared fixture, poses them, and compares bones,
 * slots and region corners with numbers worked out by hand. Tests that read world values call
 * updateWorldTransform first, after any change to the skeleton's own position. The region tests
 * need no skeleton: they pass atlas text straight to AtlasAttachmentLoader and check the offsets
 * and texture coordinates that come back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/skeletal/AttachmentLoader.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonJson.h"
#include "tests/platform/skeletal/SkeletalFixture.h"

using namespace platform;
using skeletal_test::FakeTextureSource;
using skeletal_test::LoadedFixture;

namespace {

// Smallest turn between two angles in degrees, from 0 to 180. fmod keeps the sign of a - b, so
// both ends need folding: 179 against -179 gives 358, then -2, then 2.
float angleDifference(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

struct TransformCase {
    const char* what;
    float rootX, rootY, rootRotation, rootScaleX, rootScaleY;
    float childX, childY, childRotation;
    float worldX, worldY, worldRotation;  // worked out by hand
};

class BoneWorldTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(BoneWorldTransformTest, MatchesHandComputedValues) {
    const TransformCase& c = GetParam();
    char json[512];
    // Nine significant digits reproduce a float exactly, while plain %g keeps six and would turn
    // 1.41421356 into 1.41421.
    std::snprintf(
        json, sizeof json,
        R"({"bones": [{"name": "root", "x": %g, "y": %g, "rotation": %g, "scaleX": %g, "scaleY": %g},
                                {"name": "child", "parent": "root", "x": %.9g, "y": %g, "rotation": %g}]})",
        c.rootX, c.rootY, c.rootRotation, c.rootScaleX, c.rootScaleY, c.childX, c.childY, c.childRotation);
    FakeTextureSource textures;
    // One page without regions is enough, since the JSON has bones but no attachments.
    auto atlas = Atlas::createFromText("p.png\n", "");
    SkeletonJson reader(*atlas);
    auto data = reader.readSkeletonData(json);
    ASSERT_TRUE(data) << reader.getError();
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    Bone* child = skeleton.findBone("child");
    ASSERT_NE(child, nullptr);
    EXPECT_NEAR(child->getWorldX(), c.worldX, 1e-4) << c.what;
    EXPECT_NEAR(child->getWorldY(), c.worldY, 1e-4) << c.what;
    // Compared as a turn, because 180 and -180 are the same direction and a plain subtraction
    // would fail the half-turn case.
    EXPECT_LT(angleDifference(child->getWorldRotation(), c.worldRotation), 1e-3) << c.what;
    EXPECT_EQ(skeleton.findBone("root"), skeleton.getRootBone());
}

// First case traced: r = 90, sx = 2, sy = 1 give a = 0, b = -1, c = 2, d = 0, so the child at (10,
// 3) lands on x = -3 + 5 = 2 and y = 20 + 5 = 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoneWorldTransformTest,
    ::testing::Values(
        // x' = a*x + b*y + tx with a = cos r * sx, b = -sin r * sy, c = sin r * sx, d = cos r * sy
        TransformCase{"quarter turn, stretched x", 5, 5, 90, 2, 1, 10, 3, 0, 2, 25, 90},
        TransformCase{"scaled only", 0, 0, 0, 2, 3, 1, 1, 0, 2, 3, 0},
        TransformCase{"half turn", 0, 0, 180, 1, 1, 4, 0, 0, -4, 0, 180},
        TransformCase{"eighth turns add up", 0, 0, 45, 1, 1, 1.41421356f, 0, 45, 1, 1, 90},
        TransformCase{"child turned back", 0, 0, 30, 1, 1, 0, 2, -30, -1, 1.7320508f, 0}));

// The root's quarter turn sends a's (10, 0) to (0, 10), and a then faces 180 degrees, so b's 5
// runs left to (-5, 10). The skeleton's own x of 100 is added to both, giving 100 and 95.
TEST(SkeletonTest, ChainsTransformsThroughGrandchildren) {
    FakeTextureSource textures;
    auto atlas = Atlas::createFromText("p.png\n", "");
    SkeletonJson reader(*atlas);
    auto data = reader.readSkeletonData(R"({"bones": [{"name": "root", "rotation": 90},
        {"name": "a", "parent": "root", "x": 10, "rotation": 90}, {"name": "b", "parent": "a", "x": 5}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.x = 100;
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("a")->getWorldX(), 100, 1e-4);
    EXPECT_NEAR(skeleton.findBone("a")->getWorldY(), 10, 1e-4);
    EXPECT_NEAR(skeleton.findBone("b")->getWorldX(), 95, 1e-4);
    EXPECT_NEAR(skeleton.findBone("b")->getWorldY(), 10, 1e-4);
    EXPECT_LT(angleDifference(skeleton.findBone("b")->getWorldRotation(), 180), 1e-3);
}

TEST(SkeletonTest, PlacesTheFixturesAttachmentsOnTheirBones) {
    LoadedFixture fixture;
    ASSERT_TRUE(fixture.data);
    Skeleton skeleton(*fixture.data);
    skeleton.updateWorldTransform();
    Slot* hand = skeleton.findSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(&hand->getBone(), skeleton.findBone("arm"));
    EXPECT_EQ(hand->getSetupAttachmentName(), "hand");
    ASSERT_NE(hand->getAttachment(), nullptr);
    EXPECT_EQ(hand->getAttachment()->getName(), "hand");
    EXPECT_NEAR(hand->g, 128 / 255.f, 1e-6);

    // The cast is unchecked, so it relies on the fixture's "hand" being a region attachment.
    auto* region = static_cast<RegionAttachment*>(hand->getAttachment());
    float vertices[8];
    region->computeWorldVertices(hand->getBone(), vertices);
    // Corner (10, -4) of the hand, turned 30 degrees about the arm's origin at (4, 6).
    EXPECT_NEAR(vertices[0], 14.660254f, 1e-4);
    // By hand: x = 10 cos 30 + 4 sin 30 + 4 = 14.66 and y = 10 sin 30 - 4 cos 30 + 6 = 7.536.
    EXPECT_NEAR(vertices[1], 7.535898f, 1e-4);
    // Corners are u, v pairs in the same order as the vertices, with v growing downwards. Entries
    // 0 and 1 are the bottom left (16/32, 16/16); entries 4 and 5 are the opposite corner (24/32,
    // 8/16).
    const float* uvs = region->getUVs();
    EXPECT_FLOAT_EQ(uvs[0], 0.5f);  // hand sits at (16, 8) of the 32 x 16 page
    EXPECT_FLOAT_EQ(uvs[1], 1.0f);
    EXPECT_FLOAT_EQ(uvs[4], 0.75f);
    EXPECT_FLOAT_EQ(uvs[5], 0.5f);
}

TEST(SkeletonTest, SwitchesSkinsAndAttachmentsByName) {
    LoadedFixture fixture;
    ASSERT_TRUE(fixture.data);
    Skeleton skeleton(*fixture.data);
    Slot* body = skeleton.findSlot("body");
    Attachment* setupBody = body->getAttachment();
    ASSERT_NE(setupBody, nullptr);

    EXPECT_TRUE(skeleton.setSkin("big"));
    // Compares pointers: the slot must show the very object held by the skin, under slot index 0.
    EXPECT_EQ(body->getAttachment(), fixture.data->findSkin("big")->getAttachment(0, "body"));
    EXPECT_EQ(skeleton.getAttachment("arm", "arm"), fixture.data->getDefaultSkin()->getAttachment(1, "arm"))
        << "what the skin lacks comes from the default skin";
    {
        ScopedLogCapture log;
        // An unknown skin is refused and logged by name, and the skin in use stays as it was.
        EXPECT_FALSE(skeleton.setSkin("missing"));
        EXPECT_TRUE(log.sink().contains("missing"));
    }
    EXPECT_EQ(skeleton.getSkin()->getName(), "big");

    EXPECT_TRUE(skeleton.setAttachment("hand", "hand-open"));
    EXPECT_EQ(skeleton.findSlot("hand")->getAttachment()->getName(), "hand-open");
    // Emptying a slot counts as success, unlike the unknown names below, which return false and
    // log one message each.
    EXPECT_TRUE(skeleton.setAttachment("hand", ""));
    EXPECT_EQ(skeleton.findSlot("hand")->getAttachment(), nullptr);
    ScopedLogCapture log;
    EXPECT_FALSE(skeleton.setAttachment("ghost", "hand"));
    EXPECT_FALSE(skeleton.setAttachment("hand", "ghost"));
    EXPECT_EQ(log.sink().count(), 2u);
    EXPECT_EQ(skeleton.getAttachment("ghost", "hand"), nullptr);
    EXPECT_EQ(skeleton.findBone("ghost"), nullptr);
    EXPECT_EQ(skeleton.findSlot("ghost"), nullptr);

    // The slot was left empty above, so this shows that the setup attachment is put back, not
    // merely kept.
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(skeleton.findSlot("hand")->getAttachment()->getName(), "hand");
}

TEST(RegionAttachmentTest, RecomputesOffsetsAfterEditing) {
    FakeTextureSource textures;
    textures.setSize("tex", 40, 20);
    // A region trimmed from a 40 x 20 original: 30 x 10 pixels placed 6 right, 4 up.
    auto atlas =
        Atlas::createFromText("tex\nr\n  xy: 0, 0\n  size: 30, 10\n  orig: 40, 20\n  offset: 6, 4\n", "");
    ASSERT_TRUE(atlas);
    AtlasAttachmentLoader loader(*atlas);
    // The region is found by the last argument, "r"; the attachment's own name need not match
    // anything in the atlas.
    auto attachment = loader.newRegionAttachment(nullptr, "qzattachment", "r");
    ASSERT_TRUE(attachment);
    EXPECT_FLOAT_EQ(attachment->width, 40);
    // Corners are measured from the centre of the untrimmed picture, hence -20 and -10 before the
    // trim offset is added. The pointer is read again after updateOffset, so the array has to be
    // refreshed in place.
    const float* o = attachment->getOffset();
    EXPECT_FLOAT_EQ(o[RegionAttachment::BottomLeft * 2], -20 + 6);
    EXPECT_FLOAT_EQ(o[RegionAttachment::BottomLeft * 2 + 1], -10 + 4);
    EXPECT_FLOAT_EQ(o[RegionAttachment::TopRight * 2], -14 + 30);
    EXPECT_FLOAT_EQ(o[RegionAttachment::TopRight * 2 + 1], -6 + 10);

    // Stretched over another picture's place: twice as wide, moved and turned.
    attachment->width = 80;
    attachment->x = 100;
    attachment->y = 50;
    attachment->rotation = 90;
    // Edits to the plain fields reach the corners only through this call. The trim stretches with
    // the width: 80 / 40 doubles the 6 to 12.
    attachment->updateOffset();
    // Unturned, bottom left would be (-40 + 12, -10 + 4) = (-28, -6); a quarter turn maps (x, y) to (-y, x).
    EXPECT_NEAR(o[RegionAttachment::BottomLeft * 2], 100 + 6, 1e-4);
    EXPECT_NEAR(o[RegionAttachment::BottomLeft * 2 + 1], 50 - 28, 1e-4);

    EXPECT_FALSE(loader.newRegionAttachment(nullptr, "x", "missing"));
}

TEST(RegionAttachmentTest, MapsRotatedRegionsOntoTheTurnedPixels) {
    FakeTextureSource textures;
    textures.setSize("tex", 100, 100);
    // The size is given unturned, so width and height swap on the page: u ends at (10 + 40) / 100
    // = 0.5 and v at (20 + 30) / 100 = 0.5. Without the swap they would end at 0.4 and 0.6.
    auto atlas = Atlas::createFromText("tex\nr\n  rotate: true\n  xy: 10, 20\n  size: 30, 40\n", "");
    ASSERT_TRUE(atlas);
    AtlasAttachmentLoader loader(*atlas);
    auto attachment = loader.newRegionAttachment(nullptr, "r", "r");
    ASSERT_TRUE(attachment);
    const float* uv = attachment->getUVs();
    // Packed a quarter turn clockwise into 40 x 30 pixels at (10, 20): the picture's
    // bottom-left corner went to the packed top-left, its top-left to the top-right.
    EXPECT_FLOAT_EQ(uv[RegionAttachment::BottomLeft * 2], 0.1f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::BottomLeft * 2 + 1], 0.2f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::TopLeft * 2], 0.5f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::TopLeft * 2 + 1], 0.2f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::TopRight * 2], 0.5f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::TopRight * 2 + 1], 0.5f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::BottomRight * 2], 0.1f);
    EXPECT_FLOAT_EQ(uv[RegionAttachment::BottomRight * 2 + 1], 0.5f);
}

}  // namespace
