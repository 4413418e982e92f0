/*
 * Builds a layer that repeats one picture in a grid of rows and columns, all drawn through a
 * single batch node. The first tile is measured after scaling, and its size sets the spacing of
 * the others.
 */
#include "toolkit/QZLayerTile.h"

#include "platform/render/nodes/Sprite.h"
#include "platform/render/nodes/SpriteBatchNode.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

Sprite* makeTile(Texture2D* texture, float scale, const Point& at) {
    Sprite* tile = Sprite::createWithTexture(texture);
    if (!tile) return nullptr;
    // Anchored at the top left, so the grid hangs down and to the right from the layer's origin.
    tile->setAnchorPoint(Point(0, 1));
    tile->setScale(scale);
    tile->setPosition(at);
    return tile;
}

}  // namespace

QZLayerTile* QZLayerTile::create(const char* fileName, float scale, int columns, int rows) {
    QZLayerTile* layer = new QZLayerTile();
    layer->tileFileName_ = fileName ? fileName : "";
    layer->tileScale_ = scale;
    layer->columns_ = columns;
    layer->rows_ = rows;
    // init comes first because initTiles adds children to the layer.
    if (!layer->init() || !layer->initTiles()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QZLayerTile::initTiles() {
    if (tileFileName_.empty()) {
        qzLog("QZLayerTile::create", "no file name");
        return false;
    }
    batch_ = SpriteBatchNode::create(tileFileName_, 29);  // the cache logs a missing picture
    if (!batch_) return false;
    addChild(batch_);
    Sprite* first = makeTile(batch_->getTexture(), tileScale_, Point(0, 0));
    if (!first) return false;
    batch_->addChild(first);
    Rect box = first->boundingBox();
    oneTileWidth_ = box.size.width;
    oneTileHeight_ = box.size.height;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            if (r == 0 && c == 0) continue;
            // With tiles measuring 64 by 32, column 2 of row 1 lands at (128, -32).
            Point at(float(c) * oneTileWidth_, -float(r) * oneTileHeight_);
            if (Sprite* tile = makeTile(batch_->getTexture(), tileScale_, at)) batch_->addChild(tile);
        }
    return true;
}
