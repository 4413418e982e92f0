// Touch dispatch: who is offered a touch and in what order, what claiming and
// swallowing do, standard handlers' sets, changes to the handlers made while a
// touch is being delivered, and the host entry points' pixel conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;

namespace {

// Shared by the recorders of one test, so the order of entries across handlers is the order in
// which the dispatcher called them. A test with several rounds clears it between them.
std::vector<std::string> g_log;

// Overrides both the one-touch and the set callbacks, so the same class can be registered as a
// targeted or a standard handler. The entry tells which way the call came: "a.began1" for a single
// touch, "a.began[1]" for a set.
class Recorder : public TouchDelegate {
public:
    explicit Recorder(std::string name, bool claims = true) : name_(std::move(name)), claims_(claims) {}
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        // The hook runs after the entry is logged and before claims_ is read. A handler that
        // unregisters itself in the hook has therefore been logged already, and the object must
        // still be alive when the hook returns.
        if (onBegan) onBegan(t);
        return claims_;
    }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    void onTouchesBegan(const TouchSet& s) override { noteSet("began", s); }
    void onTouchesMoved(const TouchSet& s) override { noteSet("moved", s); }
    void onTouchesEnded(const TouchSet& s) override { noteSet("ended", s); }
    void onTouchesCancelled(const TouchSet& s) override { noteSet("cancelled", s); }

    std::function<void(Touch*)> onBegan;
    Point lastLocation;

private:
    void note(const char* what, Touch* t) {
        // Kept for the host tests, which check where a pixel position ended up. The set callbacks
        // leave it alone.
        lastLocation = t->getLocation();
        g_log.push_back(name_ + "." + what + std::to_string(t->getID()));
    }
    // Ids are joined with no separator, so touches 1 and 3 give "[13]". Ids above 9 would make
    // such an entry ambiguous.
    void noteSet(const char* what, const TouchSet& s) {
        std::string ids;
        for (Touch* t : s)
            ids += std::to_string(t->getID());
        g_log.push_back(name_ + "." + what + "[" + ids + "]");
    }
    std::string name_;
    bool claims_;
};

// Adds reference counting to a Recorder. The plain ones live on the test's stack and have no count
// for the dispatcher to hold.
class RefRecorder : public Ref, public Recorder {
public:
    explicit RefRecorder(std::string name) : Recorder(std::move(name)) {}
};

using Log = std::vector<std::string>;

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override {
        dispatcher_.removeAllDelegates();
        pool_.drain();
        Director::resetForTests();
    }
    // The location is the same for each touch, because the tests that use this helper check only
    // ids and order.
    Touch* touch(int id) {
        Touch* t = Touch::create(id, Point(10, 10));
        return t;
    }
    // Hands ready-made touches straight to dispatch, past the handleTouches entry points and their
    // pixel conversion, so these tests need no view.
    void send(TouchPhase phase, std::initializer_list<Touch*> touches) {
        dispatcher_.dispatch(phase, touches);
    }

    // Declared before dispatcher_, so it is constructed first and destroyed last.
    AutoreleasePool pool_;
    TouchDispatcher dispatcher_;
};

// The handlers are added with priorities 5, 0, -1, 0, so insertion order alone cannot give the
// expected -1, 0, 0, 5. Between the two zeros the one added later is asked first.
TEST_F(TouchDispatcherTest, LowerPriorityFirstAndLatestAmongEquals) {
    Recorder five("five"), minusOne("minusOne"), zeroOld("zeroOld"), zeroNew("zeroNew");
    dispatcher_.addTargetedDelegate(&five, 5, false);
    dispatcher_.addTargetedDelegate(&zeroOld, 0, false);
    dispatcher_.addTargetedDelegate(&minusOne, -1, false);
    dispatcher_.addTargetedDelegate(&zeroNew, 0, false);
    send(TouchPhase::Began, {touch(1)});
    EXPECT_EQ(g_log, (Log{"minusOne.began1", "zeroNew.began1", "zeroOld.began1", "five.began1"}));
    EXPECT_EQ(dispatcher_.getPriority(&five), 5);
}

// A handler claims a touch by returning true from onTouchBegan. The passer is asked first and
// returns false, so the touch travels on to the claimer, and from then on only the claimer hears
// of it.
TEST_F(TouchDispatcherTest, OnlyClaimedTouchesGetMovesAndEnds) {
    Recorder claimer("claimer"), passer("passer", false);
    dispatcher_.addTargetedDelegate(&passer, 0, false);
    dispatcher_.addTargetedDelegate(&claimer, 1, false);
    Touch* t = touch(3);
    send(TouchPhase::Began, {t});
    send(TouchPhase::Moved, {t});
    send(TouchPhase::Ended, {t});
    send(TouchPhase::Moved, {t});  // after the end: nobody claims it any more
    EXPECT_EQ(g_log, (Log{"passer.began3", "claimer.began3", "claimer.moved3", "claimer.ended3"}));
}

// One row of the swallowing table. Only the top handler varies; expected is the whole log of one
// Began and one Ended.
struct SwallowCase {
    const char* name;
    bool topClaims;
    bool topSwallows;
    Log expected;
};

// Swallowing takes effect only together with a claim. In the third row top returns false, so its
// swallow flag hides nothing: low and std get both phases, while top itself misses the end because
// it did not claim.
TEST_F(TouchDispatcherTest, SwallowingClaimantHidesTheTouchFromEveryoneAfterIt) {
    const SwallowCase cases[] = {
        {"claims and swallows", true, true, {"top.began1", "top.ended1"}},
        {"claims, does not swallow",
         true,
         false,
         {"top.began1", "low.began1", "std.began[1]", "top.ended1", "low.ended1", "std.ended[1]"}},
        {"swallows but does not claim",
         false,
         true,
         {"top.began1", "low.began1", "std.began[1]", "low.ended1", "std.ended[1]"}},
    };
    for (const SwallowCase& c : cases) {
        g_log.clear();
        // New recorders in each pass, but the dispatcher and the log are shared by all the rows,
        // hence the clearing before and the removal after.
        Recorder top("top", c.topClaims), low("low"), standard("std");
        dispatcher_.addTargetedDelegate(&top, 0, c.topSwallows);
        dispatcher_.addTargetedDelegate(&low, 1, false);
        dispatcher_.addStandardDelegate(&standard,
                                        -100);  // standard handlers always come after targeted ones
        Touch* t = touch(1);
        send(TouchPhase::Began, {t});
        send(TouchPhase::Ended, {t});
        EXPECT_EQ(g_log, c.expected) << c.name;
        // The recorders die at the end of this pass. Left registered, they would be called as
        // dangling pointers by the next row's touch.
        dispatcher_.removeAllDelegates();
    }
}

TEST_F(TouchDispatcherTest, StandardHandlersGetTheTouchesNobodySwallowed) {
    Recorder standard("std");
    // The swallower claims only touch 2.
    class OnlyTwo : public Recorder {
    public:
        OnlyTwo() : Recorder("two") {}
        // The base call comes first so that a refused offer is logged too. With the operands
        // swapped, began1 and began3 would be missing from the log.
        bool onTouchBegan(Touch* t) override { return Recorder::onTouchBegan(t) && t->getID() == 2; }
    } two;
    dispatcher_.addTargetedDelegate(&two, 0, true);
    dispatcher_.addStandardDelegate(&standard, 0);
    Touch* a = touch(1);
    Touch* b = touch(2);
    Touch* c = touch(3);
    send(TouchPhase::Began, {a, b, c});
    send(TouchPhase::Moved, {a, b, c});
    // The targeted handler is offered the three touches one at a time, then what is left goes to
    // the standard handler as one set. Touch 2 stays out of that set for the move as well, since
    // its claimant swallows it.
    EXPECT_EQ(g_log, (Log{"two.began1", "two.began2", "two.began3", "std.began[13]", "two.moved2",
                          "std.moved[13]"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedDuringDispatchIsNotCalledAgain) {
    Recorder first("first"), second("second"), third("third");
    dispatcher_.addTargetedDelegate(&first, 0, false);
    dispatcher_.addTargetedDelegate(&second, 1, false);
    dispatcher_.addTargetedDelegate(&third, 2, false);
    // Removes one handler that is in the middle of its call and one whose turn is still to come.
    // The third must neither be skipped nor be called twice because the list changed.
    first.onBegan = [&](Touch*) {
        dispatcher_.removeDelegate(&first);
        dispatcher_.removeDelegate(&second);
    };
    Touch* t = touch(1);
    send(TouchPhase::Began, {t});
    EXPECT_EQ(g_log, (Log{"first.began1", "third.began1"}));
    EXPECT_FALSE(dispatcher_.isRegistered(&first));
    EXPECT_FALSE(dispatcher_.isRegistered(&second));
    g_log.clear();
    send(TouchPhase::Ended, {t});
    // The first handler returned true after it had unregistered itself, yet it gets no end: a
    // claim does not outlive the registration. The third claimed normally and is still served.
    EXPECT_EQ(g_log, (Log{"third.ended1"}));
}

// The added handler has priority 0, ahead of the running one at 5, but it has to wait for the next
// touch. Removing and re-adding a handler likewise costs it its turn in the current dispatch,
// because the new registration starts with the next one.
TEST_F(TouchDispatcherTest, HandlerAddedDuringDispatchServesFromTheNextTouch) {
    Recorder first("first"), added("added"), twice("twice");
    dispatcher_.addTargetedDelegate(&first, 5, false);
    first.onBegan = [&](Touch*) {
        if (!dispatcher_.isRegistered(&added)) dispatcher_.addTargetedDelegate(&added, 0, false);
        // Removed and added back in the same dispatch: it ends up registered.
        dispatcher_.removeDelegate(&twice);
        dispatcher_.addTargetedDelegate(&twice, 9, false);
    };
    dispatcher_.addTargetedDelegate(&twice, 9, false);
    Touch* t1 = touch(1);
    send(TouchPhase::Began, {t1});
    EXPECT_EQ(g_log, (Log{"first.began1"}));  // twice was taken out before its turn
    EXPECT_TRUE(dispatcher_.isRegistered(&added));
    EXPECT_TRUE(dispatcher_.isRegistered(&twice));
    g_log.clear();
    // Without this, touch 2 would run the hook again and take twice out before its turn, so
    // "twice.began2" would not appear.
    first.onBegan = nullptr;
    send(TouchPhase::Ended, {t1});  // added never claimed touch 1
    send(TouchPhase::Began, {touch(2)});
    // Touch 1 ends for first alone, as neither of the others was offered its beginning. Touch 2
    // then visits them in priority order: 0, 5, 9.
    EXPECT_EQ(g_log, (Log{"first.ended1", "added.began2", "first.began2", "twice.began2"}));
}

TEST_F(TouchDispatcherTest, PriorityChangeDuringDispatchAppliesAfterIt) {
    Recorder a("a"), b("b");
    dispatcher_.addTargetedDelegate(&a, 0, false);
    dispatcher_.addTargetedDelegate(&b, 1, false);
    // The handler moves itself from 0 to 10 in the middle of a pass. If the list were sorted again
    // on the spot, the pass could skip b or come to a twice.
    a.onBegan = [&](Touch*) { dispatcher_.setPriority(10, &a); };
    send(TouchPhase::Began, {touch(1)});
    EXPECT_EQ(g_log, (Log{"a.began1", "b.began1"}));
    EXPECT_EQ(dispatcher_.getPriority(&a), 10);
    g_log.clear();
    a.onBegan = nullptr;
    send(TouchPhase::Began, {touch(2)});
    // With the new priority in force, b at 1 comes before a at 10.
    EXPECT_EQ(g_log, (Log{"b.began2", "a.began2"}));
    // Outside a dispatch it applies at once.
    dispatcher_.setPriority(-1, &a);
    g_log.clear();
    send(TouchPhase::Began, {touch(3)});
    EXPECT_EQ(g_log, (Log{"a.began3", "b.began3"}));
}

TEST_F(TouchDispatcherTest, RefDelegateIsKeptAliveWhileRegistered) {
    // Not autoreleased: the test owns the one reference that new gives, and the hook below gives
    // it up.
    RefRecorder* r = new RefRecorder("r");
    dispatcher_.addTargetedDelegate(r, 0, false);
    dispatcher_.addStandardDelegate(r, 0);
    // One reference from new and one for each registration, targeted and standard.
    EXPECT_EQ(r->getReferenceCount(), 3u);
    dispatcher_.addTargetedDelegate(r, 0, false);  // twice: ignored
    EXPECT_EQ(r->getReferenceCount(), 3u);

    // Its owner lets go while it handles a touch and unregisters itself: it
    // lives until the dispatch is over.
    r->onBegan = [&](Touch*) {
        // Takes out both registrations at once. The touch is claimed but not swallowed, so a
        // standard registration left behind would add "r.began[1]" to the log.
        dispatcher_.removeDelegate(r);
        // This drops the test's own reference while the hook, which is stored inside r, is still
        // running, and onTouchBegan has yet to read claims_. The dispatcher's reference has to
        // last until that call has returned.
        r->release();
    };
    send(TouchPhase::Began, {touch(1)});
    EXPECT_FALSE(dispatcher_.isRegistered(r));
    EXPECT_EQ(g_log, (Log{"r.began1"}));
}

TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchStopsEveryone) {
    Recorder a("a"), b("b"), s("s");
    dispatcher_.addTargetedDelegate(&a, 0, false);
    dispatcher_.addTargetedDelegate(&b, 1, false);
    dispatcher_.addStandardDelegate(&s, 0);
    // The handler clears the lists it is being called from. Neither the targeted b nor the
    // standard s, which would come later in the same pass, may be reached.
    a.onBegan = [&](Touch*) { dispatcher_.removeAllDelegates(); };
    send(TouchPhase::Began, {touch(1)});
    EXPECT_EQ(g_log, (Log{"a.began1"}));
    EXPECT_FALSE(dispatcher_.isRegistered(&b));
}

// The move is dropped even for a claimed touch, but the end goes through, so a handler that has
// seen a beginning is not left waiting. Touch 2 begins while dispatching is off and is not offered
// at all.
TEST_F(TouchDispatcherTest, WhileOffNewTouchesAreDroppedButClaimedOnesStillEnd) {
    Recorder a("a");
    dispatcher_.addTargetedDelegate(&a, 0, false);
    Touch* t = touch(1);
    send(TouchPhase::Began, {t});
    dispatcher_.setDispatchEvents(false);
    send(TouchPhase::Moved, {t});
    send(TouchPhase::Began, {touch(2)});
    send(TouchPhase::Ended, {t});
    dispatcher_.setDispatchEvents(true);
    EXPECT_EQ(g_log, (Log{"a.began1", "a.ended1"}));
}

// Gives the director a view for the host entry points. The scale is 384 / 768 = 512 / 1024 = 0.5,
// so one window pixel is two design points on either axis.
class HostTouchTest : public TouchDispatcherTest {
protected:
    void SetUp() override {
        // The override hides the base fixture's SetUp, so it is called by hand; it empties the
        // log.
        TouchDispatcherTest::SetUp();
        // A 384 x 512 window showing the 768 x 1024 design at half scale.
        GLView* view = GLView::createWithoutSurface(384, 512);
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        // The fixture's dispatcher is not told about any view, so the conversion has to find it
        // through the director.
        Director::getInstance()->setOpenGLView(view);
    }
};

// Window y grows downwards and design y upwards. Pixel (192, 128) becomes x = 192 * 2 = 384 and y
// = 1024 - 128 * 2 = 768; pixel (0, 512), the bottom-left corner, becomes (0, 0).
TEST_F(HostTouchTest, WindowPixelsBecomeDesignPointsWithTheOriginAtTheBottom) {
    Recorder r("r");
    dispatcher_.addTargetedDelegate(&r, 0, false);
    const int ids[] = {7};
    const float xs[] = {192};
    const float ys[] = {128};
    // The first argument is the number of touches; the id, x and y arrays are read in parallel.
    dispatcher_.handleTouchesBegin(1, ids, xs, ys);
    EXPECT_TRUE(r.lastLocation.fuzzyEquals(Point(384, 768), 1e-3f));
    EXPECT_EQ(dispatcher_.activeTouchCount(), 1u);
    const float xs2[] = {0};
    const float ys2[] = {512};
    dispatcher_.handleTouchesMove(1, ids, xs2, ys2);
    EXPECT_TRUE(r.lastLocation.fuzzyEquals(Point(0, 0), 1e-3f));
    dispatcher_.handleTouchesEnd(1, ids, xs2, ys2);
    EXPECT_EQ(dispatcher_.activeTouchCount(), 0u);
    EXPECT_EQ(g_log, (Log{"r.began7", "r.moved7", "r.ended7"}));
}

TEST_F(HostTouchTest, TwoFingersAndTheirPreviousLocations) {
    // Reads the delta inside the callback, one value for each touch moved, in the order of the
    // calls.
    class Mover : public Recorder {
    public:
        Mover() : Recorder("m") {}
        void onTouchMoved(Touch* t) override {
            Recorder::onTouchMoved(t);
            deltas.push_back(t->getDelta());
        }
        std::vector<Point> deltas;
    } m;
    dispatcher_.addTargetedDelegate(&m, 0, false);
    const int ids[] = {1, 2};
    const float xs[] = {10, 100};
    const float ys[] = {10, 100};
    const float xs2[] = {20, 100};
    const float ys2[] = {10, 90};
    dispatcher_.handleTouchesBegin(2, ids, xs, ys);
    dispatcher_.handleTouchesMove(2, ids, xs2, ys2);
    // An assertion that ends the test, because the lines below index both elements.
    ASSERT_EQ(m.deltas.size(), 2u);
    EXPECT_TRUE(m.deltas[0].fuzzyEquals(Point(20, 0), 1e-3f));  // 10 px right = 20 points
    EXPECT_TRUE(m.deltas[1].fuzzyEquals(Point(0, 20), 1e-3f));  // 10 px up the window = 20 points up
    // Closes both touches although the host has sent no end for them.
    dispatcher_.cancelAllTouches();
    EXPECT_EQ(dispatcher_.activeTouchCount(), 0u);
}

// Each refused call leaves one log line, except the negative count, which is passed over in
// silence. That makes three lines for the four bad calls.
TEST_F(HostTouchTest, BadHostInputIsIgnoredWithALogLine) {
    Recorder r("r");
    dispatcher_.addTargetedDelegate(&r, 0, false);
    ScopedLogCapture log;
    const int ids[] = {1};
    const float xs[] = {10};
    const float nan[] = {std::nanf("")};
    dispatcher_.handleTouchesBegin(1, ids, nullptr, xs);  // missing array
    dispatcher_.handleTouchesBegin(1, ids, xs, nan);      // not a number
    dispatcher_.handleTouchesMove(1, ids, xs, xs);        // never began
    dispatcher_.handleTouchesBegin(-3, ids, xs, xs);      // negative count: nothing
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(log->count(), 3u);
    // The same id is accepted now, which shows that the refused beginnings above did not leave it
    // marked as active.
    dispatcher_.handleTouchesBegin(1, ids, xs, xs);
    dispatcher_.handleTouchesBegin(1, ids, xs, xs);  // began twice: the second is ignored
    EXPECT_EQ(g_log, (Log{"r.began1"}));
    // Touch 1 must be over before the next part. Otherwise the last beginning could be refused as
    // a duplicate and would say nothing about the window size.
    dispatcher_.handleTouchesEnd(1, ids, xs, xs);

    // A window of no size has no scale to convert pixels with.
    Director::getInstance()->getOpenGLView()->setFrameSize(0, 0);
    log.sink().clear();
    g_log.clear();
    dispatcher_.handleTouchesBegin(1, ids, xs, xs);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(log->count(), 1u);
}

}  // namespace
