/*
 * Gives the rendering tests one shared GL context, generated textures and off-screen drawing. The
 * view and renderer are made together on the first call to view() or renderer() and stay in one
 * static that both read. Textures are filled as images on the CPU first; drawn nodes are read back
 * as images. Both come back autoreleased, so a caller needs a pool of its own and must retain what
 * should outlive it.
 */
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
#include "tests/support/GoldenImage.h"

using namespace platform;

namespace rendertest {

namespace {
struct GL {
    EGLHeadlessView* view = nullptr;
    GLRenderer* renderer = nullptr;
    GL() {
        // This pool ends with the constructor, so the view needs the retain below to outlive it.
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
    // A renderer exists only if the view does, so the view needs no check of its own. Both are
    // made current on each call because another test may have switched contexts.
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
            // Integer halves: at width 5 columns 0 and 1 are left, 2 to 4 right.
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

Image* quarterShot(Node* scene, const Color4F& clear) {
    scene->setScale(0.25f);
    scene->setAnchorPoint(Point(0, 0));
    scene->setPosition(0, 0);
    Image* image = renderToImage(scene, 192, 256, clear);
    // Sets 1 whatever the scale was before; anchor and position stay at the origin.
    scene->setScale(1.0f);
    return image;
}

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name, int tolerance) {
    return goldentest::matchesGolden(actual, name, tolerance);
}

}  // namespace rendertest
