// The interactive layer: its hit area with and without interactive children, fades
// that pass the hide/show flag down only as deep as asked, what it forwards to its
// children, clones, and the scissor box it computes (skipped while a capture runs).
#include <gtest/gtest.h>

#include <ostream>

#include "NodeFixture.h"
#include "platform/render/GLView.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;
using nodetest::textureOf;

namespace {

// Asks about hit areas from outside: a real tap is sent and the recorder tells whether the layer
// clicked, so the tests hold however the layer works out its area. Layers that must answer taps
// come from addLayer(), which connects the recorder; tests about fades, forwarding, clones and
// clipping build their own trees. Children added with addChild2() are the interactive ones, those
// added with addChild() are plain, and much of what is tested here depends on that difference.
class LayerTest : public nodetest::NodeFixture {
protected:
    // A 200 × 100 layer at (50, 50), clickable, in the scene.
    QZLayer* addLayer() {
        QZLayer* layer = QZLayer::create();
        layer->setContentSize(Size(200, 100));
        layer->setPosition(50, 50);
        recorder_->listenTo(layer);
        scene()->addChild(layer);
        return layer;
    }
    // A 10 × 20 sprite with its bottom-left corner at `at` in the layer.
    static QZSprite* addSprite(QZLayer* layer, Point at) {
        QZSprite* sprite = QZSprite::create("pic/a.png");
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(at);
        layer->addChild2(sprite);
        return sprite;
    }
    // Compares the count before and after the tap, so it can be asked many times in one test. The
    // recorder listens to the layer and not to its sprites, so a new click is the layer's own.
    bool claims(float x, float y) {
        int before = recorder_->count("Click");
        tap(7, x, y);
        return recorder_->count("Click") > before;
    }
};

}  // namespace

// The area runs from (50, 50) to (250, 150) with its edges included, so (250, 150) hits and (251,
// 150) misses. The first rectangle is in world points, the second in the layer's own space, where
// it starts at (0, 0).
TEST_F(LayerTest, WithoutInteractiveChildrenTheContentSizeIsHit) {
    QZLayer* layer = addLayer();
    layer->addChild(Sprite::create("pic/b.png"));  // plain children do not count
    EXPECT_EQ(layer->getContentRectInWorld(), Rect(50, 50, 200, 100));
    EXPECT_EQ(layer->getContentRectNotTransform(), Rect(0, 0, 200, 100));
    EXPECT_TRUE(claims(55, 55));
    EXPECT_TRUE(claims(250, 150)) << "edges count";
    EXPECT_FALSE(claims(251, 150));
    EXPECT_FALSE(claims(40, 60));
}

// The two sprites span x 70 to 160 and y 60 to 110 in the world, which gives 90 × 50. Once there
// is an interactive child, the layer's own 200 × 100 no longer counts.
TEST_F(LayerTest, WithInteractiveChildrenOnlyTheirBoundingBoxIsHit) {
    QZLayer* layer = addLayer();
    addSprite(layer, Point(20, 10));   // world (70, 60) – (80, 80)
    addSprite(layer, Point(100, 40));  // world (150, 90) – (160, 110)
    EXPECT_EQ(layer->getContentRectInWorld(), Rect(70, 60, 90, 50));
    EXPECT_EQ(layer->getContentRectNotTransform(), Rect(20, 10, 90, 50));
    EXPECT_EQ(layer->getContentScaleSize(), Size(90, 50));
    EXPECT_FALSE(claims(55, 55)) << "inside the layer but outside its children";
    EXPECT_TRUE(claims(72, 62));
    EXPECT_TRUE(claims(120, 85)) << "between the children, inside their box";
    EXPECT_FALSE(claims(165, 100));

    // The box follows a scaled layer and nests through interactive child layers.
    QZLayer* inner = QZLayer::create();
    inner->setContentSize(Size(30, 30));
    inner->setPosition(0, 100);
    layer->addChild2(inner);
    // The inner layer adds the box of its sprite, not its own 30 × 30. The union then spans x 50
    // to 160 and y 60 to 170, so 110 each way; with the inner layer's size it would reach y 180.
    addSprite(inner, Point(0, 0));  // world (50, 150) – (60, 170)
    EXPECT_EQ(layer->getContentRectInWorld(), Rect(50, 60, 110, 110));
}

namespace {

// One row of the table: the depth passed to the fade and which interactive nodes must be hidden
// afterwards. Opacity is not listed because it ends at 0 at each depth.
struct FadeDepthCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int depth;
    bool childHidden;       // the interactive child layer
    bool grandchildHidden;  // the interactive sprite inside it
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// the struct. A failure then shows the name instead of raw bytes.
void PrintTo(const FadeDepthCase& c, std::ostream* os) {
    *os << c.name;
}

// NodeFixture brings the scene and the clock, and the second base adds GetParam().
class FadeOutDepth : public nodetest::NodeFixture, public ::testing::WithParamInterface<FadeDepthCase> {};

}  // namespace

// layer ─┬─ plain sprite
//        ├─ interactive sprite
//        └─ interactive layer ── interactive sprite
TEST_P(FadeOutDepth, HideReachesOnlyAsDeepAsAskedButEverythingFades) {
    const FadeDepthCase& c = GetParam();
    QZLayer* layer = QZLayer::create();
    Sprite* plain = Sprite::create("pic/b.png");
    QZSprite* sprite = QZSprite::create("pic/a.png");
    QZLayer* inner = QZLayer::create();
    QZSprite* deep = QZSprite::create("pic/a.png");
    layer->addChild(plain);
    layer->addChild2(sprite);
    layer->addChild2(inner);
    inner->addChild2(deep);
    scene()->addChild(layer);

    // The fade lasts 0.5 s, so the checks at 0.4 s and 0.6 s fall on either side of its end.
    layer->runActionFadeOut(0.5f, 0, true, c.depth, false);
    run(0.4f);
    EXPECT_TRUE(layer->isVisible()) << "the layer hides only after the fade";
    run(0.2f);
    EXPECT_FALSE(layer->isVisible());
    // Plain children are hidden at each depth, 0 included; the depth limits only the interactive
    // ones.
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(deep->getOpacity(), 0);
    // isVisible() gives the node's own flag. At depth 0 the sprite still says visible although its
    // layer is hidden and its opacity is 0.
    EXPECT_EQ(sprite->isVisible(), !c.childHidden);
    EXPECT_EQ(inner->isVisible(), !c.childHidden);
    EXPECT_EQ(deep->isVisible(), !c.grandchildHidden);
}

INSTANTIATE_TEST_SUITE_P(Table, FadeOutDepth,
                         ::testing::Values(FadeDepthCase{"depth_0", 0, false, false},
                                           FadeDepthCase{"depth_1", 1, true, false},
                                           FadeDepthCase{"depth_2", 2, true, true}),
                         [](const ::testing::TestParamInfo<FadeDepthCase>& info) {
                             return std::string(info.param.name);
                         });

// Three fades run one after another on the same layer, each given 0.6 s so that it is over before
// the next begins. The first may not show the layer, the second shows the layer alone, and the
// third reaches one level down.
TEST_F(LayerTest, FadeInShowsTheLayerAndOnlyTheChildrenTheDepthAllows) {
    QZLayer* layer = QZLayer::create();
    Sprite* plainHidden = Sprite::create("pic/b.png");
    QZSprite* spriteHidden = QZSprite::create("pic/a.png");
    QZSprite* spriteShown = QZSprite::create("pic/a.png");
    plainHidden->setVisible(false);
    spriteHidden->setVisible(false);
    layer->addChild(plainHidden);
    layer->addChild2(spriteHidden);
    layer->addChild2(spriteShown);
    layer->setVisible(false);
    scene()->addChild(layer);

    layer->runActionFadeIn(0.5f, 0, false, 1, false);
    run(0.6f);
    EXPECT_FALSE(layer->isVisible()) << "hidden and not asked to show";

    layer->runActionFadeIn(0.5f, 0, true, 0, false);
    run(0.6f);
    EXPECT_TRUE(layer->isVisible());
    // Unlike the fade out, which hides plain children even at depth 0, a fade in at depth 0 leaves
    // a hidden plain child hidden.
    EXPECT_FALSE(plainHidden->isVisible());
    EXPECT_FALSE(spriteHidden->isVisible());
    EXPECT_EQ(spriteShown->getOpacity(), 255);

    layer->runActionFadeIn(0.5f, 0, true, 1, false);
    run(0.6f);
    EXPECT_TRUE(plainHidden->isVisible());
    EXPECT_TRUE(spriteHidden->isVisible());
    EXPECT_EQ(spriteHidden->getOpacity(), 255);
}

// Each call on the layer is checked on its interactive children, with a plain sprite beside them
// that must keep its white tint. Sprite b starts without its texture, to show that a tint reaches
// a sprite before it is loaded.
TEST_F(LayerTest, TintOpacityEnabledAndPicturesGoToTheInteractiveChildren) {
    QZLayer* layer = QZLayer::create();
    EXPECT_EQ(layer->getColor2(), Color3B::white()) << "no interactive child";
    Sprite* plain = Sprite::create("pic/b.png");
    layer->addChild(plain);
    QZSprite* a = QZSprite::create("pic/a.png");
    QZSprite* b = QZSprite::spriteWithoutLoad("pic/a.png");
    layer->addChild2(a);
    layer->addChild2(b);

    layer->setColor2(Color3B(1, 2, 3));
    layer->setOpacity2(44);
    EXPECT_EQ(layer->getColor2(), Color3B(1, 2, 3));
    EXPECT_EQ(a->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(a->getOpacity(), 44);
    EXPECT_EQ(b->getColor2(), Color3B(1, 2, 3));
    EXPECT_EQ(plain->getColor(), Color3B::white());

    // The suffix goes before the extension, so "pic/a.png" becomes "pic/a_s.png", and removing it
    // brings the first name back.
    layer->loadSpriteTextureAddSuffix("_s", "", false);
    EXPECT_EQ(a->getSpriteFileName(), "pic/a_s.png");
    layer->loadSpriteTextureRemoveSuffix("_s", false);
    EXPECT_EQ(a->getSpriteFileName(), "pic/a.png");

    // The second argument decides whether the children follow; without it only the layer is
    // switched off.
    layer->setEnabled(false, false);
    EXPECT_TRUE(a->isEnabled());
    layer->setEnabled(false, true);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());

    // Unloading also hides the layer, and loading shows it again and loads b as well, which never
    // had its picture.
    layer->unloadSpriteTexture();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(a->isSpriteLoaded());
    layer->loadSpriteTexture(false);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(a->isSpriteLoaded());
    EXPECT_TRUE(b->isSpriteLoaded());
    EXPECT_EQ(b->getTexture(), textureOf("pic/a.png"));
}

// Tags tell the children apart in the copies: 33 is the interactive sprite, 44 the plain sprite
// and 55 a colour layer.
TEST_F(LayerTest, CloneCopiesInteractiveChildrenAndPlainSpritesOnlyWhenAsked) {
    QZLayer* layer = QZLayer::create();
    layer->setContentSize(Size(300, 200));
    layer->setPosition(5, 6);
    QZSprite* sprite = QZSprite::create("pic/a.png");
    layer->addChild2(sprite, 3, 33);
    Sprite* plain = Sprite::create("pic/b.png");
    plain->setPosition(7, 8);
    plain->setRotation(30);
    plain->setBlendFunc(BlendFunc::additive());
    layer->addChild(plain, -1, 44);
    layer->addChild(LayerColor::create(Color4B(1, 2, 3, 4), 10, 10), 0, 55);
    layer->selectedFrameEffect = true;
    layer->showSelectedFrame(true);  // four corner sprites, children of the layer
    size_t own = layer->getChildrenCount();
    // Three children added here and four corner sprites.
    ASSERT_EQ(own, 7u);

    // The cast gives null if the copy is not a layer, so it is checked before use.
    auto* bare = dynamic_cast<QZLayer*>(layer->clone(false, false));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getContentSize(), Size(300, 200));
    EXPECT_EQ(bare->getPosition(), Point(5, 6));
    ASSERT_NE(bare->getChildByTag(33), nullptr);
    EXPECT_EQ(bare->getChildByTag(33)->getZOrder(), 3);
    // The copied child is still an interactive one, not just a plain sprite with the same tag.
    EXPECT_NE(QZBase::convertToQZBase(bare->getChildByTag(33)), nullptr);
    EXPECT_EQ(bare->getChildByTag(44), nullptr);
    EXPECT_EQ(bare->getChildByTag(55), nullptr);

    auto* full = dynamic_cast<QZLayer*>(layer->clone(false, true));
    ASSERT_NE(full, nullptr);
    Node* plainCopy = full->getChildByTag(44);
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_EQ(plainCopy->getPosition(), Point(7, 8));
    EXPECT_EQ(plainCopy->getRotation(), 30);
    EXPECT_EQ(plainCopy->getZOrder(), -1);
    EXPECT_EQ(static_cast<Sprite*>(plainCopy)->getBlendFunc(), BlendFunc::additive());
    // The interactive sprite and the plain one.
    EXPECT_EQ(full->getChildByTag(55), nullptr) << "only sprites are re-made";
    // The corner frame is the behaviour's own, not content: the copy makes its own when shown.
    EXPECT_EQ(full->getChildrenCount(), 2u);
}

// Both layers have the same position and clip rectangle and differ only in the flag that says
// whose space the rectangle is in. Each box is the clip rectangle moved into design points and
// then halved.
TEST_F(LayerTest, ScissorBoxFollowsTheViewScaleAndIsLeftAloneDuringACapture) {
    // A 384 × 512 frame shows the 768 × 1024 design at half size.
    GLView* view = GLView::createWithoutSurface(384, 512);
    // Both ratios are 0.5, 384 / 768 and 512 / 1024, so this policy cuts nothing off and the box
    // needs no offset.
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
    director()->setOpenGLView(view);

    QZLayer* parent = QZLayer::create();
    parent->setPosition(100, 200);
    QZLayer* own = QZLayer::create();
    own->setPosition(20, 40);
    own->setClipArea(Rect(10, 10, 60, 80), false);
    QZLayer* inParent = QZLayer::create();
    inParent->setPosition(20, 40);
    inParent->setClipArea(Rect(10, 10, 60, 80), true);
    parent->addChild(own);
    parent->addChild(inParent);
    EXPECT_TRUE(own->isClipAreaEnabled());

    parent->visit(nullptr, AffineTransform::identity());
    // In its own space, x is 100 + 20 + 10 = 130 and y is 200 + 40 + 10 = 250, halved to 65 and
    // 125; the size 60 × 80 becomes 30 × 40.
    EXPECT_EQ(own->getScissorRect(), Rect(65, 125, 30, 40));       // (130, 250) in design points
    // In the parent's space the layer's own position is left out: 100 + 10 and 200 + 10, halved to
    // 55 and 105.
    EXPECT_EQ(inParent->getScissorRect(), Rect(55, 105, 30, 40));  // (110, 210)

    // The move makes a skipped update visible: a box worked out now would start at (155, 205).
    own->setPosition(200, 200);
    QZUtils::s_isCaptureScreen = true;
    parent->visit(nullptr, AffineTransform::identity());
    // The flag is static, so it is put back at once; otherwise the last visit would count as a
    // capture too.
    QZUtils::s_isCaptureScreen = false;
    EXPECT_EQ(own->getScissorRect(), Rect(65, 125, 30, 40)) << "a capture draws the layer whole";

    // With clipping off the box is not worked out again, so the old values stay even though the
    // layer has moved.
    own->setClipEnabled(false);
    parent->visit(nullptr, AffineTransform::identity());
    EXPECT_EQ(own->getScissorRect(), Rect(65, 125, 30, 40));
}
