/*
 * A path-keyed map under one mutex passes work from callers to a thread that the first write
 * starts; the disk work itself runs unlocked, so write() stays quick. Failures are gathered in a
 * flag that waitForAll() reports and clears.
 */
#include "platform/data/AsyncFileWriter.h"

#include <utility>

#include "platform/data/FileUtils.h"

namespace platform {

AsyncFileWriter::~AsyncFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AsyncFileWriter::write(const std::string& path, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[path] = std::move(bytes);
        if (!worker_.joinable()) worker_ = std::thread(&AsyncFileWriter::run, this);
    }
    wake_.notify_one();
}

bool AsyncFileWriter::waitForAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the worker takes an entry out before writing it, so writing_
    // covers the one in flight.
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
    bool ok = !failed_;
    failed_ = false;
    return ok;
}

void AsyncFileWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // A stop request alone does not end the loop, so the destructor's join waits until the
        // queue is drained.
        if (pending_.empty()) return;  // stopping, and nothing left to write
        auto next = pending_.begin();
        std::string path = next->first;
        std::vector<uint8_t> bytes = std::move(next->second);
        pending_.erase(next);
        writing_ = true;
        lock.unlock();
        bool ok = FileUtils::getInstance()->writeFileAtomically(path, bytes);
        lock.lock();
        writing_ = false;
        if (!ok) failed_ = true;
        if (pending_.empty()) idle_.notify_all();
    }
}

}  // namespace platform
