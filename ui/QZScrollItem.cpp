/*
 * Wraps interactive nodes in reference-counted slot records and gathers them into rows for the
 * scroll strips. The picture factories turn their input into a list of file names, which buildRow
 * turns into sprites, optionally puts into layers, and hands to QZScrollItem::create. An item
 * retains the node of its content and the array retains its items, so a row keeps its nodes alive
 * until it is released. Both are created autoreleased, so a caller that keeps a row must retain
 * it. Entries that can't be made are left out, and the rest of the row is still built.
 */
#include "ui/QZScrollItem.h"

#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using platform::Node;

// ---- the array

QZScrollItemArray* QZScrollItemArray::create() {
    auto* array = new QZScrollItemArray();
    array->autorelease();
    return array;
}

QZScrollItemArray::~QZScrollItemArray() {
    removeAllObjects();
}

void QZScrollItemArray::addObject(QZScrollItem* item) {
    if (!item) return;
    item->retain();
    items_.push_back(item);
}

QZScrollItem* QZScrollItemArray::objectAtIndex(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

// The list is emptied before the first release, so code that runs while an item is destroyed finds
// an empty array and not half-released pointers.
void QZScrollItemArray::removeAllObjects() {
    std::vector<QZScrollItem*> old;
    old.swap(items_);
    for (QZScrollItem* item : old)
        item->release();
}

// ---- one item

QZScrollItem::QZScrollItem(QZBase* content, float width, float height)
    : content_(content), width_(width), height_(height) {
    // The hold is taken on the node, not on the QZBase pointer. create has already made sure that
    // both exist, and the destructor gives back this one retain.
    content_->nodeInstance()->retain();
}

QZScrollItem::~QZScrollItem() {
    content_->nodeInstance()->release();
}

QZScrollItem* QZScrollItem::create(QZBase* content, float width, float height) {
    if (!content || !content->nodeInstance()) {
        qzLog("QZScrollItem::create", "no content");
        return nullptr;
    }
    auto* item = new QZScrollItem(content, width, height);
    item->autorelease();
    return item;
}

Node* QZScrollItem::getContentNode() const {
    return content_->nodeInstance();
}

// ---- rows

QZScrollItemArray* QZScrollItem::itemsWithQZBaseArray(const std::vector<QZBase*>& nodes, float width,
                                                      float height) {
    QZScrollItemArray* array = QZScrollItemArray::create();
    // create answers null for an entry without content and addObject ignores null, so later items
    // move up by one.
    for (QZBase* node : nodes)
        array->addObject(create(node, width, height));
    return array;
}

namespace {

// With withoutLoad the sprite is made by spriteWithoutLoad, so its picture can be loaded later.
// The tag is the position in the file list.
QZSprite* makeSprite(const std::string& file, bool withoutLoad, int index, float x, float y, float scale) {
    QZSprite* sprite = withoutLoad ? QZSprite::spriteWithoutLoad(file) : QZSprite::create(file);
    if (!sprite) {
        qzLog("QZScrollItem", "no picture for item", index);
        return nullptr;
    }
    sprite->setTag(index);
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    return sprite;
}

QZScrollItemArray* buildRow(const std::vector<std::string>& files, bool wrapInLayer, bool withoutLoad,
                            float x, float y, float scale, float width, float height) {
    QZScrollItemArray* array = QZScrollItemArray::create();
    for (size_t i = 0; i < files.size(); ++i) {
        const int index = static_cast<int>(i);
        QZSprite* sprite = makeSprite(files[i], withoutLoad, index, x, y, scale);
        // A failed picture leaves a gap in the tags but none in the array: if the second of three
        // files fails, the tags are 0 and 2 while the items sit at 0 and 1. A strip's
        // initWithItems later overwrites the tags with the array index.
        if (!sprite) continue;
        QZBase* content = sprite;
        if (wrapInLayer) {
            QZLayer* layer = QZLayer::create();
            if (!layer) continue;
            // Layer and sprite carry the same tag, so either leads back to the file. The offset
            // (x, y) stays on the sprite inside the layer.
            layer->setPosition(0, 0);
            layer->setTag(index);
            layer->addChild(sprite, 0);
            content = layer;
        }
        array->addObject(QZScrollItem::create(content, width, height));
    }
    return array;
}

std::vector<std::string> namesOf(const char* const* files, int count) {
    std::vector<std::string> names;
    if (!files || count <= 0) return names;
    // A null entry becomes an empty name instead of being dropped, so later names keep their
    // index.
    for (int i = 0; i < count; ++i)
        names.emplace_back(files[i] ? files[i] : "");
    return names;
}

std::vector<std::string> pngFilesOf(const char* folder) {
    std::vector<std::string> names;
    // Null and "" both count as no folder and lead to an empty row.
    if (!folder || !*folder) {
        qzLog("QZScrollItem", "no folder");
        return names;
    }
    QZUtils::getFolderFiles(folder, names, ".png", 0);
    return names;
}

}  // namespace

QZScrollItemArray* QZScrollItem::itemsSpriteWithFileArray(const char* const* files, int count,
                                                          bool withoutLoad, float x, float y, float scale,
                                                          float width, float height) {
    return buildRow(namesOf(files, count), false, withoutLoad, x, y, scale, width, height);
}

QZScrollItemArray* QZScrollItem::itemsSpriteWithFileVector(const std::vector<std::string>& files,
                                                           bool withoutLoad, float x, float y, float scale,
                                                           float width, float height) {
    return buildRow(files, false, withoutLoad, x, y, scale, width, height);
}

QZScrollItemArray* QZScrollItem::itemsLayerWithFileArray(const char* const* files, int count,
                                                         bool withoutLoad, float x, float y, float scale,
                                                         float width, float height) {
    return buildRow(namesOf(files, count), true, withoutLoad, x, y, scale, width, height);
}

QZScrollItemArray* QZScrollItem::itemsLayerWithFileVector(const std::vector<std::string>& files,
                                                          bool withoutLoad, float x, float y, float scale,
                                                          float width, float height) {
    return buildRow(files, true, withoutLoad, x, y, scale, width, height);
}

QZScrollItemArray* QZScrollItem::itemsSpriteWithFolder(const char* folder, bool withoutLoad, float x, float y,
                                                       float scale, float width, float height) {
    return buildRow(pngFilesOf(folder), false, withoutLoad, x, y, scale, width, height);
}

QZScrollItemArray* QZScrollItem::itemsLayerWithFolder(const char* folder, bool withoutLoad, float x, float y,
                                                      float scale, float width, float height) {
    return buildRow(pngFilesOf(folder), true, withoutLoad, x, y, scale, width, height);
}
