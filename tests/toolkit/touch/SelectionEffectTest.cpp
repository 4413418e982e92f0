// The pressed look (tint, opacity, picture swap, corner frame), its presets, and
// the program-wide toggle group.
#include <unistd.h>

#include <filesystem>

#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "tests/toolkit/touch/QZTestNode.h"

using namespace qztest;
using platform::Color3B;
using platform::Point;

namespace {

// Puts fingers on test nodes and compares what the nodes then show: tint and opacity, recorded
// picture swaps, the selected state and the four corner sprites. A gesture goes through the
// fixture's down, move and up, and the checks read the node's fields or the listener's log, which
// keeps the order of events. Toggle selection is shared through QZBase::getToggleSelectedObj(), so
// selecting one node can change another's state and look. The corner frame tests also need a
// picture on disk, which their fixture makes room for and removes again.
const Color3B kWhite(255, 255, 255);
const Color3B kPressed(166, 166, 166);

}  // namespace

TEST_F(TouchFixture, PressTintsAndReleaseRestores) {
    TestNode* node = addNode();
    platform::Touch* t = down(1, 150, 150);
    EXPECT_EQ(node->color2, kPressed);
    EXPECT_EQ(node->opacity2, 200);
    up(t);
    EXPECT_EQ(node->color2, kWhite);
    EXPECT_EQ(node->opacity2, 255);
}

TEST_F(TouchFixture, ClickOnlyNodeLosesThePressedLookOutsideTheZone) {
    TestNode* node = TestNode::create();
    node->setPosition(100, 100);
    node->setOnClick(listener_, callfuncND_selector(Listener::click));
    scene_->addChild(node);
    platform::Touch* t = down(1, 150, 150);
    // Ten points from the landing place is still inside the 15-point click zone, so the look
    // stays; the next move, 40 points away, is outside and takes it off while the finger is still
    // down.
    move(t, 160, 150);
    EXPECT_EQ(node->color2, kPressed);
    move(t, 190, 150);
    EXPECT_EQ(node->color2, kWhite);
    EXPECT_EQ(node->opacity2, 255);
    up(t);
    EXPECT_TRUE(listener_->log.empty());
}

TEST_F(TouchFixture, EffectPresets) {
    TestNode* node = addNode();
    node->noClickMoveEffect();
    platform::Touch* t = down(1, 150, 150);
    EXPECT_EQ(node->color2, kWhite);
    EXPECT_EQ(node->opacity2, 255);
    up(t);
    node->defaultClickMoveEffect();
    EXPECT_EQ(node->effectOpacity, 180);  // not the 200 a new node starts with
    t = down(2, 150, 150);
    EXPECT_EQ(node->color2, kPressed);
    EXPECT_EQ(node->opacity2, 180);
    up(t);
}

namespace {

struct SwapCase {
    const char* name;
    std::function<void(TestNode*)> setUp;
    Events loads;  // press then release
};

}  // namespace

class PictureSwap : public TouchFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(PictureSwap, PressAndReleaseSwapThePicture) {
    TestNode* node = addNode();
    GetParam().setUp(node);
    tap(1, 150, 150);
    // The whole list is compared, so an extra load, a missing remove or a wrong order fails as
    // well. An add entry reads as action, suffix and file name, and a null file name shows as
    // empty text, as in "add _s ".
    EXPECT_EQ(node->pictureLoads, GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureSwap,
    ::testing::Values(SwapCase{"suffix",
                               [](TestNode* n) { n->setSelectedSpriteSuffix("_s", nullptr, false); },
                               {"add _s ", "remove _s"}},
                      SwapCase{"whole_name",
                               [](TestNode* n) { n->setSelectedFileName("pic/b.png"); },
                               {"add | pic/b.png", "remove |"}},
                      SwapCase{"suffix_without_effects",  // a suffix alone still swaps
                               [](TestNode* n) {
                                   n->noClickMoveEffect();
                                   n->setSelectedSpriteSuffix("_on", "x", true);
                               },
                               {"add _on x", "remove _on"}},
                      SwapCase{"no_suffix", [](TestNode*) {}, {}},
                      SwapCase{"cleared",
                               [](TestNode* n) {
                                   n->setSelectedSpriteSuffix("_s", nullptr, false);
                                   n->setSelectedSpriteSuffix(nullptr, nullptr, false);
                               },
                               {}}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// Layouts hand over suffixes read from their files; the node keeps its own copy.
TEST_F(TouchFixture, SuffixTextsOutliveTheCallersStrings) {
    TestNode* node = addNode();
    {
        std::string selected = "_sel";
        std::string disabled = "_dis";
        node->setSelectedSpriteSuffix(selected.c_str(), "a.png", false);
        node->setDisabledSpriteSuffix(disabled.c_str(), "b.png");
        // Overwriting with longer text, and then leaving the scope, makes a kept pointer useless:
        // a node that had stored just c_str() could not be relied on to read back "_sel" below.
        selected.assign("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        disabled.assign("yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy");
    }
    EXPECT_STREQ(node->selectedSpriteSuffix, "_sel");
    EXPECT_EQ(node->selectedFileName, "a.png");
    EXPECT_STREQ(node->disabledSpriteSuffix, "_dis");
    EXPECT_EQ(node->disabledFileName, "b.png");
    // A whole file name replaces a suffix: the suffix field then holds "|", the same mark that the
    // whole_name row above shows for the selected picture.
    node->setDisabledFileName("c.png");
    EXPECT_STREQ(node->disabledSpriteSuffix, "|");
    EXPECT_EQ(node->disabledFileName, "c.png");
    node->setSelectedSpriteSuffix("_x", nullptr, true);  // no file name: the old one stays
    EXPECT_EQ(node->selectedFileName, "a.png");
    EXPECT_TRUE(node->selectedSpriteAsync);
}

// ---- toggle selection

TEST_F(TouchFixture, ToggleGroupOfTwoKeepsOnlyTheLast) {
    listener_->withNames = true;
    TestNode* a = addNode(Point(100, 100), 1);
    TestNode* b = addNode(Point(300, 100), 2);
    a->toggleSelect = b->toggleSelect = true;
    a->setIsSelected(true);
    b->setIsSelected(true);
    EXPECT_FALSE(a->getIsSelected());
    EXPECT_TRUE(b->getIsSelected());
    EXPECT_EQ(QZBase::getToggleSelectedObj(), b);
    // Selecting b first deselects a, and that deselection is reported too: one Selected for a
    // going on, one for a going off, then one for b.
    EXPECT_EQ(listener_->only({"Selected"}), (Events{"Selected 1", "Selected 1", "Selected 2"}));
    EXPECT_EQ(a->color2, kWhite);  // the deselected one lost its pressed look
    EXPECT_EQ(b->color2, kPressed);
}

TEST_F(TouchFixture, WithoutSingleSelectionBothStaySelected) {
    TestNode* a = addNode(Point(100, 100), 1);
    TestNode* b = addNode(Point(300, 100), 2);
    a->toggleSelect = b->toggleSelect = true;
    // The flag counts on the node being selected: with it off, b neither deselects a nor takes its
    // place as the shared selected object, so the getter still gives a.
    b->singleToggleSelection = false;
    a->setIsSelected(true);
    b->setIsSelected(true);
    EXPECT_TRUE(a->getIsSelected());
    EXPECT_TRUE(b->getIsSelected());
    EXPECT_EQ(QZBase::getToggleSelectedObj(), a);
}

TEST_F(TouchFixture, TapsToggleAndADragSelects) {
    TestNode* node = addNode();
    node->toggleSelect = true;
    tap(1, 150, 150);
    EXPECT_TRUE(node->getIsSelected());
    EXPECT_EQ(node->color2, kPressed);  // a selected node keeps the look after release
    // The clock does not advance between the two taps, so this one counts as a double click; it
    // still toggles, and the expected list has DblClick where the first tap has Click.
    tap(2, 150, 150);
    EXPECT_FALSE(node->getIsSelected());
    platform::Touch* t = down(3, 150, 150);
    move(t, 190, 150);
    up(t);
    EXPECT_TRUE(node->getIsSelected());
    // Click, Selected inside the toggle, then MoveEnded and TouchEnded, in that order.
    EXPECT_EQ(listener_->only({"Click", "DblClick", "Selected", "MoveEnded", "TouchEnded"}),
              (Events{"Selected", "Click", "TouchEnded", "Selected", "DblClick", "TouchEnded", "Selected",
                      "MoveEnded", "TouchEnded"}));
}

TEST_F(TouchFixture, DestroyedSelectedNodeLeavesTheGroup) {
    TestNode* node = TestNode::create();
    // After this retain and the drain of the autorelease pool the test holds the last reference,
    // and the node is in no scene, so the release below really destroys it.
    node->retain();
    pool_->drain();
    node->toggleSelect = true;
    node->setIsSelected(true);
    EXPECT_EQ(QZBase::getToggleSelectedObj(), node);
    // The shared pointer does not keep the node alive; destruction has to reset it, or the next
    // selection would try to deselect freed memory.
    node->release();
    EXPECT_EQ(QZBase::getToggleSelectedObj(), nullptr);
    // The next selection must not touch the dead node.
    TestNode* other = addNode();
    other->toggleSelect = true;
    other->setIsSelected(true);
    EXPECT_EQ(QZBase::getToggleSelectedObj(), other);
}

// ---- corner frame

class CornerFrame : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("velmora-qzframe-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "base");
        platform::FileUtils::resetForTests();
        platform::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
    }
    void TearDown() override {
        // The cache outlives a test, so it is emptied here; a corner texture left in it could hide
        // the missing file from a later test.
        platform::TextureCache::getInstance()->removeAllTextures();
        platform::FileUtils::resetForTests();
        std::filesystem::remove_all(dir_);
        TouchFixture::TearDown();
    }
    // A failed ASSERT leaves this helper but not the test that called it, so after a failed write
    // the test runs on and fails again at the count of corners.
    void writeCorner() {
        platform::Image* image = platform::Image::create();
        ASSERT_TRUE(image->initWithColor(8, 8, platform::Color4B{255, 0, 0, 255}));
        ASSERT_TRUE(image->saveToPNG((dir_ / "base/frameleft.png").string()));
    }
    static std::vector<platform::Sprite*> frames(platform::Node* node) {
        std::vector<platform::Sprite*> out;
        for (platform::Node* child : node->getChildren())
            if (auto* s = dynamic_cast<platform::Sprite*>(child)) out.push_back(s);
        return out;
    }
    std::filesystem::path dir_;
};

TEST_F(CornerFrame, FourMirroredCornersFollowTheContent) {
    writeCorner();
    TestNode* node = addNode();
    node->selectedFrameEffect = true;
    platform::Touch* t = down(1, 150, 150);
    std::vector<platform::Sprite*> corners = frames(node);
    ASSERT_EQ(corners.size(), 4u);
    // The order is clockwise from the top left, with y pointing up and content of 100 by 100. The
    // picture is drawn for the top left, so index 0 has no flip, the right-hand corners flip in x
    // and the bottom ones in y.
    const Point expected[4] = {Point(0, 100), Point(100, 100), Point(100, 0), Point(0, 0)};
    const bool flipX[4] = {false, true, true, false};
    const bool flipY[4] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(corners[i]->isVisible());
        EXPECT_EQ(corners[i]->getPosition(), expected[i]);
        EXPECT_EQ(corners[i]->isFlipX(), flipX[i]);
        EXPECT_EQ(corners[i]->isFlipY(), flipY[i]);
    }
    up(t);
    for (platform::Sprite* s : frames(node))
        EXPECT_FALSE(s->isVisible());
    // Grown content: the corners move with it the next time they show.
    node->setContentSize(platform::Size(40, 60));
    node->showSelectedFrame(true);
    EXPECT_EQ(frames(node)[1]->getPosition(), Point(40, 60));
    EXPECT_EQ(frames(node).size(), 4u);  // made once
    // Taken off by a clear-out, they come back rather than dangle.
    node->removeAllChildren();
    node->showSelectedFrame(true);
    EXPECT_EQ(frames(node).size(), 4u);
}

TEST_F(CornerFrame, MissingPictureIsLoggedAndSkipped) {
    TestNode* node = addNode();
    node->selectedFrameEffect = true;
    platform::ScopedLogCapture capture;
    // No corner picture was written for this test, so the press cannot build the frame; it logs
    // and adds no sprites, and the click still arrives.
    tap(1, 150, 150);
    EXPECT_TRUE(frames(node).empty());
    EXPECT_TRUE(hasLogLine(capture.sink(), "QZUtils", "showSelectedFrame: missing corner picture"));
    EXPECT_EQ(listener_->only({"Click"}), (Events{"Click"}));
}
