// The seam between the library and the application that hosts it. The library asks
// the host for services with three calls (an action with an argument, the same with
// a tagged answer that comes back later, and an action answering a string at once).
// A program-wide channel routes them to JNI or a native host; with none installed
// plain calls do nothing and string calls answer "".
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class HostChannel {
public:
    virtual ~HostChannel() = default;

    virtual void actionVoid(int action, const std::string& argument) = 0;
    // The host answers later, handing `tag` back with its answer.
    virtual void actionVoidCallback(int action, int tag, const std::string& argument) = 0;
    virtual std::string actionReturnString(int action, const std::string& argument) = 0;

    // The program-wide channel (not owned; null = none).
    static void setCurrent(HostChannel* channel);
    static HostChannel* current();

    // Through the current channel; nothing happens (or "" comes back) without one.
    static void sendVoid(int action, const std::string& argument);
    static void sendVoidCallback(int action, int tag, const std::string& argument);
    static std::string sendReturnString(int action, const std::string& argument);
};

// Keeps every call and answers string calls from a script (tests, headless runs).
class RecordingHostChannel : public HostChannel {
public:
    enum class Kind { Void, VoidCallback, ReturnString };
    struct Call {
        Kind kind = Kind::Void;
        int action = 0;
        int tag = 0;  // VoidCallback only
        std::string argument;
        bool operator==(const Call& o) const {
            return kind == o.kind && action == o.action && tag == o.tag && argument == o.argument;
        }
    };

    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionReturnString(int action, const std::string& argument) override;

    // Every later string call of `action` answers `answer` (unless a queued one is waiting).
    void setAnswer(int action, const std::string& answer);
    // Answered once, before the standing answer; queued answers go first in, first out.
    void queueAnswer(int action, const std::string& answer);

    std::vector<Call> calls() const;
    std::vector<Call> callsOf(int action) const;
    size_t count() const;
    void clear();  // forgets the calls, keeps the answers

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<int, std::string> answers_;
    std::map<int, std::vector<std::string>> queued_;
};

// Installs a channel for the lifetime of the object and restores the previous one.
class ScopedHostChannel {
public:
    explicit ScopedHostChannel(HostChannel* channel);
    ~ScopedHostChannel();
    ScopedHostChannel(const ScopedHostChannel&) = delete;
    ScopedHostChannel& operator=(const ScopedHostChannel&) = delete;

private:
    HostChannel* previous_;
};

}  // namespace platform
