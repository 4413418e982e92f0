/*
 * Finds, loads and stores skeleton holders by name. A load from files looks in the map, reads
 * atlas and JSON without holding the lock, then passes through store, which settles the case of
 * two loads finishing for one name. An asynchronous add hands the work to the installed loader or
 * falls back to the direct load. The instance pointer, the loader and the map each have their own
 * mutex.
 */
#include "skeleton/QZSkeletonDataCache.h"

#include <utility>
#include <vector>

#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "skeleton/QZSkeletonData.h"
#include "toolkit/QZUtils.h"

using platform::Atlas;
using platform::SkeletonData;
using platform::SkeletonJson;

namespace {

QZSkeletonDataCache* s_instance = nullptr;
std::mutex s_instanceMutex;

std::mutex s_loaderMutex;
// Lives outside the instance, so an installed loader survives destroyInstance and serves the next
// cache too.
QZSkeletonDataCache::AsyncLoader s_asyncLoader;

}  // namespace

QZSkeletonDataCache* QZSkeletonDataCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new QZSkeletonDataCache();
    return s_instance;
}

void QZSkeletonDataCache::destroyInstance() {
    QZSkeletonDataCache* cache = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_instanceMutex);
        // The pointer is swapped out under the lock and deleted after it, so a getInstance on
        // another thread makes a new cache instead of waiting for the disposal. Pointers to the
        // old cache are dead from then on.
        std::swap(cache, s_instance);
    }
    delete cache;
}

QZSkeletonDataCache::~QZSkeletonDataCache() {
    // This call locks mutex_ itself, and std::mutex is not recursive, so the destructor must not
    // hold it here.
    removeUnusedSkeletonData();
    // Holders still used by nodes keep living on the nodes' references; the cache's
    // own reference goes with it.
    for (auto& entry : holders_)
        entry.second->release();
    holders_.clear();
}

QZSkeletonData* QZSkeletonDataCache::getSkeletonData(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = holders_.find(name);
    return it == holders_.end() ? nullptr : it->second;
}

QZSkeletonData* QZSkeletonDataCache::addSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile) {
    // The key is the skeleton file alone: for a cached name atlasFile is ignored, even if it
    // differs from the one first used.
    if (QZSkeletonData* cached = getSkeletonData(jsonFile)) return cached;

    // Loading is slow and touches files: outside the lock.
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile);
    if (!atlas) {
        qzLog("QZSkeletonDataCache::addSkeletonData", ("cannot load atlas " + atlasFile).c_str());
        return nullptr;
    }
    std::unique_ptr<SkeletonData> data;
    {
        // The reader works on the atlas by reference, so it is confined to this block and gone
        // before the atlas moves into the holder.
        SkeletonJson reader(*atlas);
        reader.setScale(1);
        data = reader.readSkeletonDataFile(jsonFile);
    }
    if (!data) {
        qzLog("QZSkeletonDataCache::addSkeletonData", ("cannot read skeleton " + jsonFile).c_str());
        return nullptr;
    }
    return store(jsonFile, QZSkeletonData::newRetained(std::move(data), std::move(atlas)));
}

bool QZSkeletonDataCache::addSkeletonData(const std::string& name, std::unique_ptr<SkeletonData>&& data,
                                          std::unique_ptr<Atlas>&& atlas) {
    // Both refusals come before the std::move calls. The parameters are rvalue references, so
    // until then the caller's pointers are untouched.
    if (!data) {
        qzLog("QZSkeletonDataCache::addSkeletonData", ("no skeleton data for " + name).c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Test and insertion share one lock, so no other thread can take the name between them.
    if (holders_.count(name)) return false;
    holders_[name] = QZSkeletonData::newRetained(std::move(data), std::move(atlas));
    return true;
}

QZSkeletonData* QZSkeletonDataCache::store(const std::string& name, QZSkeletonData* holder) {
    if (!holder) return nullptr;
    QZSkeletonData* kept = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // emplace leaves an existing entry alone, and first points at the stored entry in both
        // cases. If A stored first, B reads A's holder here, finds it differs from its own and
        // releases its own.
        auto inserted = holders_.emplace(name, holder);
        kept = inserted.first->second;
    }
    // Another thread stored the same file meanwhile. Keeping the first means nodes
    // already made from it stay on the cached data, and nothing of ours is lost.
    if (kept != holder) holder->release();
    return kept;
}

void QZSkeletonDataCache::removeUnusedSkeletonData() {
    std::vector<QZSkeletonData*> unused;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = holders_.begin(); it != holders_.end();) {
            // A count of 1 is the cache's own reference. A holder at 2 stays until a later call
            // finds it at 1. Erasing under the lock means a lookup can no longer hand out a holder
            // that is about to be released.
            if (it->second->getReferenceCount() == 1) {
                unused.push_back(it->second);
                it = holders_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Disposing data and atlas (and their page textures) needs no lock.
    for (QZSkeletonData* holder : unused)
        holder->release();
}

size_t QZSkeletonDataCache::size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return holders_.size();
}

void QZSkeletonDataCache::setAsyncLoader(AsyncLoader loader) {
    std::lock_guard<std::mutex> lock(s_loaderMutex);
    // An empty function uninstalls the loader and brings back the direct load.
    s_asyncLoader = std::move(loader);
}

void QZSkeletonDataCache::addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile,
                                               void* userData, LoadedCallback callback) {
    AsyncLoader loader;
    {
        std::lock_guard<std::mutex> lock(s_loaderMutex);
        // The copy lets the loader run without the lock and keeps it alive if another thread
        // installs a different one meanwhile.
        loader = s_asyncLoader;
    }
    if (!loader) {
        qzLog("QZSkeletonDataCache::addSkeletonDataAsync",
              ("no preloader, loading now: " + jsonFile).c_str());
        addSkeletonData(jsonFile, atlasFile);  // a failure is logged
        // On this path the callback runs before the function returns, so a caller must be ready
        // for it already.
        if (callback) callback(jsonFile, atlasFile, userData);
        return;
    }
    loader(jsonFile, atlasFile, userData,
           [callback, atlasFile](const std::string& loadedJsonFile, void* data) {
               if (callback) callback(loadedJsonFile, atlasFile, data);
           });
}
