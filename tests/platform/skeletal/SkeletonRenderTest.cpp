// The skeleton node drawn on real GL (headless EGL on llvmpipe) into a render
// texture: the posed fixture against a golden image within a per-channel tolerance
// (failures write posed_fixture.actual.png and .diff.png into the working folder),
// and the draw calls a skeleton costs: one per run of slots on the same page texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonJson.h"
#include "platform/skeletal/SlotTextureRegistry.h"

using namespace platform;

namespace {

constexpr int kTolerance = 3;

std::string fixture(const std::string& name) {
    return std::string(SKELETAL_FIXTURES) + "/" + name;
}

GLRenderer* renderer() {
    // One context for the whole run: the driver stays loaded until exit.
    static GLRenderer* instance = [] {
        AutoreleasePool pool;
        EGLHeadlessView* view = EGLHeadlessView::create(64, 64);
        if (!view) return static_cast<GLRenderer*>(nullptr);
        view->retain();
        return new GLRenderer(view);
    }();
    if (instance) {
        instance->getView()->makeCurrent();
        instance->makeCurrent();
    }
    return instance;
}

Image* render(Node* node, int w, int h, unsigned* drawCalls = nullptr) {
    RenderTexture* target = RenderTexture::create(w, h);
    if (!target) return nullptr;
    unsigned before = renderer()->getDrawCallCount();
    target->beginWithClear(0, 0, 0, 0);
    target->renderNode(node);
    target->end();
    if (drawCalls) *drawCalls = renderer()->getDrawCallCount() - before;
    Image* image = target->newImage(true);
    if (image) image->autorelease();
    return image;
}

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name) {
    if (!actual) return ::testing::AssertionFailure() << "nothing rendered";
    std::string goldenPath = fixture(name + ".png");
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        actual->saveToPNG(goldenPath, 9, true);
        return ::testing::AssertionSuccess();
    }
    Image* golden = Image::create();
    if (!golden->initWithImageFile(goldenPath, false) || golden->getWidth() != actual->getWidth() ||
        golden->getHeight() != actual->getHeight()) {
        actual->saveToPNG(name + ".actual.png", 6, true);
        return ::testing::AssertionFailure() << "no golden of the same size at " << goldenPath;
    }
    Image* diff = Image::create();
    diff->initWithColor(actual->getWidth(), actual->getHeight(), Color4B(0, 0, 0, 255));
    int bad = 0, worst = 0;
    for (int y = 0; y < actual->getHeight(); ++y) {
        for (int x = 0; x < actual->getWidth(); ++x) {
            Color4B a = actual->getPixel(x, y), g = golden->getPixel(x, y);
            int d = std::max(std::max(std::abs(a.r - g.r), std::abs(a.g - g.g)),
                             std::max(std::abs(a.b - g.b), std::abs(a.a - g.a)));
            worst = std::max(worst, d);
            if (d > kTolerance) {
                ++bad;
                diff->setPixel(x, y, Color4B(255, 0, 0, 255));
            }
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    actual->saveToPNG(name + ".actual.png", 6, true);
    diff->saveToPNG(name + ".diff.png", 6, true);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels beyond " << kTolerance << " (worst " << worst << "); wrote "
           << name << ".actual.png and .diff.png";
}

class SkeletonRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!renderer()) GTEST_SKIP() << "no headless GL";
        // Pictures cached by GL-less tests earlier in the run have no GL name.
        TextureCache::getInstance()->removeAllTextures();
    }
    AutoreleasePool pool_;
};

TEST_F(SkeletonRenderTest, PosedFixtureMatchesItsGolden) {
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(fixture("fixture.json"), fixture("fixture.atlas"));
    ASSERT_NE(node, nullptr);
    node->setPosition(22, 12);
    node->setScale(1.5f);
    node->setAnimation(0, "wave", false);
    node->update(0.25f);  // arm raised 45 degrees, body moved and fading to three quarters
    unsigned drawCalls = 0;
    Image* image = render(node, 64, 64, &drawCalls);
    EXPECT_TRUE(matchesGolden(image, "posed_fixture"));
    EXPECT_EQ(drawCalls, 1u) << "three slots on one page are one batch";

    // The body's top half is red; at three quarters of its colour, premultiplied.
    ASSERT_NE(image, nullptr);
    Color4B body = image->getPixel(22, 63 - 12 - 18);
    EXPECT_NEAR(body.r, 143, 3);
    EXPECT_NEAR(body.a, 191, 3);
}

TEST_F(SkeletonRenderTest, OneDrawCallPerRunOfSlotsOnTheSamePage) {
    Image* white = Image::create();
    white->initWithColor(8, 8, Color4B(255, 255, 255, 255));
    auto* first = new Texture2D();
    auto* second = new Texture2D();
    ASSERT_TRUE(first->initWithImage(white));
    ASSERT_TRUE(second->initWithImage(white));
    // Pages named after registered textures take those, not files.
    ASSERT_TRUE(_addSlotAttachmentTexture("page-one", first));
    ASSERT_TRUE(_addSlotAttachmentTexture("page-two", second));
    EXPECT_FALSE(_addSlotAttachmentTexture("page-one", second)) << "a taken name is kept";
    auto atlas = Atlas::createFromText(
        "\npage-one\na\n  xy: 0, 0\n  size: 8, 8\n\npage-two\nb\n  xy: 0, 0\n  size: 8, 8\n", "");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getPages()[0]->texture, first);
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the page holds its texture";
    _clearSlotAttachmentTexture();
    EXPECT_EQ(_getSlotAttachmentTexture("page-one"), nullptr);

    SkeletonJson reader(*atlas);
    auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "s1", "bone": "root", "attachment": "a"}, {"name": "s2", "bone": "root", "attachment": "a"},
                  {"name": "s3", "bone": "root", "attachment": "b"}, {"name": "s4", "bone": "root", "attachment": "a"}],
        "skins": {"default": {"s1": {"a": {}}, "s2": {"a": {"x": 8}}, "s3": {"b": {"x": 16}}, "s4": {"a": {"x": 24}}}}})");
    ASSERT_TRUE(data) << reader.getError();
    SkeletonNode* node = SkeletonNode::createWithData(data.get());
    ASSERT_NE(node, nullptr);
    node->setPosition(8, 8);
    // With one texture a batch: page one, page two, page one again; the renderer's
    // texture slots hold both pages in one batch.
    for (bool slots : {false, true}) {
        renderer()->setTextureSlotsEnabled(slots);
        unsigned drawCalls = 0;
        render(node, 64, 16, &drawCalls);
        EXPECT_EQ(drawCalls, slots ? 1u : 3u) << (slots ? "in slots" : "one texture a batch");
    }
    pool_.drain();  // the node goes before the data it was made on

    atlas.reset();
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    second->release();
}

}  // namespace
