// An interactive sprite showing a picture repeated: a rectangle larger than the
// picture shows it tiled (repeat wrapping and linear filtering on its texture,
// which every user of that texture shares).
#pragma once

#include <string>

#include "toolkit/QZSprite.h"

class QZSpriteTile : public QZSprite {
public:
    static QZSpriteTile* create(const char* fileName, const platform::Rect& rect);  // autoreleased, or null
    static QZSpriteTile* create(const std::string& fileName, const platform::Rect& rect) {
        return create(fileName.c_str(), rect);
    }

protected:
    QZSpriteTile() = default;
    ~QZSpriteTile() override = default;
};
