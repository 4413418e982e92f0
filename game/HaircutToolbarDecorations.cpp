// The decoration items of the bar (accessories, face stickers, clothes): their touch
// settings here, their handlers with the decorations.
#include <string>

#include "game/Haircut.h"
#include "platform/base/Geometry.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Rect;
using platform::Size;

// Chooses how a decoration in the bar answers the finger, going by the prefix of its key. Pasters
// and toppers get the same drag, pinch and turn settings, but each kind reports to its own three
// handlers, while clothes react to a tap and report just the end of the touch. A key with none of
// these prefixes leaves the item as it was.
void Haircut::attachDecorationItemEvent(const std::string& key, QZBase* item) {
    const Size size = item->nodeInstance()->getContentSize();
    if (QZUtils::startWith(key, "paster_") || QZUtils::startWith(key, "topper_")) {
        item->moveAble = true;
        item->setRelativeMove(true);
        item->multiTouchScale = true;
        item->pinchMinScale = 0.5f;
        item->pinchMaxScale = 1.5f;
        item->multiTouchRotate = true;
        if (QZUtils::startWith(key, "topper_")) {
            item->setOnTouchAble(this, callfuncND_selector(Haircut::onToolTopperTouchAble));
            item->setOnWillMoveTo(this, callfuncNDBool_selector(Haircut::onToolTopperWillMoveTo));
            item->setOnTouchEnded(this, callfuncND_selector(Haircut::onToolTopperTouchEnded));
        } else {
            item->setOnTouchAble(this, callfuncND_selector(Haircut::onToolPasterTouchAble));
            item->setOnWillMoveTo(this, callfuncNDBool_selector(Haircut::onToolPasterWillMoveTo));
            item->setOnTouchEnded(this, callfuncND_selector(Haircut::onToolPasterTouchEnded));
        }
    } else if (QZUtils::startWith(key, "clothes")) {
        item->defaultClickMoveEffect();
        item->clickAble = true;
        // The touch area is the middle half of the width at full height: an item 200 wide answers
        // from x = 50 to x = 150.
        item->setCustomizeTouchRect(Rect(0.25f * size.width, 0, 0.5f * size.width, size.height), true);
        item->setOnTouchEnded(this, callfuncND_selector(Haircut::onToolClothesTouchEnded));
    }
}
