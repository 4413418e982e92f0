// The preloader end to end with its worker thread: callbacks come on the rendering
// thread after the pictures are in the texture cache and the skeleton data in the
// skeleton cache, requests keep their order, failures are logged and never hang the
// queue, and stopping with work under way calls nobody back. Frames are stepped
// until the worker has answered, with a frame limit so that a hang fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "skeleton/QZSkeletonData.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "tests/layout/preloader/PreloadCleanup.h"
#include "tests/support/TouchDriver.h"

namespace fs = std::filesystem;
using platform::TextureCache;

namespace {

constexpr int kFrameLimit = 3000;

// A test queues requests with recorder(), steps frames through runUntil() and then reads heard_.
// The preloader, the texture cache and the skeleton cache are singletons that outlive a test, so
// SetUp and TearDown have to isolate the tests from each other, while the files live in a folder
// of the test's own.
class Preloader : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-preloader-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs a mutable, terminated
        // buffer. That is why the pattern is a std::string of its own and is copied to dir_ only
        // after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // With this folder as the search path, requests can use relative names such as "ui/a.png".
        // The tests look pictures and skeletons up in the caches under the same relative names.
        platform::FileUtils::getInstance()->setSearchPaths({dir_});
        // Several tests use the same key "ui/a.png". A texture left from an earlier test would
        // make a lookup succeed although nothing was loaded in this one.
        TextureCache::getInstance()->removeAllTextures();
        fs::create_directories(dir_ + "/skeletons");
        // The skeleton, its atlas and the page picture have to lie side by side: the tests expect
        // the page under the key "skeletons/fixture.png", in the folder of the atlas.
        for (const char* name : {"fixture.json", "fixture.atlas", "fixture.png"})
            fs::copy_file(std::string(SKELETAL_FIXTURES) + "/" + name, dir_ + "/skeletons/" + name);
    }

    void TearDown() override {
        // Comes before the folder is deleted, so that preloading is cleared while the files that
        // requests name still exist.
        preloadtest::clearPreloading(pool_);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has passed.
        fs::remove_all(dir_, ignored);
    }

    // The name may hold folders, which are created on the way. A failed ASSERT here leaves only
    // this helper; the calling test runs on and fails later, where it misses the picture.
    void writePicture(const std::string& name, int w = 4, int h = 4) {
        fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
        platform::Image* image = platform::Image::create();
        ASSERT_TRUE(image->initWithColor(w, h, platform::Color4B(10, 20, 30, 255)));
        ASSERT_TRUE(image->saveToPNG(dir_ + "/" + name));
    }
    void writeText(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
        // The stream is a temporary, closed at the end of this statement. The text is therefore
        // completely on disk before the test can queue a request for it.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }

    // One frame; between frames the worker gets a moment, as it would on a device.
    static void frame() {
        // Without the pause the loop in runUntil() could burn through its 3000 frames before the
        // worker thread was scheduled even once.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // The time handed to the engine is a fixed sixtieth of a second, whatever the sleep really
        // took.
        touchtest::TouchDriver::step(1.0f / 60);
    }
    // Frames until `done` holds; false when the limit ran out.
    static bool runUntil(const std::function<bool()>& done) {
        // The condition is tested before the frame, so one that already holds costs no frame, and
        // the loop stops right after the frame that made it true. The test with an empty layout
        // depends on that.
        for (int i = 0; i < kFrameLimit; ++i) {
            if (done()) return true;
            frame();
        }
        // Covers a condition that only the last frame of the limit made true.
        return done();
    }

    // Callbacks as they come: file name and user data.
    struct Heard {
        std::string file;
        // Compared by address only, to show that the pointer given with the request comes back
        // unchanged; it is not read through.
        void* userData;
    };
    // The callback holds a pointer to the fixture, so it must not run after the fixture is gone.
    // onHeard_ is looked up when the callback runs and not when it is made, so a test may set it
    // at any time before the answer. Callbacks and checks share the rendering thread, which is why
    // heard_ needs no lock.
    PreloadCallback recorder() {
        return [this](const std::string& file, void* userData) {
            // Recorded before the hook runs, so the entry is in heard_ even while the hook queues
            // another request.
            heard_.push_back({file, userData});
            if (onHeard_) onHeard_(file);
        };
    }

    // Fetched anew on each use and not kept in a member: after destroyInstance() the next call has
    // to give the new instance, and a stored pointer would dangle.
    static QZLayerJsonPreload* preloader() { return QZLayerJsonPreload::getInstance(); }

    std::string dir_;
    std::vector<Heard> heard_;
    // Runs inside the callback, for checks that must see the caches at that very moment. Left
    // empty by tests that only need the record.
    std::function<void(const std::string&)> onHeard_;
    platform::ScopedLogCapture log_;
    // Declared last, so it is destroyed first, while the log capture and the other members are
    // still there.
    platform::AutoreleasePool pool_;
};

// Names three pictures through two kinds of widget. Tests write a.png and b.png but not
// missing.png, so a load of this layout includes one failure.
const std::string kImageLayout =
    R"({"widgetTree": {"options": {"classname": "Panel"}, "children": [
        {"options": {"classname": "ImageView", "fileNameData": {"path": "ui/a.png"}}, "children": []},
        {"options": {"classname": "Button", "normalData": {"path": "ui/b.png"},
                     "pressedData": {"path": "ui/missing.png"}}, "children": []}]}})";

TEST_F(Preloader, ALayoutWithNothingToLoadCallsBackOnTheFrameAfterItsResultIsTaken) {
    writeText("ui/empty.json", R"({"widgetTree": {"options": {"classname": "Panel"}, "children": []}})");
    int tag = 0;
    // No frame has run between this call and the count below, so the pending count of 1 comes from
    // queueing alone.
    preloader()->asyncPreload("ui/empty.json", &tag, recorder());
    EXPECT_EQ(preloader()->getPendingCount(), 1);
    // The count drops to zero in the frame that takes the worker's result, and runUntil() returns
    // right after that frame. The callback is still outstanding then, so heard_ must be empty, and
    // exactly one more frame delivers it.
    ASSERT_TRUE(runUntil([] { return preloader()->getPendingCount() == 0; }));
    EXPECT_TRUE(heard_.empty());
    frame();
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].file, "ui/empty.json");
    EXPECT_EQ(heard_[0].userData, &tag);
    EXPECT_FALSE(preloader()->isLoadingImages());
}

TEST_F(Preloader, PicturesAreCachedBeforeTheCallbackAndAMissingOneDoesNotHold) {
    writePicture("ui/a.png");
    writePicture("ui/b.png");
    writeText("ui/pics.json", kImageLayout);
    bool cachedAtCallback = false;
    // The hook looks at the cache during the callback. Looking after runUntil() would not show
    // whether the pictures came before the callback or only in the same frame.
    onHeard_ = [&](const std::string&) {
        TextureCache* cache = TextureCache::getInstance();
        cachedAtCallback = cache->textureForKey("ui/a.png") && cache->textureForKey("ui/b.png");
    };
    preloader()->asyncPreload("ui/pics.json", nullptr, recorder());
    ASSERT_TRUE(runUntil([this] { return !heard_.empty(); }));
    EXPECT_TRUE(cachedAtCallback);
    EXPECT_EQ(heard_.size(), 1u);
    EXPECT_TRUE(log_->contains("ui/missing.png"));
    // A few more frames give a second, wrong callback the chance to arrive; without them the count
    // below would only repeat the check above.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(heard_.size(), 1u);  // once only
}

TEST_F(Preloader, ASkeletonCallsBackOnlyOnceTheCacheHoldsItsData) {
    bool cachedAtCallback = false;
    // The callback reports the name of the skeleton's JSON file, which is also its key in the
    // skeleton cache, so the hook can use it for the lookup directly.
    onHeard_ = [&](const std::string& file) {
        cachedAtCallback = QZSkeletonDataCache::getInstance()->getSkeletonData(file) != nullptr;
    };
    int tag = 0;
    preloader()->asyncPreloadSpine("skeletons/fixture.json", "skeletons/fixture.atlas", &tag, recorder());
    ASSERT_TRUE(runUntil([this] { return !heard_.empty(); }));
    EXPECT_TRUE(cachedAtCallback);
    EXPECT_EQ(heard_[0].file, "skeletons/fixture.json");
    EXPECT_EQ(heard_[0].userData, &tag);
    // The page picture came through the texture cache and the atlas uses it.
    platform::Texture2D* page = TextureCache::getInstance()->textureForKey("skeletons/fixture.png");
    ASSERT_NE(page, nullptr);
    QZSkeletonData* holder = QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/fixture.json");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->getSkeletonData()->findBone("root"), nullptr);
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(holder);
    ASSERT_NE(node, nullptr);
    // Equal pointers: the node uses the data held by the cache and has not made a copy.
    EXPECT_EQ(node->getSkeletonData(), holder->getSkeletonData());
}

// An atlas that names no page size: the worker cannot cut the regions yet, so the
// rendering thread reads the skeleton once the page texture gives the size.
TEST_F(Preloader, ASkeletonWhoseAtlasNamesNoPageSizeIsReadOnceTheTextureIsIn) {
    std::ifstream in(dir_ + "/skeletons/fixture.atlas");
    // The extra parentheses around the first argument are needed. Without them the line would
    // declare a function called atlas instead of a string read from the stream.
    std::string atlas((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string pageSize = "\nsize: 32,16\n";
    // Guards the replacement below: if the fixture's page size ever changes, the test stops here,
    // whereas replace() at npos would throw.
    ASSERT_NE(atlas.find(pageSize), std::string::npos);
    // The 13 characters from line break to line break shrink to a single line break, so the lines
    // before and after the size stay separate lines.
    writeText("skeletons/bare.atlas", atlas.replace(atlas.find(pageSize), pageSize.size(), "\n"));
    // A copy under another name gives the skeleton its own cache key, so the lookup below cannot
    // find an entry for fixture.json.
    fs::copy_file(dir_ + "/skeletons/fixture.json", dir_ + "/skeletons/bare.json");
    preloader()->asyncPreloadSpine("skeletons/bare.json", "skeletons/bare.atlas", nullptr, recorder());
    ASSERT_TRUE(runUntil([this] { return !heard_.empty(); }));
    QZSkeletonData* holder = QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/bare.json");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->getAtlas(), nullptr);
    // The atlas text no longer holds 32 and 16, so the page can have these numbers only from the
    // loaded fixture.png.
    const platform::AtlasPage& page = *holder->getAtlas()->getPages().front();
    EXPECT_EQ(page.width, 32) << "from the texture";
    EXPECT_EQ(page.height, 16);
    EXPECT_NE(page.texture, nullptr);
}

TEST_F(Preloader, TheCachesAsynchronousAddRunsOnThePreloader) {
    preloader();  // installs itself as the loader
    std::vector<std::string> heard;
    int tag = 0;
    // The request goes to the cache and not to the preloader. The pending count of 1 below shows
    // that the cache handed it on, and the empty lookup that nothing was loaded within the call.
    QZSkeletonDataCache::getInstance()->addSkeletonDataAsync(
        "skeletons/fixture.json", "skeletons/fixture.atlas", &tag,
        [&](const std::string& json, const std::string& atlas, void* userData) {
            // Joins both names into one string, so a single comparison covers the two files and
            // the number of callbacks.
            heard.push_back(json + "|" + atlas);
            EXPECT_EQ(userData, &tag);
        });
    EXPECT_EQ(QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/fixture.json"), nullptr);
    EXPECT_EQ(preloader()->getPendingCount(), 1);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"skeletons/fixture.json|skeletons/fixture.atlas"}));
    EXPECT_NE(QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/fixture.json"), nullptr);

    // Cached already: no second copy, and it still calls back.
    QZSkeletonDataCache::getInstance()->addSkeletonDataAsync(
        "skeletons/fixture.json", "skeletons/fixture.atlas", &tag,
        [&](const std::string& json, const std::string&, void*) { heard.push_back(json); });
    ASSERT_TRUE(runUntil([&] { return heard.size() == 2; }));
    // Both requests used one JSON name; a second entry or a replaced key would show here.
    EXPECT_EQ(QZSkeletonDataCache::getInstance()->size(), 1u);
}

TEST_F(Preloader, ALayoutCallsBackAfterItsPicturesAndSkeletons) {
    writePicture("ui/a.png");
    // The customProperty value is itself JSON text inside a JSON string, hence the escaped quotes.
    // Of the two skeletons one exists and the other names a missing JSON file with a valid atlas,
    // so success and failure meet in one layout.
    writeText("ui/hero.json", R"({"widgetTree": {"options": {"classname": "Panel"}, "children": [
        {"options": {"classname": "ImageView", "fileNameData": {"path": "ui/a.png"}}, "children": []},
        {"options": {"classname": "ZRSpineView", "customProperty":
            "{\"JsonFile\": \"skeletons/fixture.json\", \"AtlasFile\": \"skeletons/fixture.atlas\"}"}, "children": []},
        {"options": {"classname": "ZRSpineView", "customProperty":
            "{\"JsonFile\": \"skeletons/none.json\", \"AtlasFile\": \"skeletons/fixture.atlas\"}"}, "children": []}]}})");
    bool readyAtCallback = false;
    onHeard_ = [&](const std::string&) {
        // Three things must be in place at the callback: the skeleton data, the layout's own
        // picture, and the atlas page, which the layout never names and which is found only
        // through the atlas.
        readyAtCallback = QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/fixture.json") &&
                          TextureCache::getInstance()->textureForKey("ui/a.png") &&
                          TextureCache::getInstance()->textureForKey("skeletons/fixture.png");
    };
    preloader()->asyncPreload("ui/hero.json", nullptr, recorder());
    ASSERT_TRUE(runUntil([this] { return !heard_.empty(); }));
    EXPECT_TRUE(readyAtCallback);
    // The layout still calls back: its broken skeleton was logged and is left out.
    EXPECT_EQ(QZSkeletonDataCache::getInstance()->getSkeletonData("skeletons/none.json"), nullptr);
    EXPECT_TRUE(log_->contains("skeletons/none.json"));
}

TEST_F(Preloader, RequestsQueuedInOneFrameAnswerInOrderEachOnce) {
    writePicture("ui/a.png");
    writePicture("ui/b.png");
    writeText("ui/pics.json", kImageLayout);
    writeText("ui/empty.json", R"({"widgetTree": {"options": {"classname": "Panel"}, "children": []}})");
    // Each round mixes a layout with pictures, a skeleton and a layout with nothing to load. The
    // empty layout has the least to wait for, so it would overtake the others if answers came as
    // soon as they were ready.
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) {
        preloader()->asyncPreload("ui/pics.json", nullptr, recorder());
        preloader()->asyncPreloadSpine("skeletons/fixture.json", "skeletons/fixture.atlas", nullptr,
                                       recorder());
        preloader()->asyncPreload("ui/empty.json", nullptr, recorder());
        expected.insert(expected.end(), {"ui/pics.json", "skeletons/fixture.json", "ui/empty.json"});
    }
    // Four rounds of three requests, counted before any frame runs. Identical requests are not
    // merged: each of the twelve gets its own answer.
    EXPECT_EQ(preloader()->getPendingCount(), 12);
    // Waits for at least the expected number, so surplus callbacks do not turn into a timeout; the
    // exact comparison after five more frames reports them.
    ASSERT_TRUE(runUntil([&] { return heard_.size() >= expected.size(); }));
    for (int i = 0; i < 5; ++i)
        frame();
    std::vector<std::string> files;
    for (const Heard& h : heard_)
        files.push_back(h.file);
    EXPECT_EQ(files, expected);
    EXPECT_EQ(preloader()->getPendingCount(), 0);
}

TEST_F(Preloader, MissingOrBrokenFilesAreLoggedAndNeverHoldTheQueue) {
    // The ways to fail differ: this layout breaks off in the middle, the atlas below has a page
    // size that is no number, and two of the requests name files that do not exist.
    writeText("ui/broken.json", "{\"widgetTree\": [");
    writeText("skeletons/bad.atlas", "\nfixture.png\nsize: nonsense\n");
    // Queued last as the probe: its answer shows that the four failures before it did not block
    // the queue.
    writeText("ui/after.json", "{}");
    preloader()->asyncPreload("ui/none.json", nullptr, recorder());
    preloader()->asyncPreload("ui/broken.json", nullptr, recorder());
    preloader()->asyncPreloadSpine("skeletons/none.json", "skeletons/fixture.atlas", nullptr, recorder());
    preloader()->asyncPreloadSpine("skeletons/fixture.json", "skeletons/bad.atlas", nullptr, recorder());
    preloader()->asyncPreload("ui/after.json", nullptr, recorder());
    ASSERT_TRUE(runUntil([this] { return heard_.size() == 5; }));
    // Five callbacks alone do not prove that the preloader is idle, so this also waits until
    // nothing is pending and no picture is being loaded.
    ASSERT_TRUE(
        runUntil([] { return preloader()->getPendingCount() == 0 && !preloader()->isLoadingImages(); }));
    for (int i = 0; i < 5; ++i)
        frame();
    // Everyone answers, in order: layouts (their layer will log and show placeholders)
    // and skeletons that did not load, whose requesters find no data in the cache.
    std::vector<std::string> files;
    for (const Heard& h : heard_)
        files.push_back(h.file);
    EXPECT_EQ(files, (std::vector<std::string>{"ui/none.json", "ui/broken.json", "skeletons/none.json",
                                               "skeletons/fixture.json", "ui/after.json"}));
    EXPECT_TRUE(log_->contains("not a JSON layout: ui/broken.json"));
    EXPECT_TRUE(log_->contains("skeleton not loaded: skeletons/none.json"));
    EXPECT_TRUE(log_->contains("cannot load atlas skeletons/bad.atlas"));
    // Although both skeleton requests were answered, neither left an entry behind. A requester has
    // to look in the cache and cannot take the callback as success.
    EXPECT_EQ(QZSkeletonDataCache::getInstance()->size(), 0u);
}

TEST_F(Preloader, ACallbackMayQueueTheNextRequest) {
    writeText("ui/empty.json", "{}");
    int rounds = 0;
    onHeard_ = [&](const std::string&) {
        // Queues from inside a callback, while the preloader is delivering answers. Rounds 1 and 2
        // queue a successor and round 3 does not, so the chain ends by itself after three
        // callbacks.
        if (++rounds < 3) preloader()->asyncPreload("ui/empty.json", nullptr, recorder());
    };
    preloader()->asyncPreload("ui/empty.json", nullptr, recorder());
    ASSERT_TRUE(runUntil([&] { return rounds == 3; }));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(preloader()->getPendingCount(), 0);
}

TEST_F(Preloader, StoppingWithWorkUnderWayCallsNobodyBack) {
    writePicture("ui/a.png");
    writePicture("ui/b.png");
    writeText("ui/pics.json", kImageLayout);
    // Twelve requests in all, far more than two frames are meant to finish, so there is work left
    // to abandon.
    for (int i = 0; i < 6; ++i) {
        preloader()->asyncPreload("ui/pics.json", nullptr, recorder());
        preloader()->asyncPreloadSpine("skeletons/fixture.json", "skeletons/fixture.atlas", nullptr,
                                       recorder());
    }
    // Two frames let the worker begin, so that the stop can meet requests in different stages and
    // not just an untouched queue.
    frame();
    frame();
    QZLayerJsonPreload::destroyInstance();
    // Frames after the stop would deliver a callback that was still scheduled. The recorder points
    // into this fixture, so a late one would be a real hazard and not just a wrong count.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_TRUE(heard_.empty());

    // A new instance starts clean and works.
    preloader()->asyncPreloadSpine("skeletons/fixture.json", "skeletons/fixture.atlas", nullptr, recorder());
    // One and not thirteen: the abandoned requests did not carry over into the new instance.
    EXPECT_EQ(preloader()->getPendingCount(), 1);
    ASSERT_TRUE(runUntil([this] { return !heard_.empty(); }));
    EXPECT_EQ(heard_.size(), 1u);
}

}  // namespace
