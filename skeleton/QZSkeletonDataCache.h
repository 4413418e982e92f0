// The program-wide cache of shared skeleton data, keyed by skeleton file name.
// The preloader fills it from its worker thread while layouts read it on the
// rendering thread, so the map is guarded by a mutex; loading itself happens
// outside the lock. The cache holds one reference to every holder it stores and
// gives it up in removeUnusedSkeletonData once nothing else uses the holder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class Atlas;
class SkeletonData;
}  // namespace platform

class QZSkeletonData;

class QZSkeletonDataCache {
public:
    static QZSkeletonDataCache* getInstance();  // created on first use
    // Drops the instance (it removes its unused entries first); for tests and shutdown.
    static void destroyInstance();

    // The holder stored under `name`, or null. Not retained for the caller: on the
    // rendering thread it stays valid until removeUnusedSkeletonData runs; other
    // threads should only note that it is there.
    QZSkeletonData* getSkeletonData(const std::string& name);

    // Loads the atlas and the skeleton data (scale 1) unless `jsonFile` is cached
    // already, and answers the cached holder; null with a log line when loading
    // fails. Safe from any thread. When two threads load the same file at once,
    // the first to store wins and the other's copy is disposed.
    QZSkeletonData* addSkeletonData(const std::string& jsonFile, const std::string& atlasFile);
    // Stores data loaded elsewhere under `name`. False (and both left with the
    // caller) when the name is cached already or there is no data.
    bool addSkeletonData(const std::string& name, std::unique_ptr<platform::SkeletonData>&& data,
                         std::unique_ptr<platform::Atlas>&& atlas);

    // Releases every holder whose only reference is the cache's. Rendering thread.
    void removeUnusedSkeletonData();
    size_t size();

    // ---- asynchronous add. The resource preloader installs the loader: it reads
    // the skeleton on its worker thread (through addSkeletonData above) and calls
    // `done` on the rendering thread with the skeleton file it loaded.
    using LoadedCallback =
        std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData)>;
    using AsyncLoader =
        std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                           std::function<void(const std::string& loadedJsonFile, void* userData)> done)>;
    static void setAsyncLoader(AsyncLoader loader);
    // Calls `callback` (when given) once the load is over, whether it worked or not:
    // the caller looks in the cache for the data. Without an installed loader the
    // data is loaded at once on the calling thread, with a log line.
    void addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                              LoadedCallback callback);

private:
    QZSkeletonDataCache() = default;
    ~QZSkeletonDataCache();
    QZSkeletonDataCache(const QZSkeletonDataCache&) = delete;
    QZSkeletonDataCache& operator=(const QZSkeletonDataCache&) = delete;

    // Stores a holder that carries one reference for the cache. When the name is
    // taken the holder is released and the stored one answered.
    QZSkeletonData* store(const std::string& name, QZSkeletonData* holder);

    std::mutex mutex_;
    std::map<std::string, QZSkeletonData*> holders_;
};
