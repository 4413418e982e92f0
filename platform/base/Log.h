// The platform log. Lines carry a priority, a tag and text; the system's own lines
// use the tag "QZUtils" and read "function: message". A sink receives every line:
// stderr by default, a recording sink in tests so they can assert what was reported.
#pragma once

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

enum class LogPriority { Debug, Info, Warn, Error };

struct LogLine {
    LogPriority priority = LogPriority::Debug;
    std::string tag;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Installs a sink (null restores stderr). The sink is not owned.
void setLogSink(LogSink* sink);
// Lines below this priority are dropped by the stderr sink only (default Debug).
void setStderrLogLevel(LogPriority minimum);

void logWrite(LogPriority priority, const char* tag, const std::string& text);
void logPrintf(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logVPrintf(LogPriority priority, const char* tag, const char* format, va_list args);

// The engine's own diagnostics use the tag "platform".
#define PLATFORM_LOG_ERROR(...) ::platform::logPrintf(::platform::LogPriority::Error, "platform", __VA_ARGS__)
#define PLATFORM_LOG_WARN(...) ::platform::logPrintf(::platform::LogPriority::Warn, "platform", __VA_ARGS__)
#define PLATFORM_LOG_DEBUG(...) ::platform::logPrintf(::platform::LogPriority::Debug, "platform", __VA_ARGS__)

// Drops every line (fuzzers, and runs that only want the result).
class NullLogSink : public LogSink {
public:
    void write(const LogLine&) override {}
};

// Keeps every line; thread-safe, so worker threads may log while a test records.
class RecordingLogSink : public LogSink {
public:
    void write(const LogLine& line) override;
    std::vector<LogLine> lines() const;
    size_t count() const;
    // Lines whose text contains `needle` (any tag, any priority).
    size_t countContaining(const std::string& needle) const;
    bool contains(const std::string& needle) const { return countContaining(needle) > 0; }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// Installs a recording sink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    RecordingLogSink& sink() { return sink_; }
    const RecordingLogSink* operator->() const { return &sink_; }

private:
    RecordingLogSink sink_;
    LogSink* previous_;
};

LogSink* currentLogSink();

}  // namespace platform
