// Face stickers: dropped on the face they are kept and painted into the sticker
// texture, clipped by the face mask (read back from GL); dropped beside the face they
// fall 800 points while fading; a quick tap throws a kept one away, and one that is
// held shows itself while the texture is painted without it.
#include <algorithm>

#include "DecorationsFixture.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "platform/render/GLContextRestore.h"
#include "paint/QZCanvas.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/RenderTexture.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace decotest {
namespace {

constexpr int kStickerPage = 6;
const char* const kSticker = "paster_003";  // a star, solid inside

class StickerTest : public DecorationsFixture {
protected:
    QZLayer* front() const { return haircut_->getFrontRiderLayer(); }
    Rect faceRect() const { return *haircut_->getHairInfo()->faceRect; }

    // Drops the sticker so that its centre lands on `inFront` (front layers' space) and
    // answers the copy made of it.
    QZSprite* dropAt(const Point& inFront) {
        QZSprite* item = toolbarItem(kStickerPage, kSticker);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        std::vector<Node*> before(front()->getChildren().begin(), front()->getChildren().end());
        dragItemTo(item, front()->convertToWorldSpace(inFront));
        for (Node* child : front()->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end())
                return dynamic_cast<QZSprite*>(child);
        return nullptr;
    }
    // The sticker texture as an image, first row at the top (autoreleased).
    Image* stickerPicture() {
        Image* image = haircut_->getPasterTexture()->newImage(true);
        if (image) image->autorelease();
        return image;
    }
    static Image* picture(const std::string& file) {
        Image* image = Image::create();
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        return image->initWithImageFile(path, false) ? image : nullptr;
    }
    // Alpha at a point of the front layers' space in a picture laid over that space.
    static int alphaAt(Image* image, const Point& p) {
        const int x = static_cast<int>(p.x), y = image->getHeight() - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return 0;
        return image->getPixel(x, y).a;
    }
    // Whether every pixel within `radius` of the point has exactly this alpha (away from
    // the soft edges of a picture).
    static bool uniformAlpha(Image* image, int x, int y, int radius, int alpha) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                const int a = px < 0 || py < 0 || px >= image->getWidth() || py >= image->getHeight()
                                  ? 0
                                  : image->getPixel(px, py).a;
                if (a != alpha) return false;
            }
        return true;
    }
    // The same for a point of the front layers' space in the mask, laid over that space.
    static bool maskIs(Image* mask, const Point& p, int alpha) {
        return uniformAlpha(mask, static_cast<int>(p.x), mask->getHeight() - 1 - static_cast<int>(p.y), 2,
                            alpha);
    }
    // Whether the sticker's own picture is solid around the point (it is shown at 0.6,
    // so three picture pixels cover under two of the texture's).
    static bool stickerSolidAt(QZSprite* sticker, Image* art, const Point& p) {
        const Point local = sticker->parentToNodeTransform().apply(p);
        return uniformAlpha(art, static_cast<int>(local.x), art->getHeight() - 1 - static_cast<int>(local.y),
                            4, 255);
    }
};

TEST_F(StickerTest, HalfOnTheFaceItIsKeptAndPaintedOnlyInsideTheMask) {
    // Centred on the face rectangle's left edge: half of it lies on the face.
    const Point target(faceRect().getMinX(), faceRect().getMidY());
    QZSprite* sticker = dropAt(target);
    ASSERT_NE(sticker, nullptr);
    ASSERT_EQ(haircut_->getFacePasters().size(), 1u);
    EXPECT_EQ(haircut_->getFacePasters()[0], sticker);
    EXPECT_FALSE(sticker->isVisible());  // only its painting shows
    EXPECT_EQ(plays("decorate_on"), 1u);
    EXPECT_EQ(plays("decorate_trash"), 0u);
    EXPECT_EQ(sticker->getZOrder(), haircut_->getPasterZOrder());
    EXPECT_EQ(sticker->touchPriority, -haircut_->getPasterZOrder());

    Image* painted = stickerPicture();
    ASSERT_NE(painted, nullptr);
    Image* mask = picture(Haircut::petFolder() + "/facePasterMask.png");
    Image* art = picture(sticker->getSpriteFileName());
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(art, nullptr);
    const Rect box = sticker->boundingBox();
    int inside = 0, outside = 0;
    for (float y = box.getMinY() + 1; y < box.getMaxY() - 1; y += 2)
        for (float x = box.getMinX() + 1; x < box.getMaxX() - 1; x += 2) {
            const Point p(x + 0.5f, y + 0.5f);
            if (maskIs(mask, p, 0)) {
                ++outside;
                EXPECT_EQ(alphaAt(painted, p), 0) << "painted outside the face at " << x << "," << y;
            } else if (maskIs(mask, p, 255) && stickerSolidAt(sticker, art, p)) {
                ++inside;
                EXPECT_GT(alphaAt(painted, p), 240) << "missing on the face at " << x << "," << y;
            }
        }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
}

TEST_F(StickerTest, AKeptStickerIsPaintedAgainAfterTheGLContextIsMadeAnew) {
    const Point target(faceRect().getMidX(), faceRect().getMidY());
    QZSprite* sticker = dropAt(target);
    ASSERT_NE(sticker, nullptr);
    ASSERT_EQ(haircut_->getFacePasters().size(), 1u);
    ASSERT_GT(alphaAt(stickerPicture(), target), 0);
    // As after a lost context: every texture lets its name go, render textures come
    // back empty, and the salon paints its stickers again.
    platform::restoreGLResources();
    EXPECT_GT(alphaAt(stickerPicture(), target), 0) << "the sticker is on the face again";
}

TEST_F(StickerTest, BesideTheFaceItFalls800PointsWhileFading) {
    const Point target(faceRect().getMinX() - 200, faceRect().getMidY() - 150);
    QZSprite* sticker = dropAt(target);
    ASSERT_NE(sticker, nullptr);
    ASSERT_FALSE(faceRect().intersectsRect(sticker->boundingBox()));
    sticker->retain();
    EXPECT_TRUE(haircut_->getFacePasters().empty());
    EXPECT_TRUE(sticker->isVisible());
    EXPECT_FALSE(sticker->isEnabled());
    EXPECT_EQ(plays("decorate_trash"), 1u);
    EXPECT_EQ(plays("decorate_on"), 0u);
    const float y = sticker->getPositionY();
    run(0.25f);
    EXPECT_LT(sticker->getPositionY(), y - 100);  // eased in: slow at first
    EXPECT_GT(sticker->getPositionY(), y - 400);
    EXPECT_LT(sticker->getOpacity(), 200);
    run(0.3f);
    EXPECT_EQ(sticker->getParent(), nullptr);
    EXPECT_NEAR(sticker->getPositionY(), y - 800, 2.0f);  // y was taken one frame into the fall
    EXPECT_EQ(sticker->getOpacity(), 0);
    sticker->release();
}

TEST_F(StickerTest, AQuickTapThrowsAKeptStickerAwayAndClearsItsPainting) {
    const Point centre(faceRect().getMidX(), faceRect().getMidY());
    QZSprite* sticker = dropAt(centre);
    ASSERT_NE(sticker, nullptr);
    ASSERT_EQ(haircut_->getFacePasters().size(), 1u);
    const Point spot = sticker->getPosition();
    ASSERT_GT(alphaAt(stickerPicture(), spot), 0);
    audio_.clear();
    const Point at = worldOf(sticker);
    up(down(nextTouchId_++, at.x, at.y));
    step(1.0f / 60);
    EXPECT_TRUE(haircut_->getFacePasters().empty());
    EXPECT_EQ(alphaAt(stickerPicture(), spot), 0);
    EXPECT_EQ(plays("decorate_trash"), 1u);
}

TEST_F(StickerTest, AHeldStickerShowsItselfAndIsPaintedAgainWhereItIsDropped) {
    const Point centre(faceRect().getMidX(), faceRect().getMidY());
    QZSprite* first = dropAt(centre);
    QZSprite* second = dropAt(centre + Point(40, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(haircut_->getFacePasters().size(), 2u);
    const Point spot = first->getPosition();  // under the first only
    ASSERT_GT(alphaAt(stickerPicture(), spot), 0);

    const Point at = worldOf(first);
    Touch* finger = down(nextTouchId_++, at.x, at.y);
    run(0.35f);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(alphaAt(stickerPicture(), spot), 0);        // the texture without it while held
    EXPECT_EQ(haircut_->getFacePasters().back(), first);  // drawn last from now on
    EXPECT_EQ(first->getZOrder(), haircut_->getPasterZOrder());
    touches_.move(finger, at.x + 10, at.y + 4);
    up(finger);
    step(1.0f / 60);
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(haircut_->getFacePasters().size(), 2u);
    EXPECT_GT(alphaAt(stickerPicture(), first->getPosition()), 0);
}

}  // namespace
}  // namespace decotest

namespace decotest {
namespace {

// The face canvas paints nothing by itself (its touch drawing stays off), but whatever
// it holds is shown in the face texture clipped by the face mask.
TEST_F(StickerTest, TheFaceCanvasPaintingShowsOnlyInsideTheFace) {
    QZCanvas* canvas = haircut_->getFaceCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->isTouchDrawEnabled());
    const float y = faceRect().getMidY();
    const float width = canvas->getCanvasSize().width;
    canvas->beginDraw();
    canvas->drawLine(Point(0, y), Point(width, y));  // right across the face layer
    canvas->endDraw();
    haircut_->onFaceCanvasDraw(canvas, nullptr);

    Image* shown = haircut_->getFaceTexture()->newImage(true);
    ASSERT_NE(shown, nullptr);
    shown->autorelease();
    Image* mask = picture(Haircut::petFolder() + "/facePasterMask.png");
    ASSERT_NE(mask, nullptr);
    int inside = 0, outside = 0;
    for (float x = 2; x < width - 2; x += 2) {
        const Point p(x + 0.5f, y + 0.5f);
        if (maskIs(mask, p, 0)) {
            ++outside;
            EXPECT_EQ(alphaAt(shown, p), 0) << "painted outside the face at " << x;
        } else if (maskIs(mask, p, 255)) {
            ++inside;
            EXPECT_GT(alphaAt(shown, p), 200) << "missing on the face at " << x;
            EXPECT_GT(
                shown->getPixel(static_cast<int>(p.x), shown->getHeight() - 1 - static_cast<int>(p.y)).r,
                200);
        }
    }
    EXPECT_GT(inside, 10);
    EXPECT_GT(outside, 10);
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_FALSE(haircut_->getFacePasterMask()->isVisible());
}

}  // namespace
}  // namespace decotest
