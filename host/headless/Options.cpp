/*
 * Turns argv into option fields by looking up each argument in one table, whose rows carry a small
 * function that checks a value and stores it. The loop hands that function the argument after the
 * flag, gathers a message for each refusal and keeps going, so one run can show several mistakes.
 * Two helpers parse numbers and sizes and write their results only on success. The usage text
 * comes from the same table, so a new row appears in the help too.
 */
#include "host/headless/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora_host {

namespace {
constexpr long kMaxFrames = 100000000L;  // about 19 days at 60 per second

// The text counts only if strtol reads it to its end: "120" gives 120, while "12x" stops at the x
// and is refused. Zero passes, so rows that need at least 1 test for that after the call.
bool parseFrames(const char* text, long* out) {
    if (!text || !*text) return false;
    // strtol sets errno on overflow but never resets it, so a leftover error from earlier would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || value < 0 || value > kMaxFrames) return false;
    *out = value;
    return true;
}

// "WxH" with both sides from 1 to 16384.
bool parseSize(const char* text, int* w, int* h) {
    if (!text) return false;
    errno = 0;
    char* end = nullptr;
    // For "768x1024" this call stops at the x and the next one starts just after it; "x1024" fails
    // because no digit was read. Base 10 makes "0x10" a width of 0, which the range test turns
    // down.
    long width = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long height = std::strtol(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '\0') return false;
    // Checked while both are still long, so the casts to int cannot lose anything.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

// The plain function pointer takes only lambdas without captures, so a row reaches its field
// through the options argument. The value is null for rows that take none.
struct Flag {
    const char* name;
    bool takesValue;
    const char* help;
    // Answers false (with a message) when the value is not acceptable.
    bool (*apply)(Options& options, const char* value, std::string* message);
};

const Flag kFlags[] = {
    {"--stats", false, "print per-frame CPU, draw calls, textures and start-up times at the end",
     [](Options& o, const char*, std::string*) {
         o.stats = true;
         return true;
     }},
    {"--headless", false, "run without a window: fixed 1/60 s steps on the manual clock",
     [](Options& o, const char*, std::string*) {
         o.headless = true;
         return true;
     }},
    {"--frames", true, "N: number of frames of a headless run (default 60)",
     [](Options& o, const char* value, std::string* message) {
         // The assignment is also the answer true. framesGiven tells a typed 60 from the default
         // 60.
         if (parseFrames(value, &o.frames)) return o.framesGiven = true;
         *message = std::string("--frames wants a whole number from 0 to ") + std::to_string(kMaxFrames) +
                    ", not '" + value + "'";
         return false;
     }},
    {"--screenshot", true, "PATH: write the last frame of the run as a PNG",
     [](Options& o, const char* value, std::string* message) {
         if (*value) {
             o.screenshot = value;
             return true;
         }
         *message = "--screenshot wants a file name";
         return false;
     }},
    {"--screenshots", true, "DIR: write a screenshot every few frames and of the last, named by frame",
     [](Options& o, const char* value, std::string* message) {
         if (*value) {
             o.screenshots = value;
             return true;
         }
         *message = "--screenshots wants a folder";
         return false;
     }},
    {"--screenshot-every", true, "N: frames between two screenshots of --screenshots (default 120)",
     [](Options& o, const char* value, std::string* message) {
         if (parseFrames(value, &o.screenshotEvery) && o.screenshotEvery >= 1) return true;
         *message = std::string("--screenshot-every wants a whole number from 1, not '") + value + "'";
         return false;
     }},
    {"--size", true, "WxH: frame size in pixels (default 768x1024)",
     [](Options& o, const char* value, std::string* message) {
         if (parseSize(value, &o.width, &o.height)) return true;
         *message = std::string("--size wants WIDTHxHEIGHT from 1 to 16384, not '") + value + "'";
         return false;
     }},
    {"--scene", true, "NAME: game (the default) or demo, the platform's own test scene",
     [](Options& o, const char* value, std::string* message) {
         if (std::strcmp(value, "demo") == 0 || std::strcmp(value, "game") == 0) {
             o.scene = value;
             return true;
         }
         *message = std::string("--scene knows 'game' and 'demo', not '") + value + "'";
         return false;
     }},
    {"--script", true, "PATH: a scripted headless session (touches, keys, host answers by frame)",
     [](Options& o, const char* value, std::string* message) {
         if (*value) {
             o.script = value;
             return true;
         }
         *message = "--script wants a file name";
         return false;
     }},
    {"--monkey", true, "EVENTS: play that many seeded random events (touches, keys, absences, answers); "
                       "implies --headless, --frames is then a cap",
     [](Options& o, const char* value, std::string* message) {
         // headless is set only once the number is accepted; as no row sets it back to false, the
         // order of flags does not matter.
         if (parseFrames(value, &o.monkey) && o.monkey >= 1) {
             o.headless = true;
             return true;
         }
         *message = std::string("--monkey wants a number of events from 1 to ") + std::to_string(kMaxFrames) +
                    ", not '" + value + "'";
         return false;
     }},
    {"--gate", true, "on|off: the grown-up's gate before the ways out of the game, for this run",
     [](Options& o, const char* value, std::string* message) {
         if (std::string(value) == "on" || std::string(value) == "off") {
             o.gate = value;
             return true;
         }
         *message = std::string("--gate wants on or off, not '") + value + "'";
         return false;
     }},
    {"--seed", true, "S: the monkey's seed, a whole number (default 1)",
     [](Options& o, const char* value, std::string* message) {
         errno = 0;
         char* end = nullptr;
         // strtoull takes a minus sign and wraps the result, so "-1" would become
         // 18446744073709551615; a leading dash therefore skips the call and leaves end null.
         unsigned long long seed = value[0] == '-' ? 0 : std::strtoull(value, &end, 10);
         if (value[0] != '-' && *value && errno == 0 && end && *end == '\0') {
             o.seed = seed;
             return true;
         }
         *message = std::string("--seed wants a whole number from 0, not '") + value + "'";
         return false;
     }},
    {"--assets", true, "DIR: the resource pack (default: the pack built next to the program)",
     [](Options& o, const char* value, std::string* message) {
         if (*value) {
             o.assets = value;
             return true;
         }
         *message = "--assets wants a folder";
         return false;
     }},
    {"--help", false, "print this text",
     [](Options& o, const char*, std::string*) {
         o.help = true;
         return true;
     }},
};
}  // namespace

// A repeated flag overwrites the earlier value. Only errors is cleared at the start; other fields
// keep what they held, so the defaults apply to a fresh Options.
bool Options::parse(int argc, const char* const* argv) {
    errors.clear();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg) continue;
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags) {
            if (std::strcmp(arg, f.name) == 0) flag = &f;
        }
        if (!flag) {
            // Only this word is dropped: "--bogus 5" gives two error lines, one for each word.
            errors.push_back(std::string("unknown argument '") + arg + "'");
            continue;
        }
        const char* value = nullptr;
        if (flag->takesValue) {
            if (i + 1 >= argc || !argv[i + 1]) {
                errors.push_back(std::string(flag->name) + " needs a value");
                continue;
            }
            // The next argument is consumed whatever it looks like: in "--scene --stats" the
            // second word becomes the value, is refused by the row and never acts as a flag.
            value = argv[++i];
        }
        std::string message;
        if (!flag->apply(*this, value, &message)) errors.push_back(message);
    }
    return errors.empty();
}

// A null program name gets a fallback, since a std::string cannot be built from a null pointer.
std::string Options::usage(const char* program) {
    std::string text = std::string("usage: ") + (program ? program : "velmora") + " [options]\n";
    for (const Flag& f : kFlags)
        text += std::string("  ") + f.name + "  " + f.help + "\n";
    return text;
}

}  // namespace velmora_host
