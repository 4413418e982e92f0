// The salon's tool bar: ten window-wide pages laid out from their layouts in a paged
// strip at the bottom of the screen, page dots under it, the particles the tools
// emit on the pet, the dye colours, and the touch settings of every item by its key.
#include <string>

#include "app/ScreenScale.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/data/PlistReader.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Node;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr float kBarWidth = 768;       // the bar's design width, in the tool bar layer
constexpr float kBarHeight = 140;      // the strip's window on the tool pages
constexpr float kTallBarHeight = 190;  // pages 8 and 9 hold taller items
constexpr int kFirstTallPage = 8;
constexpr int kShadowZOrder = -1;  // the last shadow's; the others below it in layout order
constexpr float kDotScale = 0.6f;
constexpr float kDotSpacing = 10;
constexpr float kDotsY = 6;
const char* const kDyeColorsFile = "haircut/toolbar/page4/colors.plist";

// The page's own layout, or the chosen pet's variant of it ("page3_2.plist").
std::string pageLayoutFile(int pageNumber) {
    std::string file = "haircut/toolbar/page" + std::to_string(pageNumber) + ".plist";
    if (QZUtils::fileExists(file.c_str())) return file;
    return QZUtils::addFileSuffix(file.c_str(), "_", g_modelNo);
}

platform::ParticleSystem* stoppedParticles(const char* file, Node* parent) {
    platform::ParticleSystem* particles = platform::ParticleSystem::create(file);
    if (!particles) {
        qzLog("Haircut::initScrollToolbar", (std::string("no particles ") + file).c_str());
        return nullptr;
    }
    particles->stopSystem();
    parent->addChild(particles, Haircut::kParticlesZOrder);
    return particles;
}

}  // namespace

void Haircut::initScrollToolbar() {
    const Size win = platform::Director::getInstance()->getWinSize();
    toolbarLayer = QZLayer::create();
    if (!toolbarLayer) return;
    toolbarLayer->setAnchorPoint(Point(0.5f, 0));
    toolbarLayer->ignoreAnchorPointForPosition(false);
    toolbarLayer->setScale(TO_SCALE_WIDTH);
    toolbarLayer->setPosition(Point(win.width / 2, 0));
    addChild(toolbarLayer, kToolbarZOrder);

    if (platform::Sprite* bottom = platform::Sprite::create("haircut/bottom.png")) {
        bottom->setAnchorPoint(Point(0.5f, 0));
        bottom->setPosition(Point(win.width / 2, 0));
        toolbarLayer->addChild(bottom);
    }

    QZScrollItemArray* items = QZScrollItemArray::create();
    toolbarPages.clear();
    for (int page = 1; page <= kToolbarPages; ++page) {
        const std::string file = pageLayoutFile(page);
        QZLayerPList* layout = QZLayerPList::create(file, false);
        if (!layout) {
            qzLog("Haircut::initScrollToolbar", ("no tool page " + file).c_str());
            continue;
        }
        // The strip puts an item at its slot's start plus its width times its anchor;
        // a layer draws from its position, so the page is anchored at its corner.
        layout->setAnchorPoint(Point(0, 0));
        attachScrollItemEvent(page - 1, layout);
        items->addObject(QZScrollItem::create(layout, win.width, kBarHeight));
        toolbarPages.push_back(layout);
    }

    toolbar = QZHScrollLayer::create();
    if (!toolbar) return;
    toolbar->setSelectOnClick(false);
    toolbar->setNewTouchPriority(kToolbarPriority);
    toolbar->swallowsTouches = true;
    toolbar->initWithItems(items, Rect(0, 0, win.width, kBarHeight), nullptr, false, nullptr, nullptr, 255,
                           platform::Color3B::white(), false, false, false, 0, false);
    toolbar->showPage(1, false, false);
    toolbar->setFirstPageLoaded(true);
    toolbar->setOnPageChange(this, scrollpagechanged_selector(Haircut::onToolbarPageChanged));
    toolbarLayer->addChild(toolbar);

    toolbarDots = QZTrackBar::create();
    if (toolbarDots) {
        toolbarDots->setSpriteFile("dotGray.png", "dotWhite.png", kDotScale, kDotSpacing);
        toolbarDots->setPosition(Point(win.width * 0.5f, kDotsY));
        toolbar->setPageChangedTrackbar(toolbarDots);
        toolbarLayer->addChild(toolbarDots);
    }

    if (modelLayer) {
        showerParticles = stoppedParticles("particles/shower2.plist", modelLayer);
        drierParticles = stoppedParticles("particles/drier.plist", modelLayer);
        magicParticles = stoppedParticles("particles/magic.plist", modelLayer);
    }

    // The scissors line shows only while it is drawn.
    if (cutLineCanvas) cutLineCanvas->setVisible(false);

    dyeColors.clear();
    std::string error;
    if (!platform::PlistReader::readArray(kDyeColorsFile, dyeColors, &error))
        qzLog("Haircut::initScrollToolbar", ("no dye colours: " + error).c_str());
}

QZLayerPList* Haircut::getToolbarPage(int page) const {
    if (page < 0 || page >= static_cast<int>(toolbarPages.size())) return nullptr;
    return toolbarPages[page];
}

void Haircut::showOnlyVisibleToolbarPages() {
    if (!toolbar) return;
    const Rect screen = platform::Director::getInstance()->getVisibleRect();
    for (QZLayerPList* page : toolbarPages) {
        // Overlapping the screen by more than a point: a page that only touches its edge stays hidden.
        const Rect box = QZUtils::calculateAABBInWorld(page);
        const bool onScreen = box.getMaxX() > screen.getMinX() + 1 && box.getMinX() < screen.getMaxX() - 1 &&
                              box.getMaxY() > screen.getMinY() + 1 && box.getMinY() < screen.getMaxY() - 1;
        if (page->isVisible() != onScreen) page->setVisible(onScreen);
    }
}

void Haircut::attachScrollItemEvent(int page, QZLayerPList* layout) {
    (void)page;
    if (!layout) return;
    for (int i = 0; i < layout->getSubNodeCount(); ++i) {
        const std::string& key = layout->getSubKeyByIndex(i);
        Node* node = layout->getSubNodeByIndex(i);
        QZBase* item = QZBase::convertToQZBase(node);
        if (!item) continue;
        item->setNewTouchPriority(kToolItemPriority);
        item->moveEffect = false;
        if (QZUtils::endWith(key, "_shadow")) {
            // Drawn under the tool icons, all of them first: one picture, one draw call.
            node->setZOrder(kShadowZOrder - layout->getSubNodeCount() + i);
            item->saveCurrentZOrder();
            continue;
        }
        const Size size = node->getContentSize();
        if (QZUtils::startWith(key, "tool_")) {
            item->setCustomizeTouchRect(Rect(0.15f * size.width, 0, 0.7f * size.width, size.height), true);
            item->moveAble = true;
            item->setOnWillMoveTo(this, callfuncNDBool_selector(Haircut::onScrollItemWillMoveTo));
            item->setOnTouchAble(this, callfuncND_selector(Haircut::onScrollItemTouchAble));
            item->setOnTouchEnded(this, callfuncND_selector(Haircut::onScrollItemTouchEnded));
        } else if (QZUtils::startWith(key, "shower_")) {
            item->moveAble = true;
            item->setRelativeMove(true);
            item->setOnTouchAble(this, callfuncND_selector(Haircut::onToolShowerTouchAble));
            item->setOnMoving(this, callfuncND_selector(Haircut::onToolShowerMoving));
            item->setOnTouchEnded(this, callfuncND_selector(Haircut::onToolShowerTouchEnded));
        } else {
            attachDecorationItemEvent(key, item);
        }
    }
}

void Haircut::onToolbarPageChanged(Node* /*strip*/, int page, int /*previousPage*/) {
    if (QZSprite* selected = getPageSelectedTool(getToolbarPage(page)))
        setSelectedTool(getScrollItemNo(selected));
    else
        selectCurrentPageFirstTool();
    // The bar's frame in the tool bar layer, which does not slide with the pages.
    const float height = page >= kFirstTallPage ? kTallBarHeight : kBarHeight;
    if (toolbar) toolbar->setTouchRect(Rect(0, 0, kBarWidth, height));
}
