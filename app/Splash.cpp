/*
 * Shows an empty layer, then builds the next scene once the entrance has finished and passes it to
 * showScene. The factory and picture list are function pointers in file-level state, so they can
 * be set before a splash exists. Pictures are loaded only when both are set; a list without a
 * factory is ignored.
 */
#include "app/Splash.h"

#include "platform/render/TextureCache.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

namespace {

platform::Scene* placeholderScene() {
    qzLog("Splash", "no welcome scene yet, showing an empty placeholder scene");
    return platform::Scene::create();
}

Splash::SceneFactory s_nextScene = nullptr;
Splash::PictureList s_nextPictures = nullptr;

}  // namespace

// A layer whose init fails is deleted here. On success it is autoreleased, so the caller must
// retain it or add it to a parent to keep it.
Splash* Splash::create() {
    Splash* splash = new Splash();
    if (splash->init()) {
        splash->autorelease();
        return splash;
    }
    delete splash;
    return nullptr;
}

platform::Scene* Splash::scene() {
    platform::Scene* scene = platform::Scene::create();
    Splash* layer = Splash::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool Splash::init() {
    return platform::Layer::init();
}

void Splash::onEnterTransitionDidFinish() {
    platform::Layer::onEnterTransitionDidFinish();
    // The next scene is built in this frame; its pictures are the bulk of the work.
    if (s_nextScene && s_nextPictures) platform::TextureCache::getInstance()->addImages(s_nextPictures());
    platform::Scene* next = s_nextScene ? s_nextScene() : placeholderScene();
    // The placeholder stands in only when no factory is set. A factory that returns null ends
    // here, and no scene change is requested.
    if (!next) {
        qzLog("Splash", "the next scene could not be built");
        return;
    }
    QZUtils::showScene(next, 0.5f);
}

void Splash::setNextScenePictures(PictureList pictures) {
    s_nextPictures = pictures;
}

void Splash::prefetchNextScenePictures() {
    if (s_nextScene && s_nextPictures)
        platform::TextureCache::getInstance()->prefetchImages(s_nextPictures());
}

void Splash::setNextSceneFactory(SceneFactory factory) {
    s_nextScene = factory;
}

Splash::SceneFactory Splash::getNextSceneFactory() {
    return s_nextScene;
}
