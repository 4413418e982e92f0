// Where the host's words enter the library. JNI's native entry points and the
// desktop host both hand what the host says to the receiver the game installed,
// so answers take one path whoever the host is.
//
// A phone host answers from its own (UI) thread: post() hands the answer over
// through one locked queue, and the director takes the queue in at the start of
// the next frame, in arrival order, on the rendering thread. Answers posted before
// any receiver is installed (the bridge not started yet) wait there until one is.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class HostReceiver {
public:
    // The host's answer or event: a tag, a value and an action number.
    using CallbackFunction = void (*)(int tag, const std::string& value, int action);
    // The host asking the library for a string.
    using StringFunction = std::string (*)(int action);

    // Rendering thread. Also wires the per-frame delivery of posted answers.
    static void install(CallbackFunction callback, StringFunction strings);
    // Rendering thread: straight to the receiver (logged and dropped without one).
    static void deliverCallback(int tag, const std::string& value, int action);
    // Any thread: the answer is queued for the next frame.
    static void post(int tag, const std::string& value, int action);
    // Rendering thread (the director's frame start): every posted answer, oldest
    // first, to the receiver. Answers posted meanwhile wait for the next frame;
    // without a receiver they all stay queued.
    static void deliverPosted();
    static size_t postedCount();
    static void discardPostedForTests();
    // Any thread. The game's answer reads no game state, so it is given at once.
    static std::string askString(int action);  // "" without a receiver
};

}  // namespace platform
