// The skeleton data cache: one holder per skeleton file, data handed in from
// elsewhere, what removing unused entries keeps, the asynchronous seam, and a
// worker thread adding while the rendering thread reads and makes nodes.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/runtime/Director.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "tests/skeleton/SkeletonTestSupport.h"

using namespace platform;
using namespace skeltest;

namespace {

// Page images that "exist" without GL, safe to use from several threads.
class CountingTextureSource : public AtlasTextureSource {
public:
    // Installing itself in the constructor means atlases loaded while this object lives take their
    // page images from here. The source found at that moment is kept so the destructor can put it
    // back.
    CountingTextureSource() : previous_(getAtlasTextureSource()) { setAtlasTextureSource(this); }
    // Puts the earlier source back. If the saved pointer is this very object, restoring it would
    // leave the global source pointing at destroyed memory, so null is set instead.
    ~CountingTextureSource() override { setAtlasTextureSource(previous_ == this ? nullptr : previous_); }
    // Answers success with a null texture and a fixed 32 × 16 size, so a page counts as loaded
    // without any picture behind it. Each call adds one to the count that release() must later
    // match.
    bool acquire(const std::string&, Texture2D** texture, int* w, int* h) override {
        *texture = nullptr;
        *w = 32;
        *h = 16;
        ++acquired;
        return true;
    }
    void release(Texture2D*) override { ++released; }
    // Both counters are atomic because the worker test loads atlases on two threads at once.
    std::atomic<int> acquired{0};
    std::atomic<int> released{0};

private:
    AtlasTextureSource* previous_;
};

std::unique_ptr<SkeletonData> readFixture(const Atlas& atlas) {
    SkeletonJson reader(atlas);
    return reader.readSkeletonDataFile(fixtureJson());
}

class SkeletonDataCacheTest : public ::testing::Test {
protected:
    // The loader goes first because it is static and its lambda refers to locals of a test body
    // that has already returned. Nodes held by the director and the pool go next, then the cache
    // with its own references. Only after that can the number of pages released equal the number
    // acquired.
    void TearDown() override {
        QZSkeletonDataCache::setAsyncLoader(nullptr);
        Director::resetForTests();
        pool_.drain();
        QZSkeletonDataCache::destroyInstance();
        EXPECT_EQ(textures_.acquired.load(), textures_.released.load()) << "every page let go of its texture";
    }
    QZSkeletonDataCache* cache() { return QZSkeletonDataCache::getInstance(); }

    // Declared before the pool and therefore destroyed after it, so a page released while the pool
    // goes away still finds its source.
    CountingTextureSource textures_;
    AutoreleasePool pool_;
};

TEST_F(SkeletonDataCacheTest, OneHolderPerSkeletonFile) {
    // Looking a file up does not load it; an unknown name answers null.
    EXPECT_EQ(cache()->getSkeletonData(fixtureJson()), nullptr);
    QZSkeletonData* first = cache()->addSkeletonData(fixtureJson(), fixtureAtlas());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getAtlas(), nullptr);
    EXPECT_EQ(first->getSkeletonData()->getBones().size(), 2u);
    // The count is remembered rather than assumed, so the later comparison holds for an atlas with
    // any number of pages.
    int pagesLoaded = textures_.acquired;

    EXPECT_EQ(cache()->addSkeletonData(fixtureJson(), fixtureAtlas()), first);
    EXPECT_EQ(textures_.acquired, pagesLoaded) << "a cached file is not loaded again";
    EXPECT_EQ(cache()->getSkeletonData(fixtureJson()), first);
    EXPECT_EQ(cache()->size(), 1u);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the cache's one reference";
    EXPECT_FALSE(AutoreleasePool::current().contains(first)) << "nothing pending for a pool";
}

TEST_F(SkeletonDataCacheTest, FilesThatDoNotLoadAreNotStored) {
    ScopedLogCapture capture;
    EXPECT_EQ(cache()->addSkeletonData(fixtureJson(), fixture("missing.atlas")), nullptr);
    // Here the atlas itself is good and only the skeleton is missing. Any page acquired before the
    // failure has to be released again, which the balance in TearDown checks.
    EXPECT_EQ(cache()->addSkeletonData(fixture("missing.json"), fixtureAtlas()), nullptr);
    EXPECT_EQ(cache()->size(), 0u);
    EXPECT_TRUE(capture.sink().contains("cannot load atlas"));
    EXPECT_TRUE(capture.sink().contains("cannot read skeleton"));
}

TEST_F(SkeletonDataCacheTest, DataLoadedElsewhereIsStoredOnceUnderItsName) {
    auto atlas = Atlas::createFromFile(fixtureAtlas());
    ASSERT_TRUE(atlas);
    auto data = readFixture(*atlas);
    ASSERT_TRUE(data);
    // The address is taken before the move, because a successful add leaves the unique_ptr empty.
    SkeletonData* raw = data.get();
    EXPECT_TRUE(cache()->addSkeletonData("pet", std::move(data), std::move(atlas)));
    ASSERT_NE(cache()->getSkeletonData("pet"), nullptr);
    EXPECT_EQ(cache()->getSkeletonData("pet")->getSkeletonData(), raw);

    // A second, separate load gives data at another address, so comparing with raw afterwards
    // shows whether the first entry was replaced.
    auto atlas2 = Atlas::createFromFile(fixtureAtlas());
    auto data2 = readFixture(*atlas2);
    // std::move only offers the pointers. The add must look for an existing name before it takes
    // them over, or the refused data would be lost to the caller.
    EXPECT_FALSE(cache()->addSkeletonData("pet", std::move(data2), std::move(atlas2)));
    EXPECT_TRUE(data2 && atlas2) << "refused data stays with the caller";
    EXPECT_EQ(cache()->getSkeletonData("pet")->getSkeletonData(), raw);

    ScopedLogCapture capture;
    std::unique_ptr<Atlas> noAtlas;
    std::unique_ptr<SkeletonData> noData;
    EXPECT_FALSE(cache()->addSkeletonData("empty", std::move(noData), std::move(noAtlas)));
    EXPECT_EQ(cache()->getSkeletonData("empty"), nullptr);
}

TEST_F(SkeletonDataCacheTest, RemovingUnusedKeepsWhatNodesStillHold) {
    // Two loads of the same atlas, one under the file name and one as "spare", each acquire their
    // own page. After the node is made, the first holder has two references, the cache's and the
    // node's, while the spare has only the cache's.
    QZSkeletonData* used = cache()->addSkeletonData(fixtureJson(), fixtureAtlas());
    auto atlas = Atlas::createFromFile(fixtureAtlas());
    auto data = readFixture(*atlas);
    ASSERT_TRUE(cache()->addSkeletonData("spare", std::move(data), std::move(atlas)));
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(used);
    ASSERT_NE(node, nullptr);

    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->getSkeletonData("spare"), nullptr);
    EXPECT_EQ(cache()->getSkeletonData(fixtureJson()), used);
    EXPECT_EQ(textures_.released, 1) << "the spare's page went with it";

    // Dropping the whole cache leaves the node working on the holder it retains.
    QZSkeletonDataCache::destroyInstance();
    // The count falls from 2 to 1: the cache gave up its reference and the node's remains.
    EXPECT_EQ(used->getReferenceCount(), 1u);
    node->playAnimation("wave", false);
    node->update(0.5f);
    EXPECT_EQ(node->getAnimationName(0), "wave");
    EXPECT_EQ(cache()->size(), 0u) << "a fresh cache on next use";
}

TEST_F(SkeletonDataCacheTest, AsyncAddLoadsAtOnceUntilAPreloaderTakesOver) {
    std::vector<std::string> calls;
    auto record = [&calls](const std::string& json, const std::string& atlas, void* user) {
        calls.push_back(json + "|" + atlas + "|" + static_cast<const char*>(user));
    };
    // A writable array, since a string literal would not convert to the void* the user argument
    // takes. The callback reads it back as a C string, so it has to end in a null character.
    char tag[] = "mine";
    {
        ScopedLogCapture capture;
        // With no loader set, the file is loaded and the callback run before this call returns, so
        // the checks below need no waiting.
        cache()->addSkeletonDataAsync(fixtureJson(), fixtureAtlas(), tag, record);
        EXPECT_TRUE(capture.sink().contains("no preloader"));
    }
    EXPECT_NE(cache()->getSkeletonData(fixtureJson()), nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{fixtureJson() + "|" + fixtureAtlas() + "|mine"});
    {
        ScopedLogCapture quiet;
        cache()->addSkeletonDataAsync(fixture("missing.json"), fixtureAtlas(), tag, record);
        cache()->addSkeletonDataAsync(fixtureJson(), fixtureAtlas(), tag, nullptr);  // no callback: fine
    }
    // Three requests so far but two answers, since the last request had no callback.
    ASSERT_EQ(calls.size(), 2u) << "a file that did not load answers too";
    EXPECT_EQ(calls[1], fixture("missing.json") + "|" + fixtureAtlas() + "|mine");
    EXPECT_EQ(cache()->getSkeletonData(fixture("missing.json")), nullptr) << "and is not in the cache";

    // The preloader's seam: it is handed the request and answers with the file it loaded.
    std::vector<std::string> requests;
    std::function<void(const std::string&, void*)> pendingDone;
    QZSkeletonDataCache::setAsyncLoader([&](const std::string& json, const std::string& atlas, void* user,
                                            std::function<void(const std::string&, void*)> done) {
        // Only the request is noted here. Nothing is loaded, which leaves the test to decide when
        // the answer comes.
        requests.push_back(json + "|" + atlas);
        // Keeping the function instead of calling it imitates a load that finishes later. The user
        // pointer is bound now, so the null passed to pendingDone below is ignored.
        pendingDone = [done, user](const std::string& loaded, void*) { done(loaded, user); };
    });
    cache()->addSkeletonDataAsync("later.json", "later.atlas", tag, record);
    EXPECT_EQ(requests, std::vector<std::string>{"later.json|later.atlas"});
    EXPECT_EQ(calls.size(), 2u) << "not before the preloader reports";
    ASSERT_TRUE(pendingDone);
    pendingDone("later.json", nullptr);
    // The report named only the skeleton file, yet the callback also receives "later.atlas" and
    // the tag, so the atlas name has to be remembered with the request until the answer arrives.
    EXPECT_EQ(calls.back(), "later.json|later.atlas|mine");
}

// A worker adds skeletons (loading outside the lock, storing under it) while
// the rendering thread reads the cache and makes nodes from what it finds. Both
// also add the same file at the same moment: one holder survives.
TEST_F(SkeletonDataCacheTest, AWorkerAddsWhileTheRenderingThreadReads) {
    constexpr int kNames = 12;
    std::atomic<bool> go{false};
    std::atomic<bool> workerDone{false};
    // A plain pointer is enough: the worker writes it and this thread reads it only after join(),
    // which puts the write before the read.
    QZSkeletonData* workerShared = nullptr;

    std::thread worker([&] {
        // The worker spins until the main thread is ready too, so that both first adds of the
        // shared file start as close together as possible.
        while (!go)
            std::this_thread::yield();
        workerShared = cache()->addSkeletonData(fixtureJson(), fixtureAtlas());
        for (int i = 0; i < kNames; ++i) {
            auto atlas = Atlas::createFromFile(fixtureAtlas());
            auto data = atlas ? readFixture(*atlas) : nullptr;
            if (data) cache()->addSkeletonData("pet" + std::to_string(i), std::move(data), std::move(atlas));
            // Adding the shared file again in every round keeps the path for already stored files
            // busy while the other thread is reading.
            cache()->addSkeletonData(fixtureJson(), fixtureAtlas());
        }
        workerDone = true;
    });

    go = true;
    QZSkeletonData* mainShared = cache()->addSkeletonData(fixtureJson(), fixtureAtlas());
    std::vector<QZSkeletonAnimation*> nodes;
    std::map<std::string, bool> seen;
    // Until every name was seen, or once more after the worker finished.
    for (bool last = false; static_cast<int>(seen.size()) < kNames && !last;) {
        // The flag is read before the scan, not after it. Once it reads true, every name is
        // already stored and this last scan finds them. Read afterwards, it could end the loop
        // while a name added just behind the scan was still unseen.
        last = workerDone;
        for (int i = 0; i < kNames; ++i) {
            std::string name = "pet" + std::to_string(i);
            if (seen.count(name)) continue;
            if (QZSkeletonData* holder = cache()->getSkeletonData(name)) {
                seen[name] = true;
                if (QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(holder)) {
                    // The test's own reference lets it decide when the node goes, whatever the
                    // pool does.
                    node->retain();
                    nodes.push_back(node);
                }
            }
        }
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(nodes.size(), static_cast<size_t>(kNames));

    ASSERT_NE(mainShared, nullptr);
    EXPECT_EQ(mainShared, workerShared) << "both threads got the holder that was stored";
    EXPECT_EQ(cache()->getSkeletonData(fixtureJson()), mainShared);
    // Twelve "pet" names and the one shared file make 13 entries.
    EXPECT_EQ(cache()->size(), static_cast<size_t>(kNames) + 1);
    // One reference from the cache and one from the node.
    for (QZSkeletonAnimation* node : nodes)
        EXPECT_EQ(node->getSkeletonDataHolder()->getReferenceCount(), 2u);

    // No node was made from the shared file, so its holder has only the cache's reference and
    // goes: 13 entries become 12.
    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->size(), static_cast<size_t>(kNames)) << "only the nodes' holders are left";
    for (QZSkeletonAnimation* node : nodes) {
        node->cleanup();
        node->release();
    }
    // The pool still has a reference to each node from its creation. Until it is drained the nodes
    // keep their holders, and the removal below would find nothing unused.
    pool_.drain();
    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->size(), 0u);
}

}  // namespace
