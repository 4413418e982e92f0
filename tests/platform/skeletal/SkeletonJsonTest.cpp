/*
 * Checks the skeleton JSON reader by parsing text and comparing the resulting bones, slots, skins,
 * events and timelines with known values. Good input comes from the shared fixture files or from
 * inline text over a one-region atlas. Bad input comes from a table of broken documents, each of
 * which must give a null result and one logged problem that names the fault. A fake texture source
 * has to be installed before an atlas is parsed and must outlive it, so it is the first local
 * wherever a test builds its own atlas.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/SkeletonJson.h"
#include "tests/platform/skeletal/SkeletalFixture.h"

using namespace platform;
using skeletal_test::FakeTextureSource;
using skeletal_test::LoadedFixture;

namespace {

// Walks the fixture at scale 1. The ASSERT lines stop the test before a null pointer or a short
// list would be used, while EXPECT lets further mismatches show up in the same run.
TEST(SkeletonJsonTest, ReadsTheFixture) {
    LoadedFixture fixture;
    ASSERT_TRUE(fixture.data);
    const SkeletonData& data = *fixture.data;
    EXPECT_FLOAT_EQ(data.getWidth(), 32);

    ASSERT_EQ(data.getBones().size(), 2u);
    const BoneData* arm = data.findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent, data.findBone("root"));
    EXPECT_FLOAT_EQ(arm->x, 4);
    EXPECT_FLOAT_EQ(arm->y, 6);
    EXPECT_FLOAT_EQ(arm->rotation, 30);
    EXPECT_FLOAT_EQ(arm->length, 12);
    EXPECT_FLOAT_EQ(arm->scaleX, 1);

    ASSERT_EQ(data.getSlots().size(), 3u);
    const SlotData* hand = data.findSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->index, 2);
    EXPECT_EQ(hand->boneData, arm);
    EXPECT_EQ(hand->attachmentName, "hand");
    EXPECT_FLOAT_EQ(hand->r, 1);
    // Colour channels are kept as fractions of 255, so a byte of 128 becomes about 0.502; the
    // tolerance absorbs float rounding.
    EXPECT_NEAR(hand->g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(hand->a, 1);

    ASSERT_NE(data.getDefaultSkin(), nullptr);
    ASSERT_NE(data.findSkin("big"), nullptr);
    // Attachments are looked up by slot index and name, here slot 2, the hand. The static_cast is
    // unchecked, so the fixture must keep a region attachment under this name.
    auto* open = static_cast<RegionAttachment*>(data.getDefaultSkin()->getAttachment(2, "hand-open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->path, "hand");
    // The region is found through the path, hand, not through the attachment's name, hand-open.
    // The pointers match because the attachment refers to the atlas's own region.
    EXPECT_EQ(open->getRegion(), fixture.atlas->findRegion("hand"));
    EXPECT_FLOAT_EQ(open->rotation, 45);
    auto* bigBody = static_cast<RegionAttachment*>(data.findSkin("big")->getAttachment(0, "body"));
    ASSERT_NE(bigBody, nullptr);
    EXPECT_FLOAT_EQ(bigBody->scaleX, 1.5f);
    EXPECT_NEAR(bigBody->b, 1, 1e-6);
    EXPECT_NEAR(bigBody->r, 128 / 255.f, 1e-6);

    const EventData* step = data.findEvent("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->intValue, 1);
    EXPECT_FLOAT_EQ(step->floatValue, 0.5f);
    EXPECT_EQ(step->stringValue, "left");
    EXPECT_EQ(data.findEvent("shout")->stringValue, "");

    AnimationClip* wave = data.findAnimation("wave");
    AnimationClip* jump = data.findAnimation("jump");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(data.findAnimation("sleep"), nullptr);
    EXPECT_FLOAT_EQ(wave->getDuration(), 1);
    EXPECT_FLOAT_EQ(jump->getDuration(), 0.5f);
    // The event timeline is kept apart from this list, so wave's events do not add a fifth entry.
    EXPECT_EQ(wave->getTimelines().size(), 4u);  // rotate, translate, attachment, colour
    ASSERT_NE(wave->getEventTimeline(), nullptr);
    const auto& events = wave->getEventTimeline()->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].intValue, 1);  // the kind's defaults
    EXPECT_EQ(events[0].stringValue, "left");
    EXPECT_EQ(events[1].intValue, 2);  // set by the key
    EXPECT_EQ(events[1].stringValue, "right");
    EXPECT_FLOAT_EQ(events[1].floatValue, 0.5f);

    // Drawing order key: body moved two places up, the others keep their order.
    const DrawOrderTimeline* order = nullptr;
    // Picks the timeline by type, so the check does not depend on its place in the list.
    for (const auto& t : jump->getTimelines()) {
        if (auto* d = dynamic_cast<const DrawOrderTimeline*>(t.get())) order = d;
    }
    ASSERT_NE(order, nullptr);
    // An entry lists slot indices in drawing order. The setup order is 0, 1, 2 and body is slot 0,
    // so moving it two places up gives 1, 2, 0.
    EXPECT_EQ(order->orders[0], (std::vector<int>{1, 2, 0}));
}

// The scale is set on the reader before parsing and applied while the data is built: the arm's x
// of 4 becomes 2 and its length of 12 becomes 6.
TEST(SkeletonJsonTest, ScalesLengthsAndPositionsAtLoad) {
    LoadedFixture fixture(0.5f);
    ASSERT_TRUE(fixture.data);
    const BoneData* arm = fixture.data->findBone("arm");
    EXPECT_FLOAT_EQ(arm->x, 2);
    EXPECT_FLOAT_EQ(arm->length, 6);
    EXPECT_FLOAT_EQ(arm->rotation, 30);  // angles are not scaled
    auto* body = static_cast<RegionAttachment*>(fixture.data->getDefaultSkin()->getAttachment(0, "body"));
    EXPECT_FLOAT_EQ(body->y, 4);
    EXPECT_FLOAT_EQ(body->width, 8);
    EXPECT_FLOAT_EQ(body->scaleX, 1);  // scales are factors, not lengths
    // Relies on wave's timelines being built as rotate, then translate. In another order the
    // dynamic_cast gives null and the ASSERT stops the test.
    const auto* translate =
        dynamic_cast<const TranslateTimeline*>(fixture.data->findAnimation("wave")->getTimelines()[1].get());
    ASSERT_NE(translate, nullptr);
    // Translation keys are lengths too: a last y of 20 at scale 1 is 10 here.
    EXPECT_FLOAT_EQ(translate->ys.back(), 10);
}

// Skins are given here as an array of objects with a name and an attachments member, while the
// table below keys them by skin name. The mesh, deform and shear parts must drop out without
// failing the load.
TEST(SkeletonJsonTest, ReadsTheArraySkinLayoutAndSkipsUnsupportedKinds) {
    FakeTextureSource textures;
    // Locals die in reverse order, so the reader goes first, then the atlas, and the fake source
    // is still installed when the atlas is destroyed.
    auto atlas = Atlas::createFromText("p.png\nbox\n  xy: 0, 0\n  size: 10, 20\n", "");
    ASSERT_TRUE(atlas);
    SkeletonJson json(*atlas);
    auto data = json.readSkeletonData(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "box"}, {"name": "m", "bone": "root", "attachment": "mesh"}],
        "skins": [{"name": "default", "attachments": {
            "s": {"box": {}},
            "m": {"mesh": {"type": "mesh", "vertices": [0, 0]}}}}],
        "ik": [], "animations": {"idle": {"deform": {}, "bones": {"root": {"shear": [{"time": 1}]}}}}
    })");
    ASSERT_TRUE(data) << json.getError();
    auto* box = static_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "box"));
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->width, 10);  // no size in the file: the region's own
    EXPECT_FLOAT_EQ(box->height, 20);
    // Slot m still names the mesh as its attachment, but the skin holds nothing under that name,
    // so a lookup has to expect null.
    EXPECT_EQ(data->getDefaultSkin()->getAttachment(1, "mesh"), nullptr);
    EXPECT_EQ(data->findAnimation("idle")->getTimelines().size(), 0u);
}

// One broken document. The what text labels failure messages; logged is matched as a substring, so
// it needs just enough words to identify the fault.
struct BadSkeleton {
    const char* what;
    const char* json;
    const char* logged;  // part of the one log line
};

class MalformedSkeletonTest : public ::testing::TestWithParam<BadSkeleton> {};

TEST_P(MalformedSkeletonTest, AnswersNullWithOneLogLine) {
    FakeTextureSource textures;
    auto atlas = Atlas::createFromText("p.png\nbox\n  xy: 0, 0\n  size: 10, 20\n", "");
    ASSERT_TRUE(atlas);
    SkeletonJson json(*atlas);
    // Capture starts after the atlas is parsed, so lines from that step are not counted against
    // the reader.
    ScopedLogCapture log;
    EXPECT_FALSE(json.readSkeletonData(GetParam().json)) << GetParam().what;
    size_t errors = 0;
    // Lines below Warn are ignored. One fault must give one report, not a chain of follow-up
    // errors.
    for (const auto& line : log.sink().lines())
        errors += line.priority >= LogPriority::Warn;
    EXPECT_EQ(errors, 1u) << GetParam().what;
    EXPECT_TRUE(log.sink().contains(GetParam().logged)) << GetParam().what << ": " << json.getError();
}

// Adjacent string literals are joined, so a row that starts with a brace, ROOT and a comma has
// valid bones and its fault lies in a later section.
#define ROOT R"("bones": [{"name": "root"}])"
// Rows differ from valid input in one place where possible. In "parent after child", bone 1 names
// bone 2, since a parent must already have been read. The bad colour has the right eight
// characters, but zz is not hexadecimal. In "draw order off the end", the only slot sits at 0, so
// an offset of 1 leads past the last place. The 1e300 is valid JSON and fits a double but not a
// float.
const BadSkeleton kBadSkeletons[] = {
    {"empty text", "", "document is empty"},
    {"truncated", R"({"bones": [{"name": "root"}, {"name": "a", "par)", "offset"},
    {"not an object", "[1, 2]", "expected an object"},
    {"no bones", R"({"slots": []})", "bones: missing"},
    {"bones not an array", R"({"bones": {"name": "root"}})", "expected a non-empty array"},
    {"bone without name", R"({"bones": [{"x": 1}]})", "bones[0].name: missing"},
    {"name of the wrong type", R"({"bones": [{"name": 7}]})", "bones[0].name: expected a string"},
    {"number as text", R"({"bones": [{"name": "root", "x": "1"}]})", "bones[0].x: expected a number"},
    {"missing parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost"}]})",
     "no bone \"ghost\""},
    {"parent after child", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b"}]})",
     "bones[1].parent"},
    {"duplicate bone", R"({"bones": [{"name": "root"}, {"name": "root"}]})", "duplicate bone"},
    {"slot naming a missing bone", R"({)" ROOT R"(, "slots": [{"name": "s", "bone": "ghost"}]})",
     "slots[0].bone: no bone \"ghost\""},
    {"bad slot colour", R"({)" ROOT R"(, "slots": [{"name": "s", "bone": "root", "color": "ff00zz00"}]})",
     "slots[0].color"},
    {"skin for a missing slot", R"({)" ROOT R"(, "skins": {"default": {"ghost": {}}}})", "no slot \"ghost\""},
    {"missing region", R"({)" ROOT R"(, "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"nothing": {}}}}})",
     "no region \"nothing\""},
    {"attachment width as text", R"({)" ROOT R"(, "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"box": {"width": "wide"}}}}})",
     "width: expected a number"},
    {"event int as float", R"({)" ROOT R"(, "events": {"e": {"int": 1.5}}})", "events.e.int"},
    {"animation of a missing bone", R"({)" ROOT R"(, "animations": {"a": {"bones": {"ghost": {}}}}})",
     "animations.a.bones.ghost"},
    {"keys out of order", R"({)" ROOT R"(, "animations": {"a": {"bones": {"root": {"rotate": [
        {"time": 1}, {"time": 0.5}]}}}}})",
     "out of time order"},
    {"negative key time",
     R"({)" ROOT R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": -1}]}}}}})",
     "negative time"},
    {"timeline not an array", R"({)" ROOT R"(, "animations": {"a": {"bones": {"root": {"rotate": 4}}}}})",
     "rotate: expected an array"},
    {"three-value curve", R"({)" ROOT R"(, "animations": {"a": {"bones": {"root": {"rotate": [
        {"time": 0, "curve": [0, 1, 2]}]}}}}})",
     "four control values"},
    {"unknown curve word", R"({)" ROOT R"(, "animations": {"a": {"bones": {"root": {"rotate": [
        {"time": 0, "curve": "bouncy"}]}}}}})",
     "unknown curve"},
    {"event key of an unknown event",
     R"({)" ROOT R"(, "animations": {"a": {"events": [{"time": 0, "name": "x"}]}}})", "no event \"x\""},
    {"draw order off the end", R"({)" ROOT R"(, "slots": [{"name": "s", "bone": "root"}],
        "animations": {"a": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 1}]}]}}})",
     "off the drawing order"},
    {"slot timeline of a missing slot", R"({)" ROOT R"(, "animations": {"a": {"slots": {"s": {}}}}})",
     "no slot \"s\""},
    {"huge number", R"({"bones": [{"name": "root", "x": 1e300}]})", "bones[0].x"},
};
#undef ROOT
// Cases are numbered by their place in the table, so a row inserted in the middle renumbers those
// after it; go by the what text in a failure.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSkeletonTest, ::testing::ValuesIn(kBadSkeletons));

// The atlas is needed just to construct the reader. The number of log lines is left open: one or
// more will do.
TEST(SkeletonJsonTest, AMissingFileAnswersNull) {
    FakeTextureSource textures;
    auto atlas = Atlas::createFromText("p.png\nbox\n", "");
    SkeletonJson json(*atlas);
    ScopedLogCapture log;
    EXPECT_FALSE(json.readSkeletonDataFile("/nonexistent/skeleton.json"));
    EXPECT_GE(log.sink().count(), 1u);
}

}  // namespace
