// Real drags through the touch dispatcher on the manual clock: paging releases,
// free-mode flicks with their glide, overshoot and spring-back, the resistance
// past the ends, hard limits, and paused scrolling.
#include <gtest/gtest.h>

#include <cmath>

#include "ScrollFixture.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;
using scrolltest::ScrollFixture;
using scrolltest::StripOptions;

namespace {

// Both grip points sit on the border between two 200-point slots. The pictures are only 180 × 80
// and centred in their slots, so a drag from here reaches the strip itself instead of starting on
// an item.
class ReleaseTest : public ScrollFixture {
protected:
    // Between items 0 and 1 of a horizontal strip at rest, so no item claims the touch.
    static Point grip() { return Point(300, 400); }
    // Between items of a vertical strip at rest (items 200 high from y 500 down).
    static Point vgrip() { return Point(400, 300); }
};

// With 200-point items and a 400-point window, the default ten items give a range of [−1600, 0];
// four items give [−400, 0].
StripOptions freeMode(int count = 10) {
    StripOptions o;
    o.count = count;
    o.pageMode = false;
    return o;
}

}  // namespace

TEST_F(ReleaseTest, PagingReleaseTurnsThePageOnlyPastOneHundredPoints) {
    // Each direction is tried at 101 and at exactly 100 points, because the threshold is
    // exclusive. The signs are opposite for the two axes: later pages lie at negative x but at
    // positive y, so a leftward drag and an upward drag both go forward.
    struct Case {
        bool horizontal;
        float startPage;
        float distance;  // along the axis, in the finger's direction
        float page;      // shown afterwards
    } cases[] = {
        {true, 0, -101, 1}, {true, 0, -100, 0}, {true, 1, 101, 0},   {true, 1, 100, 1},
        {true, 2, -150, 2},  // already the last page
        {false, 0, 101, 1}, {false, 0, 100, 0}, {false, 1, -101, 0}, {false, 0, -150, 0},
    };
    // Each case builds its own strip and removes it at the end, so that no earlier strip lies in
    // the same window and takes the next case's touch.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "h " : "v ") << c.startPage << " " << c.distance);
        StripOptions o;  // 6 items, 3 pages
        QZScrollLayer* strip = c.horizontal ? static_cast<QZScrollLayer*>(hstrip(o)) : vstrip(o);
        strip->showPage(c.startPage, true, false);
        run(0.05f);
        const Point from = c.horizontal ? grip() : vgrip();
        const Point to =
            c.horizontal ? Point(from.x + c.distance, from.y) : Point(from.x, from.y + c.distance);
        drag(from, to, 5, 400);
        run(0.4f);
        EXPECT_EQ(strip->getCurrentPage(), c.page);
        // A page is 400 points, two items of 200. Page 1 therefore rests at x = −400 on a
        // horizontal strip and at y = +400 on a vertical one.
        const float expected = c.horizontal ? -400 * c.page : 400 * c.page;
        EXPECT_FLOAT_EQ(c.horizontal ? strip->getPosition().x : strip->getPosition().y, expected);
        EXPECT_FLOAT_EQ(c.horizontal ? strip->getPosition().y : strip->getPosition().x, 0)
            << "other axis kept";
        strip->removeFromParent();
    }
}

TEST_F(ReleaseTest, TheStripFollowsTheFingerOnItsAxisOnly) {
    QZHScrollLayer* strip = hstrip(freeMode());
    Touch* t = down(grip().x, grip().y);
    move(t, 250, 430);
    EXPECT_EQ(strip->getPosition(), Point(-50, 0));
    move(t, 180, 380);
    EXPECT_EQ(strip->getPosition(), Point(-120, 0));
    up(t);
}

TEST_F(ReleaseTest, FlickFactorIsTwoHundredOverTheWholeMilliseconds) {
    // The glide adds distance × (200 / ms), in whole numbers, to the release position. For 70 ms
    // the factor is 2 and not 2.86, so −100 goes on to −300. Above 200 ms the factor is 0, yet up
    // to 299 ms the release still counts as a flick and reports its stop only after the glide.
    struct Case {
        int64_t ms;
        float distance;
        float target;  // where the strip comes to rest
        bool moves;    // a glide runs (false: stopped at once)
    } cases[] = {
        {50, -100, -100 - 400, true},  // factor 4
        {70, -100, -100 - 200, true},  // 200 / 70 = 2
        {250, -100, -100, true},       // factor 0: a 0.3 s glide to where it is
        {299, -100, -100, true},       // the last flick duration
        {300, -100, -100, false},      // a plain release
        {50, -30, -30, false},         // too short to be a flick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms, " << c.distance);
        QZHScrollLayer* strip = hstrip(freeMode());  // 2000 long, minimum −1600
        run(0.05f);
        // Clears whatever was counted during set-up, so the checks below see only the stops caused
        // by this drag.
        events_->stops = 0;
        drag(grip(), Point(grip().x + c.distance, grip().y), 2, c.ms);
        // drag() runs no frames, so no glide has advanced yet and the strip is still exactly where
        // the finger left it.
        EXPECT_FLOAT_EQ(strip->getPosition().x, c.distance) << "released where the finger left it";
        EXPECT_EQ(events_->stops, c.moves ? 0 : 1);
        if (c.moves) {
            // Half of the 0.3 s glide. The run after it brings the total to 0.45 s, enough for the
            // glide to end and report its single stop.
            run(0.15f);
            EXPECT_EQ(events_->stops, 0) << "still gliding";
        }
        run(0.3f);
        EXPECT_FLOAT_EQ(strip->getPosition().x, c.target);
        EXPECT_EQ(events_->stops, 1);
        strip->removeFromParent();
    }
}

TEST_F(ReleaseTest, AGlideSlowsDownTowardsItsEnd) {
    QZHScrollLayer* strip = hstrip(freeMode());
    run(0.05f);
    drag(grip(), Point(grip().x - 100, grip().y), 2, 50);  // glide from −100 to −500
    run(0.1f);
    // On a sine-out curve the first 0.1 s of 0.3 s covers sin 30° = 0.5 of the 400 points, about
    // 200, and the next 0.1 s only about 146. An even speed would give 133 for both, which is why
    // that is the lower bound.
    const float firstThird = -100 - strip->getPosition().x;
    run(0.1f);
    const float secondThird = -100 - strip->getPosition().x - firstThird;
    EXPECT_GT(firstThird, secondThird) << "sine-out easing";
    EXPECT_GT(firstThird, 400.0f / 3);
}

TEST_F(ReleaseTest, FlickPastAnEndOvershootsAndSpringsBack) {
    // The same flick runs twice: the elastic strip may go 50 points past −400 before it returns,
    // while the one limited with zero margins must not pass −400 at all.
    struct Case {
        bool limit;
        float deepest;  // the furthest the strip gets past the minimum
    } cases[] = {{false, 50}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit ? "limited" : "elastic");
        QZHScrollLayer* strip = hstrip(freeMode(4));  // 800 long, minimum −400
        if (c.limit) strip->setLimitScroll(true, 0, 0);
        strip->showPage(0, true, false);
        // Starts 50 points short of the end, so the 100-point drag already reaches it and the
        // flick's factor of 4 aims far beyond.
        strip->setPositionX(-350);
        run(0.05f);
        events_->stops = 0;
        drag(grip(), Point(grip().x - 100, grip().y), 2, 50);  // target far below the minimum
        float lowest = strip->getPosition().x;
        // Watches 40 frames, about 0.67 s, to cover the overshoot and the return. The position is
        // sampled once a frame, so the deepest point can fall between two samples; hence the
        // tolerance of one point.
        for (int i = 0; i < 40; ++i) {
            step(1.0f / 60);
            lowest = std::fmin(lowest, strip->getPosition().x);
        }
        EXPECT_NEAR(lowest, -400 - c.deepest, 1.0f);
        EXPECT_FLOAT_EQ(strip->getPosition().x, -400);
        EXPECT_EQ(events_->stops, 1);
        strip->removeFromParent();
    }
}

// The movement is scaled by 50 / (50 + distance out), taken from where the strip stands before the
// move. At 0 out that is 1, at 50 out it is 1/2, so 20 points of finger become 10.
TEST_F(ReleaseTest, ResistancePastAnEndGrowsWithTheDistanceOut) {
    QZHScrollLayer* strip = hstrip(freeMode());
    Touch* t = down(grip().x, grip().y);
    move(t, grip().x + 50, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 50) << "from inside the range the finger is followed";
    move(t, grip().x + 70, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 60) << "50 out halves the movement";
    // The scale also holds for moves back towards the range: 60 out gives 50 / 110, so 50 points
    // of finger bring the strip back by only about 22.7.
    move(t, grip().x + 20, grip().y);
    EXPECT_NEAR(strip->getPosition().x, 60 - 50 * 50.0f / 110, 1e-3);
    // Back inside the finger is followed again, without a jump.
    const float before = strip->getPosition().x;
    // This move starts outside and ends inside, so only its direction is checked. The next one
    // lies wholly inside and must match the finger point for point.
    move(t, grip().x - 100, grip().y);
    EXPECT_LT(strip->getPosition().x, before);
    const float inside = strip->getPosition().x;
    move(t, grip().x - 140, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, inside - 40);
    up(t);
}

TEST_F(ReleaseTest, SlowReleaseOutsideSpringsBackLinearly) {
    QZHScrollLayer* strip = hstrip(freeMode());
    run(0.05f);
    events_->stops = 0;
    // Four moves of 10 points are scaled by 50 / (50 + out) in turn, giving roughly 10, 18.3, 25.7
    // and 32.3, which lies between the two bounds below.
    drag(grip(), Point(grip().x + 40, grip().y), 4, 600);  // past the maximum, slowly
    const float out = strip->getPosition().x;
    EXPECT_GT(out, 20);
    EXPECT_LT(out, 40) << "held back past the end";
    run(0.1f);
    // The tolerance of 3 leaves room for one frame: 32 points in 0.2 s is about 2.7 points per
    // frame.
    EXPECT_NEAR(strip->getPosition().x, out / 2, 3) << "half way after half of 0.2 s";
    run(0.15f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0);
    EXPECT_EQ(events_->stops, 1);

    // Inside the range a slow release stops at once where it is.
    drag(grip(), Point(grip().x - 70, grip().y), 4, 600);
    // Checked before any frame runs, so the stop has to come from the release itself and not from
    // a glide that ends later.
    EXPECT_EQ(events_->stops, 2);
    run(0.3f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -70);
}

TEST_F(ReleaseTest, LimitedStripStopsAtItsRectangle) {
    QZHScrollLayer* strip = hstrip(freeMode(4));  // range [−400, 0]
    strip->setLimitScroll(true, 30, 10);
    // The rectangle holds the allowed positions: x runs from −400 − 10 to 0 + 30, which is 440
    // wide. The other axis gets a span so large that it does not limit anything here.
    EXPECT_EQ(strip->getCustomizeMoveAbleRect(), Rect(-410, -10000, 440, 20000));
    drag(grip(), Point(grip().x + 200, grip().y), 4, 600);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 30) << "no resistance, a hard stop";
    run(0.3f);
    // The 30-point margin can be reached only while dragging; after the release the strip returns
    // to the real end at 0.
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0);
    strip->setLimitScroll(false, 0, 0);
    EXPECT_EQ(strip->getCustomizeMoveAbleRect(), Rect());
}

TEST_F(ReleaseTest, TouchDownHaltsAGlideUnderTheFinger) {
    QZHScrollLayer* strip = hstrip(freeMode());
    run(0.05f);
    drag(grip(), Point(grip().x - 100, grip().y), 2, 50);
    run(0.1f);
    const float caught = strip->getPosition().x;
    Touch* t = down(grip().x, grip().y);
    // The glide had about 0.2 s left, so it would end well within this run if the touch had not
    // halted it.
    run(0.3f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, caught);
    // Holds the finger far beyond the 300 ms flick limit, so that lifting it is a plain release.
    advanceMs(500);
    up(t);
}

TEST_F(ReleaseTest, PausedScrollIgnoresReleasesUntilResumed) {
    QZHScrollLayer* strip = hstrip();  // paging
    run(0.05f);
    strip->pauseScroll();
    EXPECT_TRUE(strip->isScrollPaused());
    drag(grip(), Point(grip().x - 150, grip().y), 3, 300);
    run(0.4f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0) << "no movement and no page turn";
    EXPECT_EQ(strip->getCurrentPage(), 0);

    strip->resumeScroll();
    // Resuming takes effect after a delay of 0.1 s: at 0.05 s the strip must still report itself
    // paused, at 0.15 s no longer.
    run(0.05f);
    EXPECT_TRUE(strip->isScrollPaused()) << "resumes 0.1 s later";
    run(0.1f);
    EXPECT_FALSE(strip->isScrollPaused());
    EXPECT_TRUE(strip->moveAbleX);
    EXPECT_FALSE(strip->moveAbleY);
    // The same drag that did nothing during the pause now turns the page, as 150 is more than the
    // 100 points needed.
    drag(grip(), Point(grip().x - 150, grip().y), 3, 300);
    run(0.4f);
    EXPECT_EQ(strip->getCurrentPage(), 1);
}

TEST_F(ReleaseTest, MovementOffMeansNoDragAndNoRelease) {
    QZHScrollLayer* strip = hstrip();
    strip->setIsPageScrollAni(false);
    drag(grip(), Point(grip().x - 150, grip().y), 3, 300);
    run(0.4f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0);
    // Calls the release handling directly, without a touch, to show that it is refused by itself
    // and not just because no drag began.
    strip->updateScrollPosition(-300, 100);
    EXPECT_EQ(strip->getCurrentPage(), 0);
}

TEST_F(ReleaseTest, AfterAPauseMidDragTheStripPicksUpFromTheFingerWithoutAJump) {
    QZHScrollLayer* strip = hstrip(freeMode());
    Touch* t = down(grip().x, grip().y);
    move(t, grip().x - 50, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -50);
    strip->pauseScroll();
    move(t, grip().x - 150, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -50) << "held still while paused";
    strip->resumeScroll();
    run(0.15f);
    // The finger went from −50 to −150 during the pause, and that stretch is dropped. Only the
    // last 20 points count, so the strip goes from −50 to −70 instead of jumping to −170.
    move(t, grip().x - 170, grip().y);
    EXPECT_FLOAT_EQ(strip->getPosition().x, -70);
    advanceMs(500);
    up(t);
}

TEST_F(ReleaseTest, ACancelledTouchSettlesLikeARelease) {
    QZHScrollLayer* strip = hstrip();
    Touch* t = down(grip().x, grip().y);
    advanceMs(100);
    move(t, grip().x - 60, grip().y);
    // Sent straight to the dispatcher in place of up(). The 60 points moved are under the page
    // threshold, so settling means going back to page 0.
    director()->getTouchDispatcher()->dispatch(TouchPhase::Cancelled, {t});
    run(0.4f);
    EXPECT_FLOAT_EQ(strip->getPosition().x, 0);
    EXPECT_EQ(strip->getCurrentPage(), 0);
}

namespace {

// Removes the strip from the scene when the page changes.
class Remover : public Ref {
public:
    // Runs inside the strip's own page turn, so the removal can drop the last reference while that
    // call is still on the stack.
    void pageChanged(Node* strip, int, int) {
        ++calls;
        strip->removeFromParent();
    }
    int calls = 0;
};

}  // namespace

TEST_F(ReleaseTest, AListenerMayRemoveTheStripWhileItTurnsThePage) {
    QZHScrollLayer* strip = nullptr;
    {
        // create() leaves its reference to this pool. Once the pool is drained, only the parent
        // keeps the strip alive, so removing it in the callback is the hardest case.
        AutoreleasePool inner;  // the scene holds the strip alone
        strip = hstrip();
    }
    Remover* remover = new Remover();
    strip->setOnPageChange(remover, scrollpagechanged_selector(Remover::pageChanged));
    strip->showNextPage();  // as a client's own button would, outside any touch of the strip
    EXPECT_EQ(remover->calls, 1);
    // From here the strip pointer may dangle, so the outcome is read from the host and the
    // listener alone.
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    // Frames after the removal would bring out any action or timer that still pointed at the
    // strip.
    run(0.4f);
    remover->release();
}
