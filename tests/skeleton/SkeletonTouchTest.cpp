// The skeleton node in a running scene: one finger through the real dispatcher,
// hit by its bounding box or by a touch size around its anchor; registration on
// entering and leaving; the pressed look (tint only); the canned fades.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "tests/skeleton/SkeletonTestSupport.h"
#include "tests/support/DesignView.h"

using namespace platform;
using namespace skeltest;

namespace {

// Runs each test in a fresh director with a running scene, a manual clock and the design view.
// Tests send touches through down, move, up and tap, and read the result from the node or from the
// listener's log.
class SkeletonSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool_ = std::make_unique<AutoreleasePool>();
        Director::resetForTests();
        Clock::useManual(1000000);
        testsupport::useDesignView();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        director()->stepFrame(0);
        // This static member outlives a test, so it is put back to -1 here and again in TearDown;
        // a drag in one test then cannot change how the next one treats its touches.
        QZBase::globalMovingTouchId = -1;
        listener_ = new SkeletonListener();
    }
    void TearDown() override {
        // Balances the retain in down.
        for (Touch* t : held_)
            t->release();
        Director::resetForTests();
        listener_->release();
        Clock::useWall();
        QZBase::globalMovingTouchId = -1;
        // The pool goes last, because the steps above may still autorelease objects.
        pool_.reset();
    }
    static Director* director() { return Director::getInstance(); }
    static TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }

    // A clickable skeleton at (200, 300) inside a layer moved by (50, 40).
    QZSkeletonAnimation* addSkeleton(Node** parentOut = nullptr) {
        Layer* layer = Layer::create();
        // The offset makes scene space differ from the parent's space: the node at (200, 300) sits
        // at (250, 340) in the scene. A test that mixes up the two spaces misses its target.
        layer->setPosition(50, 40);
        scene_->addChild(layer);
        QZSkeletonAnimation* node = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
        if (!node) return nullptr;
        node->setPosition(200, 300);
        // The click callback is set before addChild, because a node that enters the scene without
        // listening is not registered with the dispatcher.
        node->setOnClick(listener_, callfuncND_selector(SkeletonListener::click));
        layer->addChild(node);
        if (parentOut) *parentOut = layer;
        return node;
    }
    Touch* down(int id, const Point& at) {
        Touch* t = Touch::create(id, at);
        // Retained so that the touch stays valid for later move and up calls, even if frames run
        // in between.
        t->retain();
        held_.push_back(t);
        dispatcher()->dispatch(TouchPhase::Began, {t});
        return t;
    }
    void move(Touch* t, const Point& to) {
        // The touch gets its new location first, since handlers read it during the dispatch.
        t->moveTo(to);
        dispatcher()->dispatch(TouchPhase::Moved, {t});
    }
    void up(Touch* t) { dispatcher()->dispatch(TouchPhase::Ended, {t}); }
    // The same id can serve each tap because the touch ends before the next one begins.
    void tap(const Point& at) { up(down(1, at)); }
    // Counts every log entry, so it equals the clicks only while nothing else writes to the log.
    size_t clicks() const { return listener_->log.size(); }

    std::unique_ptr<AutoreleasePool> pool_;
    Scene* scene_ = nullptr;
    SkeletonListener* listener_ = nullptr;
    std::vector<Touch*> held_;
};

struct HitCase {
    const char* name;
    Point offset;  // from the bounding box's corner nearest the origin, in the parent's space
    bool hits;
};

class BoundingBoxHit : public SkeletonSceneTest, public ::testing::WithParamInterface<HitCase> {};

// Without a touch size the hit area is the skeleton's bounding box in its parent's space.
TEST_P(BoundingBoxHit, DecidesTheClick) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    Rect box = node->boundingBox();
    // Makes sure the box has a real width; with an empty one the "inside" case, 3 units in from
    // the corner, would test nothing.
    ASSERT_GT(box.size.width, 20);
    // Scene location = layer offset + the point in the layer.
    Point at(50 + box.origin.x + GetParam().offset.x, 40 + box.origin.y + GetParam().offset.y);
    tap(at);
    EXPECT_EQ(clicks(), GetParam().hits ? 1u : 0u) << "box " << box.origin.x << "," << box.origin.y;
}

// The corner itself counts as a hit, while one unit to the left or below already misses.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundingBoxHit,
    ::testing::Values(HitCase{"corner", Point(0, 0), true}, HitCase{"inside", Point(3, 3), true},
                      HitCase{"left_of_it", Point(-1, 3), false}, HitCase{"below_it", Point(3, -1), false},
                      HitCase{"far_away", Point(300, 300), false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(SkeletonSceneTest, TouchSizeIsARectangleAroundTheAnchorInTheNodesSpace) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    node->setAnchorPoint(Point(0.25f, 0.5f));
    // The anchor is set first, and the rectangle starts at minus anchor times size: -0.25 × 100 =
    // -25 and -0.5 × 60 = -30. At scale 2 it spans -100 / 2 = -50 to 150 across and -60 to 60
    // upwards, so the four offsets below lie just inside or just outside its edges.
    node->setTouchAbleSize(Size(100, 60));
    EXPECT_TRUE(node->customizeTouchRectEnabled);
    EXPECT_EQ(node->getCustomizeTouchRect(), Rect(-25, -30, 100, 60));
    node->setScale(2);  // the rectangle scales with the node

    const Point origin(250, 340);  // the node's position in the scene
    struct {
        Point offset;
        bool hits;
    } cases[] = {
        {Point(148, 58), true}, {Point(-48, -58), true}, {Point(152, 0), false}, {Point(0, -62), false}};
    for (const auto& c : cases) {
        // clicks() counts the whole log, so each case has to start with an empty one.
        listener_->log.clear();
        tap(Point(origin.x + c.offset.x, origin.y + c.offset.y));
        EXPECT_EQ(clicks(), c.hits ? 1u : 0u) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(SkeletonSceneTest, RegistersOneFingerOnlyAndOnlyWhenItListens) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isTouchDelegateRegistered());
    EXPECT_TRUE(dispatcher()->isRegistered(node));

    // Pinching asks for a second finger, which a skeleton never takes.
    node->multiTouchScale = true;
    node->multiTouchRotate = true;
    // Leaving and entering again makes the node register anew, now with both pinch flags set.
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(dispatcher()->isRegistered(node)) << "leaving the scene unregisters";
    scene_->addChild(node);
    // The node now hangs directly in the scene, so its box is already in scene coordinates and the
    // layer's (50, 40) is not added.
    Rect box = node->boundingBox();
    Point inside(box.origin.x + 2, box.origin.y + 2);
    Touch* first = down(1, inside);
    Touch* second = down(2, Point(inside.x + 10, inside.y));
    // Taken as a pinch, the gap between the fingers would grow from 10 to 200 units and scale the
    // node by 20.
    move(second, Point(inside.x + 200, inside.y));
    up(second);
    up(first);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_EQ(clicks(), 1u) << "the first finger still clicks";

    // A skeleton that neither clicks nor moves is not registered at all.
    QZSkeletonAnimation* quiet = QZSkeletonAnimation::createWithFile(fixtureJson(), fixtureAtlas());
    ASSERT_NE(quiet, nullptr);
    scene_->addChild(quiet);
    EXPECT_FALSE(quiet->isTouchDelegateRegistered());
    EXPECT_FALSE(dispatcher()->isRegistered(quiet));
}

TEST_F(SkeletonSceneTest, ThePressedLookIsTheTintAlone) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    // A moving callback makes the node draggable. It shares its handler with the click, so the log
    // cannot tell a drag from a click, and this test checks the node's state instead.
    node->setOnMoving(listener_, callfuncND_selector(SkeletonListener::click));
    Rect box = node->boundingBox();
    Point inside(50 + box.origin.x + 2, 40 + box.origin.y + 2);
    Touch* t = down(1, inside);
    EXPECT_EQ(node->getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(node->getColor2(), Color3B(166, 166, 166));
    EXPECT_EQ(node->getOpacity(), 255) << "a skeleton's opacity is not part of its pressed look";
    move(t, Point(inside.x + 30, inside.y + 10));
    // The layer is only shifted, so a finger movement of (30, 10) in the scene is the same in the
    // parent's space: (200 + 30, 300 + 10).
    EXPECT_EQ(node->getPosition(), Point(230, 310)) << "dragged in its parent's space";
    up(t);
    EXPECT_EQ(node->getColor(), Color3B::white());
}

TEST_F(SkeletonSceneTest, RectanglesComeFromTheBoundingBox) {
    Node* layer = nullptr;
    QZSkeletonAnimation* node = addSkeleton(&layer);
    ASSERT_NE(node, nullptr);
    Rect box = node->boundingBox();
    EXPECT_EQ(node->getContentScaleSize(), box.size);
    Rect world = node->getContentRectInWorld();
    EXPECT_FLOAT_EQ(world.origin.x, box.origin.x + 50);
    EXPECT_FLOAT_EQ(world.origin.y, box.origin.y + 40);
    // In the node's own space its position is the origin. With no scale or rotation, only (200,
    // 300) has to be subtracted from the box.
    Rect own = node->getContentRectNotTransform();
    EXPECT_FLOAT_EQ(own.origin.x, box.origin.x - 200);
    EXPECT_FLOAT_EQ(own.origin.y, box.origin.y - 300);
    EXPECT_NEAR(own.size.width, box.size.width, 1e-3);
}

// ---- fades, stepped through the director's frames

void stepSeconds(float seconds) {
    // Adding one half rounds to the nearest whole number of 0.01 s frames; plain truncation could
    // lose a frame when a product such as 0.35 × 100 falls just below 35.
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i)
        Director::getInstance()->stepFrame(0.01f);
}

TEST_F(SkeletonSceneTest, FadeOutWaitsFadesAndHides) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    // Delay and fade take 0.8 s together. The checks fall at 0.25 s, 0.6 s and 0.9 s: before the
    // fade, during it, and after the node has been hidden.
    node->runActionFadeOut(0.5f, 0.3f, true, 0, false);
    stepSeconds(0.25f);
    EXPECT_EQ(node->getOpacity(), 255) << "still in the delay";
    stepSeconds(0.35f);
    EXPECT_LT(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
    stepSeconds(0.3f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(SkeletonSceneTest, FadeInShowsAHiddenNodeWhenAsked) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    node->setOpacity(0);
    node->setVisible(false);
    // The node must stay hidden at 0.05 s, during the delay, and be fully shown at 0.45 s, after
    // the 0.3 s that delay and fade take.
    node->runActionFadeIn(0.2f, 0.1f, true, 0, false);
    stepSeconds(0.05f);
    EXPECT_FALSE(node->isVisible());
    stepSeconds(0.4f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);

    node->setVisible(false);
    node->runActionFadeIn(0.1f, 0, false, 0, false);
    stepSeconds(0.2f);
    EXPECT_FALSE(node->isVisible()) << "without show it stays hidden";
}

TEST_F(SkeletonSceneTest, FadeToWithStopReplacesWhatRan) {
    QZSkeletonAnimation* node = addSkeleton();
    ASSERT_NE(node, nullptr);
    node->runActionFadeOut(1, 0, true, 0, false);
    stepSeconds(0.1f);
    node->runActionFadeTo(0.2f, 128, 0.1f, true);
    // Passes the moment, 1 s after its start, when the first fade would have ended. Had it kept
    // running, the node would now be hidden with opacity 0.
    stepSeconds(1.2f);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_TRUE(node->isVisible()) << "the stopped fade-out never hid it";
}

}  // namespace
