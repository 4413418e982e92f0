// The small specialisations: the frame-animated sprite, the tiled sprite and the
// tiled layer.
#include <gtest/gtest.h>

#include "NodeFixture.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/Animation.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/SpriteBatchNode.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "toolkit/QZLayerTile.h"
#include "toolkit/QZSpriteAni.h"
#include "toolkit/QZSpriteTile.h"

using namespace platform;
using nodetest::textureOf;

namespace {

class SmallNodes : public nodetest::NodeFixture {};

Texture2D* shownTexture(QZSpriteAni* sprite) {
    return sprite->getTexture();
}

}  // namespace

TEST_F(SmallNodes, AnimatedSpritePlaysNumberedFramesAndRestoresItsPicture) {
    QZSpriteAni* sprite = QZSpriteAni::create("pic/a.png");
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);
    {
        // f000 is missing: the animation is made of the two that are there.
        ScopedLogCapture log;
        // Numbering starts at 000, but the fixture writes just 001 and 002. A gap is logged and
        // skipped, so frame 0 of the animation is f001.
        sprite->initAni("ani/f", 3, 0.1f, 1, false, 0, 3);
        EXPECT_TRUE(log->contains("ani/f000.png"));
    }
    Animation* animation = sprite->getAnimation();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    auto* firstFrame = static_cast<SpriteFrame*>(animation->getFrames()[0]);
    EXPECT_EQ(firstFrame->getTexture(), textureOf("ani/f001.png"));
    EXPECT_EQ(firstFrame->getRect(), Rect(0, 0, 4, 4));

    sprite->playAni(false, false, false);
    EXPECT_NE(sprite->getActionByTag(QZSpriteAni::kAnimationActionTag), nullptr);
    // The checks fall in the middle of a frame, away from the switch: 0.05 s lies inside the first
    // 0.1 s frame, and 0.15 s inside the second.
    step(0.05f);
    EXPECT_EQ(shownTexture(sprite), textureOf("ani/f001.png"));
    step(0.1f);
    EXPECT_EQ(shownTexture(sprite), textureOf("ani/f002.png"));

    // Passing true brings back the sprite's own picture together with its size, 10×20 instead of
    // the 4×4 of the frames.
    sprite->stopAni(true);
    EXPECT_EQ(sprite->getActionByTag(QZSpriteAni::kAnimationActionTag), nullptr);
    EXPECT_EQ(shownTexture(sprite), textureOf("pic/a.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));

    sprite->playAni(true, false, true);  // reversed, for ever
    step(0.05f);
    EXPECT_EQ(shownTexture(sprite), textureOf("ani/f002.png"));
    // One pass of two 0.1 s frames takes 0.2 s, so after 2 s a single pass would long be over and
    // its action gone. The action still being there shows that it repeats.
    run(2.0f);
    EXPECT_NE(sprite->getActionByTag(QZSpriteAni::kAnimationActionTag), nullptr);

    // Any action can stand in for the animation, under the same tag.
    DelayTime* wait = DelayTime::create(1);
    // The sprite was showing an animation frame until here, and no time passes before the check,
    // so playAni itself puts the picture back when its last argument is true.
    sprite->playAni(wait, true);
    EXPECT_EQ(sprite->getActionByTag(QZSpriteAni::kAnimationActionTag), wait);
    EXPECT_EQ(shownTexture(sprite), textureOf("pic/a.png"));

    // No frames at all: nothing to play, and no crash.
    ScopedLogCapture log;
    // A failed initAni also drops the animation built earlier; otherwise the playAni below would
    // still run the old frames.
    sprite->initAni("ani/none", 2, 0.1f, 1, false, 1, 3);
    EXPECT_EQ(sprite->getAnimation(), nullptr);
    sprite->playAni(false, false, false);
    EXPECT_EQ(sprite->getActionByTag(QZSpriteAni::kAnimationActionTag), nullptr);
    sprite->playAni(nullptr, false);
    EXPECT_GE(log->count(), 3u);
}

TEST_F(SmallNodes, TiledSpriteRepeatsItsTexture) {
    // The rect is larger than the 8×6 texture on purpose: 80 / 8 gives 10 repeats across and 30 /
    // 6 gives 5 down. This needs the repeat wrap mode checked below, as clamping would stretch the
    // edge pixels instead.
    QZSpriteTile* tile = QZSpriteTile::create("tile/t.png", Rect(0, 0, 80, 30));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize(), Size(80, 30));
    EXPECT_EQ(tile->getSpriteFileName(), "tile/t.png");
    const TexParams& p = tile->getTexture()->getTexParameters();
    EXPECT_EQ(p.wrapS, kTexWrapRepeat);
    EXPECT_EQ(p.wrapT, kTexWrapRepeat);
    EXPECT_EQ(p.minFilter, kTexFilterLinear);
    EXPECT_EQ(p.magFilter, kTexFilterLinear);

    ScopedLogCapture log;
    EXPECT_EQ(QZSpriteTile::create("tile/missing.png", Rect(0, 0, 8, 8)), nullptr);
    EXPECT_EQ(QZSpriteTile::create(static_cast<const char*>(nullptr), Rect(0, 0, 8, 8)), nullptr);
}

TEST_F(SmallNodes, TiledLayerGrowsRightAndDownFromItsOrigin) {
    // Three columns of 16 make the width of 48, and two rows of 12 the height of 24.
    QZLayerTile* layer = QZLayerTile::create("tile/t.png", 2.0f, 3, 2);  // tiles of 16 × 12
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getOneTileWidth(), 16);
    EXPECT_FLOAT_EQ(layer->getOneTileHeight(), 12);
    EXPECT_FLOAT_EQ(layer->getTileWidth(), 48);
    EXPECT_FLOAT_EQ(layer->getTileHeight(), 24);
    SpriteBatchNode* batch = layer->getBatchNode();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    const std::vector<Node*>& tiles = batch->getChildren();
    ASSERT_EQ(tiles.size(), 6u);
    // Tiles are added row by row, left to right. With the anchor at the top left corner, the first
    // row hangs from y = 0 down to -12 and the second from -12 to -24, so the layer's origin is
    // the top left of the whole area. Tile 4, for example, is column 1 of row 1: (16, -12).
    std::vector<Point> expected{{0, 0}, {16, 0}, {32, 0}, {0, -12}, {16, -12}, {32, -12}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->getPosition(), expected[i]) << "tile " << i;
        EXPECT_EQ(tiles[i]->getAnchorPoint(), Point(0, 1));
        // The scale sits on each tile, so positions inside the batch are already in scaled units.
        EXPECT_EQ(tiles[i]->getScale(), 2.0f);
    }

    ScopedLogCapture log;
    EXPECT_EQ(QZLayerTile::create("tile/missing.png", 1, 2, 2), nullptr);
    EXPECT_EQ(QZLayerTile::create(static_cast<const char*>(nullptr), 1, 2, 2), nullptr);
    EXPECT_GE(log->count(), 2u);
}
