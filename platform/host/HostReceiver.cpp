#include "platform/host/HostReceiver.h"

#include <atomic>

#include "platform/base/Log.h"

namespace platform {

namespace {
std::atomic<HostReceiver::CallbackFunction> callbackFunction{nullptr};
std::atomic<HostReceiver::StringFunction> stringFunction{nullptr};
}  // namespace

void HostReceiver::install(CallbackFunction callback, StringFunction strings) {
    callbackFunction = callback;
    stringFunction = strings;
}

void HostReceiver::deliverCallback(int tag, const std::string& value, int action) {
    if (CallbackFunction callback = callbackFunction.load()) {
        callback(tag, value, action);
        return;
    }
    PLATFORM_LOG_WARN("HostReceiver: no receiver for host answer (tag %d, action %d)", tag, action);
}

std::string HostReceiver::askString(int action) {
    StringFunction strings = stringFunction.load();
    return strings ? strings(action) : std::string();
}

}  // namespace platform
