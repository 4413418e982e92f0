// The wheel layer on a 768 × 1024 view without GL, turned by real touches: spokes
// and their limits, the glide after a quick swipe, the settle after a slow
// release, a finger crossing the 0° line, which items show, and selection by code
// and by tapping an item.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"
#include "tests/support/ResourcePack.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "ui/QZWheelItem.h"
#include "ui/QZWheelLayer.h"

using namespace platform;

namespace {

constexpr float kRadius = 300;  // how far out each item sits on its spoke
const Point kCentre(384, 512);
constexpr float kEps = 0.01f;

// Stands in for a client of the wheel's click callback and keeps the tag of each clicked node in
// call order. A tag equals the item's index, so a test compares the list with the indexes it
// tapped; -1 marks a call without a node.
class Clicks : public Ref {
public:
    void clicked(Node* node, void*) { tags.push_back(node ? node->getTag() : -1); }
    std::vector<int> tags;
};

// The point at `degrees` counter-clockwise from the right of the wheel's centre.
Point around(float degrees, float radius = kRadius) {
    // World y grows upwards here, so 90 is straight above the centre. Spoke rotations run the
    // other way: a spoke at -60 on an unturned wheel is found at around(60).
    const float r = degrees * 3.14159265f / 180;
    return Point(kCentre.x + radius * std::cos(r), kCentre.y + radius * std::sin(r));
}

// Runs each test on a manual clock and a fresh director, so that only run(), drag() and tap() move
// time. A test builds its wheel with wheel() and keeps it in wheel_, which drag() reads when asked
// for the rotation under the finger.
class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool comes first because the create calls below need one to hold their autoreleased
        // objects, and it goes last in TearDown.
        pool_ = std::make_unique<AutoreleasePool>();
        Clock::useManual(1000000);
        ASSERT_TRUE(testsupport::useResourcePack()) << "VELMORA_ASSETS_DIR names no resource pack";
        Director::resetForTests();
        testsupport::useDesignView();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        // A frame of zero length lets the director handle the new scene without moving any action
        // on.
        Director::getInstance()->stepFrame(0);
        // This id is shared by the whole program, so it is cleared before and after each test;
        // otherwise a touch from one test could still count as the moving one in the next.
        QZBase::globalMovingTouchId = -1;
        clicks_ = new Clicks();
    }
    void TearDown() override {
        // The director goes first, so its scene is let go before the texture cache and the click
        // receiver it uses.
        Director::resetForTests();
        // Decoding may still be running in the background, and its result must not arrive at a
        // cache already destroyed.
        TextureCache::getInstance()->waitForAsyncDecoding();
        TextureCache::destroyInstance();
        clicks_->release();
        Clock::useWall();
        QZBase::globalMovingTouchId = -1;
        pool_.reset();
    }

    // `count` items `step` degrees apart, each a picture kRadius out along its spoke.
    QZWheelLayer* wheel(int count, float step) {
        // Answers null when a layer or picture cannot be made or the wheel refuses the items, so
        // each test checks the result before going on. The scene keeps the wheel alive; the caller
        // gets a borrowed pointer.
        QZWheelLayer* w = QZWheelLayer::create();
        if (!w) return nullptr;
        std::vector<QZWheelItem*> items;
        for (int i = 0; i < count; ++i) {
            QZLayer* spoke = QZLayer::create();
            QZSprite* content = QZSprite::create("button/snapshot/photos.png");
            if (!spoke || !content) return nullptr;
            content->setPosition(kCentre.x + kRadius, kCentre.y);  // the spoke's own +x axis points outwards
            spoke->addChild2(content);
            items.push_back(QZWheelItem::create(spoke, content));
        }
        // After the step come the opacity and colour of the pressed effect, then the distance in
        // points a selected item slides outwards.
        if (!w->initWithItems(items, step, 150, Color3B(10, 20, 30), 50)) return nullptr;
        w->setPosition(kCentre);
        w->setOnClick(clicks_, callfuncND_selector(Clicks::clicked));
        scene_->addChild(w);
        return w;
    }

    // Moves the clock and the director on together in frames of 1/60 s, as the touch code reads
    // the clock and the actions take the frame time. The small slack in the loop test keeps float
    // rounding from adding a frame: 0.25 s gives 15 frames, not 16.
    void run(float seconds) {
        const float frame = 1.0f / 60;
        for (float t = 0; t < seconds - 1e-4f; t += frame) {
            Clock::advanceMicros(static_cast<int64_t>(frame * 1e6f + 0.5f));
            Director::getInstance()->stepFrame(frame);
        }
    }
    void dispatch(TouchPhase phase, Touch* touch) {
        Director::getInstance()->getTouchDispatcher()->dispatch(phase, {touch});
    }
    // A finger put down at `fromDeg` and moved along the arc in small steps to
    // `toDeg`, lifted `touchMs` after it went down.
    void drag(float fromDeg, float toDeg, int64_t touchMs, float* rotationWhileHeld = nullptr) {
        Touch* touch = Touch::create(7, around(fromDeg));
        // The same touch goes through several dispatches, so it is held until the last one is
        // done.
        touch->retain();
        dispatch(TouchPhase::Began, touch);
        constexpr int kSteps = 10;
        // The time is cut into eleven parts, ten before the moves and one before the lift. For 400
        // ms a part is 36363 µs, and the last wait takes the remaining 36370, so the total is
        // exact despite the integer division.
        const int64_t stepMicros = touchMs * 1000 / (kSteps + 1);
        for (int i = 1; i <= kSteps; ++i) {
            Clock::advanceMicros(stepMicros);
            touch->moveTo(around(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / kSteps));
            dispatch(TouchPhase::Moved, touch);
        }
        // Read before the lift, because the release at once replaces the current rotation with the
        // angle the wheel will settle on.
        if (rotationWhileHeld) *rotationWhileHeld = wheel_->getCurrentRotate();
        Clock::advanceMicros(touchMs * 1000 - stepMicros * kSteps);
        dispatch(TouchPhase::Ended, touch);
        touch->release();
    }
    // A press and lift 40 ms apart at one point with no move between, so the wheel gets nothing it
    // could take for a drag.
    void tap(const Point& at) {
        Touch* touch = Touch::create(8, at);
        touch->retain();
        dispatch(TouchPhase::Began, touch);
        Clock::advanceMicros(40000);
        dispatch(TouchPhase::Ended, touch);
        touch->release();
    }

    std::unique_ptr<AutoreleasePool> pool_;
    Scene* scene_ = nullptr;
    // Owned by the fixture: the reference from new is given back in TearDown.
    Clicks* clicks_ = nullptr;
    QZWheelLayer* wheel_ = nullptr;
};

}  // namespace

TEST_F(WheelTest, ItemsSitOnSpokesFromStraightUp) {
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    EXPECT_EQ(wheel_->getItemCount(), 5);
    // Four gaps of 30 lie between five items. This span is also how far the wheel can turn, from 0
    // down to -120.
    EXPECT_FLOAT_EQ(wheel_->getTotalAngle(), 120);
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), 0);
    EXPECT_FALSE(wheel_->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(wheel_->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(wheel_->getContentSize(), Size(768, 1024));
    EXPECT_TRUE(wheel_->moveAble);
    for (int i = 0; i < 5; ++i) {
        QZWheelItem* item = wheel_->getItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getLayer()->getRotation(), -90 + 30.0f * i);
        EXPECT_EQ(item->getLayer()->getTag(), i);
        EXPECT_EQ(item->getLayer()->getPosition(), kCentre);
        EXPECT_EQ(item->getContent()->nodeInstance()->getTag(), i);
        EXPECT_EQ(item->getContent()->effectOpacity, 150);
        EXPECT_EQ(item->getContent()->effectColor, Color3B(10, 20, 30));
        // The saved place is in the spoke's own coordinates, so it is the same for every item
        // whatever the spoke's rotation.
        EXPECT_EQ(item->getContent()->getSavedPosition(), Point(kCentre.x + kRadius, kCentre.y));
        EXPECT_TRUE(item->getContent()->clickAble);
    }
    EXPECT_EQ(wheel_->getItem(-1), nullptr);
    EXPECT_EQ(wheel_->getItem(5), nullptr);
    // Item 0 is straight up from the centre, item 1 thirty degrees clockwise from it.
    Node* first = wheel_->getItem(0)->getContent()->nodeInstance();
    // A node's position is given in its parent's space, so the spoke, which carries the rotation,
    // does the conversion.
    Point up = first->getParent()->convertToWorldSpace(first->getPosition());
    EXPECT_NEAR(up.x, kCentre.x, 0.1f);
    EXPECT_NEAR(up.y, kCentre.y + kRadius, 0.1f);
    Node* second = wheel_->getItem(1)->getContent()->nodeInstance();
    Point next = second->getParent()->convertToWorldSpace(second->getPosition());
    EXPECT_NEAR(next.x, around(60).x, 0.1f);
    EXPECT_NEAR(next.y, around(60).y, 0.1f);
}

// The result is the remainder after whole turns and takes the sign of the input: -725 is two turns
// back and -5 more, so it gives -5 and not 355.
TEST(WheelAngles, NormalRotateKeepsTheSign) {
    const struct {
        float in, out;
    } cases[] = {{0, 0}, {45.5f, 45.5f}, {-45.7f, -45.7f}, {360, 0}, {370, 10}, {-370, -10}, {-725, -5}};
    for (const auto& c : cases)
        EXPECT_NEAR(QZWheelLayer::normalRotate(c.in), c.out, 1e-3f) << c.in;
}

// The wheel's angle is 360 minus the counter-clockwise one, so straight up is 270, the same
// direction as a spoke at -90.
TEST_F(WheelTest, PointDegreesRunClockwise) {
    wheel_ = wheel(3, 30);
    ASSERT_NE(wheel_, nullptr);
    const struct {
        float mathDegrees, wheelDegrees;
    } cases[] = {{90, 270}, {180, 180}, {270, 90}, {45, 315}, {135.7f, 224.3f}, {10, 350}, {350, 10}};
    for (const auto& c : cases)
        EXPECT_NEAR(wheel_->getWheelLayerPointDegree(around(c.mathDegrees)), c.wheelDegrees, 0.01f)
            << c.mathDegrees;
}

// An item shows when its spoke plus the wheel's rotation lies from -270 to 90, both ends included.
// At -240 that lets in spokes from -30 to 330, so only the first of the eight is hidden. The
// fraction is cut off beforehand: with -180.9 used as it is, the range would start at -89.1 and
// hide item 0.
TEST_F(WheelTest, OnlyTheUpperHalfTurnShows) {
    wheel_ = wheel(8, 60);  // spokes -90, -30, 30, 90, 150, 210, 270, 330
    ASSERT_NE(wheel_, nullptr);
    const struct {
        float rotate;
        const char* shown;  // one flag an item
    } cases[] = {
        {0, "11110000"},        // -270 … 90
        {-180, "11111110"},     // -90 … 270
        {-180.9f, "11111110"},  // cut to -180 first
        {-240, "01111111"},     // -30 … 330
        {90, "11000000"},       // -360 … 0
    };
    for (const auto& c : cases) {
        wheel_->resetItemsVisible(c.rotate);
        std::string shown;
        for (QZWheelItem* item : wheel_->getItems()) {
            // The spoke and its picture are switched together, so the two flags must never differ.
            EXPECT_EQ(item->getLayer()->isVisible(), item->getContent()->nodeInstance()->isVisible());
            shown += item->getLayer()->isVisible() ? '1' : '0';
        }
        EXPECT_EQ(shown, c.shown) << "rotate " << c.rotate;
    }
}

namespace {

struct ReleaseCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    float toMathDegrees;  // the drag starts straight up (90)
    int64_t touchMs;
    float whileHeld;  // the rotation the drag gave
    // The rotation after the lift, cut towards zero to a whole degree and held between -120 and 0.
    // A slow release at -45.7 therefore gives -45, not -46. The quick swipe adds 20 times its
    // horizontal speed in points per millisecond: -45.7 - 42.9 = -88.6, which becomes -88.
    float target;
    // Seconds the turn takes: 0.3 for a glide after a swipe, 0.2 for a plain settle.
    float duration;
};

// Horizontal movement of each drag: kRadius × (cos(to) − cos(90)).
const ReleaseCase kReleases[] = {
    {"slow_release_settles_on_a_whole_degree", 135.7f, 400, -45.7f, -45, 0.2f},
    {"quick_swipe_glides_on", 135.7f, 100, -45.7f, -88, 0.3f},  // -45.7 - 214.7 / 100 × 20
    {"zero_ms_swipe_glides_to_the_end", 135.7f, 0, -45.7f, -120, 0.3f},
    {"short_quick_move_only_settles", 95, 100, -5, -5, 0.2f},  // 26 points: not a swipe
    {"no_turn_past_the_start", 60, 100, 30, 0, 0.3f},
    {"no_turn_past_the_end", 240, 400, -150, -120, 0.2f},
};

class WheelReleaseTest : public WheelTest, public ::testing::WithParamInterface<ReleaseCase> {};

}  // namespace

TEST_P(WheelReleaseTest, TurnsWithTheFingerThenSettlesInsideTheLimits) {
    const ReleaseCase& c = GetParam();
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    float held = 0;
    drag(90, c.toMathDegrees, c.touchMs, &held);
    EXPECT_NEAR(held, c.whileHeld, 0.05f);
    EXPECT_EQ(wheel_->getPosition(), kCentre);  // turned, never moved
    // The logical rotation jumps to the target at the lift, while the node's own rotation, checked
    // next, still stands where the finger left it.
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), c.target);
    EXPECT_NEAR(wheel_->getRotation(), QZWheelLayer::normalRotate(c.whileHeld),
                0.05f);  // the turn starts now
    run(c.duration / 2);
    // When the finger stops within a degree of the target, as with -45.7 and -45, there is too
    // little turn to tell half-way from either end.
    if (std::fabs(c.target - c.whileHeld) > 1) {
        const float mid = wheel_->getRotation();
        EXPECT_GT(std::fabs(mid - c.target), 0.1f) << "still turning half-way";
        EXPECT_GT(std::fabs(mid - c.whileHeld), 0.1f) << "already turning half-way";
    }
    // The extra 0.05 s is three frames, so that rounding in the frame times cannot leave the turn
    // just short of its end.
    run(c.duration / 2 + 0.05f);
    EXPECT_NEAR(wheel_->getRotation(), QZWheelLayer::normalRotate(c.target), kEps);
    // A drag that begins on an item must not count as a click on it.
    EXPECT_TRUE(clicks_->tags.empty());
}

INSTANTIATE_TEST_SUITE_P(Releases, WheelReleaseTest, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

// Across this line the point's angle jumps from just under 360 to just over 0. Moving from 350 to
// 10 must count as 20 degrees onwards, not 340 back, so the wheel goes from -40 to -20.
TEST_F(WheelTest, AFingerCrossingTheRightHandLineTurnsOnSmoothly) {
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    wheel_->rotateTo(-40, false, 0);  // item 4 (spoke 30) now points 10° above the right
    ASSERT_TRUE(wheel_->getItem(4)->getLayer()->isVisible());
    float held = 0;
    drag(10, -10, 400, &held);  // 20° clockwise, through the 0° line
    EXPECT_NEAR(held, -20, 0.05f);
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), -20);
}

TEST_F(WheelTest, SelectingSlidesTheItemOutAndTurnsItToTheTop) {
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    Node* second = wheel_->getItem(2)->getContent()->nodeInstance();
    Node* fourth = wheel_->getItem(4)->getContent()->nodeInstance();
    const Point saved(kCentre.x + kRadius, kCentre.y);

    wheel_->setSelectedItem(2);  // spoke -30
    EXPECT_EQ(wheel_->getSelectedItem(), 2);
    EXPECT_EQ(wheel_->getPrevSelectedItem(), -1);
    // The item's spoke at -30 needs another -60 to reach -90, which is straight up.
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), -60);
    ASSERT_NE(second->getActionByTag(QZWheelLayer::kSlideActionTag), nullptr);
    run(0.35f);
    EXPECT_NEAR(wheel_->getRotation(), -60, kEps);
    // The slide runs along the spoke's own x axis, so only x changes, whatever way the spoke
    // points on the screen.
    EXPECT_NEAR(second->getPositionX(), saved.x + 50, kEps);
    EXPECT_NEAR(second->getPositionY(), saved.y, kEps);

    wheel_->setSelectedItem(4);
    EXPECT_EQ(wheel_->getPrevSelectedItem(), 2);
    // Only the return slide has to be over by now; the new item's slide out is checked after a
    // further 0.1 s.
    run(0.25f);  // the old one is back first
    EXPECT_EQ(second->getPosition(), saved);
    run(0.1f);
    EXPECT_NEAR(fourth->getPositionX(), saved.x + 50, kEps);
    EXPECT_NEAR(wheel_->getRotation(), -120, kEps);

    wheel_->setSelectedItem(9);  // out of range: only the slide back
    // The index is kept as given, even though no item has it.
    EXPECT_EQ(wheel_->getSelectedItem(), 9);
    EXPECT_EQ(wheel_->getPrevSelectedItem(), 4);
    run(0.25f);
    EXPECT_EQ(fourth->getPosition(), saved);
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), -120);
}

TEST_F(WheelTest, TappingAnItemSelectsItAndTellsTheCallback) {
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    tap(around(60));  // item 1, thirty degrees clockwise from the top
    // The callback comes during the touch itself, before any frame has run, and its node carries
    // the item's index.
    EXPECT_EQ(clicks_->tags, std::vector<int>{1});
    EXPECT_EQ(wheel_->getSelectedItem(), 1);
    run(0.4f);
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), -30);
    EXPECT_NEAR(wheel_->getRotation(), -30, kEps);
    // Now item 1 is on top.
    tap(around(90));
    // A second tap on the item already selected is reported again. The item now stands 50 points
    // further out, and a tap at the old radius must still hit it.
    EXPECT_EQ(clicks_->tags, (std::vector<int>{1, 1}));
}

TEST_F(WheelTest, BadItemsAreRefusedWithALogLine) {
    ScopedLogCapture capture;
    EXPECT_EQ(QZWheelItem::create(nullptr, nullptr), nullptr);
    QZWheelLayer* w = QZWheelLayer::create();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->initWithItems({}, 30, 150, Color3B(0, 0, 0)));
    // Null entries are dropped before the count is checked, so a list of nulls is refused like an
    // empty one.
    EXPECT_FALSE(w->initWithItems({nullptr, nullptr}, 30, 150, Color3B(0, 0, 0)));
    EXPECT_EQ(w->getItemCount(), 0);
    EXPECT_FLOAT_EQ(w->getTotalAngle(), 0);
    QZLayer* spoke = QZLayer::create();
    QZSprite* content = QZSprite::create("button/snapshot/photos.png");
    ASSERT_NE(content, nullptr);
    spoke->addChild2(content);
    EXPECT_FALSE(w->initWithItems({QZWheelItem::create(spoke, content)}, NAN, 150, Color3B(0, 0, 0)));
    // The refused call left the spoke and picture usable, and here the null is skipped while the
    // good item is taken.
    EXPECT_TRUE(w->initWithItems({nullptr, QZWheelItem::create(spoke, content)}, 30, 150, Color3B(0, 0, 0)));
    EXPECT_EQ(w->getItemCount(), 1);
    w->rotateTo(NAN, true, 0.2f);
    EXPECT_FLOAT_EQ(w->getCurrentRotate(), 0);
    w->setSelectedItem(-3);
    EXPECT_EQ(w->getSelectedItem(), -3);
    // Five calls above are refused: the null item, the empty list, the list of nulls, the NaN step
    // and the NaN turn.
    EXPECT_GE(capture->countContaining("QZWheel"), 5u);
}

TEST_F(WheelTest, ANewSetOfItemsReplacesTheOld) {
    wheel_ = wheel(5, 30);
    ASSERT_NE(wheel_, nullptr);
    QZWheelItem* kept = wheel_->getItem(3);
    QZWheelItem* dropped = wheel_->getItem(1);
    // Held here so that it can still be examined once the wheel has let go of it.
    dropped->retain();
    wheel_->setSelectedItem(3);
    run(0.5f);
    // The kept item belongs to the old set as well as the new, so it must survive the clearing of
    // the old. Its second entry and the null are dropped.
    ASSERT_TRUE(wheel_->initWithItems({kept, kept, nullptr}, 45, 200, Color3B(1, 2, 3)));
    EXPECT_EQ(wheel_->getItemCount(), 1);
    EXPECT_EQ(wheel_->getItem(0), kept);
    EXPECT_EQ(kept->getLayer()->getParent(), wheel_);
    EXPECT_FLOAT_EQ(kept->getLayer()->getRotation(), -90);
    // Tags are given out anew: the item that was number 3 is now number 0.
    EXPECT_EQ(kept->getContent()->nodeInstance()->getTag(), 0);
    // It had slid out when selected: back on its spoke, and that is the place it keeps.
    EXPECT_EQ(kept->getContent()->nodeInstance()->getPosition(), Point(kCentre.x + kRadius, kCentre.y));
    EXPECT_EQ(kept->getContent()->getSavedPosition(), Point(kCentre.x + kRadius, kCentre.y));
    EXPECT_EQ(dropped->getLayer()->getParent(), nullptr);
    EXPECT_EQ(wheel_->getSelectedItem(), -1);
    EXPECT_FLOAT_EQ(wheel_->getCurrentRotate(), 0);
    // A single item leaves no gap to turn through, so the step of 45 does not count.
    EXPECT_FLOAT_EQ(wheel_->getTotalAngle(), 0);
    dropped->release();
}
