/*
 * Turns a script's text into commands sorted by frame, then hands them out one frame at a time.
 * parse takes each line by itself and adds either a command or an error message, so a bad line
 * does not stop the ones after it; load only reads a file and passes its text on. at searches by
 * halves and so relies on the order parse leaves: code that edits the commands directly must keep
 * them sorted by frame.
 */
#include "host/headless/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velmora_host {

namespace {
constexpr long kYearMillis = 366L * 24 * 3600 * 1000;

// The whole word has to be a number: "12" is read, "12x" is refused because end stops at the x. On
// failure *out keeps its old value.
bool readLong(const std::string& word, long* out) {
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not reset it on success, so a leftover error would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *out = value;
    return true;
}

bool readInt(const std::string& word, int* out) {
    long value = 0;
    if (!readLong(word, &value) || value < -2147483647L || value > 2147483647L) return false;
    *out = static_cast<int>(value);
    return true;
}

bool readFloat(const std::string& word, float* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    // strtof also accepts "inf" and "nan", and turns too large a number into infinity; none of
    // these may become a coordinate.
    if (*end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// The rest of the line after `words` words, without its leading blanks.
std::string restAfter(const std::string& line, int words) {
    size_t i = 0;
    // Each round skips blanks, then one word. For "40 answer 3 1 hello  you" and four words, i
    // ends just after the 1 and the result is "hello  you", its inner blanks kept.
    for (int w = 0; w < words; ++w) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) return std::string();
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return std::string();
    }
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return std::string();
    size_t last = line.find_last_not_of(" \t");
    return line.substr(i, last + 1 - i);
}
}  // namespace

bool Script::parse(const std::string& text) {
    using Kind = ScriptCommand::Kind;
    commands.clear();
    errors.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline cuts only at the line feed, so a file with CRLF line ends leaves a carriage
        // return that would otherwise stay in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t hash = line.find('#');
        // The comment is cut off before the line is split, so no argument can contain a '#', not
        // even an answer's value or a screenshot's path.
        std::string code = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream in(code);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        // Blank and comment-only lines give neither command nor error, yet still count, so the
        // numbers in the messages match the file.
        if (words.empty()) continue;
        auto bad = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(number) + ": " + why);
        };
        ScriptCommand c;
        if (!readLong(words[0], &c.frame) || c.frame < 0) {
            bad("a line starts with a frame number, not '" + words[0] + "'");
            continue;
        }
        // A line with only a frame number gets an empty verb and ends in the unknown command
        // branch.
        const std::string verb = words.size() > 1 ? words[1] : "";
        if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            c.kind = verb == "down"   ? Kind::Down
                     : verb == "move" ? Kind::Move
                     : verb == "up"   ? Kind::Up
                                      : Kind::Cancel;
            if (words.size() != 5 || !readInt(words[2], &c.id) || !readFloat(words[3], &c.x) ||
                !readFloat(words[4], &c.y)) {
                bad(verb + " wants ID X Y");
                continue;
            }
        } else if (verb == "key") {
            c.kind = Kind::Key;
            if (words.size() != 3 || (words[2] != "back" && words[2] != "menu")) {
                bad("key wants back or menu");
                continue;
            }
            c.text = words[2];
        } else if (verb == "answer") {
            c.kind = Kind::Answer;
            if (words.size() < 4 || !readInt(words[2], &c.id) || !readInt(words[3], &c.action)) {
                bad("answer wants TAG ACTION [VALUE]");
                continue;
            }
            // Taken from the line rather than joined from the words, which would lose the spacing
            // inside the value. It is empty when no value follows.
            c.text = restAfter(code, 4);
        } else if (verb == "reply") {
            c.kind = Kind::Reply;
            if (words.size() < 3 || !readInt(words[2], &c.action)) {
                bad("reply wants ACTION [VALUE]");
                continue;
            }
            c.text = restAfter(code, 3);
        } else if (verb == "screenshot") {
            c.kind = Kind::Screenshot;
            if (words.size() != 3) {
                bad("screenshot wants PATH");
                continue;
            }
            c.text = words[2];
        } else if (verb == "background" || verb == "foreground") {
            c.kind = verb == "background" ? Kind::Background : Kind::Foreground;
            if (words.size() != 2) {
                bad(verb + " takes nothing");
                continue;
            }
        } else if (verb == "clock") {
            c.kind = Kind::Clock;
            long ms = 0;
            // A year either way is plenty, and keeps the sum in the clock's range.
            if (words.size() != 3 || !readLong(words[2], &ms) || ms < -kYearMillis || ms > kYearMillis) {
                bad("clock wants MS (within a year)");
                continue;
            }
            c.millis = ms;
        } else if (verb == "gate") {
            c.kind = Kind::Gate;
            if (words.size() != 3 || (words[2] != "on" && words[2] != "off")) {
                bad("gate wants on or off");
                continue;
            }
            c.text = words[2];
        } else {
            bad("unknown command '" + verb + "'");
            continue;
        }
        // Every refusal above leaves by continue, so only commands whose arguments were all read
        // get here.
        commands.push_back(c);
    }
    // Lines may come in any frame order. The stable sort keeps the written order within a frame,
    // so a down written before an up of the same frame stays before it.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    // After false, commands still holds the good lines; the caller decides whether to run them.
    return errors.empty();
}

bool Script::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Drops what an earlier parse left, so a failed load cannot pass for the previous script.
        commands.clear();
        errors = {"cannot read " + path};
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// The pointers lead into commands, so they hold only until that list is changed or parsed again.
std::vector<const ScriptCommand*> Script::at(long frame) const {
    std::vector<const ScriptCommand*> out;
    // With frames 0, 12, 12 and 40, asking for 12 starts at the second command and stops at the
    // fourth; asking for 13 lands on 40 and gives an empty list.
    auto first = std::lower_bound(commands.begin(), commands.end(), frame,
                                  [](const ScriptCommand& c, long f) { return c.frame < f; });
    for (auto it = first; it != commands.end() && it->frame == frame; ++it)
        out.push_back(&*it);
    return out;
}

}  // namespace velmora_host
