// An interactive layer filled with a grid of one picture: `columns` × `rows`
// tiles in one sprite batch, growing right and downwards from the layer's origin
// (each tile hangs from its top-left corner), all at the same scale.
#pragma once

#include <string>

#include "toolkit/QZLayer.h"

namespace platform {
class SpriteBatchNode;
}

class QZLayerTile : public QZLayer {
public:
    // Autoreleased, or null (with a log line) when the picture cannot be loaded.
    static QZLayerTile* create(const char* fileName, float scale, int columns, int rows);
    static QZLayerTile* create(const std::string& fileName, float scale, int columns, int rows) {
        return create(fileName.c_str(), scale, columns, rows);
    }

    float getOneTileWidth() const { return oneTileWidth_; }
    float getOneTileHeight() const { return oneTileHeight_; }
    float getTileWidth() const { return float(columns_) * oneTileWidth_; }
    float getTileHeight() const { return float(rows_) * oneTileHeight_; }
    platform::SpriteBatchNode* getBatchNode() const { return batch_; }

protected:
    QZLayerTile() = default;
    ~QZLayerTile() override = default;
    bool initTiles();

    float oneTileWidth_ = 0;
    float oneTileHeight_ = 0;
    std::string tileFileName_;
    float tileScale_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    platform::SpriteBatchNode* batch_ = nullptr;  // a child
};
