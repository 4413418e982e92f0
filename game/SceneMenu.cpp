// Building the scene menu and what its buttons do; the photo itself is in SceneMenuPhoto.cpp.
#include "game/SceneMenu.h"

#include "app/ScreenScale.h"
#include "game/SceneMenuRequests.h"
#include "game/Welcome.h"
#include "platform/action/ActionEase.h"
#include "platform/action/ActionMotion.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Layer.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using platform::Point;

// menu_ and snapshot_ are bound as references to the scene's own pointers, so what init() assigns
// lands in the scene and the next view made over it finds the same menu and photo layer. Those two
// pointers must outlive the view. The style and the handlers are copied.
SceneMenu::SceneMenu(platform::Layer* scene, const Style& style, const Handlers& handlers, ZRPopupMenu*& menu,
                     ZRSnapshotLayer*& snapshot, QZLayer* toolbar, QZLayerPList* pet)
    : scene_(scene),
      style_(style),
      handlers_(handlers),
      menu_(menu),
      snapshot_(snapshot),
      toolbar_(toolbar),
      pet_(pet) {}

// The anchor (0, 1) makes x and y the button's top-left corner, so positions can be given as
// distances from the top-left of the window. menu_ is used without a check: call this only once
// init() has made the menu. The result may be null.
QZSprite* SceneMenu::addMenuButton(const char* file, float x, float y, int tag, float scale, int priority) {
    QZSprite* button = menu_->addSpriteMenuItem(file, x, y, tag, scale, nullptr, nullptr, 0, priority);
    if (button) button->setAnchorPoint(Point(0, 1));
    return button;
}

void SceneMenu::init() {
    platform::Director* director = platform::Director::getInstance();
    const platform::Size window = director->getWinSize();
    const Point origin = director->getVisibleOrigin();
    const float scale = TO_SCALE_WIDTH;
    const int priority = style_.touchPriority;

    // This writes through the reference into the scene's field. When it fails, init() stops before
    // the photo layer too, and the other methods cope by testing menu_ and snapshot_ for null.
    menu_ = ZRPopupMenu::create(handlers_.target, handlers_.click);
    if (!menu_) {
        qzLog("SceneMenu::init", "the menu could not be made");
        return;
    }
    // With origin.x at 0 and a window 1024 high, the button's top-left corner lands at (10, 1014).
    QZSprite* main = addMenuButton("button/menu.png", origin.x + kMargin, window.height - kMargin, kMainTag, scale,
                                   priority);
    menu_->setMainItemTag(kMainTag);
    // The row and column buttons are added at (0, 0); the tag lists handed over below tell the
    // menu which way each belongs. A new button needs its tag in one of those lists, and the count
    // passed beside the list must match its length.
    addMenuButton("button/home.png", 0, 0, kHomeTag, scale, priority);
    const int row[] = {kHomeTag};
    menu_->setHorizontalItemTags(row, 1);
    addMenuButton("button/music_def_on.png", 0, 0, kMusicTag, scale, priority);
    addMenuButton("button/camera.png", 0, 0, kCameraTag, scale, priority);
    addMenuButton("button/award.png", 0, 0, kOverlayTag, scale, priority);
    addMenuButton("button/rate.png", 0, 0, kRateTag, scale, priority);
    const int column[] = {kMusicTag, kCameraTag, kOverlayTag, kRateTag};
    menu_->setVerticalItemTags(column, 4);
    scene_->addChild(menu_, kMenuZOrder);

    if (main) {
        // Just below the main button; it steps aside while the column is out.
        const float mainHeight = main->boundingBox().size.height;
        // Measured from the main button as it stands after scaling: with its top at 1014, a height
        // of 100 and scale 1, this one's top-left corner is at (2, 904).
        QZSprite* more = addMenuButton("button/moregame.png", main->getPositionX() - 8 * scale,
                                       main->getPositionY() - mainHeight - kMargin, kMoreGamesTag, scale, priority);
        if (more) {
            // The saved place is the resting place for the closed menu. moveMoreGameButton()
            // measures from it and returns to it, so it must be recorded before the first move.
            more->saveCurrentPosition();
            // An unavailable offer still gets its button, only hidden and disabled.
            // restoreControls() later recognises that state by the button being invisible.
            if (!QZUtils::isMoreGameEnabled()) {
                more->setVisible(false);
                more->setEnabled(false, false);
                more->setOpacity2(0);
            }
        }
    }
    // Corner buttons join the same menu, so their presses reach the same click handler, but they
    // stay out of the row and column lists.
    addCornerButtons();
    initSnapshotLayer();
}

void SceneMenu::addCornerButtons() {
    platform::Director* director = platform::Director::getInstance();
    const platform::Size window = director->getWinSize();
    const Point origin = director->getVisibleOrigin();
    for (const CornerButton& corner : style_.corners) {
        // In a window 768 wide with origin.x at 0, x is 758, and y is 10 for a bottom button or 10
        // below the window's top for a top one. These buttons use their own fixed touch priority,
        // not the style's.
        QZSprite* button = menu_->addSpriteMenuItem(corner.file, window.width - origin.x - kMargin,
                                                    corner.top ? window.height - kMargin : kMargin, corner.tag,
                                                    TO_SCALE_WIDTH, nullptr, nullptr, 0, kCornerTouchPriority);
        // The anchor is the button's corner nearest the window's corner, so the picture grows
        // inwards whatever its size.
        if (button) button->setAnchorPoint(Point(1, corner.top ? 1 : 0));
    }
}

// A failure leaves snapshot_ null while the menu keeps working; screenShot() then refuses before
// it hides anything.
void SceneMenu::initSnapshotLayer() {
    snapshot_ = ZRSnapshotLayer::create();
    if (!snapshot_) {
        qzLog("SceneMenu::initSnapshotLayer", "the photo layer could not be made");
        return;
    }
    snapshot_->setOnButtonClick(handlers_.target, handlers_.click);
    // Zero is the marker for leaving the layer alone, so a style cannot ask for a priority of 0
    // itself.
    if (style_.snapshotTouchPriority != kKeepDefaultPriority)
        snapshot_->setNewTouchPriority(style_.snapshotTouchPriority);
    const float scale = TO_SCALE_WIDTH;
    const int priority = style_.touchPriority;
    snapshot_->addButton("button/snapshot/close.png", kCloseTag, scale, 0, 0, nullptr, nullptr, priority);
    const struct {
        const char* file;
        int tag;
    } shares[] = {{"button/snapshot/facebook.png", kSocialTag},
                  {"button/snapshot/contest.png", kContestTag},
                  {"button/snapshot/email.png", kMailTag},
                  {"button/snapshot/photos.png", kAlbumTag}};
    // The share buttons are drawn at 0.65 of the scale the close button gets.
    for (const auto& share : shares)
        snapshot_->addButton(share.file, share.tag, kShareButtonScale * scale, 0, 0, "_", "selected", priority);
    scene_->addChild(snapshot_, kSnapshotZOrder);
}

namespace {
// The last photo written for sharing, then the request. A share without its photo
// would be a plain advertisement: without one nothing is sent.
void sharePhoto(void (*request)(const std::string& picturePath)) {
    // The mail, upload and contest buttons share this step and differ only in the function passed
    // in. The path is a local string, so a request that runs later must keep its own copy.
    std::string path = QZUtils::saveLastScreenShot(true, false);
    if (path.empty()) {
        qzLog("SceneMenu::sharePhoto", "there is no photo to share");
        return;
    }
    request(path);
}
}  // namespace

// Null when there is no menu, no item with this tag, or an item that is not a QZSprite; callers
// must test it.
QZSprite* SceneMenu::getMoreGamesButton() const {
    return menu_ ? dynamic_cast<QZSprite*>(menu_->getItemByTag(kMoreGamesTag)) : nullptr;
}

// Reads the menu's state rather than changing it, so it must run after the menu has opened or
// closed. Stopping the running move first keeps two moves from pulling at the button when the main
// button is pressed quickly.
void SceneMenu::moveMoreGameButton() {
    QZSprite* more = getMoreGamesButton();
    if (!more || !menu_) return;
    more->stopAllActions();
    const Point saved = more->getSavedPosition();
    if (menu_->isOpened()) {
        platform::Node* main = menu_->getItemByTag(kMainTag);
        const float step = (main ? main->boundingBox().size.height : 0) + kMargin;
        // The button drops one step for each item in the column: from a saved y of 904, with a
        // main button 100 high and four items, 904 - 4 * 110 = 464. Counting from the saved place,
        // not the current one, keeps repeated presses from adding up.
        Point below(saved.x, saved.y - step * static_cast<float>(menu_->getVerticalItemCount()));
        more->runAction(platform::EaseBackOut::create(platform::MoveTo::create(kMoveDuration, below)));
    } else {
        more->runAction(platform::MoveTo::create(kMoveDuration, saved));
    }
}

// A sender that is not a node, or a tag that belongs to nobody, also counts as handled, so false
// is left for the style's corner buttons alone.
bool SceneMenu::onButtonClick(platform::Ref* sender) {
    QZUtils::playEffect("button");
    auto* node = dynamic_cast<platform::Node*>(sender);
    if (!node) return true;
    switch (node->getTag()) {
        case kMainTag:
            moveMoreGameButton();
            return true;
        case kHomeTag:
            // Nothing is lost yet: the scene changes only when the answer reaches
            // onDialogCallBack(). kStartOverAnswer has the same value as kHomeTag, which does no
            // harm because answers and presses go through separate switches.
            QZUtils::showMessageYesNo("Are you sure you want to start over? All changes will be lost.",
                                      kStartOverAnswer, handlers_.target, handlers_.answer);
            return true;
        case kCameraTag:
            screenShot(nullptr);
            return true;
        case kOverlayTag:
            showARCamera();
            return true;
        case kRateTag:
            if (menu_) menu_->closeMenu(true, false);
            SceneMenuRequests::askForRating();
            return true;
        case kMoreGamesTag:
            if (menu_) menu_->closeMenu(true, false);
            SceneMenuRequests::showMoreGames();
            return true;
        case kMailTag:
            sharePhoto(SceneMenuRequests::mailPhoto);
            return true;
        case kSocialTag:
            sharePhoto(SceneMenuRequests::uploadPhoto);
            return true;
        case kAlbumTag:
            QZUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
            return true;
        case kContestTag:
            SceneMenuRequests::askToEnterContest(kContestAnswer, handlers_.target, handlers_.answer);
            return true;
        case kCloseTag:
            restoreControls();  // the photo layer has hidden itself already
            return true;
        case kMusicTag:
            return true;  // the menu itself switched the music
        default:
            // Corner tags come from the style at run time, so they cannot be case labels and are
            // looked up here.
            for (const CornerButton& corner : style_.corners)
                if (corner.tag == node->getTag()) return false;
            return true;
    }
}

// Only the first character decides for the two dialogs. A null answer is read as an empty one and
// matches no branch, so nothing happens.
void SceneMenu::onDialogCallBack(int tag, const char* answer) {
    const char first = answer ? answer[0] : '\0';
    switch (tag) {
        case kStartOverAnswer:
            if (first == 'Y') QZUtils::showScene(Welcome::scene(), 0.5f);
            break;
        case kContestAnswer:
            if (first == '2') sharePhoto(SceneMenuRequests::mailContestPhoto);
            break;
        case kOverlayAnswer:
            // The host's photo; an empty answer (the camera closed without one) shows nothing.
            if (first != '\0') screenShot(answer);
            break;
        default:
            break;
    }
}

// Called once a photo is certain to be attempted. Menu and tool bar are disabled as well as
// hidden, and restoreControls() undoes both; the menu is also folded, so it comes back closed.
void SceneMenu::hideControls() {
    if (menu_) {
        menu_->setVisible(false);
        menu_->setEnabled(false, true);
        menu_->closeMenu(true, false);
    }
    if (toolbar_) {
        toolbar_->setVisible(false);
        toolbar_->setEnabled(false, true);
    }
    if (style_.hidesBanner) QZUtils::hideAds();
}

void SceneMenu::restoreControls() {
    if (menu_) {
        menu_->setVisible(true);
        // The menu is enabled as a whole before the hidden more-games button is switched off
        // again; in the other order this call could bring that button back to life.
        menu_->setEnabled(true, true);
        // An unavailable more-games offer stays out of reach.
        if (QZSprite* more = getMoreGamesButton(); more && !more->isVisible()) more->setEnabled(false, false);
    }
    if (toolbar_) {
        toolbar_->setVisible(true);
        toolbar_->setEnabled(true, true);
    }
}

// Only the height is reset; x stays as it is.
void SceneMenu::resetPopMenuPosition() {
    if (menu_) menu_->setPositionY(0);
}
