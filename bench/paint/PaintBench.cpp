// Painting on a 512 × 512 canvas on headless GL: a 500-point line of dabs drawn one
// at a time and in batches, an undo snapshot (read-back) and its restore, and a
// whole smoothed finger stroke. The brush is a soft 8 × 8 disc made here.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "paint/QZCanvas.h"
#include "paint/QZPen.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Touch.h"

using namespace platform;

namespace {

constexpr int kSide = 512;

// The setup in the lambda runs once, and a failed attempt leaves null for the rest of the run.
// Later calls just make the view and renderer current again, so a benchmark calls this before it
// creates a canvas.
RenderHost* surface() {
    static RenderHost* host = [] {
        std::unique_ptr<RenderHost> made = RenderHost::createHeadless(64, 64);
        if (!made) return static_cast<RenderHost*>(nullptr);
        static NullLogSink quiet;  // the undo history logs every snapshot
        setLogSink(&quiet);
        // The process id in the name keeps two runs at the same time from writing the same
        // brush.png.
        std::string dir =
            (std::filesystem::temp_directory_path() / ("velmora-paint-bench-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(dir);
        Image* brush = Image::create();
        brush->initWithColor(8, 8, Color4B(0, 0, 0, 0));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Distance from the disc's centre, which lies between pixels 3 and 4, as a
                // fraction of the radius 4. Pixel (3, 3) gives about 0.18 and alpha 247, pixel (0,
                // 3) about 0.88 and alpha 55. A corner gives about 1.24, and the test for d >= 1
                // makes it 0 before a negative value could reach the unsigned cast.
                float d = std::hypot(x - 3.5f, y - 3.5f) / 4.0f;
                uint8_t a = d >= 1 ? 0 : static_cast<uint8_t>(255 * (1 - d * d));
                brush->setPixel(x, y, Color4B(255, 255, 255, a));
            }
        brush->saveToPNG(dir + "/brush.png");
        // makeCanvas() names the brush without a folder, so this directory has to be searchable
        // before the first pen is made.
        FileUtils::getInstance()->addSearchPath(dir);
        // Ownership leaves the unique_ptr here: the host is never destroyed and serves all the
        // benchmarks until the process ends.
        return made.release();
    }();
    if (host) {
        host->getView()->makeCurrent();
        host->getRenderer()->makeCurrent();
    }
    return host;
}

// The caller owns the reference retained here and gives it back with release() when its loop is
// over.
QZCanvas* makeCanvas() {
    QZCanvas* canvas = QZCanvas::create();
    canvas->retain();
    canvas->setCanvasSize(kSide, kSide);
    QZPen* pen = QZPen::create("brush.png");
    pen->setPenSize(3, 0);
    pen->setPenColor(Color3B(200, 40, 90), 0);
    pen->setDrawStep(2);
    canvas->setPen(pen);
    return canvas;
}

// Waits for the GPU so each iteration pays for its own drawing.
void finish() {
    // glFinish waits only for commands already given to GL, so what the renderer still holds has
    // to be flushed first.
    if (GLRenderer* r = GLRenderer::current()) r->flush();
    glFinish();
}

void BM_LineOfDabs(benchmark::State& state) {
    if (!surface()) return state.SkipWithError("no headless GL");
    AutoreleasePool pool;
    const bool batch = state.range(0) != 0;
    QZCanvas* canvas = makeCanvas();
    for (auto _ : state) {
        canvas->beginDraw();
        // The batch opens and closes inside the beginDraw/endDraw pair; both variants draw the
        // same line, so their difference is the cost of batching alone.
        if (batch) canvas->beginBatch();
        canvas->drawLine(Point(6, 6), Point(506, 6));  // 251 dabs
        if (batch) canvas->endBatch();
        canvas->endDraw();
        finish();
    }
    // 500 points at the pen's draw step of 2 make 250 gaps and so 251 dabs. Changing the end
    // points or the step means changing this number too.
    state.SetItemsProcessed(state.iterations() * 251);
    canvas->release();
}
BENCHMARK(BM_LineOfDabs)->Arg(0)->Arg(1)->ArgName("batch")->Unit(benchmark::kMicrosecond);

void BM_BezierCurve(benchmark::State& state) {
    if (!surface()) return state.SkipWithError("no headless GL");
    AutoreleasePool pool;
    QZCanvas* canvas = makeCanvas();
    for (auto _ : state) {
        canvas->beginDraw();
        canvas->beginBatch();
        // The third point lies outside the canvas, but the curve itself stays inside: halfway
        // along it passes (251.25, 213.75).
        canvas->drawBezier(Point(10, 10), Point(100, 500), Point(400, -100), Point(500, 500));
        canvas->endBatch();
        canvas->endDraw();
        finish();
    }
    canvas->release();
}
BENCHMARK(BM_BezierCurve)->Unit(benchmark::kMicrosecond);

void BM_UndoSnapshotAndRestore(benchmark::State& state) {
    if (!surface()) return state.SkipWithError("no headless GL");
    AutoreleasePool pool;
    QZCanvas* canvas = makeCanvas();
    canvas->enableUndo(true, 4);
    const bool restore = state.range(0) != 0;
    for (auto _ : state) {
        canvas->pushUndo();
        if (restore) canvas->undo();
        finish();
    }
    // One 512 × 512 image at 4 bytes a pixel is 1,048,576 bytes. It is counted once an iteration,
    // with or without the restore.
    state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
    canvas->release();
}
BENCHMARK(BM_UndoSnapshotAndRestore)->Arg(0)->Arg(1)->ArgName("restore")->Unit(benchmark::kMicrosecond);

// A whole finger stroke of 60 moves with smoothing: the raw line, then its
// corners found and the curve redrawn and merged when the finger lifts.
void BM_SmoothedTouchStroke(benchmark::State& state) {
    if (!surface()) return state.SkipWithError("no headless GL");
    AutoreleasePool pool;
    QZCanvas* canvas = makeCanvas();
    canvas->setTouchDrawEnabled(true, false, true, false);
    for (auto _ : state) {
        Touch* touch = Touch::create(1, Point(20, 256));
        canvas->onTouchBegan(touch);
        for (int i = 1; i <= 60; ++i) {
            // x runs from 28 to 500 in steps of 8 and y swings between 136 and 376 over a little
            // more than two waves, so the whole stroke stays on the canvas.
            touch->moveTo(Point(20.0f + 8 * i, 256 + 120 * std::sin(i * 0.25f)));
            canvas->onTouchMoved(touch);
        }
        canvas->onTouchEnded(touch);
        finish();
        // Lets go of what the stroke autoreleased, so it does not pile up over the iterations; the
        // canvas outlives this through the reference taken in makeCanvas().
        pool.drain();
    }
    canvas->release();
}
BENCHMARK(BM_SmoothedTouchStroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
