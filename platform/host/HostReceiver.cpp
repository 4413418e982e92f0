/*
 * Passes what the host says to the functions the game installed. Answers posted from any thread
 * collect in a locked queue, and the hook that install() adds at the director's frame start
 * empties it on the rendering thread. Direct delivery and string requests bypass the queue and run
 * on the calling thread.
 */
#include "platform/host/HostReceiver.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/runtime/Director.h"

namespace platform {

namespace {
// Atomic because other threads may read these while install() sets them.
std::atomic<HostReceiver::CallbackFunction> callbackFunction{nullptr};
std::atomic<HostReceiver::StringFunction> stringFunction{nullptr};

struct PostedAnswer {
    int tag;
    std::string value;
    int action;
};

// The one hand-over between the host's thread and the rendering thread.
struct AnswerQueue {
    std::mutex mutex;
    std::deque<PostedAnswer> answers;
};

AnswerQueue& answerQueue() {
    static auto* queue = new AnswerQueue();  // never destroyed: a host thread may post at exit
    return *queue;
}
}  // namespace

void HostReceiver::install(CallbackFunction callback, StringFunction strings) {
    callbackFunction = callback;
    stringFunction = strings;
    Director::getInstance()->addFrameStartHook(&HostReceiver::deliverPosted);
}

void HostReceiver::deliverCallback(int tag, const std::string& value, int action) {
    if (CallbackFunction callback = callbackFunction.load()) {
        callback(tag, value, action);
        return;
    }
    PLATFORM_LOG_WARN("HostReceiver: no receiver for host answer (tag %d, action %d)", tag, action);
}

void HostReceiver::post(int tag, const std::string& value, int action) {
    AnswerQueue& queue = answerQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.answers.push_back({tag, value, action});
}

void HostReceiver::deliverPosted() {
    // Loaded once, so a whole batch goes to the same receiver even if another is installed during
    // delivery.
    CallbackFunction callback = callbackFunction.load();
    if (!callback) return;  // kept until the bridge installs its receiver
    std::deque<PostedAnswer> now;
    {
        AnswerQueue& queue = answerQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Taking the batch under the lock and calling the receiver outside it lets the receiver
        // call post() without deadlock. If three answers are waiting and the first one's handling
        // posts a fourth, three are delivered now and one stays for the next frame.
        now.swap(queue.answers);
    }
    for (const PostedAnswer& answer : now)
        callback(answer.tag, answer.value, answer.action);
}

size_t HostReceiver::postedCount() {
    AnswerQueue& queue = answerQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    // Answers already taken by a running deliverPosted() are not counted.
    return queue.answers.size();
}

void HostReceiver::discardPostedForTests() {
    AnswerQueue& queue = answerQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.answers.clear();
}

std::string HostReceiver::askString(int action) {
    StringFunction strings = stringFunction.load();
    return strings ? strings(action) : std::string();
}

}  // namespace platform
