// Where the host's words enter the library. JNI's native entry points and the
// desktop host both hand what the host says to the receiver the game installed,
// so answers take one path whoever the host is. Rendering thread only.
#pragma once

#include <string>

namespace platform {

class HostReceiver {
public:
    // The host's answer or event: a tag, a value and an action number.
    using CallbackFunction = void (*)(int tag, const std::string& value, int action);
    // The host asking the library for a string.
    using StringFunction = std::string (*)(int action);

    static void install(CallbackFunction callback, StringFunction strings);
    static void deliverCallback(int tag, const std::string& value, int action);  // logged and dropped without a receiver
    static std::string askString(int action);  // "" without a receiver
};

}  // namespace platform
