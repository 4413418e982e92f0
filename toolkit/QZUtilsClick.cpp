// The click guard keeps a button from firing twice when a child taps quickly.
#include <map>

#include "toolkit/QZUtils.h"

namespace {
std::map<std::string, int64_t>& lastClicks() {
    static std::map<std::string, int64_t> table;
    return table;
}
}  // namespace

bool QZUtils::canClick(const char* key, long interval) {
    int64_t now = millisecond();
    auto& table = lastClicks();
    auto found = table.find(key ? key : "_default_");
    if (found == table.end()) {
        table.emplace(key ? key : "_default_", now);
        return true;
    }
    // A refused click leaves the time alone: the window counts from the last one let through.
    if (now - found->second > static_cast<int64_t>(interval)) {
        found->second = now;
        return true;
    }
    return false;
}

bool QZUtils::canClick(long interval) {
    return canClick("_default_", interval);
}
