/*
 * Builds the world a scroll test runs in and drives it by hand. SetUp resets the shared
 * singletons, switches to the manual clock and puts a host layer into a running scene; hstrip and
 * vstrip then fill that host with strips whose callbacks all report to one Events object. Time
 * moves in two separate ways: the touch helpers advance only the clock, while step and run also
 * draw frames, so a glide or spring-back makes no progress until a test calls run. TearDown undoes
 * the shared state in an order that keeps listeners and caches alive as long as something may use
 * them.
 */
#include "ScrollFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/TouchDispatcher.h"
#include "tests/support/DesignView.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace scrolltest {

namespace {

// These relative names serve twice: as file paths below the temporary folder and, through the
// search path, as the names sprites are created with.
const char* const kPictures[] = {"scroll/c0.png", "scroll/c1.png", "scroll/c2.png", "scroll/c3.png",
                                 "scroll/c4.png"};
const Color4B kColors[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                           Color4B(255, 255, 0, 255), Color4B(255, 0, 255, 255)};

// The process id in the folder's name keeps test programs running at the same time from
// overwriting each other's pictures. The returned path ends in a slash, ready to be used as a
// search path.
std::string makeFolder() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmora-scroll-" + std::to_string(::getpid()));
    for (int i = 0; i < 5; ++i) {
        std::filesystem::path file = dir / kPictures[i];
        std::filesystem::create_directories(file.parent_path());
        AutoreleasePool pool;
        Image* image = Image::create();
        image->initWithColor(180, 80, kColors[i], false);
        EXPECT_TRUE(image->saveToPNG(file.string())) << file;
    }
    // The lazy sprites' placeholder, unless the pack brings its own.
    std::filesystem::path none = dir / "base/none.png";
    std::filesystem::create_directories(none.parent_path());
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(2, 2, Color4B(0, 0, 0, 0), false);
    EXPECT_TRUE(image->saveToPNG(none.string()));
    return dir.string() + "/";
}

}  // namespace

const std::string& pictureFolder() {
    // The local static makes the first call write the files; later calls only return the path.
    static const std::string folder = makeFolder();
    return folder;
}

const char* itemPicture(int index) {
    // Index 7 gives c2.png. The index must not be negative, as the remainder would then be
    // negative too.
    return kPictures[index % 5];
}

std::string packFolder() {
    const char* dir = std::getenv("VELMORA_ASSETS_DIR");
    // An unset variable, an empty one and a folder without the page dot picture all count as
    // having no pack.
    if (!dir || !*dir || !std::filesystem::exists(std::filesystem::path(dir) / "dotGray.png")) return "";
    return dir;
}

void Events::listenTo(QZScrollLayer* strip) {
    strip->setOnClick(this, callfuncND_selector(Events::click));
    strip->setOnPageChange(this, scrollpagechanged_selector(Events::pageChanged));
    strip->setOnScrollStoped(this, callfuncN_selector(Events::stopped));
    strip->setOnDragBegan(this, callfuncNDBool_selector(Events::dragBegan));
    strip->setOnDragMoving(this, callfuncND_selector(Events::dragMoving));
    strip->setOnDragEnded(this, callfuncND_selector(Events::dragEnded));
}

void ScrollFixture::SetUp() {
    // Comes first so that every autoreleased object of the test lands in this pool, which TearDown
    // drains last.
    pool_ = std::make_unique<AutoreleasePool>();
    Director::resetForTests();
    Clock::useManual(1000000);
    // The initialiser of a local static runs once per process, so the search paths are not added
    // again for every test.
    static const bool searched = [] {
        FileUtils::getInstance()->addSearchPath(pictureFolder(), true);
        if (!packFolder().empty()) FileUtils::getInstance()->addSearchPath(packFolder() + "/", false);
        return true;
    }();
    (void)searched;
    testsupport::useDesignView();
    scene_ = Scene::create();
    director()->runWithScene(scene_);
    director()->stepFrame(0);
    host_ = QZLayer::create();
    scene_->addChild(host_);
    // These are static members and outlive a test, so a touch or selection left behind by one
    // could change how the next behaves. TearDown clears them as well.
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    events_ = new Events();
}

void ScrollFixture::TearDown() {
    touches_.releaseTouches();
    Director::resetForTests();
    // Decoding still under way has to finish before the cache it belongs to is destroyed.
    TextureCache::getInstance()->waitForAsyncDecoding();
    TextureCache::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Released only after the director was reset, because strips in the scene call back into this
    // object.
    events_->release();
    Clock::useWall();
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    pool_.reset();
}

// Every sprite gets the same position, which is its place within its own slot; spreading the slots
// along the axis is left to the strip.
QZScrollItemArray* ScrollFixture::items(int count, float width, float height, float x, float y) {
    QZScrollItemArray* array = QZScrollItemArray::create();
    for (int i = 0; i < count; ++i) {
        QZSprite* sprite = QZSprite::create(itemPicture(i));
        sprite->setPosition(x, y);
        array->addObject(QZScrollItem::create(sprite, width, height));
    }
    return array;
}

QZHScrollLayer* ScrollFixture::hstrip(const StripOptions& o) {
    QZHScrollLayer* strip = QZHScrollLayer::create();
    strip->setPageMode(o.pageMode);
    strip->setSelectOnClick(o.selectOnClick);
    const Rect w = window();
    strip->initWithItems(items(o.count, o.length, w.size.height, 0, w.getMidY()), w, nullptr, o.lazyLoad,
                         nullptr, nullptr, 255, Color3B::white(), true, false, o.clip, o.spacing,
                         o.itemsDragOut);
    // Listening starts before the strip enters the scene, so anything it reports on entering is
    // recorded too. Tests that count stops therefore reset the counter first.
    events_->listenTo(strip);
    host_->addChild(strip);
    return strip;
}

QZVScrollLayer* ScrollFixture::vstrip(const StripOptions& o) {
    QZVScrollLayer* strip = QZVScrollLayer::create();
    strip->setPageMode(o.pageMode);
    strip->setSelectOnClick(o.selectOnClick);
    const Rect w = vwindow();
    strip->initWithItems(items(o.count, w.size.width, o.length, w.getMidX(), 0), w, nullptr, o.lazyLoad,
                         nullptr, nullptr, 255, Color3B::white(), true, false, o.clip, o.spacing,
                         o.itemsDragOut);
    events_->listenTo(strip);
    host_->addChild(strip);
    return strip;
}

void ScrollFixture::advanceMs(int64_t ms) {
    Clock::advanceMicros(ms * 1000);
}

void ScrollFixture::step(float seconds) {
    touchtest::TouchDriver::step(seconds);
}

void ScrollFixture::run(float seconds) {
    const float frame = 1.0f / 60;
    // Rounds up to whole frames: 0.1 s is 6 frames, 0.02 s is 2. The small margin keeps rounding
    // errors in the running sum from adding one frame more.
    for (float t = 0; t < seconds - 1e-4f; t += frame)
        step(frame);
}

Touch* ScrollFixture::down(float x, float y, int id) {
    return touches_.down(id, x, y);
}

void ScrollFixture::move(Touch* touch, float x, float y) {
    touches_.move(touch, x, y);
}

void ScrollFixture::up(Touch* touch) {
    touches_.up(touch);
}

void ScrollFixture::tap(float x, float y) {
    advanceMs(50);
    Touch* t = down(x, y);
    advanceMs(50);
    up(t);
}

void ScrollFixture::drag(Point from, Point to, int steps, int64_t ms) {
    Touch* t = down(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // Whole-number division, so `steps` must be at least 1 and some milliseconds can be left
        // over. For 299 ms in 2 steps each move takes 149 ms, and the last 1 ms is added before
        // the finger lifts, which keeps the total exact.
        advanceMs(ms / steps);
        const float f = static_cast<float>(i) / steps;
        move(t, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
    }
    advanceMs(ms - (ms / steps) * steps);
    up(t);
}

}  // namespace scrolltest
