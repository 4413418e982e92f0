/*
 * Records what a pen draws, and builds and clears the surroundings in which a paint test runs.
 * RecordingPen notes a call or dab and then hands it on to QZPen, so the real drawing still takes
 * place. PaintTest::SetUp writes the small test brush to a temporary folder that joins the search
 * path. PenTest adds a begun render texture and a pen, and ends that texture before the base
 * tear-down drains the pool.
 */
#include "PaintFixture.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"

namespace fs = std::filesystem;
using namespace platform;

namespace painttest {

RecordingPen* RecordingPen::create(const char* file) {
    auto* pen = new RecordingPen();
    if (!pen->init(file)) {
        pen->release();
        return nullptr;
    }
    pen->autorelease();
    return pen;
}

void RecordingPen::drawLine(const Point& a, const Point& b) {
    ++lines;
    QZPen::drawLine(a, b);
}

void RecordingPen::drawBezier(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    ++beziers;
    QZPen::drawBezier(p0, c1, c2, p1);
}

void RecordingPen::drawQuadraticBezier(const Point& p0, const Point& c, const Point& p1) {
    ++quadratics;
    QZPen::drawQuadraticBezier(p0, c, p1);
}

std::vector<float> RecordingPen::xs() const {
    std::vector<float> out;
    for (const Dab& d : dabs)
        out.push_back(d.position.x);
    return out;
}

// A lone sprite counts as one dab; other nodes are taken as batches, whose visible children must
// be sprites because note casts without a check. A batch with nothing visible still records a
// flush of 0.
void RecordingPen::drawDabs(Node* node) {
    auto note = [this](Node* n) {
        auto* s = static_cast<Sprite*>(n);
        dabs.push_back(Dab{s->getPosition(), s->getRotation(), s->getColor()});
    };
    if (dynamic_cast<Sprite*>(node)) {
        note(node);
    } else {
        size_t shown = 0;
        for (Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            note(child);
            ++shown;
        }
        batchFlushes.push_back(shown);
    }
    QZPen::drawDabs(node);
}

void PaintTest::SetUp() {
    REQUIRE_GL();
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    if (!pack || !fs::exists(fs::path(pack) / kBrush)) GTEST_SKIP() << "no resource pack with the brush";
    tempDir_ = (fs::temp_directory_path() / ("velmora-paint-" + std::to_string(::getpid()))).string();
    fs::create_directories(tempDir_);
    Image* dot = Image::create();
    dot->initWithColor(2, 2, Color4B(255, 255, 255, 255));
    ASSERT_TRUE(dot->saveToPNG(tempDir_ + "/" + kDot));
    FileUtils::getInstance()->setSearchPaths({pack, tempDir_});
    // A fixed seed makes the random colours the same on each run.
    srand48(20261223);
}

void PaintTest::TearDown() {
    // Autoreleased objects go first, while the texture cache and the director are still in place.
    pool_.drain();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::resetForTests();
    Director::resetForTests();
    if (!tempDir_.empty()) {
        std::error_code ignored;
        fs::remove_all(tempDir_, ignored);
    }
}

void PenTest::SetUp() {
    PaintTest::SetUp();
    // A skip in the base returns from the base method only; without this check the set-up would
    // carry on without GL or the brush.
    if (IsSkipped()) return;
    target_ = RenderTexture::create(targetSize_, targetSize_);
    ASSERT_NE(target_, nullptr);
    target_->begin();
    pen_ = RecordingPen::create(kDot);
    ASSERT_NE(pen_, nullptr);
}

void PenTest::TearDown() {
    if (target_ && target_->isDrawing()) target_->end();
    PaintTest::TearDown();
}

QZCanvas* PaintTest::canvas(int w, int h, QZPen* pen) {
    QZCanvas* c = QZCanvas::create();
    c->setCanvasSize(w, h);
    if (pen) c->setPen(pen);
    return c;
}

Image* PaintTest::picture(QZCanvas* canvas) {
    Image* image = canvas->getCanvasImageNew();
    // The caller of getCanvasImageNew owns the image, so it is handed to the pool here.
    if (image) image->autorelease();
    return image;
}

Color4B PaintTest::at(Image* image, int x, int y) {
    // Image rows count from the top: in a picture 32 high, y = 5 reads row 26.
    return image->getPixel(x, image->getHeight() - 1 - y);
}

int PaintTest::paintedPixels(Image* image) {
    int n = 0;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
            if (image->getPixel(x, y).a > 0) ++n;
    return n;
}

}  // namespace painttest
