// Choosing a tool in the bar: the items' keys and numbers, the selected tool's lift
// and wobble with its shrinking shadow, the page's memory of its selected tool, and
// an item that was dragged out going back into its place.
#include <string>

#include "game/Haircut.h"
#include "game/HaircutTools.h"
#include "layout/QZLayerPList.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Node;
using platform::Point;

namespace {

// Turns a tapped node into the selected tool: its parent page gives the key, the digits after
// "tool_" give the number, and setSelectedTool splits that into a tool and a dye colour. Each page
// remembers its own lifted sprite as its user object, while selectedTool and dyeColorNo are shared
// by the whole salon. Lift and shadow size are worked out from the saved pose, so repeated
// selections do not add up.
constexpr float kLiftTime = 0.2f;
constexpr float kToolLift = 30;
constexpr float kLowDyeLift = 20;   // dyes 1 to 6 sit in the front row
constexpr float kHighDyeLift = 50;  // dyes 7 to 12 behind them
constexpr float kWobbleDegrees = 6;
constexpr float kShadowShrink = 0.8f;
constexpr float kRestoreTime = 0.3f;
constexpr float kDraggedOutScale = 0.2f;

QZLayerPList* pageOf(Node* node) {
    return node ? dynamic_cast<QZLayerPList*>(node->getParent()) : nullptr;
}

// Rocks to 6°, over to −6° and back to upright, for ever.
platform::Action* wobble() {
    // The middle turn covers 12° in 0.6 s and the outer ones 6° in 0.3 s, so the rocking keeps an
    // even 20° a second.
    return platform::RepeatForever::create(platform::Sequence::create(
        {platform::RotateTo::create(0.3f, kWobbleDegrees), platform::RotateTo::create(0.6f, -kWobbleDegrees),
         platform::RotateTo::create(0.3f, 0)}));
}

}  // namespace

std::string Haircut::getScrollItemKey(Node* node) {
    QZLayerPList* page = pageOf(node);
    return page ? page->getSubKeyByNode(node) : std::string();
}

Node* Haircut::getScrollItemByKey(Node* node, const std::string& key) {
    QZLayerPList* page = pageOf(node);
    return page ? page->getSubNodeByKey(key) : nullptr;
}

int Haircut::getScrollItemNo(Node* node) {
    const std::string key = getScrollItemKey(node);
    if (!QZUtils::startWith(key, "tool_")) return -1;
    const std::string digits = key.substr(5);
    // "tool_12" gives 12, while "tool_" and "tool_12_shadow" give -1. The limit of six digits
    // keeps std::stoi from throwing on a number too large for an int.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
        return -1;
    return std::stoi(digits);
}

QZSprite* Haircut::getShadowSprite(Node* node) {
    const std::string key = getScrollItemKey(node);
    // Without a key the lookup below would ask for a bare "_shadow".
    if (key.empty()) return nullptr;
    return dynamic_cast<QZSprite*>(getScrollItemByKey(node, key + "_shadow"));
}

QZSprite* Haircut::getPageSelectedTool(QZLayerPList* page) {
    return page ? dynamic_cast<QZSprite*>(page->getUserObject()) : nullptr;
}

void Haircut::setSelectedTool(int number) {
    if (number >= kToolDye && number <= kToolLastDye) {
        // Colours count from 1: kToolDye itself gives 1 and the next number 2. All dyes then share
        // kToolDye, so the touch handlers need one case for them.
        dyeColorNo = number - (kToolDye - 1);
        selectedTool = kToolDye;
    } else {
        selectedTool = number;
    }
}

void Haircut::toolClicked(Node* node) {
    const int number = getScrollItemNo(node);
    if (number < 0) return;
    QZLayerPList* page = pageOf(node);
    QZSprite* previous = getPageSelectedTool(page);
    // A tool that is already up stays as it is, with no second click sound and no restarted
    // wobble.
    if (previous == node) return;
    // This comes before the tool changes, because the end of a touch goes by selectedTool and
    // would no longer reach the drier's case.
    if (drierOn) stopHairDrier();
    setSelectedTool(number);
    if (const char* click = haircuttools::clickSound(selectedTool)) QZUtils::playEffect(click, false);
    if (previous) {
        // The wobble repeats for ever and would work against the turn back to upright.
        previous->stopAllActions();
        previous->restoreSavedRotate(kLiftTime);
        previous->restoreSavedPosition(kLiftTime);
        showScrollItemShadow(previous, false);
    }
    playToolSelectedAni(node);
    page->setUserObject(node);
}

void Haircut::playToolSelectedAni(Node* sprite) {
    QZBase* item = QZBase::convertToQZBase(sprite);
    if (!item) return;
    sprite->stopAllActions();
    float lift = kToolLift;
    const int number = getScrollItemNo(sprite);
    if (number >= kToolDye && number <= kToolLastDye)
        lift = number - (kToolDye - 1) <= 6 ? kLowDyeLift : kHighDyeLift;
    // Lifting from the saved place, not the current one, brings an icon caught in mid-move to the
    // same height.
    const Point saved = item->getSavedPosition();
    sprite->runAction(platform::MoveTo::create(kLiftTime, Point(saved.x, saved.y + lift)));
    sprite->runAction(wobble());
    showScrollItemShadow(sprite, true);
}

void Haircut::showScrollItemShadow(Node* node, bool on) {
    QZSprite* shadow = getShadowSprite(node);
    if (!shadow) return;
    shadow->stopAllActions();
    const float factor = on ? kShadowShrink : 1.0f;
    shadow->runAction(platform::ScaleTo::create(kLiftTime, shadow->getSavedScaleX() * factor,
                                                shadow->getSavedScaleY() * factor));
    if (on) shadow->runAction(wobble());
}

void Haircut::selectCurrentPageFirstTool() {
    QZLayerPList* page = toolbar ? getToolbarPage(static_cast<int>(toolbar->getCurrentPage())) : nullptr;
    if (page) {
        for (int i = 0; i < page->getSubNodeCount(); ++i) {
            const std::string& key = page->getSubKeyByIndex(i);
            // A shadow's key, such as "tool_3_shadow", has the tool prefix too, so the suffix must
            // be ruled out.
            if (!QZUtils::startWith(key, "tool_") || QZUtils::endWith(key, "_shadow")) continue;
            if (Node* node = page->getSubNodeByIndex(i)) {
                toolClicked(node);
                return;
            }
        }
    }
    // Reached when there is no bar, no page or no tool on it; -1 is also what getScrollItemNo
    // gives for a node that is no tool.
    selectedTool = -1;
}

void Haircut::restoreToolButton(Node* node) {
    QZBase* item = QZBase::convertToQZBase(node);
    if (!item) return;
    // Old actions stop first, as stopping them later would also cancel the restoring ones. The
    // item then goes home with no travel time and grows there from 0.2 to its saved scale.
    node->stopAllActions();
    item->restoreSavedZOrder();
    item->restoreSavedPosition(0);
    item->restoreSavedRotate(kRestoreTime);
    node->setScale(kDraggedOutScale);
    item->restoreSavedScale(kRestoreTime);
}
