// The salon's scene menu: the shared controls, set above the pet's whole-window
// touches, with the next button to the show, and the tool bar hidden with the menu
// while a photo is shown.
#include "game/Haircut.h"
#include "game/SceneMenu.h"
#include "game/Show.h"
#include "toolkit/QZLayer.h"

namespace {
const SceneMenu::Style& salonStyle() {
    static const SceneMenu::Style style{
        /*touchPriority=*/-50000,
        /*snapshotTouchPriority=*/-49999,
        /*corners=*/{{"button/next.png", SceneMenu::kNextTag, true}},
        /*petZOrder=*/Haircut::kModelZOrder,
        /*hiddenPetPart=*/"sofa",
        /*overlayExtra=*/"true",
        /*hidesBanner=*/true,
    };
    return style;
}
}  // namespace

SceneMenu Haircut::sceneMenu() {
    return SceneMenu(this, salonStyle(),
                     {this, menu_selector(Haircut::onButtonClick), qzhostcallback_selector(Haircut::onDialogCallBack)},
                     popMenu, snapshotLayer, toolbarLayer, modelLayer);
}

void Haircut::initPopMenu() { sceneMenu().init(); }

void Haircut::resetPopMenuPosition() { sceneMenu().resetPopMenuPosition(); }

void Haircut::moveMoreGameButton() { sceneMenu().moveMoreGameButton(); }

void Haircut::screenShot(const char* picturePath) { sceneMenu().screenShot(picturePath); }

void Haircut::showARCamera() { sceneMenu().showARCamera(); }

void Haircut::onDialogCallBack(int tag, const char* answer) { sceneMenu().onDialogCallBack(tag, answer); }

void Haircut::onButtonClick(platform::Ref* sender) {
    if (sceneMenu().onButtonClick(sender)) return;
    auto* node = dynamic_cast<platform::Node*>(sender);
    if (node && node->getTag() == SceneMenu::kNextTag) QZUtils::showScene(Show::scene(this), 0.5f);
}
