#include "platform/base/Log.h"
#include "toolkit/QZUtils.h"

void qzLog(const char* function, const char* message) {
    platform::logPrintf(platform::LogPriority::Debug, "QZUtils", "%s: %s", function ? function : "",
                        message ? message : "");
}

void qzLog(const char* function, const char* label, int number) {
    platform::logPrintf(platform::LogPriority::Debug, "QZUtils", "%s: %s %d", function ? function : "",
                        label ? label : "", number);
}
