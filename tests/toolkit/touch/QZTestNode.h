// A minimal node carrying the touch behaviour, on a plain node, a sprite or a
// layer, registered with the director's dispatcher as the node classes do; a
// listener that writes every event it hears into a log; and a fixture with a
// running scene, a 768 × 1024 design view and the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"
#include "toolkit/QZBase.h"

namespace qztest {

// Lets tests play touches through the real dispatcher and read back what QZBase made of them. The
// fixture's down, move and up dispatch a touch; the test node, registered when it enters the
// scene, forwards it to QZBase, which calls the handlers that Listener attached. Listener logs
// names and copies events, and its settable answers steer the drag in return. Clock, director and
// QZBase statics are shared by the whole process, so the fixture resets them around each test.
struct NoExtraDelegate {};

// If Base already derives from TouchDelegate, a second copy would make converting this to a
// delegate ambiguous, so the empty struct takes its place in the base list.
template <class Base>
class QZTestNodeT : public Base,
                    public std::conditional_t<std::is_base_of<platform::TouchDelegate, Base>::value,
                                              NoExtraDelegate, platform::TouchDelegate>,
                    public QZBase {
public:
    static QZTestNodeT* create(float width = 100, float height = 100) {
        auto* node = new QZTestNodeT();
        node->init();
        node->setContentSize(platform::Size(width, height));
        // With the anchor at the corner, position is the lower left: a default node at (100, 100)
        // reaches to (200, 200), and a touch at (150, 150) hits its middle.
        node->setAnchorPoint(platform::Point(0, 0));
        // The pool now owns the only reference, so a caller must add the node to a parent or
        // retain it to keep it past the next drain.
        node->autorelease();
        return node;
    }

    platform::Node* nodeInstance() override { return this; }

    // One node may register twice: as a targeted delegate for clicks and drags, and as a standard
    // one for pinching and rotating. The flags are read here once, so they must be set before the
    // node enters the scene. With none set, nothing is registered.
    void addTouchDelegate() override {
        platform::TouchDispatcher* d = platform::Director::getInstance()->getTouchDispatcher();
        if (clickAble || moveAble) {
            d->addTargetedDelegate(this, touchPriority, swallowsTouches);
            registered = true;
        }
        if (multiTouchScale || multiTouchRotate) {
            d->addStandardDelegate(this, touchPriority);
            registered = true;
        }
    }
    void onEnter() override {
        // Runs before registration, so the flags are read as doOnEnter leaves them.
        doOnEnter();
        if (autoRegisterTouchDelegate) addTouchDelegate();
        Base::onEnter();
    }
    void onExit() override {
        doOnExit();
        // Clearing the flag lets the node register again on its next entry. With automatic
        // registration off, removal is left to whoever registered the node.
        if (autoRegisterTouchDelegate && registered) {
            platform::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
            registered = false;
        }
        Base::onExit();
    }

    // Only this handler returns an answer to the dispatcher, namely QZBase's decision on the
    // touch; the others just pass their touch or set on.
    bool onTouchBegan(platform::Touch* t) override { return touchBegan(t); }
    void onTouchMoved(platform::Touch* t) override { touchMoved(t); }
    void onTouchEnded(platform::Touch* t) override { touchEnded(t); }
    void onTouchCancelled(platform::Touch* t) override { touchCancelled(t); }
    void onTouchesBegan(const platform::TouchSet& t) override { touchesBegan(t); }
    void onTouchesMoved(const platform::TouchSet& t) override { touchesMoved(t); }
    void onTouchesEnded(const platform::TouchSet& t) override { touchesEnded(t); }
    void onTouchesCancelled(const platform::TouchSet& t) override { touchesCancelled(t); }

    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    // Counts the node's own scale only, not its ancestors': a width of 100 at scale 2 gives 200.
    platform::Size getContentScaleSize() override {
        return platform::Size(this->getContentSize().width * this->getScaleX(),
                              this->getContentSize().height * this->getScaleY());
    }
    platform::Rect getContentRectInWorld() override {
        return platform::Rect(this->convertToWorldSpace(platform::Point(0, 0)), getContentScaleSize());
    }
    platform::Rect getContentRectNotTransform() override {
        return platform::Rect(0, 0, this->getContentSize().width, this->getContentSize().height);
    }
    void setOpacity2(uint8_t o) override { opacity2 = o; }
    void setColor2(const platform::Color3B& c) override { color2 = c; }
    platform::Color3B getColor2() override { return color2; }
    void runActionFadeIn(float, float, bool, int, bool) override {}
    void runActionFadeOut(float, float, bool, int, bool) override {}
    void runActionFadeTo(float, uint8_t, float, bool) override {}
    // The size goes through create and the rest through copyProperties, so a property left out
    // there keeps its default in the clone. The second flag has no effect here.
    QZBase* clone(bool withEvents, bool) override {
        QZTestNodeT* copy = create(this->getContentSize().width, this->getContentSize().height);
        copyProperties(this, copy, withEvents);
        return copy;
    }
    // No texture is loaded; the request is logged as text, such as "add _s sel.png". A null file
    // name leaves the part after the last space empty.
    void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool) override {
        pictureLoads.push_back(std::string("add ") + suffix + " " + (fileName ? fileName : ""));
    }
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool) override {
        pictureLoads.push_back(std::string("remove ") + suffix);
    }

    // Test access to the internal touch state.
    using QZBase::hasClicked;
    using QZBase::lastClickTime;

    bool registered = false;
    platform::Color3B color2{255, 255, 255};
    uint8_t opacity2 = 255;
    std::vector<std::string> pictureLoads;
    std::function<void()> onDestroy;

    // Runs the hook while the Base and QZBase parts still exist, since base destructors follow
    // this body.
    ~QZTestNodeT() override {
        if (onDestroy) onDestroy();
    }

protected:
    QZTestNodeT() = default;
};

using TestNode = QZTestNodeT<platform::Node>;
using TestSprite = QZTestNodeT<platform::Sprite>;
using TestLayer = QZTestNodeT<platform::Layer>;

// Every event lands in `log` as "<name>" or "<name> <node name>"; answers are settable.
class Listener : public platform::Ref {
public:
    void touchAble(platform::Node* n, void*) { note("TouchAble", n); }
    void click(platform::Node* n, void*) { note("Click", n); }
    void dblClick(platform::Node* n, void*) { note("DblClick", n); }
    bool beforeMoving(platform::Node* n, void*) {
        note("BeforeMoving", n);
        return beforeMovingAnswer;
    }
    bool willMoveTo(platform::Node* n, void* data) {
        note("WillMoveTo", n);
        auto* e = static_cast<QZMoveEvent*>(data);
        // Recorded before rewrite runs, so proposed keeps QZBase's own suggestion: for a proposal
        // of (140, 120) with y rewritten to 5, it still holds (140, 120).
        proposed.push_back(platform::Point(e->x, e->y));
        // Edits the caller's event in place, which is how a changed position gets back to the
        // drag.
        if (rewrite) rewrite(e);
        return willMoveToAnswer;
    }
    void moving(platform::Node* n, void* data) {
        note("Moving", n);
        // A copy, so the entry doesn't depend on the caller's event after the handler returns.
        // Moving, MoveEnded and TouchEnded share this list, so after a lift the last entry is the
        // TouchEnded one.
        events.push_back(*static_cast<QZMoveEvent*>(data));
    }
    void moveEnded(platform::Node* n, void* data) {
        note("MoveEnded", n);
        events.push_back(*static_cast<QZMoveEvent*>(data));
    }
    void selected(platform::Node* n) { note("Selected", n); }
    void touchEnded(platform::Node* n, void* data) {
        note("TouchEnded", n);
        events.push_back(*static_cast<QZMoveEvent*>(data));
    }
    void touchCancelled(platform::Node* n, void*) { note("TouchCancelled", n); }

    // All ten handlers on `node`.
    void listenTo(QZBase* node) {
        node->setOnTouchAble(this, callfuncND_selector(Listener::touchAble));
        node->setOnClick(this, callfuncND_selector(Listener::click));
        node->setOnDblClick(this, callfuncND_selector(Listener::dblClick));
        node->setOnBeforeMoving(this, callfuncNDBool_selector(Listener::beforeMoving));
        node->setOnWillMoveTo(this, callfuncNDBool_selector(Listener::willMoveTo));
        node->setOnMoving(this, callfuncND_selector(Listener::moving));
        node->setOnMoveEnded(this, callfuncND_selector(Listener::moveEnded));
        node->setOnSelected(this, callfuncN_selector(Listener::selected));
        node->setOnTouchEnded(this, callfuncND_selector(Listener::touchEnded));
        node->setOnTouchCancelled(this, callfuncND_selector(Listener::touchCancelled));
    }

    // Events whose name is in `names` (all when empty), in order.
    std::vector<std::string> only(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            // Cuts the tag off, so "Click 1" matches "Click"; a line without a space is taken
            // whole, as find then returns npos.
            std::string head = line.substr(0, line.find(' '));
            for (const char* n : names)
                if (head == n) out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> log;
    std::vector<QZMoveEvent> events;
    std::vector<platform::Point> proposed;
    // Both answers default to true, so a drag goes ahead unless a test vetoes it.
    bool beforeMovingAnswer = true;
    bool willMoveToAnswer = true;
    bool withNames = false;
    std::function<void(QZMoveEvent*)> rewrite;

private:
    void note(const char* what, platform::Node* n) {
        std::string line = what;
        // Appends the tag, so a node from addNode with its default tag logs "Click 1".
        if (withNames && n) line += " " + std::to_string(n->getTag());
        log.push_back(line);
    }
};

class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Must exist before the scene and nodes are created, because they are autoreleased.
        pool_ = std::make_unique<platform::AutoreleasePool>();
        platform::Director::resetForTests();
        // Time then moves only when a test calls advance, which makes intervals between taps
        // exact.
        platform::Clock::useManual(1000000);
        testsupport::useDesignView();
        scene_ = platform::Scene::create();
        director()->runWithScene(scene_);
        director()->stepFrame(0);
        // These statics outlive the nodes: a leftover id or selected node from an earlier test
        // would leak into this one. An id of -1 stands for no touch.
        QZBase::globalMovingTouchId = -1;
        QZBase::toggleSelectedObj = nullptr;
        listener_ = new Listener();
    }
    void TearDown() override {
        for (platform::Touch* t : held_)
            t->release();
        held_.clear();
        platform::Director::resetForTests();
        // Balances the new in SetUp. It comes after the director's reset so that the listener is
        // still alive for callbacks set off while the scene goes.
        listener_->release();
        platform::Clock::useWall();
        QZBase::globalMovingTouchId = -1;
        QZBase::toggleSelectedObj = nullptr;
        // Drained last, since objects still waiting in the pool may be destroyed here.
        pool_.reset();
    }

    static platform::Director* director() { return platform::Director::getInstance(); }
    static platform::TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }

    // A node of 100 × 100 at `at`, in the running scene, heard by the listener.
    template <class N = TestNode>
    N* addNode(platform::Point at = platform::Point(100, 100), int tag = 1) {
        N* node = N::create();
        node->setPosition(at);
        node->setTag(tag);
        // Attached before addChild, because entering the scene reads clickAble and moveAble to
        // decide on registration.
        listener_->listenTo(node);
        scene_->addChild(node);
        return node;
    }

    platform::Touch* down(int id, float x, float y) {
        platform::Touch* t = platform::Touch::create(id, platform::Point(x, y));
        // Keeps the touch valid for later moves and the lift, even across a pool drain; TearDown
        // gives this reference back.
        t->retain();
        held_.push_back(t);
        dispatcher()->dispatch(platform::TouchPhase::Began, {t});
        return t;
    }
    void move(platform::Touch* t, float x, float y) {
        // The touch must carry its new place before it is dispatched, as handlers read it from
        // there.
        t->moveTo(platform::Point(x, y));
        dispatcher()->dispatch(platform::TouchPhase::Moved, {t});
    }
    void up(platform::Touch* t) { dispatcher()->dispatch(platform::TouchPhase::Ended, {t}); }
    void cancel(platform::Touch* t) { dispatcher()->dispatch(platform::TouchPhase::Cancelled, {t}); }
    void tap(int id, float x, float y) { up(down(id, x, y)); }
    // Moves the clock alone; running actions progress through the director's stepFrame instead.
    static void advance(int64_t ms) { platform::Clock::advanceMillis(ms); }

    std::unique_ptr<platform::AutoreleasePool> pool_;
    platform::Scene* scene_ = nullptr;
    Listener* listener_ = nullptr;
    std::vector<platform::Touch*> held_;
};

using Events = std::vector<std::string>;

inline bool hasLogLine(const platform::RecordingLogSink& sink, const char* tag, const char* text) {
    for (const platform::LogLine& line : sink.lines())
        if (line.tag == tag && line.text == text) return true;
    return false;
}

}  // namespace qztest
