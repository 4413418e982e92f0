// Device facts, all derived from the device type the host names.
#include "toolkit/QZUtils.h"

namespace {

struct DeviceFacts {
    std::string type;  // "" until the host has answered
    int iPhone5 = -2;  // −2: not known yet
    int lowPerformance = -2;
    int iosLowPerformance = -1;
};

DeviceFacts& facts() {
    static DeviceFacts f;
    return f;
}

// A flag is kept once the host has named the device; before that it is worked
// out again each time, so an early empty answer is not remembered for the run.
bool cachedFlag(int& cache, int unknown, bool (*test)(const std::string&)) {
    if (cache != unknown) return cache == 1;
    std::string type = QZUtils::getDeviceType();
    bool value = test(type);
    if (!type.empty()) cache = value ? 1 : 0;
    return value;
}

}  // namespace

std::string QZUtils::getDeviceType() {
    DeviceFacts& f = facts();
    if (f.type.empty()) f.type = callaction_retstr(33, "");
    return f.type;
}

bool QZUtils::isIPhone5() {
    return cachedFlag(facts().iPhone5, -2, [](const std::string& t) { return t == "iPhone5"; });
}

bool QZUtils::isSmallScreen() {
    return startWith(getDeviceType(), "iPhone");
}

bool QZUtils::isLowPerformanceDevice() {
    return cachedFlag(facts().lowPerformance, -2,
                      [](const std::string& t) { return t == "iPhone" || startWith(t, "Android"); });
}

bool QZUtils::isIosLowPerformanceDevice() {
    return cachedFlag(facts().iosLowPerformance, -1,
                      [](const std::string& t) { return t == "iPad1" || t == "iPhone"; });
}

void QZUtils::resetDeviceFacts() {
    facts() = DeviceFacts();
}
