// The salon layer's creation, its scene, its background and its life on the stage.
#include "game/Haircut.h"

#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "layout/QZLayerPList.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

Haircut::Haircut() {
    watchForContextLoss(true);
}

// Gives back what the salon itself holds: one reference per tuft, the body layout, which no parent
// keeps, and the hair record. The eyes are only forgotten, as their layer owns them. It also runs
// on a salon whose init stopped halfway, so fields must start null or empty.
Haircut::~Haircut() {
    watchForContextLoss(false);
    for (Hair* hair : hairs)
        hair->release();
    hairs.clear();
    eyes.clear();
    platform::releaseAndNull(bodyLayout);
    delete hairInfo;
    hairInfo = nullptr;
}

// Ownership passes to the autorelease pool only after init succeeds; until then a failed layer is
// deleted directly.
Haircut* Haircut::create() {
    auto* layer = new Haircut();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    qzLog("Haircut::create", "the salon could not be built");
    delete layer;
    return nullptr;
}

platform::Scene* Haircut::scene(Haircut* haircut) {
    if (!haircut) haircut = Haircut::create();
    if (!haircut) return nullptr;
    platform::Scene* scene = platform::Scene::create();
    if (!scene) return nullptr;
    // The show scene hands back a salon that may still hang in the scene it came
    // from: take it off there first, keeping its schedules and actions.
    if (platform::Node* parent = haircut->getParent()) {
        // Removal drops the old parent's reference; this extra one keeps the salon alive until the
        // new scene holds it.
        haircut->retain();
        parent->removeChild(haircut, false);
        scene->addChild(haircut);
        haircut->release();
    } else {
        scene->addChild(haircut);
    }
    return scene;
}

std::string Haircut::petFolder() {
    // The number is read at each call: 3 gives "haircut/model3".
    return "haircut/model" + std::to_string(g_modelNo);
}

bool Haircut::init() {
    QZUtils::randomize();
    if (!platform::Layer::init()) return false;
    // Background and model are required and end the set-up on failure; the menu and tool bar
    // report no result.
    if (!initBackground()) return false;
    setAccelerometerEnabled(true);
    if (!initModel()) return false;
    initPopMenu();
    initScrollToolbar();
    return true;
}

bool Haircut::initBackground() {
    bgLayer = QZLayerPList::create("haircut/bg.plist", false);
    if (!bgLayer) {
        qzLog("Haircut::initBackground", "no background layout haircut/bg.plist");
        return false;
    }
    const platform::Size win = platform::Director::getInstance()->getWinSize();
    bgLayer->setAnchorPoint(platform::Point(0.5f, 0.5f));
    bgLayer->ignoreAnchorPointForPosition(false);
    // The position now places the layer's middle, so a 960 by 640 window puts it at (480, 320).
    bgLayer->setPosition(platform::Point(win.width / 2, win.height / 2));
    // Rest places of the two parallax pictures.
    if (platform::Node* bg = bgLayer->getSubNodeByKey("bg")) bgRestPosition = bg->getPosition();
    // Either picture may be absent; its rest place then keeps its initial value.
    if (platform::Node* window = bgLayer->getSubNodeByKey("window"))
        windowRestPosition = window->getPosition();
    addChild(bgLayer, -1);
    return true;
}

void Haircut::update(float dt) {
    // Gluing comes first, so the tool side works with layers already moved to the skeleton's
    // current pose.
    glueLayersToSkeleton();
    updateToolsFrame(dt);
}

// Runs on every entry to the stage, so a salon handed back by another scene gets its music and
// menu position again without a new init.
void Haircut::onEnter() {
    platform::Layer::onEnter();
    Common::playBgMusic(2);
    resetPopMenuPosition();
}

void Haircut::onExit() {
    platform::Layer::onExit();
    QZUtils::hideAds();
}
