/*
 * Both factories run init and then one load path: a file is first read into a dictionary, and
 * initFromPListDict fills the sprite itself, then its entries, then the rectangles.
 */
#include "layout/QZSpritePList.h"

#include "layout/QZPListFile.h"
#include "platform/base/Value.h"

QZSpritePList* QZSpritePList::create(const char* fileName, bool lazy) {
    QZSpritePList* sprite = new QZSpritePList();
    if (!sprite->init() || !sprite->initFromPListFile(fileName, lazy)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

QZSpritePList* QZSpritePList::createFromDict(const platform::ValueDict& root, bool lazy) {
    QZSpritePList* sprite = new QZSpritePList();
    if (!sprite->init() || !sprite->initFromPListDict(root, lazy)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool QZSpritePList::initFromPListFile(const char* fileName, bool lazy) {
    platform::ValueDict root;
    if (!qzlayout::readLayoutFile("QZSpritePList::initFromPListFile", fileName, root)) {
        // An unreadable file also drops the entries of an earlier load.
        clearLayout();
        return false;
    }
    return initFromPListDict(root, lazy);
}

bool QZSpritePList::initFromPListDict(const platform::ValueDict& root, bool lazy) {
    // A second load must not leave the first one's entries holding the same tags.
    clearLayout();
    // Stops at the first failure; the clearing below then removes entries already added, while the
    // sprite's own picture and attributes stay as set.
    if (loadSpriteFromDict(this, root, lazy) && loadSpritesFromDict(root, lazy) && loadRectsFromDict(root))
        return true;
    clearLayout();
    return false;
}

void QZSpritePList::loadVisibleSpriteTexture(bool async) {
    if (!getSpriteFileName().empty()) loadSpriteTexture(async);
    // Without the qualifier this would call this override again, endlessly.
    QZNodePList::loadVisibleSpriteTexture(async);
}
