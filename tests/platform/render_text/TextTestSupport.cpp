/*
 * Draws a node off screen and reads the picture back, and gives tests the means to judge it and to
 * keep their files. The drawing uses the view and renderer shared with the other rendering tests,
 * so renderNode sets size, design resolution and clear colour again on each call.
 */
#include "TextTestSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/scene/Node.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/support/GoldenImage.h"

using namespace platform;

namespace texttest {

Image* renderNode(Node* node, int w, int h, const Color4F& clear) {
    GLRenderer* r = rendertest::renderer();
    // Without a renderer the answer is null, so callers must check the image before using it.
    if (!r) return nullptr;
    EGLHeadlessView* view = rendertest::view();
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
    return goldentest::matchesGolden(actual, "text/" + name, tolerance);
}

// The right and bottom edges are excluded: 0, 0, 6, 6 covers 36 pixels. Channels 0 to 2 are red,
// green and blue; other values read alpha.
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
    // mkdir makes one level at a time, so the parent comes first.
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
