/*
 * Keeps a list of images alive for an undo history: append takes one reference, and every removal,
 * like the destructor, gives it back.
 */
#include "paint/QZCanvasUndoImages.h"

#include "platform/render/Image.h"

QZCanvasUndoImages* QZCanvasUndoImages::create() {
    auto* list = new QZCanvasUndoImages();
    list->autorelease();
    return list;
}

QZCanvasUndoImages::~QZCanvasUndoImages() {
    removeAll();
}

void QZCanvasUndoImages::append(platform::Image* image) {
    if (!image) return;
    // An image appended twice is held twice, so each entry can be released on its own.
    image->retain();
    images_.push_back(image);
}

void QZCanvasUndoImages::removeFirst() {
    if (images_.empty()) return;
    images_.front()->release();
    images_.erase(images_.begin());
}

void QZCanvasUndoImages::removeLast() {
    if (images_.empty()) return;
    images_.back()->release();
    images_.pop_back();
}

void QZCanvasUndoImages::removeAll() {
    for (platform::Image* image : images_)
        image->release();
    images_.clear();
}
