// Model touches concern: placeholders the tools helper fills; only the eyes react so far.
#include "game/Haircut.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZMoveEvent.h"

void Haircut::onModelPlistLayerTouchAble(platform::Node* node, void* touch) {
    (void)node;
    (void)touch;
}

bool Haircut::onModelPlistLayerWillMoveTo(platform::Node* node, void* event) {
    (void)node;
    auto* move = static_cast<QZMoveEvent*>(event);
    if (move && move->touch) onTouchMovingEye(move->touch);
    return false;
}

void Haircut::onModelPlistLayerTouchEnded(platform::Node* node, void* event) {
    (void)node;
    (void)event;
    onTouchMovingEyeEnd();
}
