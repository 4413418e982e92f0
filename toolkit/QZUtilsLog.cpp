/*
 * Sends the toolkit's log lines to the platform logger under one tag, turning null texts into
 * empty ones for "%s", and keeps a mutex-guarded set of resource names so that each resource
 * raises a warning once.
 */
#include <mutex>
#include <set>
#include <string>

#include "platform/base/Log.h"
#include "toolkit/QZUtils.h"

namespace {
struct WarnedResources {
    std::mutex mutex;
    std::set<std::string> names;
};
// Built on first use, so it is ready even when something logs during static initialisation.
WarnedResources& warnedResources() {
    static WarnedResources warned;
    return warned;
}
}  // namespace

void qzLog(const char* function, const char* message) {
    platform::logPrintf(platform::LogPriority::Debug, "QZUtils", "%s: %s", function ? function : "",
                        message ? message : "");
}

void qzLog(const char* function, const char* label, int number) {
    platform::logPrintf(platform::LogPriority::Debug, "QZUtils", "%s: %s %d", function ? function : "",
                        label ? label : "", number);
}

void qzWarnResourceOnce(const char* function, const std::string& resource, const std::string& problem) {
    WarnedResources& warned = warnedResources();
    bool first = false;
    {
        // The lock covers the insert alone, not the printing. insert().second is true only for a
        // new name; the key is the resource by itself, so a different problem with the same
        // resource is no longer a warning.
        std::lock_guard<std::mutex> lock(warned.mutex);
        first = warned.names.insert(resource).second;
    }
    // Later failures of the same resource go on as the usual debug lines.
    platform::logPrintf(first ? platform::LogPriority::Warn : platform::LogPriority::Debug, "QZUtils",
                        "%s: %s: %s", function ? function : "", resource.c_str(), problem.c_str());
}

void qzForgetResourceWarningsForTests() {
    WarnedResources& warned = warnedResources();
    std::lock_guard<std::mutex> lock(warned.mutex);
    warned.names.clear();
}
