// The host channel on a Java host: the three static methods of the host class,
// looked up on every call so a host that lacks one simply does nothing.
#pragma once

#include "platform/host/HostChannel.h"

namespace platform {

class JniHostChannel : public HostChannel {
public:
    static constexpr const char* kHostClass = "qz/utils/QZUtils";

    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int tag, const std::string& argument) override;
    std::string actionReturnString(int action, const std::string& argument) override;

    // The channel the program installs when a Java VM is attached.
    static JniHostChannel& shared();
};

}  // namespace platform
