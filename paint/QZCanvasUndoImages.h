// The snapshots of a canvas's undo history, oldest first. A reference-counted
// list so that a scene can hand one history to a canvas (or keep it across
// canvases); it holds one reference to each image.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Ref.h"

namespace platform {
class Image;
}

class QZCanvasUndoImages : public platform::Ref {
public:
    static QZCanvasUndoImages* create();  // autoreleased, empty

    size_t count() const { return images_.size(); }
    bool empty() const { return images_.empty(); }
    platform::Image* at(size_t i) const { return i < images_.size() ? images_[i] : nullptr; }
    platform::Image* last() const { return images_.empty() ? nullptr : images_.back(); }
    void append(platform::Image* image);  // retained; null is ignored
    void removeFirst();
    void removeLast();
    void removeAll();

private:
    QZCanvasUndoImages() = default;
    ~QZCanvasUndoImages() override;

    std::vector<platform::Image*> images_;
};
