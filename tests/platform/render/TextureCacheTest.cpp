// The texture cache: one texture per file, keys for added images, removal rules,
// and asynchronous loads that decode on a worker and deliver on the calling
// thread only when results are processed (as the scheduler does each frame).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"

using namespace platform;

namespace {

std::string writePicture(const std::string& name, int w, int h, const Color4B& color) {
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(w, h, color, false);
    std::string path = testing::TempDir() + name;
    EXPECT_TRUE(image->saveToPNG(path));
    return path;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        rendertest::renderer();  // GL when there is one; the cache works without too
        red_ = writePicture("velmora-cache-red.png", 4, 2, Color4B(255, 0, 0, 255));
        blue_ = writePicture("velmora-cache-blue.png", 3, 5, Color4B(0, 0, 255, 255));
    }
    void TearDown() override { TextureCache::destroyInstance(); }

    TextureCache* cache() { return TextureCache::getInstance(); }
    // Waits for the worker, then delivers.
    size_t deliver() {
        cache()->waitForAsyncDecoding();
        return cache()->processAsyncResults();
    }

    AutoreleasePool pool_;
    std::string red_, blue_;
};

// A target for the selector form of asynchronous loading.
struct Receiver : Ref {
    std::vector<Texture2D*> got;
    void onLoaded(Ref* texture) { got.push_back(static_cast<Texture2D*>(texture)); }
};

}  // namespace

TEST_F(TextureCacheTest, OneTexturePerFileAndMissingFilesAnswerNull) {
    Texture2D* a = cache()->addImage(red_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache()->addImage(red_), a);
    EXPECT_EQ(cache()->textureForKey(red_), a);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getPixelsHigh(), 2);
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    ScopedLogCapture log;
    EXPECT_EQ(cache()->addImage("/nonexistent/velmora/none.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(log->count(), 2u);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, PicturesDecodedSideBySideArriveAsAddImageWouldMakeThem) {
    Texture2D* red = cache()->addImage(red_);  // already there: kept as it is
    std::vector<std::string> paths{red_, blue_, blue_, "/nonexistent/velmora/none.png", ""};
    for (int i = 0; i < 12; ++i)
        paths.push_back(writePicture("velmora-cache-many-" + std::to_string(i) + ".png", 3 + i, 2, Color4B(0, 255, 0, 255)));
    ScopedLogCapture log;
    EXPECT_EQ(cache()->addImages(paths), paths.size() - 2) << "all but the missing and the empty name";
    EXPECT_EQ(log->count(), 1u) << "the missing picture says so, once";
    EXPECT_EQ(cache()->textureForKey(red_), red);
    Texture2D* blue = cache()->textureForKey(blue_);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getPixelsWide(), 3);
    EXPECT_EQ(cache()->addImage(blue_), blue) << "a later addImage finds it";
    EXPECT_EQ(cache()->getTextureCount(), 14u);
    EXPECT_EQ(cache()->textureForKey(paths.back())->getPixelsWide(), 14);
}

// Start-up decodes the opening pictures while the context is made: the cache then
// only uploads them, and they come out as a plain load would make them.
TEST_F(TextureCacheTest, PicturesDecodedAheadAreUploadedAsALoadWouldMakeThem) {
    const std::string green = writePicture("velmora-cache-green.png", 6, 1, Color4B(0, 255, 0, 255));
    const std::string late = writePicture("velmora-cache-late.png", 2, 7, Color4B(0, 0, 0, 255));
    const std::string missing = "/nonexistent/velmora/ahead.png";
    ScopedLogCapture log;
    cache()->prefetchImages({red_, blue_, missing, "", late});
    cache()->prefetchImages({red_});  // again: nothing new starts
    EXPECT_EQ(cache()->getTextureCount(), 0u) << "nothing is uploaded ahead";
    EXPECT_EQ(cache()->addImages({red_, blue_, green, missing}), 3u);
    EXPECT_EQ(log->countContaining("ahead.png"), 1u) << "the missing picture says so, once";
    ASSERT_NE(cache()->textureForKey(blue_), nullptr);
    EXPECT_EQ(cache()->textureForKey(blue_)->getPixelsWide(), 3);
    EXPECT_EQ(cache()->textureForKey(green)->getPixelsWide(), 6);
    Texture2D* one = cache()->addImage(late);  // decoded ahead, asked for alone
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getPixelsHigh(), 7);
    EXPECT_EQ(cache()->addImage(late), one);
    EXPECT_EQ(cache()->addImage(missing), nullptr) << "taken once: a second ask decodes and fails again";
    // A picture decoded ahead and never asked for goes with the cache (leak checks see it).
    cache()->prefetchImages({writePicture("velmora-cache-unused.png", 1, 1, Color4B(9, 9, 9, 255))});
}

TEST_F(TextureCacheTest, AddedImagesKeepTheFirstTextureUnderAKey) {
    Image* first = Image::create();
    first->initWithColor(2, 2, Color4B(1, 2, 3, 255));
    Image* second = Image::create();
    second->initWithColor(8, 8, Color4B(4, 5, 6, 255));
    Texture2D* t = cache()->addUIImage(first, "_K_capture");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache()->addUIImage(second, "_K_capture"), t);
    EXPECT_EQ(t->getPixelsWide(), 2) << "the existing entry is answered, not replaced";
    cache()->removeTextureForKey("_K_capture");
    Texture2D* replaced = cache()->addUIImage(second, "_K_capture");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->getPixelsWide(), 8);

    ScopedLogCapture log;
    EXPECT_EQ(cache()->addUIImage(nullptr, "_K_other"), nullptr);
    EXPECT_EQ(log->count(), 1u);
}

TEST_F(TextureCacheTest, RemovalByTextureByKeyAndOfUnusedOnes) {
    Texture2D* red = cache()->addImage(red_);
    Texture2D* blue = cache()->addImage(blue_);
    ASSERT_TRUE(red && blue);
    Sprite* user = Sprite::createWithTexture(red);
    user->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(red_), red) << "a sprite still uses it";
    EXPECT_EQ(cache()->textureForKey(blue_), nullptr);
    cache()->removeTexture(red);
    EXPECT_EQ(cache()->textureForKey(red_), nullptr);
    EXPECT_EQ(user->getTexture(), red) << "the sprite keeps its own reference";
    user->release();
    cache()->addImage(blue_);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsDeliverOnlyWhenProcessedOnTheCallingThread) {
    struct Got {
        std::string path;
        Texture2D* texture;
        std::thread::id thread;
    };
    std::vector<Got> got;
    auto record = [&got](const std::string& path) {
        return [&got, path](Texture2D* t) { got.push_back(Got{path, t, std::this_thread::get_id()}); };
    };
    ScopedLogCapture log;
    cache()->addImageAsync(red_, record(red_));
    cache()->addImageAsync(blue_, record(blue_));
    cache()->addImageAsync(red_, record(red_ + " again"));
    cache()->addImageAsync("/nonexistent/velmora/async.png", record("missing"));
    EXPECT_TRUE(got.empty()) << "nothing is delivered from inside the request";
    EXPECT_EQ(cache()->pendingAsyncCount(), 3u);
    EXPECT_EQ(deliver(), 3u);
    ASSERT_EQ(got.size(), 4u);
    Texture2D* red = cache()->textureForKey(red_);
    ASSERT_NE(red, nullptr);
    for (const Got& g : got) {
        SCOPED_TRACE(g.path);
        EXPECT_EQ(g.thread, std::this_thread::get_id());
        if (g.path == "missing")
            EXPECT_EQ(g.texture, nullptr);
        else if (g.path == blue_)
            EXPECT_EQ(g.texture, cache()->textureForKey(blue_));
        else
            EXPECT_EQ(g.texture, red);
    }
    EXPECT_EQ(log->countContaining("async.png"), 1u);
    EXPECT_EQ(cache()->pendingAsyncCount(), 0u);

    // Already cached: still answered on a later processing, not at once.
    got.clear();
    cache()->addImageAsync(red_, record(red_));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(cache()->processAsyncResults(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].texture, red);
}

TEST_F(TextureCacheTest, AsyncTargetIsHeldUntilItsSelectorRuns) {
    Receiver* receiver = new Receiver();
    cache()->addImageAsync(blue_, receiver, callfuncO_selector(Receiver::onLoaded));
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    deliver();
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0], cache()->textureForKey(blue_));
    EXPECT_EQ(receiver->getReferenceCount(), 1u);

    // Dropped with the cache before delivery: the reference still goes back.
    cache()->addImageAsync(red_, receiver, callfuncO_selector(Receiver::onLoaded));
    EXPECT_EQ(receiver->getReferenceCount(), 2u);
    TextureCache::destroyInstance();
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    EXPECT_EQ(receiver->got.size(), 1u);
    receiver->release();
}

TEST_F(TextureCacheTest, TheSchedulerPollsUntilEverythingIsDelivered) {
    Scheduler scheduler;
    cache()->setScheduler(&scheduler);
    int calls = 0;
    cache()->addImageAsync(red_, [&calls](Texture2D* t) { calls += t ? 1 : 100; });
    cache()->waitForAsyncDecoding();
    scheduler.update(1.0f / 60);
    scheduler.update(1.0f / 60);  // the first frame may only pick the poll up
    EXPECT_EQ(calls, 1);
    cache()->setScheduler(nullptr);
}

// Many requests over a few files, delivered while the worker is still busy:
// each callback runs once, every file ends up cached once (run under TSan too).
TEST_F(TextureCacheTest, ManyInterleavedRequestsEachAnswerOnce) {
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(writePicture("velmora-cache-many-" + std::to_string(i) + ".png", 8 + i, 8,
                                     Color4B(9, 9, 9, 255)));
    int answered = 0, nulls = 0;
    for (int round = 0; round < 50; ++round) {
        cache()->addImageAsync(files[round % files.size()], [&](Texture2D* t) {
            ++answered;
            if (!t) ++nulls;
        });
        if (round % 7 == 0) cache()->processAsyncResults();
    }
    while (cache()->pendingAsyncCount() > 0)
        deliver();
    EXPECT_EQ(answered, 50);
    EXPECT_EQ(nulls, 0);
    EXPECT_EQ(cache()->getTextureCount(), files.size());
}

// The director's scheduler polls by default; a director reset while loads are
// pending leaves nothing dangling, and the new scheduler picks the polling up.
TEST_F(TextureCacheTest, PollingSurvivesADirectorReset) {
    int calls = 0;
    cache()->addImageAsync(red_, [&calls](Texture2D* t) { calls += t ? 1 : 100; });
    Director::resetForTests();
    cache()->addImageAsync(blue_, [&calls](Texture2D* t) { calls += t ? 1 : 100; });
    cache()->waitForAsyncDecoding();
    Director::getInstance()->getScheduler()->update(1.0f / 60);
    Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cache()->pendingAsyncCount(), 0u);
    Director::resetForTests();
}
