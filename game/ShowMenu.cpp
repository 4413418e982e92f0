// The show scene's menu: the shared controls at the usual priority, a back button to
// the salon and a button for the next backdrop.
#include "game/Haircut.h"
#include "game/SceneMenu.h"
#include "game/Show.h"
#include "layout/QZLayerPList.h"
#include "ui/ZRPopupMenu.h"

namespace {
const SceneMenu::Style& showStyle() {
    static const SceneMenu::Style style{
        /*touchPriority=*/-128,
        /*snapshotTouchPriority=*/SceneMenu::kKeepDefaultPriority,
        /*corners=*/{{"button/back.png", SceneMenu::kBackTag, true}, {"show/changeBg.png", SceneMenu::kBackdropTag, false}},
        /*petZOrder=*/Show::kPetZOrder,
        /*hiddenPetPart=*/nullptr,  // the salon hid the sofa when it lent the pet
        /*overlayExtra=*/nullptr,
        /*hidesBanner=*/false,
    };
    return style;
}
}  // namespace

SceneMenu Show::sceneMenu() {
    return SceneMenu(this, showStyle(),
                     {this, menu_selector(Show::onButtonClick), qzhostcallback_selector(Show::onDialogCallBack)},
                     popMenu_, snapshotLayer_, nullptr, petLayer_);
}

void Show::initPopMenu() { sceneMenu().init(); }

void Show::moveMoreGameButton() { sceneMenu().moveMoreGameButton(); }

void Show::screenShot(const char* picturePath) { sceneMenu().screenShot(picturePath); }

void Show::showARCamera() { sceneMenu().showARCamera(); }

void Show::onDialogCallBack(int tag, const char* answer) { sceneMenu().onDialogCallBack(tag, answer); }

void Show::onButtonClick(platform::Ref* sender) {
    if (sceneMenu().onButtonClick(sender)) return;
    auto* node = dynamic_cast<platform::Node*>(sender);
    if (!node) return;
    if (node->getTag() == SceneMenu::kBackTag) goBackToSalon();
    if (node->getTag() == SceneMenu::kBackdropTag) changeBg();
}

void Show::goBackToSalon() {
    auto* back = popMenu_ ? dynamic_cast<QZBase*>(popMenu_->getItemByTag(SceneMenu::kBackTag)) : nullptr;
    // The back key presses the button too: once on the way out is enough.
    if (!salon_ || (back && !back->isEnabled())) return;
    if (back) back->setEnabled(false, false);
    // The salon runs its own frame again from here; forwarding too would step it twice.
    unscheduleUpdate();
    QZLayerPList* pet = salon_->restoreModelPlistLayer();
    if (pet) {
        pet->multiTouchScale = false;
        pet->restoreSavedPosition(0);
        pet->restoreSavedScale(0);
    }
    petLayer_ = nullptr;
    QZUtils::showScene(Haircut::scene(salon_), 0.5f);
}
