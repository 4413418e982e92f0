#include "TextTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace texttest {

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

GLRenderer* renderer() {
    GL& g = gl();
    if (g.renderer) {
        g.view->makeCurrent();
        g.renderer->makeCurrent();
    }
    return g.renderer;
}

Image* renderNode(Node* node, int w, int h, const Color4F& clear) {
    GLRenderer* r = renderer();
    if (!r) return nullptr;
    EGLHeadlessView* view = gl().view;
    if (view->getFrameSize().width != w || view->getFrameSize().height != h)
        view->setFrameSize(float(w), float(h));
    view->setDesignResolutionSize(float(w), float(h), ResolutionPolicy::ExactFit);
    r->setClearColor(clear);
    r->beginFrame();
    node->visit(r, AffineTransform::identity());
    r->endFrame();
    return view->readFrame();  // already autoreleased
}

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name, int tolerance) {
    if (!actual) return ::testing::AssertionFailure() << "no image rendered for " << name;
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    std::string goldenPath = std::string(source ? source : ".") + "/tests/golden/text/" + name + ".png";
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
            int d = std::max(std::max(std::abs(a.r - g.r), std::abs(a.g - g.g)),
                             std::max(std::abs(a.b - g.b), std::abs(a.a - g.a)));
            worst = std::max(worst, d);
            if (d > tolerance) {
                if (bad++ == 0) firstX = x, firstY = y;
                diff->setPixel(x, y, Color4B(255, 0, 0, 255));
            } else if (d > 0) {
                diff->setPixel(x, y, Color4B(64, 64, 64, 255));
            }
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    actual->saveToPNG(name + ".actual.png", 6, true);
    diff->saveToPNG(name + ".diff.png", 6, true);
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels beyond tolerance " << tolerance
                                         << " (worst " << worst << "), first at (" << firstX << "," << firstY
                                         << "); wrote " << name << ".actual.png and " << name << ".diff.png";
}

long channelSum(Image* image, int channel, int x0, int y0, int x1, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color4B c = image->getPixel(x, y);
            sum += channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
        }
    return sum;
}

std::string scratchDir(const std::string& name) {
    const char* build = std::getenv("VELMORA_BUILD_DIR");
    std::string dir = std::string(build ? build : "/tmp") + "/test-scratch";
    mkdir(dir.c_str(), 0755);
    dir += "/" + name;
    mkdir(dir.c_str(), 0755);
    return dir + "/";
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace texttest
