/*
 * Maps a design point through the view's scale and viewport to frame pixels, then passes it as a
 * single touch to the dispatcher's handler for its kind.
 */
#include "host/headless/HostTouch.h"

#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TouchDispatcher.h"

namespace velmora_host {

void sendHostTouch(TouchKind kind, int id, float x, float y, platform::GLView* view) {
    const platform::Rect& viewport = view->getViewPortRect();
    float px = x * view->getScaleX() + viewport.origin.x;
    // Flips y: at scale 0.5, viewport offset 10 and frame height 800, y 100 becomes 800 - 60 =
    // 740.
    float py = view->getFrameSize().height - (y * view->getScaleY() + viewport.origin.y);
    platform::TouchDispatcher* touches = platform::Director::getInstance()->getTouchDispatcher();
    switch (kind) {
        case TouchKind::Down: touches->handleTouchesBegin(1, &id, &px, &py); break;
        case TouchKind::Move: touches->handleTouchesMove(1, &id, &px, &py); break;
        case TouchKind::Up: touches->handleTouchesEnd(1, &id, &px, &py); break;
        case TouchKind::Cancel: touches->handleTouchesCancel(1, &id, &px, &py); break;
    }
}

}  // namespace velmora_host
