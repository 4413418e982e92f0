/*
 * Formats a message, wraps it in a LogLine and hands it to the installed sink, or to stderr when
 * there is none. Every route goes through logWrite, which makes that choice per line. The sink
 * pointer is shared by all threads and not owned, so a sink must outlive its installation.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<LogSink*> installedSink{nullptr};
std::atomic<int> stderrMinimum{static_cast<int>(LogPriority::Debug)};

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warn: return 'W';
        case LogPriority::Error: return 'E';
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return '?';
}

void writeToStderr(const LogLine& line) {
    if (static_cast<int>(line.priority) < stderrMinimum) return;
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(line.priority), line.tag.c_str(), line.text.c_str());
}
}  // namespace

void setLogSink(LogSink* sink) { installedSink = sink; }
LogSink* currentLogSink() { return installedSink; }
void setStderrLogLevel(LogPriority minimum) { stderrMinimum = static_cast<int>(minimum); }

void logWrite(LogPriority priority, const char* tag, const std::string& text) {
    // A null tag becomes empty text, as a std::string cannot be built from null.
    LogLine line{priority, tag ? tag : "", text};
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the sink in between.
    if (LogSink* sink = installedSink.load())
        sink->write(line);
    else
        writeToStderr(line);
}

void logVPrintf(LogPriority priority, const char* tag, const char* format, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result is a formatting error; the line is dropped.
    if (needed < 0) return;
    std::string text(static_cast<size_t>(needed), '\0');
    // For "abc", needed is 3 and the size passed is 4: the closing null lands on the string's own
    // terminator.
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    logWrite(priority, tag, text);
}

void logPrintf(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logVPrintf(priority, tag, format, args);
    va_end(args);
}

void RecordingLogSink::write(const LogLine& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> RecordingLogSink::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made while the lock is held, so the caller gets a snapshot that later writes
    // don't touch.
    return lines_;
}

size_t RecordingLogSink::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
}

// Counts lines, not occurrences; an empty needle matches every line.
size_t RecordingLogSink::countContaining(const std::string& needle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const LogLine& line : lines_)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

void RecordingLogSink::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

// The old sink is saved before the new one goes in. Nested captures must end in reverse order for
// each to restore the right one.
ScopedLogCapture::ScopedLogCapture() : previous_(currentLogSink()) { setLogSink(&sink_); }
ScopedLogCapture::~ScopedLogCapture() { setLogSink(previous_); }

}  // namespace platform
