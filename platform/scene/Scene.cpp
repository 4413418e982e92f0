/*
 * Builds a scene in two steps, allocation then init, and deletes it when init fails, so the caller
 * gets either a fully set up, autoreleased scene or null.
 */
#include "platform/scene/Scene.h"

#include "platform/runtime/Director.h"

namespace platform {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Scene::describe() const {
    return "<Scene tag=" + std::to_string(tag_) + ">";
}

}  // namespace platform
