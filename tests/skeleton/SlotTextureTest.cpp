// Replacing a slot's picture: the generated atlas text, the picture stretched over
// the slot's setup picture, one list entry per replacement still shown, what an
// animation switching the slot leaves behind, clearing, and the failures.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/Slot.h"
#include "platform/skeletal/SlotTextureRegistry.h"
#include "tests/skeleton/SkeletonTestSupport.h"

using namespace platform;
using namespace skeltest;

namespace {

// Holds one skeleton node outside any scene and two textures with a single reference each. The
// tests read the reference counts to see whether an atlas still holds a texture or has been freed.
class SlotTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
        ASSERT_NE(node_, nullptr);
        // Must come before the pool is drained, which would otherwise destroy the node.
        node_->retain();
        node_->cleanup();  // no scheduler reference: releasing it destroys it
        pool_.drain();
        // Neither size matches the setup pictures used below (the hand is 8 × 8, the arm 16 wide),
        // so a stretched picture can be told from one that keeps its own size.
        red_ = newSolidTexture(30, 20, Color4B(255, 0, 0, 255));
        blue_ = newSolidTexture(10, 10, Color4B(0, 0, 255, 255));
        ASSERT_TRUE(red_ && blue_);
    }
    void TearDown() override {
        // The null checks cover a SetUp that stopped at a failed assertion and a test that
        // released the node itself.
        if (node_) node_->release();
        if (red_) red_->release();
        if (blue_) blue_->release();
        // The registry is shared by all tests, and some leave entries behind. A leftover under
        // kSlotTextureKey would make setSlotTexture refuse the textures of the next test.
        _clearSlotAttachmentTexture();
        Director::resetForTests();
        pool_.drain();
    }
    RegionAttachment* shown(const char* slot) {
        Attachment* a = node_->findSlot(slot)->getAttachment();
        // Gives null for an empty slot as well as for an attachment that is not a region. The slot
        // itself must exist, since the result of findSlot is used unchecked.
        return a && a->getType() == AttachmentType::Region ? static_cast<RegionAttachment*>(a) : nullptr;
    }

    AutoreleasePool pool_;
    QZSkeletonAnimation* node_ = nullptr;
    Texture2D* red_ = nullptr;
    Texture2D* blue_ = nullptr;
};

// The text is compared whole, so even a change of indentation fails. Sizes are written with six
// decimals, 32.5 as 32.500000, and the region name is the one the new attachment carries later.
TEST(SlotAtlasText, IsTheTwelveLinesOfOneWholePictureRegion) {
    EXPECT_EQ(QZSkeletonAnimation::makeSlotAtlasText("clothes/shirt.png", "RGBA8888", 64, 32.5f),
              "\n"
              "clothes/shirt.png\n"
              "format: RGBA8888\n"
              "filter: Nearest,Nearest\n"
              "repeat: none\n"
              "qzattachment\n"
              "  rotate: false\n"
              "  xy: 0, 0\n"
              "  size: 64.000000, 32.500000\n"
              "  orig: 64.000000, 32.500000\n"
              "  offset: 0, 0\n"
              "  index: -1\n");
}

TEST(SlotAtlasText, LongNamesAndHugeSizesAreWrittenWhole) {
    // Far past what a fixed buffer of a few hundred bytes could hold.
    std::string name = "pictures/" + std::string(600, 'n') + ".png";
    std::string text = QZSkeletonAnimation::makeSlotAtlasText(name, "RGBA4444", 3.0e38f, 1);
    EXPECT_EQ(text.find("\n" + name + "\nformat: RGBA4444\n"), 0u);
    size_t size = text.find("  size: ");
    ASSERT_NE(size, std::string::npos);
    std::string line = text.substr(size, text.find('\n', size) - size);
    // Written out, 3.0e38 has 39 digits before the point; with the point and six decimals that
    // makes 46 characters. The label and the second number bring the line to 64.
    EXPECT_GT(line.size(), 46u) << line;
    EXPECT_EQ(line.substr(line.size() - 10), ", 1.000000") << "the whole number, then the second";
    EXPECT_EQ(text.substr(text.size() - 12), "  index: -1\n") << "nothing cut off";
}

TEST_F(SlotTextureTest, TheNewPictureTakesThePlaceAndSizeOfTheSetupPicture) {
    ASSERT_TRUE(node_->setSlotTexture("hand", red_));
    RegionAttachment* picture = shown("hand");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(node_->isReplacementAttachment(picture));
    EXPECT_EQ(picture->getName(), "qzattachment");
    // The setup attachment "hand": x 14, y 0, 8 × 8 — not the texture's 30 × 20.
    EXPECT_FLOAT_EQ(picture->x, 14);
    EXPECT_FLOAT_EQ(picture->y, 0);
    EXPECT_FLOAT_EQ(picture->width, 8);
    EXPECT_FLOAT_EQ(picture->height, 8);
    // The whole texture is shown, stretched: the region covers it all.
    ASSERT_NE(picture->getRegion(), nullptr);
    EXPECT_EQ(picture->getRegion()->page->texture, red_);
    EXPECT_FLOAT_EQ(picture->getRegion()->u2, 1);
    EXPECT_FLOAT_EQ(picture->getRegion()->v2, 1);
    // Offsets follow the copied geometry: the bottom-left corner sits at (10, −4).
    EXPECT_FLOAT_EQ(picture->getOffset()[0], 10);
    // Half the height below the centre, 0 - 8 / 2 = -4, just as the left edge is 14 - 8 / 2 = 10.
    EXPECT_FLOAT_EQ(picture->getOffset()[1], -4);
    // The key is needed only while the atlas is being read. If it stayed, a later call with
    // another texture would be refused.
    EXPECT_EQ(_getSlotAttachmentTexture(QZSkeletonAnimation::kSlotTextureKey), nullptr) << "the key is freed";
    // One reference is the fixture's own, the other the page's.
    EXPECT_EQ(red_->getReferenceCount(), 2u) << "the atlas page holds the texture";

    // The setup pose of the skeleton data is untouched.
    node_->setSlotsToSetupPose();
    // The setup pose brings back the attachment stored in the skeleton data, which shows that the
    // replacement was made on this node's slot alone.
    EXPECT_EQ(shown("hand")->getName(), "hand");
}

TEST_F(SlotTextureTest, ReplacingTwiceKeepsOneEntryAndFreesTheFirstPicture) {
    ASSERT_TRUE(node_->setSlotTexture("arm", red_));
    ASSERT_TRUE(node_->setSlotTexture("arm", blue_));
    EXPECT_EQ(node_->getSlotAttachmentCount(), 1u);
    EXPECT_EQ(node_->getSlotAtlasCount(), 1u);
    // The red picture was still current when blue replaced it, so it was disposed and only the
    // fixture's reference is left.
    EXPECT_EQ(red_->getReferenceCount(), 1u) << "the first atlas went with its attachment";
    EXPECT_EQ(shown("arm")->getRegion()->page->texture, blue_);
    // The width comes from the arm's setup picture again, not from the 10 × 10 texture or the
    // replacement before it.
    EXPECT_FLOAT_EQ(shown("arm")->width, 16);

    // A second slot has entries of its own.
    ASSERT_TRUE(node_->setSlotTexture("body", red_));
    EXPECT_EQ(node_->getSlotAttachmentCount(), 2u);
}

TEST_F(SlotTextureTest, AnAnimationSwitchingTheSlotLeavesTheEarlierPictureInTheLists) {
    ASSERT_TRUE(node_->setSlotTexture("hand", red_));
    node_->playAnimation("wave", false);
    // Moves the animation exactly onto its key at 0.5 s, which takes the red picture out of the
    // slot without disposing it.
    node_->update(0.5f);
    // "wave" shows "hand-open" from 0.5 s
    ASSERT_NE(shown("hand"), nullptr);
    EXPECT_EQ(shown("hand")->getName(), "hand-open");

    ASSERT_TRUE(node_->setSlotTexture("hand", blue_));
    // setSlotTexture disposes only the replacement the slot shows at that moment. Here the slot
    // showed "hand-open", so the red entry remains beside the new blue one.
    EXPECT_EQ(node_->getSlotAttachmentCount(), 2u) << "the earlier picture was not current, so it stays";
    EXPECT_EQ(red_->getReferenceCount(), 2u);

    // Destroying the node disposes both.
    node_->release();
    // Keeps TearDown from releasing the node a second time. The release above was the last one
    // because SetUp had already dropped the scheduler's reference.
    node_ = nullptr;
    EXPECT_EQ(red_->getReferenceCount(), 1u);
    EXPECT_EQ(blue_->getReferenceCount(), 1u);
}

TEST_F(SlotTextureTest, ClearingShowsNothingAndSparesTheSkeletonsOwnPictures) {
    ASSERT_TRUE(node_->setSlotTexture("arm", red_));
    node_->clearSlotTexture("arm");
    EXPECT_EQ(node_->findSlot("arm")->getAttachment(), nullptr);
    EXPECT_EQ(node_->getSlotAttachmentCount(), 0u);
    EXPECT_EQ(red_->getReferenceCount(), 1u);

    // A slot showing the skeleton's own picture: cleared, but nothing disposed.
    Attachment* own = node_->findSlot("body")->getAttachment();
    // Does nothing here, as the attachment belongs to the skeleton data and is not a replacement.
    node_->disposeSlotAttachment(node_->findSlot("body"));
    EXPECT_EQ(node_->findSlot("body")->getAttachment(), own);
    node_->clearSlotTexture("body");
    EXPECT_EQ(node_->findSlot("body")->getAttachment(), nullptr);
    node_->setSlotsToSetupPose();
    // Getting the same pointer back shows that clearing only emptied the slot and did not delete
    // the attachment.
    EXPECT_EQ(node_->findSlot("body")->getAttachment(), own);

    ScopedLogCapture capture;
    node_->clearSlotTexture("nope");
    // A null slot is accepted and ignored.
    node_->disposeSlotAttachment(nullptr);
    EXPECT_TRUE(capture.sink().contains("no slot nope"));
}

TEST_F(SlotTextureTest, ByNameUsesARegisteredTextureOrTheTextureCache) {
    // A registered name is used directly, so no picture file of that name is needed.
    ASSERT_TRUE(_addSlotAttachmentTexture("pets/bow.png", blue_));
    ASSERT_TRUE(node_->setSlotTexture("hand", "pets/bow.png", "RGBA4444"));
    EXPECT_EQ(shown("hand")->getRegion()->page->texture, blue_);
    EXPECT_EQ(shown("hand")->getRegion()->page->format, AtlasFormat::RGBA4444);
    // The slot can go on showing the texture, because the atlas page holds its own reference.
    _removeSlotAttachmentTexture("pets/bow.png");

    // This name is not registered, so the picture is loaded through the texture cache, with the
    // file path as its key.
    ASSERT_TRUE(node_->setSlotTexture("hand", fixture("fixture.png")));
    Texture2D* cached = TextureCache::getInstance()->textureForKey(fixture("fixture.png"));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(shown("hand")->getRegion()->page->texture, cached);
    // The bow was current when the second picture arrived, so it was disposed and one entry
    // remains.
    EXPECT_EQ(node_->getSlotAttachmentCount(), 1u);
}

struct FailureCase {
    const char* name;
    const char* slot;
    std::string picture;
    const char* format;
    const char* logged;
};

class SlotTextureFailure : public SlotTextureTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure leaves the slot showing what it showed before.
TEST_P(SlotTextureFailure, ChangesNothingAndSaysWhy) {
    const FailureCase& c = GetParam();
    // Starting from a replacement rather than the setup picture also shows that a failed call does
    // not dispose what was there before.
    ASSERT_TRUE(node_->setSlotTexture("hand", red_));
    Attachment* before = node_->findSlot("hand")->getAttachment();
    ScopedLogCapture capture;
    EXPECT_FALSE(node_->setSlotTexture(c.slot, c.picture, c.format));
    // The hand is checked even when the call names another slot, so a failure must not touch any
    // neighbour either.
    EXPECT_EQ(node_->findSlot("hand")->getAttachment(), before);
    EXPECT_EQ(node_->getSlotAttachmentCount(), 1u);
    EXPECT_TRUE(capture.sink().contains(c.logged)) << "log: " << capture.sink().count() << " lines";
}

// Each row spoils one argument and gives a fragment of the log message that must name that cause.
// An empty name is refused too, as it would leave the page's name line blank.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotTextureFailure,
    ::testing::Values(
        FailureCase{"unknown_slot", "nope", "x.png", "RGBA8888", "no slot nope"},
        FailureCase{"missing_picture", "hand", "missing/none.png", "RGBA8888", "cannot load picture"},
        // A line break would start a new page or region of the atlas text.
        FailureCase{"name_with_line_break", "hand", "a.png\nqzattachment", "RGBA8888", "one line"},
        FailureCase{"format_with_line_break", "hand", "x.png", "RGBA8888\nfilter: Linear,Linear", "one line"},
        FailureCase{"name_with_outer_blank", "hand", " x.png", "RGBA8888", "one line"},
        FailureCase{"empty_name", "hand", "", "RGBA8888", "one line"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SlotTextureTest, UnknownFormatIsRefusedEvenForARegisteredPicture) {
    // The picture is found, so it is the atlas reader that refuses the format.
    ASSERT_TRUE(_addSlotAttachmentTexture("registered.png", blue_));
    ScopedLogCapture capture;
    // The format is a single line without outer blanks, so it passes the check that stops the
    // malformed formats in the table and reaches the reader.
    EXPECT_FALSE(node_->setSlotTexture("hand", "registered.png", "RGBA9999"));
    EXPECT_TRUE(capture.sink().contains("cannot make an atlas"));
}

TEST_F(SlotTextureTest, ATextureObjectNeedsTheKeyFree) {
    ScopedLogCapture capture;
    // A null texture is refused before the key is taken by anything else.
    EXPECT_FALSE(node_->setSlotTexture("hand", static_cast<Texture2D*>(nullptr)));
    ASSERT_TRUE(_addSlotAttachmentTexture(QZSkeletonAnimation::kSlotTextureKey, blue_));
    EXPECT_FALSE(node_->setSlotTexture("hand", red_)) << "the key names another texture";
    EXPECT_EQ(shown("hand")->getName(), "hand");
    EXPECT_TRUE(capture.sink().contains("key is taken"));
    // A refused call must leave the existing entry alone; only an entry that the call made itself
    // may be removed.
    EXPECT_EQ(_getSlotAttachmentTexture(QZSkeletonAnimation::kSlotTextureKey), blue_) << "not ours to remove";
}

// The "hat" slot names no attachment, so there is no setup geometry to copy.
TEST_F(SlotTextureTest, ASlotWithoutSetupPictureKeepsThePicturesOwnSizeAtTheBone) {
    QZSkeletonData* holder =
        holderFromJson(R"({"bones": [{"name": "root"}, {"name": "hat", "parent": "root", "y": 20}],
        "slots": [{"name": "hat", "bone": "hat"}]})");
    ASSERT_NE(holder, nullptr);
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(node, nullptr);
    ScopedLogCapture capture;
    ASSERT_TRUE(node->setSlotTexture("hat", red_));
    Attachment* a = node->findSlot("hat")->getAttachment();
    ASSERT_NE(a, nullptr);
    auto* picture = static_cast<RegionAttachment*>(a);
    // The position is relative to the bone, so the bone's own y of 20 does not appear here.
    EXPECT_FLOAT_EQ(picture->x, 0);
    EXPECT_FLOAT_EQ(picture->y, 0);
    EXPECT_FLOAT_EQ(picture->width, 30);
    EXPECT_FLOAT_EQ(picture->height, 20);
    // Half the texture's width to the left of the bone: 0 - 30 / 2 = -15.
    EXPECT_FLOAT_EQ(picture->getOffset()[0], -15) << "centred on the bone";
    EXPECT_TRUE(capture.sink().contains("no setup picture on the slot, keeping the picture's own size: hat"));
    // This node was not retained, so once the scheduler's reference is dropped, draining the pool
    // in TearDown can destroy it.
    node->cleanup();
}

}  // namespace
