// Creation, look-ups, edits of the registered nodes and playing the timelines.
// Reading the file is in QZLayerJsonRead.cpp, the timelines in QZLayerJsonTimeline.cpp.
#include "layout/QZLayerJson.h"

#include <cassert>
#include <cstring>

#include "layout/ZRJson.h"
#include "platform/render/nodes/LabelBMFont.h"
#include "platform/render/nodes/LabelTTF.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZButton.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Node;

QZLayerJson* QZLayerJson::create() {
    QZLayerJson* layer = new QZLayerJson();
    // A layer that fails to initialise is released here and never reaches the autorelease pool, so
    // the caller sees only null.
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QZLayerJson* QZLayerJson::create(const char* file) {
    QZLayerJson* layer = new QZLayerJson();
    if (!layer->initFromJsonFile(file)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QZLayerJson::~QZLayerJson() {
    // Each timeline holds its own references to its nodes and actions, apart from those in
    // subNodes_, so both sets have to be given up.
    animations_.clear();
    clearRegistrations();
}

// subKeys_ and subNodes_ run in parallel, entry i of one belonging to entry i of the other, so
// they are always emptied together.
void QZLayerJson::clearRegistrations() {
    for (Node* node : subNodes_)
        node->release();
    subNodes_.clear();
    subKeys_.clear();
}

// A key may be registered twice: both entries stay, but look-ups by key find the first, and the
// second is reached only by index or by node. The reference taken here is given back by
// clearRegistrations, removeSubNode or replaceSubNode.
void QZLayerJson::registerNode(const std::string& key, Node* node) {
    if (!node) return;
    node->retain();
    subKeys_.push_back(key);
    subNodes_.push_back(node);
}

// ---- look-ups

int QZLayerJson::getSubNodeIndexByKey(const char* key) const {
    if (!key) return -1;
    for (size_t i = 0; i < subKeys_.size(); ++i) {
        if (subKeys_[i] == key) return static_cast<int>(i);
    }
    return -1;
}

Node* QZLayerJson::getSubNodeByKey(const char* key) const {
    // An unknown or null key becomes index -1, which getSubNodeByIndex answers with null.
    return getSubNodeByIndex(getSubNodeIndexByKey(key));
}

Node* QZLayerJson::getSubNodeByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return subNodes_[static_cast<size_t>(index)];
}

const char* QZLayerJson::getSubKeyByNode(Node* node) const {
    if (!node) return nullptr;
    for (size_t i = 0; i < subNodes_.size(); ++i) {
        // The text belongs to subKeys_; copy it if it is needed after nodes are registered or
        // removed.
        if (subNodes_[i] == node) return subKeys_[i].c_str();
    }
    return nullptr;
}

const char* QZLayerJson::getSubKeyByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return subKeys_[static_cast<size_t>(index)].c_str();
}

QZSprite* QZLayerJson::getSubSpriteByKey(const char* key) const {
    // dynamic_cast passes null through, so a missing key needs no test of its own here or in the
    // typed look-ups below.
    return dynamic_cast<QZSprite*>(getSubNodeByKey(key));
}

QZLayer* QZLayerJson::getSubLayerByKey(const char* key) const {
    return dynamic_cast<QZLayer*>(getSubNodeByKey(key));
}

QZButton* QZLayerJson::getSubButtonByKey(const char* key) const {
    return dynamic_cast<QZButton*>(getSubNodeByKey(key));
}

platform::LabelTTF* QZLayerJson::getSubLabelByKey(const char* key) const {
    return dynamic_cast<platform::LabelTTF*>(getSubNodeByKey(key));
}

QZSkeletonAnimation* QZLayerJson::getSubSkeletonByKey(const char* key) const {
    return dynamic_cast<QZSkeletonAnimation*>(getSubNodeByKey(key));
}

platform::LabelBMFont* QZLayerJson::getSubLabelBMFontByKey(const char* key) const {
    return dynamic_cast<platform::LabelBMFont*>(getSubNodeByKey(key));
}

QZScrollLayer* QZLayerJson::getSubScrollLayerByKey(const char* key) const {
    return dynamic_cast<QZScrollLayer*>(getSubNodeByKey(key));
}

// ---- edits

void QZLayerJson::setSubNodeOnClick(const char* key, platform::Ref* target, platform::SEL_CallFuncND selector,
                                    int effect, int touchPriority, bool swallowsTouches) {
    QZBase* base = dynamic_cast<QZBase*>(getSubNodeByKey(key));
    if (!base) return;
    base->setOnClick(target, selector);
    if (effect == 0)
        base->noClickMoveEffect();
    else if (effect == 1)
        base->defaultClickMoveEffect();
    base->swallowsTouches = swallowsTouches;
    base->setNewTouchPriority(touchPriority);
}

void QZLayerJson::replaceSubNode(const char* key, Node* node, bool copyTransform) {
    const int index = getSubNodeIndexByKey(key);
    if (index < 0 || !node) return;
    Node* old = subNodes_[static_cast<size_t>(index)];
    // Going on with the same node would put it back under its parent and then remove it as the old
    // one, leaving it out of the tree.
    if (old == node) return;
    // The list's reference keeps the old node alive until it is fully detached;
    // the new one is held first, so taking it from a parent that was its only
    // owner cannot free it.
    node->retain();
    if (copyTransform) {
        node->setPosition(old->getPosition());
        node->setScaleX(old->getScaleX());
        node->setScaleY(old->getScaleY());
        node->setRotation(old->getRotation());
    }
    // When the old node has no parent, only the registration changes and the new node stays
    // wherever it is.
    if (Node* parent = old->getParent()) {
        if (node->getParent()) node->getParent()->removeChild(node, false);
        // Added while the old node is still in place, so its z order and tag can be read from it
        // directly.
        parent->addChild(node, old->getZOrder(), old->getTag());
        parent->removeChild(old, true);
    }
    // The key and index stay as they were. The reference taken above now belongs to the list, and
    // the old node's is given back. Timelines are not touched: they go on holding the nodes they
    // were given.
    subNodes_[static_cast<size_t>(index)] = node;
    old->release();
}

void QZLayerJson::removeSubNode(const char* key, bool cleanup) {
    const int index = getSubNodeIndexByKey(key);
    if (index < 0) return;
    Node* node = subNodes_[static_cast<size_t>(index)];
    // The list's reference keeps the node alive through its removal from the parent, which is why
    // the release comes last.
    if (node->getParent()) node->getParent()->removeChild(node, cleanup);
    // Both lists lose the same entry to stay in step. Later nodes move down by one, so an index
    // kept from before may now name another node.
    subNodes_.erase(subNodes_.begin() + index);
    subKeys_.erase(subKeys_.begin() + index);
    node->release();
}

void QZLayerJson::addSubNode(const char* key, Node* node) {
    // Stops a build with asserts on; with NDEBUG the test below makes a bad call do nothing.
    assert(key && node && "addSubNode needs a key and a node");
    if (!key || !node) return;
    registerNode(key, node);
}

// ---- timelines

QZJsonAnimation* QZLayerJson::getAnimation(const char* name) const {
    // The map's key is a std::string, which must not be built from a null pointer.
    if (!name) return nullptr;
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void QZLayerJson::playAnimation(const char* name, bool stopAll) {
    if (QZJsonAnimation* animation = getAnimation(name)) {
        animation->play(stopAll);
    } else {
        // name may be null here, since getAnimation answers null for that too; the empty text
        // stands in for it in the message.
        qzLog("QZLayerJson::playAnimation", (std::string("no animation ") + (name ? name : "")).c_str());
    }
}

void QZLayerJson::playAllAnimation(bool stopAll) {
    // With stopAll, timelines that share a node cut each other off: if "fade" and "move" both
    // drive one, "move" comes later in name order and stops the action "fade" has just started on
    // it.
    for (auto& entry : animations_)
        entry.second->play(stopAll);
}

void QZLayerJson::stopAnimation(const char* name) {
    if (QZJsonAnimation* animation = getAnimation(name)) animation->stop();
}

void QZLayerJson::stopAllAnimation() {
    for (auto& entry : animations_)
        entry.second->stop();
}

bool QZLayerJson::isAnimationPlaying(const char* name) const {
    QZJsonAnimation* animation = getAnimation(name);
    // False means either an unknown name or a timeline at rest; getAnimation tells the two apart.
    return animation && animation->isPlaying();
}

bool QZLayerJson::isAnimationLoop(const char* name) const {
    QZJsonAnimation* animation = getAnimation(name);
    return animation && animation->loop;
}

float QZLayerJson::getAnimationDuration(const char* name) const {
    QZJsonAnimation* animation = getAnimation(name);
    return animation ? animation->duration : 0;
}

// ---- format helpers

int QZLayerJson::getJsonNodeType(zr::Json* nodeObject) {
    const char* name = zr::Json_getString(nodeObject, "classname", nullptr);
    if (!name) return JsonNodeTypeNone;
    static const struct {
        const char* name;
        int type;
    } kTypes[] = {
        {"Panel", JsonNodeTypePanel},           {"ImageView", JsonNodeTypeImageView},
        {"Button", JsonNodeTypeButton},         {"Label", JsonNodeTypeLabel},
        {"ZRSpineView", JsonNodeTypeSpineView}, {"LabelBMFont", JsonNodeTypeLabelBMFont},
        {"ScrollView", JsonNodeTypeScrollView}, {"ListView", JsonNodeTypeListView},
        {"PageView", JsonNodeTypePageView},
    };
    for (const auto& entry : kTypes) {
        // The whole name has to match, case included, so "LabelBMFont" is not taken for "Label"
        // and "button" gives JsonNodeTypeNone, as a missing classname does.
        if (std::strcmp(entry.name, name) == 0) return entry.type;
    }
    return JsonNodeTypeNone;
}

const char* QZLayerJson::getJsonOptionsPath(zr::Json* object, const char* key) {
    zr::Json* item = zr::Json_getItem(object, key);
    // Only an object can hold a path: a plain string under the key gives null, just as a missing
    // key does.
    if (!item || item->type != zr::Json_Object) return nullptr;
    return zr::Json_getString(item, "path", nullptr);
}
