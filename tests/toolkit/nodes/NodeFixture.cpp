/*
 * Writes the test pictures to disk, then builds a running scene before each test and takes it down
 * afterwards. SetUp and TearDown both reset state that outlives a single test: the Director, the
 * clock and the two QZBase statics. Touches and time pass straight through to TouchDriver, and a
 * Recorder attached with listenTo() logs the events that come back, for count() to tally. Pictures
 * are looked up by relative name, so the search path must be in place before a test creates its
 * first node.
 */
#include "NodeFixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/TouchDispatcher.h"
#include "tests/support/DesignView.h"

using namespace platform;

namespace nodetest {

namespace {

struct Picture {
    const char* name;
    int w, h;
    Color4B color;
};

const Picture kPictures[] = {
    {"base/none.png", 2, 2, Color4B(0, 0, 0, 0)},
    {"pic/a.png", 10, 20, Color4B(255, 0, 0, 255)},
    {"pic/a_s.png", 12, 22, Color4B(0, 255, 0, 255)},
    {"pic/a_d.png", 14, 24, Color4B(90, 90, 90, 255)},
    {"pic/b.png", 16, 8, Color4B(0, 0, 255, 255)},
    {"ani/f001.png", 4, 4, Color4B(255, 255, 0, 255)},
    {"ani/f002.png", 4, 4, Color4B(0, 255, 255, 255)},
    {"tile/t.png", 8, 6, Color4B(255, 0, 255, 255)},
    {"base/frameleft.png", 4, 4, Color4B(255, 255, 255, 255)},
};

std::string makeFolder() {
    // The process id in the folder name keeps test processes that run side by side from
    // overwriting each other's pictures.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmora-nodes-" + std::to_string(::getpid()));
    for (const Picture& p : kPictures) {
        std::filesystem::path file = dir / p.name;
        std::filesystem::create_directories(file.parent_path());
        AutoreleasePool pool;
        Image* image = Image::create();
        image->initWithColor(p.w, p.h, p.color, false);
        EXPECT_TRUE(image->saveToPNG(file.string())) << file;
    }
    return dir.string() + "/";
}

}  // namespace

const std::string& pictureFolder() {
    static const std::string folder = makeFolder();
    return folder;
}

Texture2D* textureOf(const char* name) {
    return TextureCache::getInstance()->addImage(name);
}

void Recorder::listenTo(QZBase* node) {
    node->setOnClick(this, callfuncND_selector(Recorder::click));
    node->setOnTouchEnded(this, callfuncND_selector(Recorder::touchEnded));
}

int Recorder::count(const char* name) const {
    int n = 0;
    for (const std::string& line : log)
        n += line == name;
    return n;
}

void NodeFixture::SetUp() {
    pool_ = std::make_unique<AutoreleasePool>();
    Director::resetForTests();
    Clock::useManual(1000000);
    // The static runs its initializer once per process, so the folder is not added to the search
    // path again for each test. The comma expression only gives the call a value to store.
    static const bool searched = (FileUtils::getInstance()->addSearchPath(pictureFolder(), true), true);
    (void)searched;
    testsupport::useDesignView();
    scene_ = Scene::create();
    director()->runWithScene(scene_);
    director()->stepFrame(0);
    // -1 means that no touch holds the claim. An id left over from an earlier test could block the
    // touches of this one.
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    // Made with new and not autoreleased, so the fixture owns this reference until TearDown
    // releases it.
    recorder_ = new Recorder();
}

void NodeFixture::TearDown() {
    touches_.releaseTouches();
    Director::resetForTests();
    // Background decoding has to finish before the cache goes, or a late picture would arrive for
    // a cache that no longer exists.
    TextureCache::getInstance()->waitForAsyncDecoding();
    TextureCache::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    recorder_->release();
    Clock::useWall();
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    // The pool goes last, so autoreleased objects that no scene holds live through the resets
    // above.
    pool_.reset();
}

void NodeFixture::step(float seconds) {
    touchtest::TouchDriver::step(seconds);
}

void NodeFixture::run(float seconds) {
    touchtest::TouchDriver::run(seconds);
}

Touch* NodeFixture::down(int id, float x, float y) {
    return touches_.down(id, x, y);
}

void NodeFixture::move(Touch* touch, float x, float y) {
    touches_.move(touch, x, y);
}

void NodeFixture::up(Touch* touch) {
    touches_.up(touch);
}

}  // namespace nodetest
