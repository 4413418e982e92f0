#include "RenderTestSupport.h"

#include <cstdlib>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace rendertest {

namespace {
struct GL {
    EGLHeadlessView* view = nullptr;
    GLRenderer* renderer = nullptr;
    GL() {
        AutoreleasePool pool;
        view = EGLHeadlessView::create(64, 64);
        if (!view) return;
        view->retain();
        renderer = new GLRenderer(view);
    }
};
GL& gl() {
    static GL* instance = new GL();  // kept for the whole run: the driver stays loaded
    return *instance;
}
}  // namespace

EGLHeadlessView* view() {
    return gl().view;
}
GLRenderer* renderer() {
    GL& g = gl();
    if (g.renderer) {
        g.view->makeCurrent();
        g.renderer->makeCurrent();
    }
    return g.renderer;
}

Texture2D* quadrantTexture(int w, int h) {
    Image* image = Image::create();
    image->initWithColor(w, h, Color4B(255, 255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool left = x < w / 2, top = y < h / 2;
            Color4B c = top ? (left ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                            : (left ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255));
            image->setPixel(x, y, c);
        }
    Texture2D* texture = new Texture2D();
    texture->initWithImage(image);
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

Texture2D* solidTexture(const Color4B& straight, int w, int h) {
    Image* image = Image::create();
    image->initWithColor(w, h, straight, /*premultiplied=*/true);
    Texture2D* texture = new Texture2D();
    texture->initWithImage(image);
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

Image* renderToImage(Node* node, int w, int h, const Color4F& clear) {
    RenderTexture* rt = RenderTexture::create(w, h);
    if (!rt) return nullptr;
    rt->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    rt->renderNode(node);
    rt->end();
    Image* image = rt->newImage(true);
    if (image) image->autorelease();
    return image;
}

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name, int tolerance) {
    if (!actual) return ::testing::AssertionFailure() << "no image rendered for " << name;
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    std::string goldenPath = std::string(source ? source : ".") + "/tests/golden/" + name + ".png";
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        actual->saveToPNG(goldenPath, 9, true);
        return ::testing::AssertionSuccess() << "golden written: " << goldenPath;
    }
    Image* golden = Image::create();
    if (!golden->initWithImageFile(goldenPath, /*premultiply=*/false)) {
        actual->saveToPNG(name + ".actual.png", 6, true);
        return ::testing::AssertionFailure() << "no golden " << goldenPath << " (actual written)";
    }
    if (golden->getWidth() != actual->getWidth() || golden->getHeight() != actual->getHeight()) {
        actual->saveToPNG(name + ".actual.png", 6, true);
        return ::testing::AssertionFailure()
               << name << ": size " << actual->getWidth() << "x" << actual->getHeight()
               << " but the golden is " << golden->getWidth() << "x" << golden->getHeight();
    }
    Image* diff = Image::create();
    diff->initWithColor(actual->getWidth(), actual->getHeight(), Color4B(0, 0, 0, 255));
    int worst = 0, bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->getHeight(); ++y)
        for (int x = 0; x < actual->getWidth(); ++x) {
            Color4B a = actual->getPixel(x, y), g = golden->getPixel(x, y);
            int d[4] = {std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b), std::abs(a.a - g.a)};
            int m = std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
            worst = std::max(worst, m);
            if (m > tolerance) {
                if (bad++ == 0) firstX = x, firstY = y;
                diff->setPixel(x, y,
                               Color4B(255, static_cast<uint8_t>(std::min(255, d[1] * 4)),
                                       static_cast<uint8_t>(std::min(255, d[2] * 4)), 255));
            } else if (m > 0) {
                diff->setPixel(x, y, Color4B(64, 64, 64, 255));
            }
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    actual->saveToPNG(name + ".actual.png", 6, true);
    diff->saveToPNG(name + ".diff.png", 6, true);
    Color4B a = actual->getPixel(firstX, firstY), g = golden->getPixel(firstX, firstY);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels beyond tolerance " << tolerance << " (worst " << worst
           << "); first at (" << firstX << "," << firstY << ") actual " << int(a.r) << "," << int(a.g) << ","
           << int(a.b) << "," << int(a.a) << " golden " << int(g.r) << "," << int(g.g) << "," << int(g.b)
           << "," << int(g.a) << "; wrote " << name << ".actual.png and " << name << ".diff.png";
}

}  // namespace rendertest
