// One spoke of the wheel layer: a layer turned about the wheel's centre that
// carries the item, and the item's interactive node (a child of that layer) that
// takes the clicks and slides outwards when selected.
#pragma once

#include "platform/base/Ref.h"

class QZBase;
class QZLayer;

class QZWheelItem : public platform::Ref {
public:
    // Autoreleased; null (with a log line) without a layer or content. Both are retained.
    static QZWheelItem* create(QZLayer* layer, QZBase* content);

    QZLayer* getLayer() const { return layer_; }
    QZBase* getContent() const { return content_; }

protected:
    QZWheelItem() = default;
    ~QZWheelItem() override;

private:
    QZLayer* layer_ = nullptr;
    QZBase* content_ = nullptr;
};
