/*
 * Puts real tufts in a small scene and turns a simulated finger into calls on them. A touch sent
 * through touches_ reaches the handlers at the end, which pass it with its phase to the one tool
 * in tool_. The tool then works through tufts_ in order, and operations that return a bool go
 * through answerEach, which adds a row to answers_. Nodes sit under differently placed layers, so
 * points are converted between screen and layout space on the way. SetUp must have run before
 * tufts are made, and a tuft is only reached by tools once it is in tufts_.
 */
#include "CareFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "game/HairModel.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace caretest {

void CareFixture::SetUp() {
    REQUIRE_GL();
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    // The skip returns from SetUp while pool_ is still null, which is how TearDown knows there is
    // nothing to undo.
    if (!pack || !std::filesystem::is_directory(pack))
        GTEST_SKIP() << "no resource pack (build the assets target)";
    pool_ = std::make_unique<AutoreleasePool>();
    Director::resetForTests();
    // A manual clock and a fixed random seed make timed and random results repeat from run to run.
    Clock::useManual(1000000);
    srand48(15);
    FileUtils::getInstance()->setSearchPaths({pack});
    testsupport::useDesignView();
    scene_ = Scene::create();
    layout_ = Node::create();
    back_ = Node::create();
    front_ = Node::create();
    // The layers differ in offset and scale so that a point used in the wrong space gives a
    // visibly wrong number: a root at (300, 500) in the layout lies at (320, 460) in the scene.
    layout_->setPosition(Point(20, -40));
    back_->setPosition(Point(-15, 25));
    front_->setPosition(Point(40, -30));
    front_->setScale(0.5f);
    scene_->addChild(back_);
    scene_->addChild(layout_);
    scene_->addChild(front_);
    Director::getInstance()->runWithScene(scene_);
    Director::getInstance()->stepFrame(0);
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    // These are globals shared by all tests in the process, so they are set here and again in
    // TearDown.
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    g_modelNo = 1;

    // A failure here leaves SetUp early, but pool_ is already set, so TearDown still does its full
    // clean-up.
    ASSERT_TRUE(info_.readFromFile("haircut/model1/hairs/info.plist"));
    hairRect_ = Rect(200, 400, 300, 300);
    // info_ holds a pointer to the member, not a copy, so later changes to hairRect_ show through
    // it.
    info_.hairRect = &hairRect_;
    info_.frontRiderLayer = front_;
    info_.backRiderLayer = back_;
}

void CareFixture::TearDown() {
    if (!pool_) return;  // skipped
    touches_.releaseTouches();
    // The fixture takes itself off the dispatcher before the Director is reset, and the pool goes
    // last.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    tufts_.clear();
    Director::resetForTests();
    TextureCache::destroyInstance();
    FileUtils::resetForTests();
    Clock::useWall();
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    g_modelNo = 1;
    pool_.reset();
}

Hair* CareFixture::makeTuft(float rotation, const Point& root, bool top) {
    // The tuft's number is its index in tufts_, so numbering restarts at 0 after a test clears the
    // list. A failed create adds nothing to the list.
    Hair* hair = Hair::create(kLongPicture, &info_, top, static_cast<int>(tufts_.size()));
    if (!hair) return nullptr;
    hair->setAnchorPoint(info_.normalAnchor);
    hair->setPosition(root);
    // Both orders count from 1 at the rectangle's lower corner: a root at (300, 500) in a
    // rectangle starting at (200, 400) gets 101 and 101.
    hair->setDefaultZOrderX(static_cast<int>(root.x - hairRect_.getMinX()) + 1);
    hair->setDefaultZOrderY(static_cast<int>(root.y - hairRect_.getMinY()) + 1);
    hair->setRotation(rotation);
    layout_->addChild(hair);
    tufts_.push_back(hair);
    return hair;
}

Point CareFixture::onScreen(Hair* hair, const Point& local) const {
    return hair->convertToWorldSpace(local);
}

Point CareFixture::layoutPointOf(Hair* hair, const Point& local) const {
    return layout_->convertToNodeSpace(hair->convertToWorldSpace(local));
}

Point CareFixture::along(Hair* hair, float fraction) const {
    // The content size ignores scale, which the conversion applies afterwards, so a fraction of
    // 0.5 stays halfway along a tuft already cut to 0.8.
    const Size& size = hair->getContentSize();
    return onScreen(hair, Point(size.width * fraction, size.height * 0.5f));
}

Point CareFixture::inLayout(Touch* touch) const {
    return layout_->convertToNodeSpace(touch->getLocation());
}

void CareFixture::stroke(const std::vector<Point>& points, float secondsBetween) {
    if (points.empty()) return;
    Touch* finger = touches_.down(1, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        // Time passes before each move, so n points give n - 1 steps and n - 1 moves.
        step(secondsBetween);
        touches_.move(finger, points[i].x, points[i].y);
    }
    touches_.up(finger);
}

std::vector<Sprite*> CareFixture::pieces() const {
    std::vector<Sprite*> found;
    for (Node* child : layout_->getChildren()) {
        // Grains must be dropped before the cast below, because a QZSprite is also a Sprite and
        // would count as a piece.
        if (dynamic_cast<Hair*>(child) || dynamic_cast<QZSprite*>(child)) continue;
        if (Sprite* sprite = dynamic_cast<Sprite*>(child)) found.push_back(sprite);
    }
    return found;
}

std::vector<Sprite*> CareFixture::powder() const {
    std::vector<Sprite*> found;
    for (Node* child : layout_->getChildren())
        if (QZSprite* grain = dynamic_cast<QZSprite*>(child)) found.push_back(grain);
    return found;
}

// Entry i of the new row belongs to tufts_[i]. The operation runs on every tuft, even after one
// has answered true, and an empty list still adds an empty row.
void CareFixture::answerEach(const std::function<bool(Hair*)>& operation) {
    std::vector<bool> answers;
    for (Hair* hair : tufts_)
        answers.push_back(operation(hair));
    answers_.push_back(answers);
}

// ---- the tools

void CareFixture::useBlade(int kind) {
    // The lambda outlives this call inside tool_, so kind is captured by value.
    useTool([this, kind](Touch* touch, TouchPhase phase) {
        if (phase != TouchPhase::Moved) return;
        // All tufts see the blade before any cut is finished. Only the second pass answers, so a
        // two-point stroke leaves exactly one row.
        for (Hair* hair : tufts_)
            hair->hairCut(touch, kind);
        answerEach([kind](Hair* hair) { return hair->endHairCut(kind); });
    });
}

void CareFixture::useGrower() {
    useTool([this](Touch* touch, TouchPhase phase) {
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
            const Point point = inLayout(touch);
            answerEach([point](Hair* hair) { return hair->hairGrow(point); });
        } else {
            // A cancelled touch ends the growing just as a lifted finger does.
            for (Hair* hair : tufts_)
                hair->endHairGrow();
        }
    });
}

void CareFixture::useComb(int kind) {
    useTool([this, kind](Touch* touch, TouchPhase phase) {
        if (phase == TouchPhase::Began) {
            for (Hair* hair : tufts_)
                hair->beginCombHair(touch);
        } else if (phase == TouchPhase::Moved) {
            // The stroke's direction as a clockwise rotation; 1 when it went right.
            const Point now = inLayout(touch);
            const Point before = layout_->convertToNodeSpace(touch->getPreviousLocation());
            const float angle = 360 - QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&now, &before));
            // The cast drops the fraction, so a move of 0.7 to the right counts as 0 and gives 2,
            // as does a purely vertical one.
            const int direction = static_cast<int>(now.x - before.x) > 0 ? 1 : 2;
            answerEach([&](Hair* hair) { return hair->combHair(touch, angle, direction, kind); });
        } else {
            for (Hair* hair : tufts_)
                hair->endCombHair();
        }
    });
}

void CareFixture::useCurler(int kind) {
    useTool([this, kind](Touch* touch, TouchPhase phase) {
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
            // The touch down answers too: a stroke of three points leaves three rows.
            answerEach([&](Hair* hair) { return hair->curlyHair(touch, kind); });
        } else {
            for (Hair* hair : tufts_)
                hair->endCurlyHair();
        }
    });
}

void CareFixture::useStraightener() {
    useTool([this](Touch* touch, TouchPhase phase) {
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
            answerEach([&](Hair* hair) { return hair->straightHair(touch); });
        } else {
            for (Hair* hair : tufts_)
                hair->endStraightHair();
        }
    });
}

void CareFixture::useDye(int colorNo) {
    useTool([this, colorNo](Touch* touch, TouchPhase phase) {
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
            for (Hair* hair : tufts_)
                hair->dyeHair(touch, colorNo);
        } else {
            for (Hair* hair : tufts_)
                hair->endDyeHair();
        }
    });
}

void CareFixture::useShampoo() {
    useTool([this](Touch* touch, TouchPhase phase) {
        if (phase != TouchPhase::Moved) return;
        // Only moves lather, so a stroke of five points calls addBubble four times on each tuft.
        answerEach([&](Hair* hair) { return hair->addBubble(touch); });
    });
}

void CareFixture::useShower(float halfSize) {
    useTool([this, halfSize](Touch* touch, TouchPhase phase) {
        if (phase != TouchPhase::Moved) return;
        const Point centre = inLayout(touch);
        // The rectangle is in layout space: a half size of 20 round (100, 100) starts at (80, 80)
        // and is 40 wide and high.
        const Rect spray(centre.x - halfSize, centre.y - halfSize, 2 * halfSize, 2 * halfSize);
        for (Hair* hair : tufts_)
            hair->showerMoving(spray);
    });
}

void CareFixture::useDrier() {
    useTool([this](Touch* touch, TouchPhase phase) {
        if (phase != TouchPhase::Moved) return;
        const Point point = inLayout(touch);
        // Drying advances per move, not with time, so a resting finger makes no further calls.
        for (Hair* hair : tufts_)
            hair->hairDrier(point);
    });
}

// ---- the finger handler

bool CareFixture::onTouchBegan(Touch* touch) {
    // The touch is claimed even with no tool set. The check matters because calling an empty
    // std::function throws.
    if (tool_) tool_(touch, TouchPhase::Began);
    return true;
}

void CareFixture::onTouchMoved(Touch* touch) {
    if (tool_) tool_(touch, TouchPhase::Moved);
}

void CareFixture::onTouchEnded(Touch* touch) {
    if (tool_) tool_(touch, TouchPhase::Ended);
}

void CareFixture::onTouchCancelled(Touch* touch) {
    if (tool_) tool_(touch, TouchPhase::Cancelled);
}

}  // namespace caretest
