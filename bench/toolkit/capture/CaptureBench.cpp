// Taking a photo of a 1536 × 2048 screen (the 768 × 1024 design at two pixels a
// point) on headless GL: the capture alone (draw, read back, texture), the JPEG
// save alone (PNG beside it), and capture plus JPEG save as the album save does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/RenderHost.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Layer.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

// Exactly twice the 768 × 1024 design in each direction; BM_Capture fails if the captured picture
// has another size.
constexpr int kWidth = 1536;
constexpr int kHeight = 2048;

// The host is created once and released from its unique_ptr, so it is never destroyed. A failed
// creation is kept as null, and callers must test for that. Each call makes the context current
// again.
RenderHost* surface() {
    static RenderHost* host = [] {
        std::unique_ptr<RenderHost> made = RenderHost::createHeadless(kWidth, kHeight);
        if (made) made->getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        return made.release();
    }();
    if (host) {
        host->getView()->makeCurrent();
        host->getRenderer()->makeCurrent();
    }
    return host;
}

// Something like a salon picture for the encoder: smooth colour ramps with grain,
// a few translucent pictures over a background.
Node* photoScene() {
    // Built on the first call and shared by all the benchmarks. It uploads a texture and uses
    // autoreleased objects, so call surface() first and have a pool open.
    static Node* scene = [] {
        Layer* root = Layer::create();
        root->setContentSize(Size(768, 1024));
        root->addChild(LayerGradient::create(Color4B(240, 200, 220, 255), Color4B(90, 140, 230, 255)));
        Image* picture = Image::create();
        picture->initWithColor(512, 512, Color4B(0, 0, 0, 0));
        // The fixed seed gives the same grain in each run, which keeps file sizes and encoding
        // times comparable.
        std::mt19937 random(7);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                int dx = x - 256, dy = y - 256;
                // Keeps a disc of radius 250 around the centre. The pixels outside stay fully
                // transparent.
                if (dx * dx + dy * dy > 250 * 250) continue;
                // Grain runs from 0 to 23, so red stays within 180 to 203. Inside the disc x is at
                // most 506, so green reaches at most 168 + 23 = 191 and no channel overflows its
                // byte.
                uint8_t grain = static_cast<uint8_t>(random() % 24);
                picture->setPixel(
                    x, y,
                    Color4B(static_cast<uint8_t>(180 + grain), static_cast<uint8_t>(x / 3 + grain),
                            static_cast<uint8_t>(y / 3), 230));
            }
        // The pixels above are written with straight alpha, so this must follow the loop and
        // precede the upload. At alpha 230 a red of 203 becomes about 183.
        picture->premultiplyAlpha();
        Texture2D* texture = new Texture2D();
        texture->initWithImage(picture);
        for (int i = 0; i < 6; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            // The sprites run diagonally and grow: the first is at (120, 200) at half size, the
            // sixth at (670, 800) at full size, turned by 75 degrees.
            sprite->setPosition(Point(120.0f + 110 * i, 200.0f + 120 * i));
            sprite->setRotation(15.0f * i);
            sprite->setScale(0.5f + 0.1f * i);
            root->addChild(sprite);
        }
        // Gives up the reference from new, now that the sprites hold the texture.
        texture->release();
        root->retain();  // kept for the whole run
        return root;
    }();
    return scene;
}

// The process id in the name keeps two runs at the same time from writing to the same file.
std::string outputPath(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("velmora-capture-bench-" + std::to_string(::getpid()) + extension))
        .string();
}

void BM_Capture(benchmark::State& state) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        // The pool closes after each pass. Without it the autoreleased results would pile up, at
        // 1536 × 2048 × 4 bytes, about 12.6 MB, for one picture.
        AutoreleasePool pool;
        benchmark::DoNotOptimize(QZUtils::captureScreen(photoScene(), true));
    }
    // QZUtils keeps the last capture, so the size can be checked once after the loop, outside the
    // timing.
    Image* image = QZUtils::getLastScreenShotImage();
    if (!image || image->getWidth() != kWidth || image->getHeight() != kHeight)
        state.SkipWithError("the capture is not 1536 x 2048");
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // Drops the kept picture so it does not stay in memory during the next benchmark.
    QZUtils::releaseLastScreenShot();
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Captures once before the loop and then saves that same picture over the same path, so only
// encoding and writing are timed.
void BM_Save(benchmark::State& state, const char* extension) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    AutoreleasePool pool;
    QZUtils::captureScreen(photoScene(), true);
    const std::string path = outputPath(extension);
    // The extension also picks the encoder: ".jpg" saves as JPEG, anything else as PNG.
    const bool jpeg = std::string(extension) == ".jpg";
    for (auto _ : state) {
        if (!QZUtils::saveLastScreenShot(path.c_str(), jpeg, false)) state.SkipWithError("the save failed");
    }
    std::error_code error;
    // With the error_code overloads a missing file does not throw. The size must be read before
    // the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, error));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    std::filesystem::remove(path, error);
    QZUtils::releaseLastScreenShot();
}
// Wall time also covers waiting for the disk, which CPU time leaves out.
BENCHMARK_CAPTURE(BM_Save, Jpeg, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, Png, ".png")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureAndSaveJpeg(benchmark::State& state) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::string path = outputPath(".jpg");
    for (auto _ : state) {
        AutoreleasePool pool;
        // Each pass takes a new photo and saves it, since saveLastScreenShot writes whatever was
        // captured last; the order of the two calls matters.
        QZUtils::captureScreen(photoScene(), true);
        if (!QZUtils::saveLastScreenShot(path.c_str(), true, false)) state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    std::error_code error;
    // VELMORA_KEEP_CAPTURES=1 keeps the photo, to look at it.
    if (std::getenv("VELMORA_KEEP_CAPTURES"))
        std::printf("photo kept in %s\n", path.c_str());
    else
        std::filesystem::remove(path, error);
    // Runs whether or not the file is kept, since it concerns only the picture in memory.
    QZUtils::releaseLastScreenShot();
}
BENCHMARK(BM_CaptureAndSaveJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
