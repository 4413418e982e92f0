/*
 * Builds a running salon and turns toolbar items and points on the pet into scripted touches.
 * SetUp leaves haircut_ pointing at the salon's single child; the other methods use it unchecked,
 * so they need a SetUp that ran to its end. toolbarItem shows the page before looking the item up,
 * worldOf gives the point where a finger lands on it, and dragItemTo combines that with carry into
 * a whole drag. To find what a drop made, a test takes accessories() beforehand and hands that
 * list to newAccessory.
 */
#include "DecorationsFixture.h"

#include <algorithm>

#include "RenderTestSupport.h"
#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/Hair.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "layout/QZLayerPList.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace decotest {

void DecorationsFixture::SetUp() {
    uitest::UiFixture::SetUp();
    // A skip inside the base SetUp returns from that function only, so it has to be checked here
    // before the salon is built.
    if (IsSkipped()) return;
    if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    TO_SCALE_WIDTH = 1.0f;
    g_modelNo = 1;
    Common::loadEffect();
    Common::resetForTests();
    Scene* salon = Haircut::scene(nullptr);
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(salon->getChildren().size(), 1u);
    haircut_ = dynamic_cast<Haircut*>(salon->getChildren()[0]);
    ASSERT_NE(haircut_, nullptr);
    director()->replaceScene(salon);
    step(1.0f / 60);  // entered, its entrance finished
    ASSERT_EQ(director()->getRunningScene(), salon);
    ASSERT_NE(haircut_->getToolbar(), nullptr);
    ASSERT_NE(haircut_->getFrontRiderLayer(), nullptr);
    ASSERT_NE(haircut_->getSkeleton(), nullptr);
    // Idle sways and reactions would move the head between finding a place and dropping on it.
    haircut_->getSkeleton()->pauseSchedulerAndActions();
    // Sounds from building and entering the salon are dropped, so a test counts from zero.
    audio_.clear();
}

void DecorationsFixture::TearDown() {
    haircut_ = nullptr;
    g_modelNo = 1;
    Common::resetForTests();
    uitest::UiFixture::TearDown();
}

QZLayerPList* DecorationsFixture::showToolbarPage(int index) {
    QZHScrollLayer* strip = haircut_->getToolbar();
    QZScrollItem* item = strip->getItem(index);
    if (!item) return nullptr;
    strip->showPage(static_cast<float>(index), true, false);
    run(0.2f);
    return dynamic_cast<QZLayerPList*>(item->getContentNode());
}

QZSprite* DecorationsFixture::toolbarItem(int pageIndex, const std::string& key) {
    QZLayerPList* page = showToolbarPage(pageIndex);
    return page ? page->getSubSpriteByKey(key) : nullptr;
}

Point DecorationsFixture::worldOf(Node* node) const {
    Node* parent = node->getParent();
    // A position is held in the parent's space, so the parent converts it, not the node.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

Point DecorationsFixture::worldIn(Node* space, const Point& point) const {
    return space->convertToWorldSpace(point);
}

void DecorationsFixture::dragItemTo(QZSprite* item, const Point& world) {
    ASSERT_NE(item, nullptr);
    const Point start = worldOf(item);
    Touch* finger = down(nextTouchId_++, start.x, start.y);
    touches_.move(finger, start.x, start.y + 40);  // up out of the bar
    run(0.2f);                                     // the item has come up above the finger
    // The offset is taken off the target: an item 60 above the finger and a target at y 500 send
    // the finger to y 440.
    const Point lift = worldOf(item) - Point(start.x, start.y + 40);
    carry(finger, Point(start.x, start.y + 40), world - lift);
    up(finger);
    step(1.0f / 60);
}

void DecorationsFixture::carry(Touch* finger, const Point& from, const Point& to) {
    // From x 0 to x 100 the finger visits 20, 40, 60, 80 and 100; the start is left out because
    // the finger is already there.
    for (int i = 1; i <= 5; ++i) {
        const Point at = from + (to - from) * (i / 5.0f);
        touches_.move(finger, at.x, at.y);
        step(1.0f / 60);
    }
}

std::vector<Topper*> DecorationsFixture::accessories() const {
    std::vector<Topper*> all;
    for (Node* layer :
         {static_cast<Node*>(haircut_->getFrontRiderLayer()),
          static_cast<Node*>(haircut_->getBackRiderLayer()), static_cast<Node*>(haircut_->getBodyLayer())}) {
        if (!layer) continue;
        for (Node* child : layer->getChildren())
            if (auto* topper = dynamic_cast<Topper*>(child)) all.push_back(topper);
    }
    return all;
}

Topper* DecorationsFixture::newAccessory(const std::vector<Topper*>& before) const {
    for (Topper* t : accessories())
        if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    return nullptr;
}

Hair* DecorationsFixture::tuftAt(const Point& world, bool front) const {
    for (Hair* hair : haircut_->getHairs()) {
        if (hair->isTopHair() != front) continue;
        // Testing in the tuft's own space takes its rotation and scale into account, but the whole
        // content box counts, see-through corners included.
        const Point local = hair->convertToNodeSpace(world);
        const Size& size = hair->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return hair;
    }
    return nullptr;
}

}  // namespace decotest
