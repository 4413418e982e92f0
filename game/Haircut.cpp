// The salon layer's creation, its scene and its life on the stage.
#include "game/Haircut.h"

#include "game/HairInfo.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

Haircut::Haircut() = default;

Haircut::~Haircut() { delete hairInfo; }

Haircut* Haircut::create() {
    auto* layer = new Haircut();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

platform::Scene* Haircut::scene(Haircut* haircut) {
    auto* scene = platform::Scene::create();
    if (!scene) return nullptr;
    if (!haircut) haircut = Haircut::create();
    if (!haircut) return nullptr;
    scene->addChild(haircut);
    return scene;
}

bool Haircut::init() {
    if (!platform::Layer::init()) return false;
    initModel();
    initPopMenu();
    initScrollToolbar();
    return true;
}

bool Haircut::initModel() { return true; }

void Haircut::update(float dt) { updateToolsFrame(dt); }

void Haircut::onEnter() { platform::Layer::onEnter(); }

void Haircut::onExit() { platform::Layer::onExit(); }
