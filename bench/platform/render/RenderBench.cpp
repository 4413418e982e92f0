// Rendering costs on headless GL (llvmpipe): frame time for 1 000 and 5 000
// sprites with batching on and off (draw calls reported as a counter), texture
// upload of a 1024² picture, and encoding a 1536 × 2048 capture as PNG (fast level
// against zlib's default, in the same run) and as JPEG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/DemoScene.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Holds the headless view and renderer that the benchmarks here share. When the view cannot be
// created the constructor returns early and renderer stays null, so a benchmark must test renderer
// before it draws.
struct GL {
    EGLHeadlessView* view = nullptr;
    GLRenderer* renderer = nullptr;
    GL() {
        // The last argument, 0, keeps a value already set in the environment, so a run can choose
        // another driver set-up. Both variables have to be in place before the view starts EGL.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setStderrLogLevel(LogPriority::Warn);
        AutoreleasePool pool;
        view = EGLHeadlessView::create(768, 1024);
        if (!view) return;
        // The pool closes with this constructor, so the view needs a reference of its own to live
        // on.
        view->retain();
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        renderer = new GLRenderer(view);
    }
};

// Built on the first call and never deleted, so no GL teardown runs during static destruction. A
// failed set-up is kept as well and is not tried again.
GL& gl() {
    static GL* instance = new GL();
    return *instance;
}

// The texture comes back autoreleased: the caller needs an open pool, and must retain the texture
// to use it after that pool closes.
Texture2D* makeTexture(int w, int h, const Color4B& c) {
    Image* image = Image::create();
    image->initWithColor(w, h, c);
    Texture2D* t = new Texture2D();
    t->initWithImage(image);
    t->autorelease();
    return t;
}

// A capture-like picture: the demo scene drawn at 1536 × 2048.
Image* captureImage() {
    // Only a finished picture is cached. After a null result the next call draws again.
    static Image* capture = nullptr;
    if (capture) return capture;
    AutoreleasePool pool;
    Scene* scene = createDemoScene(Size(768, 1024));
    RenderTexture* rt = RenderTexture::create(1536, 2048);
    if (!scene || !rt) return nullptr;
    // Scaling by 2 about the (0, 0) anchor maps the 768 × 1024 scene exactly onto the 1536 × 2048
    // target; another anchor would shift it.
    scene->setScale(2);
    scene->setAnchorPoint(Point(0, 0));
    rt->beginWithClear(0, 0, 0, 1);
    rt->renderNode(scene);
    rt->end();
    capture = rt->newImage(true);
    return capture;
}

void BM_FrameSprites(benchmark::State& state) {
    GL& g = gl();
    if (!g.renderer) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool batched = state.range(1) != 0;
    AutoreleasePool pool;
    Texture2D* texture = makeTexture(16, 16, Color4B(255, 128, 0, 200));
    Node* scene = Node::create();
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // Fixed strides scatter the sprites the same way in every run, so batched and unbatched
        // frames draw the same picture. For i = 30, x is 1110 % 768 = 342 and y is 2730 % 1024 =
        // 682.
        s->setPosition(float((i * 37) % 768), float((i * 91) % 1024));
        s->setRotation(float(i % 360));
        scene->addChild(s);
    }
    g.renderer->setBatchingEnabled(batched);
    unsigned drawCalls = 0;
    for (auto _ : state) {
        g.renderer->beginFrame();
        scene->visit(g.renderer, AffineTransform::identity());
        g.renderer->endFrame();
        // Read after endFrame, so draws issued while the frame closes are counted too. The value
        // is overwritten on each pass: the counter shows the last frame, not a sum.
        drawCalls = g.renderer->getDrawCallCount();
        g.view->swapBuffers();  // waits for the rasteriser: the whole frame is measured
    }
    // The renderer is shared through gl(), so batching goes back on for whatever runs next.
    g.renderer->setBatchingEnabled(true);
    state.counters["draw_calls"] = drawCalls;
    state.counters["sprites"] = count;
}
// Wall time is used because llvmpipe rasterises on worker threads, whose work the main thread's
// CPU time leaves out.
BENCHMARK(BM_FrameSprites)
    ->ArgNames({"sprites", "batched"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextureUpload1024(benchmark::State& state) {
    GL& g = gl();
    if (!g.renderer) {
        state.SkipWithError("no headless GL");
        return;
    }
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(1024, 1024, Color4B(10, 200, 30, 255));
    for (auto _ : state) {
        // A new texture on each pass makes its creation part of the measured cost, while the
        // source picture is reused.
        Texture2D* t = new Texture2D();
        t->initWithImage(image);
        g.view->swapBuffers();
        t->release();
    }
    // One pass counts 1024 × 1024 × 4 = 4 194 304 bytes, so 512 passes already exceed a 32-bit
    // int; hence the cast before multiplying.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * 4);
}
BENCHMARK(BM_TextureUpload1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeCapturePNG(benchmark::State& state) {
    // Called for its effect: captureImage draws into a render texture but does not set up GL
    // itself.
    gl();
    Image* capture = captureImage();
    if (!capture) {
        state.SkipWithError("no capture");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh vector for each pass keeps the growth of the output buffer in the measurement.
        std::vector<uint8_t> out;
        capture->encodePNG(out, level, true);
        bytes = out.size();
    }
    state.counters["file_kb"] = double(bytes) / 1024;
}
// For zlib, 1 is the fastest level and -1 asks for its default.
BENCHMARK(BM_EncodeCapturePNG)->ArgName("level")->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

void BM_EncodeCaptureJPEG(benchmark::State& state) {
    gl();
    Image* capture = captureImage();
    if (!capture) {
        state.SkipWithError("no capture");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out;
        capture->encodeJPEG(out, static_cast<int>(state.range(0)));
        bytes = out.size();
    }
    state.counters["file_kb"] = double(bytes) / 1024;
}
BENCHMARK(BM_EncodeCaptureJPEG)->ArgName("quality")->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
