// A headless session script from outside bytes: every command kept is well formed
// (a frame of 0 or more, finite design points, a known key, a clock jump within a
// year), the commands stay in frame order, the script is good exactly when no line
// was refused, and each frame's lookup finds its commands.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/headless/Script.cpp"  // the program's reader is not part of a library

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kind = velmora_host::ScriptCommand::Kind;
    velmora_host::Script script;
    const bool ok = script.parse(std::string(reinterpret_cast<const char*>(data), size));
    if (ok != script.errors.empty()) __builtin_trap();
    long previous = 0;
    for (const velmora_host::ScriptCommand& c : script.commands) {
        if (c.frame < previous) __builtin_trap();
        previous = c.frame;
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) __builtin_trap();
        if (c.kind == Kind::Key && c.text != "back" && c.text != "menu") __builtin_trap();
        if (c.kind == Kind::Screenshot && c.text.empty()) __builtin_trap();
        if (c.millis < -velmora_host::kYearMillis || c.millis > velmora_host::kYearMillis) __builtin_trap();
        bool found = false;
        for (const velmora_host::ScriptCommand* at : script.at(c.frame))
            found = found || at == &c;
        if (!found) __builtin_trap();
    }
    return 0;
}
