// Touch registration of the sprite and the layer: decided by the flags at the
// moment the node enters the scene, undone when it leaves, and a node leaving in
// the middle of a touch gives the program-wide claim back.
#include <gtest/gtest.h>

#include <ostream>

#include "NodeFixture.h"
#include "platform/runtime/TouchDispatcher.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace {

struct Flags {
    const char* name;
    bool click, move, scale, rotate, autoRegister;
    bool targeted;  // claims one finger
    bool standard;  // hears two fingers
};

void PrintTo(const Flags& c, std::ostream* os) {
    *os << c.name;
}

const Flags kFlagCases[] = {
    {"none", false, false, false, false, true, false, false},
    {"click", true, false, false, false, true, true, false},
    {"move", false, true, false, false, true, true, false},
    {"pinch_only", false, false, true, false, true, false, true},
    {"click_and_rotate", true, false, false, true, true, true, true},
    {"not_automatic", true, false, true, false, false, false, false},
};

// Which of the dispatcher's two kinds of delivery reach the node: a targeted
// handler is offered a single touch to claim, a standard one gets every touch set.
template <class N>
struct Probe : N {
    static Probe* create() {
        auto* p = new Probe();
        p->init();
        p->autorelease();
        return p;
    }
    bool onTouchBegan(Touch* t) override {
        offered = true;
        return N::onTouchBegan(t);
    }
    void onTouchesBegan(const TouchSet& t) override {
        sets = true;
        N::onTouchesBegan(t);
    }
    bool offered = false;
    bool sets = false;
};

template <class N>
void configure(N* node, const Flags& f) {
    node->clickAble = f.click;
    node->moveAble = f.move;
    node->multiTouchScale = f.scale;
    node->multiTouchRotate = f.rotate;
    node->autoRegisterTouchDelegate = f.autoRegister;
    node->touchPriority = -3;
}

class Registration : public nodetest::NodeFixture, public ::testing::WithParamInterface<Flags> {
protected:
    template <class N>
    void check(N* node) {
        const Flags& f = GetParam();
        TouchDispatcher* d = director()->getTouchDispatcher();
        configure(node, f);
        EXPECT_FALSE(d->isRegistered(node)) << "nothing before entering";
        scene()->addChild(node);
        EXPECT_EQ(d->isRegistered(node), f.targeted || f.standard);
        if (f.targeted || f.standard) {
            EXPECT_EQ(d->getPriority(node), -3);
        }
        tap(1, 5, 5);
        EXPECT_EQ(node->offered, f.targeted);
        EXPECT_EQ(node->sets, f.standard);

        // Flags changed while in the scene count only from the next entrance.
        node->clickAble = !f.click;
        node->removeFromParentAndCleanup(false);
        EXPECT_FALSE(d->isRegistered(node)) << "left the scene";
        scene()->addChild(node);
        bool now = f.autoRegister && (!f.click || f.move || f.scale || f.rotate);
        EXPECT_EQ(d->isRegistered(node), now);
        node->removeFromParent();
    }
};

}  // namespace

TEST_P(Registration, Sprite) {
    auto* sprite = Probe<QZSprite>::create();
    sprite->setContentSize(Size(20, 20));
    sprite->setAnchorPoint(Point(0, 0));
    check(sprite);
}

TEST_P(Registration, Layer) {
    auto* layer = Probe<QZLayer>::create();
    layer->setContentSize(Size(20, 20));
    check(layer);
}

INSTANTIATE_TEST_SUITE_P(Table, Registration, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<Flags>& info) {
                             return std::string(info.param.name);
                         });

class Claim : public nodetest::NodeFixture {};

TEST_F(Claim, LeavingMidTouchGivesItBack) {
    QZSprite* first = QZSprite::create("pic/a.png");
    first->setAnchorPoint(Point(0, 0));
    recorder_->listenTo(first);
    scene()->addChild(first);
    QZLayer* second = QZLayer::create();
    second->setContentSize(Size(50, 50));
    second->setPosition(200, 200);
    recorder_->listenTo(second);
    scene()->addChild(second);

    Touch* t = down(4, 5, 5);
    EXPECT_EQ(QZBase::globalMovingTouchId, 4);
    first->removeFromParent();
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
    EXPECT_FALSE(first->getIsTouching());
    up(t);

    tap(5, 210, 210);
    EXPECT_EQ(recorder_->count("Click"), 1) << "the other node is not blocked";
    EXPECT_EQ(QZBase::globalMovingTouchId, -1);
}
