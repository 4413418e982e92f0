// Decorations concern: placeholders the decorations helper fills.
#include "game/Haircut.h"

bool Haircut::checkTopper(platform::Node* keep, Topper* accessory, bool initial) {
    (void)keep;
    (void)accessory;
    (void)initial;
    return true;  // the accessory stays where it was put
}

void Haircut::onTopperTouchAble(platform::Node* accessory, void* touch) {
    (void)accessory;
    (void)touch;
}

void Haircut::onTopperTouchEnded(platform::Node* accessory, void* event) {
    (void)accessory;
    (void)event;
}

void Haircut::onFaceCanvasDraw(platform::Node* node, void* data) {
    (void)node;
    (void)data;
}
