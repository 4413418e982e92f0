// Writes whole files atomically on one worker thread, so the caller never waits
// for the disk. Writes to one path reach the disk in the order they were asked
// for; a write asked for while an older one still waits replaces it (last write
// wins). waitForAll() blocks until everything asked for so far is on disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class AsyncFileWriter {
public:
    AsyncFileWriter() = default;
    ~AsyncFileWriter();  // writes what is still waiting, then stops the thread
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    // Queues `bytes` for `path` (through FileUtils::writeFileAtomically).
    void write(const std::string& path, std::vector<uint8_t> bytes);
    // Blocks until every queued write is done; false when any write since the
    // last wait failed (each failure is logged by the writer).
    bool waitForAll();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work or stop
    std::condition_variable idle_;  // waiters: the queue ran dry
    std::map<std::string, std::vector<uint8_t>> pending_;
    bool writing_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
