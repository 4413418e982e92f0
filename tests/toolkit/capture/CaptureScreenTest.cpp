// Taking captures on real GL: the area and its default, screen pixels against points,
// the node put back as it was, the capture flag around the draw, the one cache entry
// a capture owns, captures from a render texture and from files.
#include <cmath>
#include <limits>
#include <vector>

#include "CaptureFixture.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"

using namespace platform;
using capturetest::colourAt;
using capturetest::near;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

// One expected colour at a place given as a fraction, so the same list serves a picture in points
// and one in screen pixels. In the 640 × 1024 picture (0.02, 0.99) is column 13, row 1013, inside
// the green square's 64 × 64 pixels at the bottom left.
struct Sample {
    float fx, fy;  // fractions of the picture, top left (0, 0)
    Color4B colour;
};

struct AreaCase {
    const char* name;
    // In design points, with y upwards. An all-zero rectangle asks for the visible rectangle.
    Rect area;
    // False gives one pixel a point; true gives the size on the surface, which is half of that
    // here: 128 points become 64 pixels.
    bool toScreenPixels;
    int width, height;
    std::vector<Sample> samples;
};

// Checks size and contents for areas inside, equal to and partly outside the visible rectangle. In
// AreaBeyondTheScene the area starts at (736, 992) and the scene ends at (768, 1024), so only 32 ×
// 32 of its 64 × 64 points are covered: the lower-left quarter.
class CaptureAreaTest : public CaptureTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(CaptureAreaTest, CapturesTheAreaAtItsSize) {
    REQUIRE_CAPTURE_GL();
    const AreaCase& c = GetParam();
    Texture2D* texture = QZUtils::captureScreen(capturetest::markedScene(), c.area, c.toScreenPixels);
    ASSERT_NE(texture, nullptr);
    Image* image = QZUtils::getLastScreenShotImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    // The texture has to be exactly as large as the image, with no padding around the picture.
    EXPECT_EQ(texture->getPixelsWide(), c.width);
    EXPECT_EQ(texture->getPixelsHigh(), c.height);
    // The sample at (0.02, 0.5) lies at the height of the white square, so it would read white
    // instead of red if the area began in the hidden margin.
    for (const Sample& s : c.samples)
        EXPECT_TRUE(near(colourAt(image, s.fx, s.fy), s.colour)) << "at (" << s.fx << ", " << s.fy << ")";
}

// The visible rectangle is (64, 0, 640, 1024) points, 320 × 512 pixels. The marks sit at
// its bottom-left and top-right corners; the white mark in the margin never shows.
INSTANTIATE_TEST_SUITE_P(
    Areas, CaptureAreaTest,
    ::testing::Values(
        AreaCase{"VisibleRectInPoints",
                 Rect(0, 0, 0, 0),
                 false,
                 640,
                 1024,
                 {{0.02f, 0.99f, kGreen}, {0.98f, 0.01f, kBlue}, {0.5f, 0.5f, kRed}, {0.02f, 0.5f, kRed}}},
        AreaCase{"VisibleRectInScreenPixels",
                 Rect(0, 0, 0, 0),
                 true,
                 320,
                 512,
                 {{0.02f, 0.99f, kGreen}, {0.98f, 0.01f, kBlue}, {0.5f, 0.5f, kRed}, {0.02f, 0.5f, kRed}}},
        // The green mark fills the lower-left quarter of this area.
        AreaCase{"AreaInPoints",
                 Rect(64, 0, 128, 128),
                 false,
                 128,
                 128,
                 {{0.25f, 0.75f, kGreen}, {0.75f, 0.25f, kRed}, {0.25f, 0.25f, kRed}}},
        AreaCase{"AreaInScreenPixels",
                 Rect(64, 0, 128, 128),
                 true,
                 64,
                 64,
                 {{0.25f, 0.75f, kGreen}, {0.75f, 0.25f, kRed}, {0.25f, 0.25f, kRed}}},
        // Past the scene's right edge nothing is drawn: transparent black.
        AreaCase{"AreaBeyondTheScene",
                 Rect(736, 992, 64, 64),
                 false,
                 64,
                 64,
                 {{0.25f, 0.75f, kRed}, {0.75f, 0.75f, kClear}, {0.25f, 0.25f, kClear}}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// Remembers whether the capture flag was up each time it was drawn.
class FlagProbe : public Node {
public:
    static FlagProbe* create() {
        FlagProbe* probe = new FlagProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    // The flag is noted before Node::visit goes on to the children, so a parent and its child each
    // make their own entry during one draw.
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override {
        seen.push_back(QZUtils::s_isCaptureScreen);
        Node::visit(renderer, parentToWorld);
    }
    // One entry for each draw, so the length tells how often the node was drawn and the values
    // whether the flag was up.
    std::vector<bool> seen;
};

// The parameter is passed on as the choice between points and screen pixels, so the node's state
// is checked for both.
class CaptureNodeStateTest : public CaptureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaptureNodeStateTest, PutsTheNodeBackAndRaisesTheFlagOnlyForTheDraw) {
    REQUIRE_CAPTURE_GL();
    FlagProbe* probe = FlagProbe::create();
    probe->setContentSize(Size(100, 50));
    // None of these values is a default, and x differs from y throughout. A property that the
    // capture changes and does not put back, or puts back with its axes swapped, therefore shows
    // up below.
    probe->setAnchorPoint(Point(0.3f, 0.7f));
    probe->setPosition(Point(12.5f, -40));
    probe->setScaleX(1.5f);
    probe->setScaleY(0.75f);
    FlagProbe* child = FlagProbe::create();
    probe->addChild(child);

    EXPECT_FALSE(QZUtils::s_isCaptureScreen);
    ASSERT_NE(QZUtils::captureScreen(probe, Rect(10, 20, 200, 100), GetParam()), nullptr);
    EXPECT_FALSE(QZUtils::s_isCaptureScreen);
    // A single true means exactly one draw with the flag up; a second draw or a lowered flag would
    // both fail. The child is checked as well, since the flag has to hold for the whole tree.
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    EXPECT_EQ(child->seen, std::vector<bool>{true});
    EXPECT_EQ(probe->getAnchorPoint(), Point(0.3f, 0.7f));
    EXPECT_EQ(probe->getPosition(), Point(12.5f, -40));
    EXPECT_FLOAT_EQ(probe->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(probe->getScaleY(), 0.75f);
}

INSTANTIATE_TEST_SUITE_P(PointsAndPixels, CaptureNodeStateTest, ::testing::Bool());

TEST_F(CaptureTest, ASecondCaptureReplacesTheFirstUnderTheCaptureKey) {
    REQUIRE_CAPTURE_GL();
    LayerColor* layer = LayerColor::create(kRed, 768, 1024);
    Texture2D* first = QZUtils::captureScreen(layer, false);
    ASSERT_NE(first, nullptr);
    first->retain();  // kept alive so the pointers below cannot be reused
    Image* firstImage = QZUtils::getLastScreenShotImage();
    ASSERT_NE(firstImage, nullptr);
    firstImage->retain();

    // The same layer in another colour, so the two captures can be told apart by their pixels
    // alone.
    layer->setColor(Color3B(0, 0, 255));
    Texture2D* second = QZUtils::captureScreen(layer, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // There is one cache key for captures: the new texture takes the place of the old one instead
    // of being added next to it.
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), second);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), second);
    ASSERT_NE(QZUtils::getLastScreenShotImage(), firstImage);
    EXPECT_TRUE(near(colourAt(QZUtils::getLastScreenShotImage(), 0.5f, 0.5f), kBlue));
    // The first image is still red, which shows that the second capture made a new image and did
    // not draw into the one already handed out.
    EXPECT_TRUE(near(colourAt(firstImage, 0.5f, 0.5f), kRed));
    first->release();
    firstImage->release();
}

int s_renderTargetsDeleted = 0;
void countRenderTargets(Ref* dying) {
    // The cast finds a RenderTexture only while the object is still whole, so the count relies on
    // the hook being called before the derived destructor has run.
    if (dynamic_cast<RenderTexture*>(dying)) ++s_renderTargetsDeleted;
}

TEST_F(CaptureTest, TheRenderTargetGoesBeforeTheCaptureReturns) {
    REQUIRE_CAPTURE_GL();
    // The counter is a global and keeps its value between runs of the test, for example when gtest
    // repeats it.
    s_renderTargetsDeleted = 0;
    Ref::addDeathHook(countRenderTargets);
    Texture2D* texture = QZUtils::captureScreen(capturetest::markedScene(), true);
    // Taken out before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave the hook installed for later tests.
    Ref::removeDeathHook(countRenderTargets);
    ASSERT_NE(texture, nullptr);
    // A target that was merely autoreleased would still be waiting in a pool here, and the count
    // would be 0.
    EXPECT_EQ(s_renderTargetsDeleted, 1);  // not at the end of the frame
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), texture);
    EXPECT_EQ(QZUtils::getLastScreenShotImage()->getWidth(), capturetest::kFrameWidth);
}

TEST_F(CaptureTest, ReleaseDropsTheImageAndItsCacheEntry) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), false), nullptr);
    QZUtils::releaseLastScreenShot();
    EXPECT_EQ(QZUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), nullptr);
}

// The cache entry may go at any purge, but the held image does not. Asking for the texture
// afterwards builds it again from that image and enters it under the capture key.
TEST_F(CaptureTest, ATexturePurgeDoesNotLoseTheCapture) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    TextureCache::getInstance()->removeUnusedTextures();
    // Confirms that the purge really removed the entry; otherwise the next call could simply
    // return the old texture and prove nothing.
    ASSERT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), nullptr);
    Texture2D* again = QZUtils::getLastScreenShotTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), capturetest::kFrameWidth);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), again);
}

struct BadArea {
    const char* name;
    Rect area;
};

class CaptureBadAreaTest : public CaptureTest, public ::testing::WithParamInterface<BadArea> {};

TEST_P(CaptureBadAreaTest, AnswersNullAndKeepsNoOlderPicture) {
    REQUIRE_CAPTURE_GL();
    // A good capture comes first, so that the checks below can tell whether the failed one cleared
    // it.
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), false), nullptr);
    Node* node = Node::create();
    node->setPosition(Point(5, 6));
    // The width and height may be negative, zero, not a number, infinite or too large. In each
    // case the answer is null, the node keeps its position and the flag is down again.
    EXPECT_EQ(QZUtils::captureScreen(node, GetParam().area, false), nullptr);
    EXPECT_EQ(node->getPosition(), Point(5, 6));
    EXPECT_FALSE(QZUtils::s_isCaptureScreen);
    // A failed capture must not leave the previous picture to be saved in its place.
    EXPECT_EQ(QZUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_FALSE(QZUtils::saveLastScreenShot((dir_ + "/x.png").c_str(), false, false));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, CaptureBadAreaTest,
    ::testing::Values(BadArea{"NegativeWidth", Rect(0, 0, -10, 10)}, BadArea{"ZeroHeight", Rect(0, 0, 10, 0)},
                      BadArea{"NotANumber", Rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 10)},
                      BadArea{"Infinite", Rect(0, 0, 10, std::numeric_limits<float>::infinity())},
                      BadArea{"LargerThanAnyPicture", Rect(0, 0, 100000, 10)}),
    [](const ::testing::TestParamInfo<BadArea>& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, FromRenderTextureTopRowFirstAndTheTargetStaysTheCallers) {
    REQUIRE_CAPTURE_GL();
    RenderTexture* target = RenderTexture::create(32, 16);
    ASSERT_NE(target, nullptr);
    LayerColor* top = LayerColor::create(kBlue, 32, 8);
    // The layer covers y 8 to 16, the upper half with y upwards, over a target cleared to red. A
    // picture read in the wrong row order would show red at the top.
    top->setPosition(Point(0, 8));
    target->beginWithClear(1, 0, 0, 1);
    target->renderNode(top);
    target->end();
    // Noted before the capture so that a reference still held after it can be detected: the target
    // belongs to the caller.
    const unsigned references = target->getReferenceCount();

    Texture2D* texture = QZUtils::captureScreenFromRender(target);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), texture);
    Image* image = QZUtils::getLastScreenShotImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 32);
    EXPECT_EQ(image->getHeight(), 16);
    // Of the 16 rows counted from the top, 0.1 falls on row 2, in the blue half, and 0.9 on row
    // 14, in the red one.
    EXPECT_TRUE(near(colourAt(image, 0.5f, 0.1f), kBlue));
    EXPECT_TRUE(near(colourAt(image, 0.5f, 0.9f), kRed));
    EXPECT_EQ(target->getReferenceCount(), references);
    // The capture has a texture of its own, so drawing into the target again does not change the
    // captured picture.
    EXPECT_NE(target->getTexture(), texture);

    // A null target is answered with null, and it also drops the capture held until then, as a bad
    // area does.
    EXPECT_EQ(QZUtils::captureScreenFromRender(nullptr), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotImage(), nullptr);
}

TEST_F(CaptureTest, FromFileRecordsTheNameAndReplacesAnImageCapture) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), false), nullptr);
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithColor(12, 10, kGreen));
    const std::string file = dir_ + "/picture.png";
    ASSERT_TRUE(picture->saveToFile(file));

    Texture2D* texture = QZUtils::captureScreenFromFile(file.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 12);
    // A file capture holds a name and no image. Its texture is cached under the file's own path,
    // and the entry under the capture key goes together with the image capture it replaces.
    EXPECT_EQ(QZUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("_K_QZ_SC"), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), texture);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(file), texture);

    // Releasing also takes the texture out of the cache under the file's path, not just the
    // recorded name.
    QZUtils::releaseLastScreenShot();
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(file), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), nullptr);
}

TEST_F(CaptureTest, FromMissingFileKeepsTheNameAndAnswersNull) {
    REQUIRE_CAPTURE_GL();
    const std::string file = dir_ + "/missing.png";
    EXPECT_EQ(QZUtils::captureScreenFromFile(file.c_str()), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), nullptr);
    // Both ways of saving a file capture are tried, the byte copy to a PNG and the new encoding as
    // JPEG. Neither may leave a file behind when the source is missing.
    EXPECT_FALSE(QZUtils::saveLastScreenShot((dir_ + "/out.png").c_str(), false, false));
    EXPECT_FALSE(QZUtils::saveLastScreenShot((dir_ + "/out.jpg").c_str(), true, false));
    EXPECT_EQ(capturetest::folderNames(dir_), std::vector<std::string>{"album"});

    // The file turns up later: asking for the texture loads it then.
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithColor(4, 4, kBlue));
    ASSERT_TRUE(picture->saveToFile(file));
    Texture2D* texture = QZUtils::getLastScreenShotTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);

    // Null and an empty name record nothing and forget the earlier name, so the texture is null
    // afterwards although missing.png exists by now.
    EXPECT_EQ(QZUtils::captureScreenFromFile(nullptr), nullptr);
    EXPECT_EQ(QZUtils::captureScreenFromFile(""), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotTexture(), nullptr);
}

}  // namespace
