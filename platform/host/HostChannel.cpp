/*
 * Routes the library's requests through one program-wide channel pointer, and supplies a recording
 * channel and a scoped installer for running without a real host. The static send functions read
 * the pointer and call the matching virtual method on it. The recorder guards its calls and
 * scripted answers with one mutex, so it can be used from several threads.
 */
#include "platform/host/HostChannel.h"

#include <atomic>

namespace platform {

namespace {
// The atomic protects the pointer, not the object behind it: a channel must outlive any call still
// running through it.
std::atomic<HostChannel*> currentChannel{nullptr};
}  // namespace

void HostChannel::setCurrent(HostChannel* channel) {
    currentChannel = channel;
}
HostChannel* HostChannel::current() {
    return currentChannel;
}

void HostChannel::sendVoid(int action, const std::string& argument) {
    // The pointer is read once into a local, so a concurrent setCurrent(nullptr) cannot slip in
    // between the check and the call.
    if (HostChannel* channel = current()) channel->actionVoid(action, argument);
}

void HostChannel::sendVoidCallback(int action, int tag, const std::string& argument) {
    if (HostChannel* channel = current()) channel->actionVoidCallback(action, tag, argument);
}

std::string HostChannel::sendReturnString(int action, const std::string& argument) {
    HostChannel* channel = current();
    return channel ? channel->actionReturnString(action, argument) : std::string();
}

void RecordingHostChannel::actionVoid(int action, const std::string& argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({Kind::Void, action, 0, argument});
}

void RecordingHostChannel::actionVoidCallback(int action, int tag, const std::string& argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({Kind::VoidCallback, action, tag, argument});
}

std::string RecordingHostChannel::actionReturnString(int action, const std::string& argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({Kind::ReturnString, action, 0, argument});
    auto queued = queued_.find(action);
    // A used-up queue stays in the map as an empty list, hence the second check. With standing
    // answer "a" and queued "b", three calls return "b", "a", "a".
    if (queued != queued_.end() && !queued->second.empty()) {
        std::string answer = queued->second.front();
        queued->second.erase(queued->second.begin());
        return answer;
    }
    auto standing = answers_.find(action);
    return standing != answers_.end() ? standing->second : std::string();
}

void RecordingHostChannel::setAnswer(int action, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[action] = answer;
}

void RecordingHostChannel::queueAnswer(int action, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_[action].push_back(answer);
}

// Returns a copy made under the lock, so later calls do not change what the caller is looking at.
std::vector<RecordingHostChannel::Call> RecordingHostChannel::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<RecordingHostChannel::Call> RecordingHostChannel::callsOf(int action) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.action == action) out.push_back(call);
    return out;
}

size_t RecordingHostChannel::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void RecordingHostChannel::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

// The initializer saves the old channel before the body replaces it; the other order would save
// the new one.
ScopedHostChannel::ScopedHostChannel(HostChannel* channel) : previous_(HostChannel::current()) {
    HostChannel::setCurrent(channel);
}

// Nested scopes must end in reverse order, otherwise an inner channel could be put back after its
// scope ended.
ScopedHostChannel::~ScopedHostChannel() {
    HostChannel::setCurrent(previous_);
}

}  // namespace platform
