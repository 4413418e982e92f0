/*
 * Pairs a spoke layer with its content node and holds a retain on each from creation to
 * destruction, so both stay valid for the item's whole life even when taken off the scene.
 */
#include "ui/QZWheelItem.h"

#include "platform/scene/Node.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

QZWheelItem* QZWheelItem::create(QZLayer* layer, QZBase* content) {
    if (!layer || !content || !content->nodeInstance()) {
        qzLog("QZWheelItem::create", "an item needs a layer and a content node");
        return nullptr;
    }
    QZWheelItem* item = new QZWheelItem();
    item->layer_ = layer;
    item->content_ = content;
    layer->retain();
    content->nodeInstance()->retain();
    item->autorelease();
    return item;
}

QZWheelItem::~QZWheelItem() {
    if (content_) content_->nodeInstance()->release();
    if (layer_) layer_->release();
}
