/*
 * Supplies the scene, the GL surface and the folders that the capture tests share, with helpers
 * that read pixels, files and folder listings back. One headless host is made on first use and
 * serves SetUp, glAvailable and drawFrame; when it cannot be made, glAvailable answers false and
 * REQUIRE_CAPTURE_GL skips the test. SetUp and TearDown both release the held capture, so that no
 * picture passes from one test to the next.
 */
#include "CaptureFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/data/FileUtils.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/RenderHost.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace {

// A null result is remembered too: when the host cannot be created, later calls answer null
// without trying again.
RenderHost* surface() {
    // Kept for the whole run: the driver stays loaded and the director keeps the view.
    static RenderHost* host = [] {
        std::unique_ptr<RenderHost> made =
            RenderHost::createHeadless(capturetest::kFrameWidth, capturetest::kFrameHeight);
        // NoBorder takes the larger of 320 ÷ 768 and 512 ÷ 1024, which is 0.5. So 320 pixels show
        // 640 of the 768 points, and 64 points are hidden on the left and on the right.
        if (made) made->getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        return made.release();
    }();
    return host;
}

}  // namespace

namespace capturetest {

Node* markedScene() {
    Layer* scene = Layer::create();
    scene->setContentSize(Size(768, 1024));
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 768, 1024));
    struct Square {
        Color4B colour;
        Point at;
    };
    // The squares go in after the red layer to lie on top of it. Blue covers x 640 to 704 and y
    // 960 to 1024, ending at the visible corner; white covers x 0 to 64, ending where the visible
    // part begins.
    for (const Square& s :
         {Square{Color4B(0, 255, 0, 255), Point(64, 0)}, Square{Color4B(0, 0, 255, 255), Point(640, 960)},
          Square{Color4B(255, 255, 255, 255), Point(0, 480)}}) {
        LayerColor* square = LayerColor::create(s.colour, 64, 64);
        square->setPosition(s.at);
        scene->addChild(square);
    }
    return scene;
}

Color4B colourAt(const Image* image, float fx, float fy) {
    // Scaling by width − 1 and rounding keeps both ends inside the picture: at width 320, a
    // fraction of 0.5 gives column 160 and 1.0 gives 319.
    int x = static_cast<int>(fx * (image->getWidth() - 1) + 0.5f);
    int y = static_cast<int>(fy * (image->getHeight() - 1) + 0.5f);
    return image->getPixel(x, y);
}

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name, int tolerance) {
    if (!actual) return ::testing::AssertionFailure() << "no picture for " << name;
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    const std::string golden = std::string(source ? source : ".") + "/tests/golden/capture/" + name + ".png";
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden, and such a run succeeds without comparing
    // anything.
    if (update && std::string(update) == "1") {
        if (!actual->saveToPNG(golden, 9, true))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    Image* expected = Image::create();
    // The load is tested first, so the sizes are read only from a picture that was decoded. The
    // pixel loop below relies on both sizes being equal.
    if (!expected->initWithImageFile(golden, /*premultiply=*/false) ||
        expected->getWidth() != actual->getWidth() || expected->getHeight() != actual->getHeight()) {
        actual->saveToPNG(name + ".actual.png", 6, true);
        return ::testing::AssertionFailure() << "no golden " << golden << " of the picture's size";
    }
    int bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->getHeight(); ++y)
        for (int x = 0; x < actual->getWidth(); ++x)
            if (!near(actual->getPixel(x, y), expected->getPixel(x, y), tolerance) && bad++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (bad == 0) return ::testing::AssertionSuccess();
    actual->saveToPNG(name + ".actual.png", 6, true);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels differ, the first at (" << firstX << ", " << firstY << "): "
           << near(actual->getPixel(firstX, firstY), expected->getPixel(firstX, firstY), tolerance).message();
}

Image* drawFrame(Scene* scene) {
    RenderHost* host = surface();
    if (!host) return nullptr;
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->stepFrame(1.0f / 60);
    Image* frame = static_cast<EGLHeadlessView*>(host->getView())->readFrame();
    if (frame) frame->retain();  // the reset below drains the pool
    // The shared host outlives this reset, so its view and renderer are handed to the director
    // again before the next frame or capture. The autorelease at the end balances the retain
    // above.
    Director::resetForTests();
    director->setOpenGLView(host->getView());
    director->setRenderer(host->getRenderer());
    if (frame) frame->autorelease();
    return frame;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace capturetest

bool CaptureTest::glAvailable() {
    return surface() != nullptr;
}

void CaptureTest::SetUp() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    dir_ = (std::filesystem::temp_directory_path() /
            ("velmora-capture-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
               .string();
    albumDir_ = dir_ + "/album";
    std::filesystem::create_directories(albumDir_);
    host_.setAnswer(40, dir_ + "/");
    host_.setAnswer(5, albumDir_);
    if (RenderHost* host = surface()) {
        host->getView()->makeCurrent();
        host->getRenderer()->makeCurrent();
    }
    QZUtils::releaseLastScreenShot();
}

void CaptureTest::TearDown() {
    QZUtils::releaseLastScreenShot();
    // The hook lives in the shared FileUtils, so one left set would act on the writes of later
    // tests.
    FileUtils::getInstance()->setBeforeRenameHookForTests(nullptr);
    // VELMORA_KEEP_CAPTURES=1 keeps the pictures a test wrote, to look at them.
    if (std::getenv("VELMORA_KEEP_CAPTURES")) {
        std::printf("pictures kept in %s\n", dir_.c_str());
        return;
    }
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
}
