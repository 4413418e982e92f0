// Tool bar concern: this placeholder is replaced by the tools helper's toolbar.
#include "game/Haircut.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

void Haircut::initScrollToolbar() {
    toolbarLayer = QZLayer::create();
    if (toolbarLayer) addChild(toolbarLayer, 10);
    qzLog("Haircut::initScrollToolbar", "tool pages not built yet; empty bar");
}

void Haircut::selectCurrentPageFirstTool() { selectedTool = -1; }

void Haircut::setSelectedTool(int number) { selectedTool = number; }
