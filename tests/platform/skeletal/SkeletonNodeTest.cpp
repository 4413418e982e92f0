/*
 * Runs skeleton nodes without drawing them: they are created from files, from a loaded atlas or
 * from shared data and advanced by update, and their pose, track reports and bounding box are
 * compared with worked values. Other tests swap a slot's picture for one cut from a registered
 * texture, use that registry from two threads, and play the skeletons of a built resource pack.
 * Created nodes are autoreleased into the test's pool, which outlives the locals of a test body,
 * so a node made on a local atlas or local data has to go before them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AttachmentLoader.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "platform/skeletal/SlotTextureRegistry.h"

using namespace platform;

namespace {

std::string fixture(const std::string& name) {
    return std::string(SKELETAL_FIXTURES) + "/" + name;
}

// A node built on the skeleton node the way game nodes are: it extends the track
// report and runs the runtime's handling first.
class RecordingSkeleton : public SkeletonAnimation {
public:
    // Initialises after construction, so a failed load can drop the half-made node and answer
    // null. On success the pool holds the reference, and a caller that needs the node past the
    // next drain must retain it.
    static RecordingSkeleton* create() {
        auto* node = new RecordingSkeleton();
        if (!node->initWithFile(fixture("fixture.json"), fixture("fixture.atlas"), 1)) {
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }
    // Records name, track and type number, then the event's name and integer if there is one: wave
    // on track 0 reporting step with 1 gives "wave:0:3:step:1". The base call comes first so that
    // the runtime's handling is done before the line is stored.
    void onAnimationStateEvent(int track, AnimationEventType type, const TrackEntry& entry,
                               const Event* event, int loopCount) override {
        SkeletonAnimation::onAnimationStateEvent(track, type, entry, event, loopCount);
        std::string line = entry.getAnimationName() + ":" + std::to_string(track) + ":" +
                           std::to_string(static_cast<int>(type));
        if (event) line += ":" + event->data->name + ":" + std::to_string(event->intValue);
        reports.push_back(line);
    }
    std::vector<std::string> reports;
};

class SkeletonNodeTest : public ::testing::Test {
protected:
    // As a fixture member it is destroyed after the test body's locals. Tests that build nodes on
    // local data call drain themselves.
    AutoreleasePool pool_;
};

TEST_F(SkeletonNodeTest, CreatesFromFilesFromALoadedAtlasOrFromSharedData) {
    SkeletonAnimation* fromFiles =
        SkeletonAnimation::createWithFile(fixture("fixture.json"), fixture("fixture.atlas"));
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_TRUE(fromFiles->ownsSkeletonData());
    ASSERT_NE(fromFiles->getAtlas(), nullptr);
    EXPECT_EQ(fromFiles->getSkeleton()->getBones().size(), 2u);
    ASSERT_NE(fromFiles->findBone("root"), nullptr);
    EXPECT_EQ(fromFiles->getAtlas()->getPages()[0]->width, 32);  // the PNG's size: the atlas names it too

    auto atlas = Atlas::createFromFile(fixture("fixture.atlas"));
    ASSERT_TRUE(atlas);
    // The node borrows this atlas and does not copy it. The scale of 2 takes the arm's x from 4 to
    // 8.
    SkeletonAnimation* onAtlas = SkeletonAnimation::createWithFile(fixture("fixture.json"), atlas.get(), 2);
    ASSERT_NE(onAtlas, nullptr);
    EXPECT_EQ(onAtlas->getAtlas(), atlas.get());
    EXPECT_FLOAT_EQ(onAtlas->getSkeletonData()->findBone("arm")->x, 8);  // scaled at load

    SkeletonJson reader(*atlas);
    auto shared = reader.readSkeletonDataFile(fixture("fixture.json"));
    ASSERT_TRUE(shared);
    SkeletonAnimation* first = SkeletonAnimation::createWithData(shared.get());
    SkeletonAnimation* second = SkeletonAnimation::createWithData(shared.get());
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->ownsSkeletonData());
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    // Both nodes need a reference of their own to survive the drain, which lets go of the two
    // earlier nodes, one of them made on the local atlas.
    first->retain();
    second->retain();
    pool_.drain();
    first->release();  // the other node keeps working on the shared data
    second->setAnimation(0, "wave", true);
    // A quarter of a second into wave the arm has turned 45 degrees from its setup angle of 30,
    // which gives 75.
    second->update(0.25f);
    EXPECT_NEAR(second->findBone("arm")->rotation, 75, 1e-3);
    second->release();
    pool_.drain();  // nodes go before the data and atlas they were made on
}

// Covers a missing atlas, a missing skeleton, a file that is not JSON, a null atlas and null data.
// These are five refusals, so at least five log lines are expected in total.
TEST_F(SkeletonNodeTest, MissingOrMalformedFilesAnswerNull) {
    ScopedLogCapture log;
    EXPECT_EQ(SkeletonAnimation::createWithFile(fixture("fixture.json"), fixture("missing.atlas")), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile(fixture("missing.json"), fixture("fixture.atlas")), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile(fixture("fixture.atlas"), fixture("fixture.atlas")), nullptr);
    // The cast selects the overload that takes an atlas pointer; a bare nullptr could also convert
    // to the string parameter.
    EXPECT_EQ(SkeletonAnimation::createWithFile(fixture("fixture.json"), static_cast<Atlas*>(nullptr)),
              nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
    EXPECT_GE(log.sink().count(), 5u);
}

TEST_F(SkeletonNodeTest, UpdateAdvancesTheStateAndReportsThroughTheOverride) {
    RecordingSkeleton* node = RecordingSkeleton::create();
    ASSERT_NE(node, nullptr);
    std::vector<int> heard;
    node->setTrackListener(
        [&](SkeletonAnimation* n, int, AnimationEventType type, const TrackEntry&, const Event*, int) {
            EXPECT_EQ(n, node);
            heard.push_back(static_cast<int>(type));
        });
    // A mix can be set just between animations the skeleton has: nap is unknown, so the second
    // call answers false.
    ASSERT_TRUE(node->setMix("wave", "jump", 0.1f));
    EXPECT_FALSE(node->setMix("wave", "nap", 0.1f));
    node->setAnimation(0, "wave", false);
    node->addAnimation(0, "jump", false, 0);
    // The arm turns at 180 degrees a second here, so 0.3 seconds add 54 to the setup angle of 30.
    // The world angle is the same 84, so the parent adds no turn.
    node->update(0.3f);
    EXPECT_NEAR(node->findBone("arm")->rotation, 30 + 54, 1e-3);
    EXPECT_NEAR(node->findBone("arm")->getWorldRotation(), 84, 1e-3) << "world transforms follow the pose";
    node->update(0.7f);  // jump starts at 0.9: wave's end less the 0.1 mix
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "jump");
    EXPECT_EQ(node->getTrackCount(), 1);
    // Ends jump, which gives the last report, "jump:0:1". Only about 0.1 of its 0.5 seconds have
    // run, so the list has no "jump:0:2".
    node->clearTracks();
    EXPECT_EQ(node->reports, (std::vector<std::string>{"wave:0:0", "wave:0:3:step:1", "wave:0:3:step:2",
                                                       "wave:0:2", "wave:0:1", "jump:0:0", "jump:0:1"}));
    EXPECT_EQ(heard, (std::vector<int>{0, 3, 3, 2, 1, 0, 1})) << "the runtime's own handling ran first";
    EXPECT_EQ(node->findAnimation("nap"), nullptr);
}

TEST_F(SkeletonNodeTest, BoundingBoxCoversTheShownAttachmentsInParentSpace) {
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(fixture("fixture.json"), fixture("fixture.atlas"));
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 50);
    node->setScale(2);
    // The box is in the parent's space, so position and scale are included: the left edge is 100 -
    // 8 * 2 = 84 and the top is 50 + 18.464 * 2 = 86.928.
    Rect all = node->boundingBox();
    // Body (-8, 0)-(8, 16), arm and hand turned 30 degrees about (4, 6): up to (21.588, 18.464).
    EXPECT_NEAR(all.getMinX(), 100 - 16, 1e-3);
    EXPECT_NEAR(all.getMinY(), 50, 1e-3);
    EXPECT_NEAR(all.getMaxX(), 100 + 2 * 21.588457f, 1e-3);
    EXPECT_NEAR(all.getMaxY(), 50 + 2 * 18.464102f, 1e-3);

    ASSERT_TRUE(node->setAttachment("arm", ""));
    ASSERT_TRUE(node->setAttachment("hand", ""));
    // With arm and hand taken off, just the body counts: 16 by 16 units, doubled to 32 by 32.
    Rect body = node->boundingBox();
    EXPECT_NEAR(body.origin.x, 84, 1e-3);
    EXPECT_NEAR(body.origin.y, 50, 1e-3);
    EXPECT_NEAR(body.size.width, 32, 1e-3);
    EXPECT_NEAR(body.size.height, 32, 1e-3);

    ASSERT_TRUE(node->setAttachment("body", ""));
    // With nothing shown the box shrinks to zero size at the node's position, not at the parent's
    // origin.
    EXPECT_EQ(node->boundingBox(), Rect(100, 50, 0, 0));

    // Puts back the pictures taken off above, so both heights are measured with the slots filled.
    // The big skin draws the body at 1.5 times its size.
    node->setSlotsToSetupPose();
    ASSERT_TRUE(node->setSkin("big"));
    EXPECT_GT(node->boundingBox().size.height, all.size.height);
    EXPECT_FALSE(node->setSkin("tiny"));
}

// The whole replacement of a slot's picture as the game does it: a texture under a
// registry key, an atlas text naming that key, a region attachment cut from it and
// given the geometry of the slot's setup picture.
TEST_F(SkeletonNodeTest, AReplacementPictureTakesThePlaceOfTheSetupPicture) {
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(fixture("fixture.json"), fixture("fixture.atlas"));
    ASSERT_NE(node, nullptr);
    Rect before = node->boundingBox();

    Image* image = Image::create();
    ASSERT_TRUE(image->initWithColor(120, 80, Color4B(0, 255, 0, 255)));
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    // Has to happen before the atlas text is parsed, because the page finds its texture by this
    // name during parsing.
    ASSERT_TRUE(_addSlotAttachmentTexture("_slotTextureKey_", texture));
    char text[512];
    // The %f fields print as 120.000000, so the atlas parser must accept sizes with decimals. The
    // return value is the length the full text needs, so the check below also proves that nothing
    // was cut off.
    int length = std::snprintf(text, sizeof text,
                               "\n%s\nformat: %s\nfilter: Nearest,Nearest\nrepeat: none\nqzattachment\n"
                               "  rotate: false\n  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, 0\n"
                               "  index: -1\n",
                               "_slotTextureKey_", "RGBA8888", 120.0, 80.0, 120.0, 80.0);
    ASSERT_LT(length, 512);
    auto atlas = Atlas::createFromText(text, "");
    // The key is needed just while parsing: the page holds its own reference to the texture.
    // Removing it frees the name for the next replacement, since a name already taken is not
    // overwritten.
    _removeSlotAttachmentTexture("_slotTextureKey_");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getPages()[0]->texture, texture);
    EXPECT_EQ(atlas->getPages()[0]->width, 120);

    std::unique_ptr<RegionAttachment> replacement;
    {
        // The loader's scope ends before the attachment is used, so the attachment must not depend
        // on it.
        AtlasAttachmentLoader loader(*atlas);
        replacement = loader.newRegionAttachment(nullptr, "qzattachment", "qzattachment");
    }
    ASSERT_TRUE(replacement);
    Slot* slot = node->findSlot("body");
    auto* setup = static_cast<RegionAttachment*>(node->getAttachment("body", slot->getSetupAttachmentName()));
    ASSERT_NE(setup, nullptr);
    replacement->x = setup->x;
    replacement->y = setup->y;
    replacement->scaleX = setup->scaleX;
    replacement->scaleY = setup->scaleY;
    replacement->rotation = setup->rotation;
    // The region is 120 by 80; taking over the setup picture's size stretches it into the same
    // place.
    replacement->width = setup->width;
    replacement->height = setup->height;
    // The corner offsets are computed from the fields above, so this must follow the last of them;
    // otherwise the slot would show the old geometry.
    replacement->updateOffset();
    slot->setAttachment(replacement.get());
    EXPECT_EQ(node->boundingBox(), before) << "stretched over exactly the setup picture's place";
    // Equal boxes could still hide swapped corners, so the x and y of all four corners are
    // compared as well.
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(replacement->getOffset()[i], setup->getOffset()[i]);

    slot->setAttachment(nullptr);  // the attachment goes before the slot could show it again
    // The attachment goes before the atlas because its region belongs to the atlas. With the page
    // gone too, the one reference left is the test's own.
    replacement.reset();
    atlas.reset();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

// Skeleton data is loaded on the preloader's worker thread while the game registers
// and unregisters replacement pictures on the rendering thread.
TEST_F(SkeletonNodeTest, PagesLookUpTheRegistryWhileItChangesOnAnotherThread) {
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithColor(4, 4, Color4B(255, 255, 255, 255)));
    // Two textures keep the threads apart: the worker's atlases take and drop references to
    // loaded, while the other thread registers and removes busy.
    auto* loaded = new Texture2D();
    auto* busy = new Texture2D();
    ASSERT_TRUE(loaded->initWithImage(image));
    ASSERT_TRUE(busy->initWithImage(image));
    ASSERT_TRUE(_addSlotAttachmentTexture("worker-page", loaded));
    // A plain int is enough: the worker alone writes it, and it is read after join.
    int found = 0;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            auto atlas = Atlas::createFromText("\nworker-page\nr\n  size: 4, 4\n", "");
            // Adds one when the page got the registered texture; the null check comes first, so a
            // failed parse counts as a miss.
            found += atlas && atlas->getPages()[0]->texture == loaded;
        }
    });
    // Changes the registry under another key, so a right answer for worker-page depends on the
    // registry guarding its container, not on the entry itself staying put.
    for (int i = 0; i < 200; ++i) {
        _addSlotAttachmentTexture("_slotTextureKey_", busy);
        _removeSlotAttachmentTexture("_slotTextureKey_");
    }
    // Must come before the count is read and before worker-page is removed, or late lookups would
    // miss it.
    worker.join();
    EXPECT_EQ(found, 200);
    _removeSlotAttachmentTexture("worker-page");
    loaded->release();
    busy->release();
}

// When the build has made the resource pack, every skeleton in it (a .json beside a
// .atlas of the same name) loads, plays each of its animations and reports no error.
TEST_F(SkeletonNodeTest, EverySkeletonOfTheResourcePackLoadsAndPlays) {
    const char* build = std::getenv("VELMORA_BUILD_DIR");
    std::string root = build ? std::string(build) + "/assets" : std::string();
    std::vector<std::string> skeletons;
    // A std::function because the lambda calls itself by name, which it can do through the
    // captured reference.
    std::function<void(const std::string&, int)> walk = [&](const std::string& dir, int depth) {
        // The root is depth 0, so folders up to six levels below it are listed. The limit also
        // ends the walk if links form a loop.
        if (depth > 6) return;
        for (const std::string& name : FileUtils::getInstance()->listDirectory(dir)) {
            std::string path = dir + "/" + name;
            if (FileUtils::getInstance()->isDirectoryExist(path)) {
                // A file counts when its name is longer than the five characters of ".json", which
                // also keeps size() - 5 from wrapping, and an atlas lies beside it: hero.json
                // needs hero.atlas.
                walk(path, depth + 1);
            } else if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0 &&
                       FileUtils::getInstance()->isFileExist(path.substr(0, path.size() - 5) + ".atlas")) {
                skeletons.push_back(path);
            }
        }
    };
    if (!root.empty() && FileUtils::getInstance()->isDirectoryExist(root)) {
        ScopedLogCapture quiet;  // listing folders that are not there is not this test's business
        walk(root, 0);
    }
    // Without a pack there is nothing to check, so the test is skipped, not failed.
    if (skeletons.empty()) GTEST_SKIP() << "no resource pack built";
    for (const std::string& json : skeletons) {
        // A new capture for each skeleton, so a warning is charged to the file that caused it.
        ScopedLogCapture log;
        SkeletonAnimation* node =
            SkeletonAnimation::createWithFile(json, json.substr(0, json.size() - 5) + ".atlas", 1);
        ASSERT_NE(node, nullptr) << json;
        // Each animation replaces the one before on track 0 and runs for 30 steps of 1/30, about
        // one second; longer ones are not played to their end.
        for (const auto& animation : node->getSkeletonData()->getAnimations()) {
            ASSERT_NE(node->setAnimation(0, animation->getName(), true), nullptr) << json;
            for (int frame = 0; frame < 30; ++frame)
                node->update(1 / 30.f);
        }
        // Measured in the pose the last animation left; a skeleton that shows nothing would have
        // zero width.
        EXPECT_GT(node->boundingBox().size.width, 0) << json;
        size_t problems = 0;
        for (const auto& line : log.sink().lines())
            problems += line.priority >= LogPriority::Warn;
        EXPECT_EQ(problems, 0u) << json;
    }
}

}  // namespace
