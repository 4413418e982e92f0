/*
 * Maps resolved file paths and caller-chosen keys to shared textures, decoding pictures on the
 * spot, in parallel batches, ahead of need or on a background worker. The worker and the batch
 * helpers only produce Image objects; textures are made, and the map is changed, on the calling
 * thread. An asynchronous request passes from addImageAsync() through the queue to the worker, and
 * its result waits until a scheduler poll runs processAsyncResults(), which uploads it and calls
 * the callbacks. The map owns one reference per entry, so whoever keeps a cached texture must
 * retain it.
 */
#include "platform/render/TextureCache.h"

#include <atomic>

#include <algorithm>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/ImagePrefetch.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"

namespace platform {

namespace {
TextureCache* s_instance = nullptr;
const char kPollKey[] = "TextureCache::processAsyncResults";

// A Ref the scheduler can key the polling on.
class PollTarget : public Ref {};
}  // namespace

// State of the asynchronous loads. While the worker runs, queue, done, busy and stopping are
// touched under the mutex; requests, ready, scheduler and pollTarget belong to the requesting
// thread and are used without it.
struct TextureCache::Async {
    struct Request {
        std::string key;   // full path
        std::string path;  // as asked
        std::vector<AsyncCallback> callbacks;
    };
    struct Result {
        std::string key;
        std::string path;
        Image* image = nullptr;  // owned (one reference), null when decoding failed
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::string> queue;                            // keys waiting for the worker
    std::deque<Result> done;                                  // decoded, waiting for the rendering thread
    std::map<std::string, Request> requests;                  // every undelivered key (rendering thread)
    std::vector<std::pair<AsyncCallback, Texture2D*>> ready;  // already cached: next poll
    std::thread worker;
    bool stopping = false;
    // True while the worker decodes with the lock released: an empty queue alone does not mean
    // that decoding is over.
    bool busy = false;
    Scheduler* scheduler = nullptr;  // set by setScheduler; null = the director's
    PollTarget* pollTarget = nullptr;

    // Holds the mutex except while decoding, so new keys can be queued during a slow file read.
    // Stopping is tested before the queue: keys still waiting at shutdown are dropped, while a
    // decode under way finishes and leaves its image in done.
    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::string key = queue.front();
            queue.pop_front();
            busy = true;
            lock.unlock();
            Image* image = Image::decodeFile(key);
            lock.lock();
            busy = false;
            done.push_back(Result{key, key, image});
            if (queue.empty()) idle.notify_all();
        }
    }
};

TextureCache* TextureCache::getInstance() {
    if (!s_instance) s_instance = new TextureCache();
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::TextureCache() : async_(new Async()), prefetch_(new ImagePrefetch()) {}

// The worker is joined first, after which done can be walked without the lock. Undelivered images
// and retained textures are released and their callbacks dropped without being called.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(async_->mutex);
        // Set under the mutex so that the worker cannot test its wait condition, miss the change
        // and then sleep through the notification.
        async_->stopping = true;
    }
    async_->wake.notify_all();
    if (async_->worker.joinable()) async_->worker.join();
    for (auto& result : async_->done)
        if (result.image) result.image->release();
    for (auto& entry : async_->ready)
        if (entry.second) entry.second->release();
    async_->requests.clear();  // callbacks (and the targets they hold) go here
    if (async_->pollTarget) {
        // The scheduled callback holds a bare pointer to this cache, so it has to be gone before
        // the cache is.
        if (Scheduler* scheduler = pollingScheduler()) scheduler->unschedule(kPollKey, async_->pollTarget);
        releaseAndNull(async_->pollTarget);
    }
    removeAllTextures();
    prefetch_.reset();  // waits for its workers
}

// Spellings that FileUtils resolves to one full path share one key, and so one texture. A path it
// cannot resolve is its own key; the result is empty just for an empty path.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return "";
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        PLATFORM_LOG_ERROR("TextureCache: addImage with an empty path");
        return nullptr;
    }
    std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // Decoded ahead, or now; either way a failure was logged.
    Image* image = prefetch_->has(key) ? prefetch_->take(key) : Image::decodeFile(key);
    if (!image) return nullptr;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        texture = nullptr;
    }
    // The pixels have been handed over or refused by now, so the image goes in both cases.
    image->release();
    if (!texture) return nullptr;  // the image or the upload said why
    textures_[key] = texture;      // the cache keeps the creation reference
    return texture;
}

size_t TextureCache::addImages(const std::vector<std::string>& paths) {
    // Each key once, and only those not cached yet.
    std::vector<std::string> keys;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        std::string key = keyFor(path);
        // The list of keys is searched as well as the cache, so a path given twice is decoded
        // once.
        if (textures_.count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
    }
    // Decoding is file reading and inflating, no GL: it can run beside the others.
    // Those decoded ahead are only waited for, after the rest.
    std::vector<Image*> images(keys.size(), nullptr);
    std::vector<size_t> toDecode;
    for (size_t i = 0; i < keys.size(); ++i)
        if (!prefetch_->has(keys[i])) toDecode.push_back(i);
    // A shared counter deals out the work: each thread takes the next index and writes to that
    // picture's own slot in images, so no lock is needed and a slow file holds up one thread only.
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t n = next++; n < toDecode.size(); n = next++) {
            const size_t i = toDecode[n];
            images[i] = Image::decodeFile(keys[i]);
        }
    };
    std::vector<std::thread> helpers;
    // Between 1 and 4 threads by core count, and no more than there are files: 10 files on 8 cores
    // give 4, which is three helpers and the calling thread. hardware_concurrency() may return 0,
    // which the inner max turns into 1.
    const size_t wanted =
        std::min<size_t>(toDecode.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    // An exception leaving here would destroy joinable threads and end the process, so it is
    // caught and the helpers already started are joined below.
    try {
        for (size_t w = 1; w < wanted; ++w) helpers.emplace_back(decode);
    } catch (...) {
        // Fewer threads to be had: the rest is decoded here.
    }
    decode();
    for (std::thread& t : helpers) t.join();
    // Collects the pictures that were being decoded ahead. A slot is also null after a failed
    // decode, so those keys are asked for here too.
    for (size_t i = 0; i < keys.size(); ++i)
        if (!images[i]) images[i] = prefetch_->take(keys[i]);
    // Uploading waits until the helpers are joined and runs on the calling thread, since a GL
    // context is current on one thread at a time.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!images[i]) continue;  // the image said why
        Texture2D* texture = new Texture2D();
        if (texture->initWithImage(images[i]))
            textures_[keys[i]] = texture;
        else
            texture->release();
        images[i]->release();
    }
    // Counts paths, not textures, and includes those cached before the call: for a, a and b, where
    // b fails, the answer is 2.
    size_t cached = 0;
    for (const std::string& path : paths)
        if (!path.empty() && textures_.count(keyFor(path))) ++cached;
    return cached;
}

// Stores no textures: addImage() and addImages() later find the decoded images under the same
// keys.
void TextureCache::prefetchImages(const std::vector<std::string>& paths) {
    std::vector<std::string> keys;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        std::string key = keyFor(path);
        if (!textures_.count(key)) keys.push_back(std::move(key));
    }
    prefetch_->start(keys);
}

size_t TextureCache::reloadAllTextures() {
    size_t reloaded = 0;
    // After a lost context the names are dead and their numbers may already belong to
    // textures of the new one: every name is dropped first, without a GL call (those
    // outside the cache too: render textures, captures, labels).
    Texture2D::forgetAllNames();
    for (auto& entry : textures_) {
        const std::string& key = entry.first;
        Texture2D* texture = entry.second;
        FileUtils* files = FileUtils::getInstance();
        // Entries added under a made-up key have no file to read; they stay in the map with name
        // 0.
        if (!files->isFileExist(key)) {
            PLATFORM_LOG_WARN("TextureCache: %s was made in memory and cannot be reloaded", key.c_str());
            continue;
        }
        Image* image = new Image();
        if (image->initWithImageFile(key)) {
            // Taken as a copy, because replaceWithImage() resets the texture's own parameters;
            // they are put back after the upload.
            const TexParams params = texture->getTexParameters();
            if (texture->replaceWithImage(image)) {
                texture->setTexParameters(params);
                ++reloaded;
            }
        }
        image->release();
    }
    return reloaded;
}

// No callback runs inside this call. Even a cached texture or an empty path is answered by a later
// poll, so callers can rely on returning first.
void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    std::string key = keyFor(path);
    if (key.empty()) {
        PLATFORM_LOG_ERROR("TextureCache: addImageAsync with an empty path");
        async_->ready.emplace_back(std::move(callback), nullptr);
        ensurePolling();
        return;
    }
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second->retain();  // kept alive until the callback has it
        async_->ready.emplace_back(std::move(callback), it->second);
        ensurePolling();
        return;
    }
    auto request = async_->requests.find(key);
    // A key already under way is not queued again: the callback joins the others and they run in
    // the order they were added.
    if (request != async_->requests.end()) {
        request->second.callbacks.push_back(std::move(callback));
        return;
    }
    Async::Request& r = async_->requests[key];
    r.key = key;
    r.path = path;
    r.callbacks.push_back(std::move(callback));
    {
        std::lock_guard<std::mutex> lock(async_->mutex);
        async_->queue.push_back(key);
        // The thread starts with the first real request and then serves later ones until the cache
        // is destroyed.
        if (!async_->worker.joinable()) async_->worker = std::thread([this] { async_->run(); });
    }
    async_->wake.notify_one();
    ensurePolling();
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
    // Keeps the target alive until its result arrives; the holder's deleter gives this reference
    // back.
    if (target) target->retain();
    // The shared_ptr releases the target once, however the callback ends (called or dropped).
    std::shared_ptr<Ref> holder(target, [](Ref* t) {
        if (t) t->release();
    });
    // The lambda's copy of holder ties the target's life to the callback's. With a null target or
    // selector the picture is still loaded and cached, but nobody is told.
    addImageAsync(path, [holder, selector](Texture2D* texture) {
        if (holder && selector) (holder.get()->*selector)(reinterpret_cast<Ref*>(texture));
    });
}

// Looked up every time, never kept: the director may replace its scheduler
// (a reset between tests) while loads are pending.
Scheduler* TextureCache::pollingScheduler() const {
    return async_->scheduler ? async_->scheduler : Director::getInstance()->getScheduler();
}

void TextureCache::setScheduler(Scheduler* scheduler) {
    // The old scheduler has to be looked up before the assignment below, as pollingScheduler()
    // answers with the new one afterwards.
    if (async_->pollTarget)
        if (Scheduler* old = pollingScheduler()) old->unschedule(kPollKey, async_->pollTarget);
    async_->scheduler = scheduler;
    if (pendingAsyncCount() > 0) ensurePolling();
}

// Can be called for each request: an existing schedule is left alone. The poll target is made once
// and reused after polling has stopped and started again.
void TextureCache::ensurePolling() {
    Scheduler* scheduler = pollingScheduler();
    if (!scheduler) return;
    if (!async_->pollTarget) async_->pollTarget = new PollTarget();
    if (scheduler->isScheduled(kPollKey, async_->pollTarget)) return;
    scheduler->schedule([this](float) { processAsyncResults(); }, async_->pollTarget, 0, kRepeatForever, 0,
                        false, kPollKey);
}

size_t TextureCache::processAsyncResults() {
    size_t finished = 0;
    // Already-cached answers first, in the order they were asked.
    std::vector<std::pair<AsyncCallback, Texture2D*>> ready;
    // The list is swapped out because a callback may ask for another cached image, which would
    // grow the vector being walked. Such additions wait for the next poll.
    ready.swap(async_->ready);
    for (auto& entry : ready) {
        if (entry.first) entry.first(entry.second);
        // Gives back the reference addImageAsync() took.
        if (entry.second) entry.second->release();
        ++finished;
    }
    std::deque<Async::Result> done;
    {
        // The lock is held for the swap alone, so uploads and callbacks do not stall the worker,
        // and a callback can queue more work without deadlocking.
        std::lock_guard<std::mutex> lock(async_->mutex);
        done.swap(async_->done);
    }
    for (auto& result : done) {
        Texture2D* texture = nullptr;
        auto cached = textures_.find(result.key);
        if (cached != textures_.end()) {
            texture = cached->second;  // loaded synchronously meanwhile
        } else if (result.image) {
            texture = new Texture2D();
            if (texture->initWithImage(result.image)) {
                textures_[result.key] = texture;
            } else {
                texture->release();
                texture = nullptr;
            }
        }
        // A picture that did not decode was reported by the worker already.
        if (!texture && result.image)
            PLATFORM_LOG_ERROR("TextureCache: asynchronous upload of '%s' failed", result.key.c_str());
        if (result.image) result.image->release();
        auto request = async_->requests.find(result.key);
        if (request == async_->requests.end()) continue;
        // The callbacks are moved out and the request erased before they run: a callback that asks
        // for the same key again then starts afresh instead of joining a request being delivered.
        std::vector<AsyncCallback> callbacks = std::move(request->second.callbacks);
        async_->requests.erase(request);
        if (texture) texture->retain();  // a callback may remove it from the cache
        for (auto& callback : callbacks)
            if (callback) callback(texture);
        if (texture) texture->release();
        ++finished;
    }
    // Callbacks may have added requests during this call, so polling stops only when both
    // containers are empty now.
    if (async_->requests.empty() && async_->ready.empty() && async_->pollTarget) {
        if (Scheduler* scheduler = pollingScheduler()) scheduler->unschedule(kPollKey, async_->pollTarget);
    }
    return finished;
}

// Counts waiting keys plus cached answers: three requests for one uncached file count as 1, three
// for a cached file as 3.
size_t TextureCache::pendingAsyncCount() const {
    return async_->requests.size() + async_->ready.size();
}

// Returns once the worker has nothing left to decode. The results still lie in done, and no
// callback has run until processAsyncResults() is called.
void TextureCache::waitForAsyncDecoding() {
    std::unique_lock<std::mutex> lock(async_->mutex);
    async_->idle.wait(lock, [this] { return async_->queue.empty() && !async_->busy; });
}

// The key is used as given, without path lookup. An entry already there wins and the image is
// ignored; the caller keeps its reference to the image either way.
Texture2D* TextureCache::addUIImage(Image* image, const std::string& key) {
    if (!key.empty()) {
        auto it = textures_.find(key);
        if (it != textures_.end()) return it->second;
    }
    if (!image) {
        PLATFORM_LOG_ERROR("TextureCache: addUIImage '%s' without an image", key.c_str());
        return nullptr;
    }
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key.empty()) {  // not cached: the caller gets an autoreleased texture
        texture->autorelease();
        return texture;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    // The literal key comes first, for textures added under a made-up name; the path is resolved
    // only when that misses.
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    it = textures_.find(keyFor(key));
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            Texture2D* t = it->second;
            // erase() invalidates the iterator, so the texture pointer is saved beforehand and the
            // loop goes on from the returned position.
            it = textures_.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. A pointer that someone holds without
        // retaining does not count as use, and may dangle after this.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* t = it->second;
            it = textures_.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> all;
    // Emptying the map first means that it holds no pointer to a texture while the releases run.
    all.swap(textures_);
    for (auto& entry : all)
        entry.second->release();
}

size_t TextureCache::getTextureCount() const {
    return textures_.size();
}

// One line per entry in key order; the count shown includes the cache's own reference.
std::string TextureCache::getCachedTextureInfo() const {
    std::ostringstream out;
    for (const auto& entry : textures_)
        out << '"' << entry.first << "\" rc=" << entry.second->getReferenceCount() << ' '
            << entry.second->describe() << '\n';
    return out.str();
}

}  // namespace platform
