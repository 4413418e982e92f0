/*
 * Decodes picture files on a few worker threads and hands each result over on request. start()
 * records an entry and queues the key, a worker decodes it and marks the entry done, and take()
 * waits for that mark and removes the entry. One mutex guards the entries, the queue and the
 * worker count.
 */
#include "platform/render/ImagePrefetch.h"

#include <algorithm>

#include "platform/render/Image.h"

namespace platform {

ImagePrefetch::~ImagePrefetch() {
    {
        // The block ends the lock before the joins: a worker needs the mutex to store its result,
        // and holding it here would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();  // what has not started is not worth finishing
    }
    for (std::thread& worker : workers_)
        worker.join();
    for (auto& entry : entries_)
        if (entry.second.image) entry.second.image->release();
}

void ImagePrefetch::start(const std::vector<std::string>& keys) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& key : keys) {
        if (key.empty() || entries_.count(key)) continue;
        entries_[key];
        queue_.push_back(key);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = std::min<size_t>({queue_.size(), size_t(kMaxWorkers), size_t(cores)});
    try {
        while (running_ < wanted) {
            workers_.emplace_back([this] { work(); });
            ++running_;
        }
    } catch (...) {
        // No more threads to be had: those running share the queue.
    }
    if (running_ == 0) {
        // Not one worker: nothing is decoded ahead, take() answers null and the
        // caller decodes as it would have.
        for (const std::string& key : queue_)
            entries_.erase(key);
        queue_.clear();
    }
}

void ImagePrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        const std::string key = queue_.front();
        queue_.pop_front();
        // Decoding runs unlocked, so workers decode in parallel and take() can get in.
        lock.unlock();
        Image* image = Image::decodeFile(key);
        lock.lock();
        // The entry is still there, since take() does not erase one before done is set.
        Entry& entry = entries_[key];
        entry.done = true;
        entry.image = image;
        decoded_.notify_all();
    }
    --running_;
}

bool ImagePrefetch::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(key) > 0;
}

Image* ImagePrefetch::take(const std::string& key) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    // The iterator stays valid through the wait, as inserting into a std::map does not invalidate
    // it.
    decoded_.wait(lock, [&] { return found->second.done; });
    Image* image = found->second.image;
    entries_.erase(found);
    return image;
}

}  // namespace platform
