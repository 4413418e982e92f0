// Pictures decoded ahead of need on worker threads, before anyone asks for their
// textures: start-up decodes the first scene's pictures while the GL context is
// still being made, and the texture cache then only uploads them. No GL here.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class Image;

class ImagePrefetch {
public:
    ImagePrefetch() = default;
    ~ImagePrefetch();  // waits for the workers; images nobody took are released
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Starts decoding these files (full paths); those already started are skipped.
    void start(const std::vector<std::string>& keys);
    bool has(const std::string& key) const;  // started and not taken yet
    // The decoded image, with its one reference handed over, once it is done (this
    // waits for it); null when the key was not started or did not decode (the image
    // said why). A key is taken once.
    Image* take(const std::string& key);

    static constexpr unsigned kMaxWorkers = 4;

private:
    struct Entry {
        bool done = false;
        Image* image = nullptr;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::vector<std::thread> workers_;
    unsigned running_ = 0;  // workers still taking from the queue
};

}  // namespace platform
