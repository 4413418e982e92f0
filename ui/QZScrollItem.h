// The slot records of the scroll strips: each wraps one interactive node and the
// length of its slot along x and y. Factories build whole rows of them from
// interactive nodes, picture files or a folder of pictures; the rows come in a
// small reference-counted array that the strip retains.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Ref.h"

namespace platform {
class Node;
}
class QZBase;
class QZScrollItemArray;

class QZScrollItem : public platform::Ref {
public:
    // An autoreleased item, or null (with a log line) without content.
    static QZScrollItem* create(QZBase* content, float width, float height);
    static QZScrollItem* itemWithQZBase(QZBase* content, float width, float height) {
        return create(content, width, height);
    }

    // Every factory below answers an autoreleased array (empty when nothing could be made).
    static QZScrollItemArray* itemsWithQZBaseArray(const std::vector<QZBase*>& nodes, float width,
                                                   float height);
    // One QZSprite per file (tag = index) at (x, y), scaled; withoutLoad leaves the
    // placeholder up until the strip asks for the picture.
    static QZScrollItemArray* itemsSpriteWithFileArray(const char* const* files, int count, bool withoutLoad,
                                                       float x, float y, float scale, float width,
                                                       float height);
    static QZScrollItemArray* itemsSpriteWithFileVector(const std::vector<std::string>& files,
                                                        bool withoutLoad, float x, float y, float scale,
                                                        float width, float height);
    // The same, each sprite put at (x, y) inside a new QZLayer at (0, 0) that becomes the content.
    static QZScrollItemArray* itemsLayerWithFileArray(const char* const* files, int count, bool withoutLoad,
                                                      float x, float y, float scale, float width,
                                                      float height);
    static QZScrollItemArray* itemsLayerWithFileVector(const std::vector<std::string>& files,
                                                       bool withoutLoad, float x, float y, float scale,
                                                       float width, float height);
    // Every ".png" file of the folder, in the folder listing's order.
    static QZScrollItemArray* itemsSpriteWithFolder(const char* folder, bool withoutLoad, float x, float y,
                                                    float scale, float width, float height);
    static QZScrollItemArray* itemsLayerWithFolder(const char* folder, bool withoutLoad, float x, float y,
                                                   float scale, float width, float height);

    QZBase* getContentQZBase() const { return content_; }
    platform::Node* getContentNode() const;
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    void setWidth(float width) { width_ = width; }
    void setHeight(float height) { height_ = height; }

private:
    QZScrollItem(QZBase* content, float width, float height);
    ~QZScrollItem() override;

    QZBase* content_;  // its node is retained
    float width_;
    float height_;
};

// A retaining list of items; index = item tag once a strip has laid them out.
class QZScrollItemArray : public platform::Ref {
public:
    static QZScrollItemArray* create();  // autoreleased, empty
    void addObject(QZScrollItem* item);  // null is ignored
    size_t count() const { return items_.size(); }
    QZScrollItem* objectAtIndex(size_t index) const;  // null past the end
    const std::vector<QZScrollItem*>& items() const { return items_; }
    void removeAllObjects();

private:
    QZScrollItemArray() = default;
    ~QZScrollItemArray() override;
    std::vector<QZScrollItem*> items_;
};
