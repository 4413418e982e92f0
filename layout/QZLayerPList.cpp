/*
 * Builds the layer from a plist file or a dictionary already read, both ending in the same
 * dictionary load.
 */
#include "layout/QZLayerPList.h"

#include "layout/QZPListFile.h"
#include "platform/base/Value.h"

QZLayerPList* QZLayerPList::create(const char* fileName, bool lazy) {
    QZLayerPList* layer = new QZLayerPList();
    if (!layer->init() || !layer->initFromPListFile(fileName, lazy)) {
        // This gives up the reference held since new, so a failed layer is not left behind.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QZLayerPList* QZLayerPList::createFromDict(const platform::ValueDict& root, bool lazy) {
    QZLayerPList* layer = new QZLayerPList();
    if (!layer->init() || !layer->initFromPListDict(root, lazy)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QZLayerPList::initFromPListFile(const char* fileName, bool lazy) {
    platform::ValueDict root;
    if (!qzlayout::readLayoutFile("QZLayerPList::initFromPListFile", fileName, root)) {
        // The dictionary load, which clears first, is not reached here, so old children must be
        // dropped separately.
        clearLayout();
        return false;
    }
    return initFromPListDict(root, lazy);
}

bool QZLayerPList::initFromPListDict(const platform::ValueDict& root, bool lazy) {
    clearLayout();
    setAttributesFromDict(this, root);
    if (loadSpritesFromDict(root, lazy) && loadRectsFromDict(root)) return true;
    // Sprites may already be in place when the rectangles fail.
    clearLayout();
    return false;
}
