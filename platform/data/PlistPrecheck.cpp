#include "platform/data/PlistPrecheck.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

std::string tooDeep(int maxDepth) {
    return "nesting deeper than " + std::to_string(maxDepth);
}

// Objects the walks below cannot follow are skipped: if the parser ever reaches
// them it refuses them on its own bounds checks.
class BinaryWalk {
public:
    BinaryWalk(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool run(int maxDepth, std::string& error) {
        if (size_ < 8 + 32) return fail(error, "binary plist too short");
        const uint8_t* trailer = data_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        uint64_t count = bigEndian(trailer + 8, 8);
        uint64_t top = bigEndian(trailer + 16, 8);
        uint64_t tableOffset = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return fail(error, "binary plist with bad integer sizes");
        if (tableOffset < 8 || tableOffset > size_ - 32 || count > (size_ - 32 - tableOffset) / offsetSize_)
            return fail(error, "binary plist offset table out of bounds");
        table_ = data_ + tableOffset;
        count_ = count;
        if (!keysHaveNoNul()) return fail(error, "binary plist key holds a NUL character");
        if (top < count_ && !nestingWithin(top, maxDepth)) return fail(error, tooDeep(maxDepth));
        return true;
    }

private:
    static uint64_t bigEndian(const uint8_t* p, unsigned n) {
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    // The offset of object `index`. The parser follows an offset anywhere in the
    // file, header and trailer included, so the walks do too.
    bool objectAt(uint64_t index, uint64_t& at) const {
        at = bigEndian(table_ + index * offsetSize_, offsetSize_);
        return at < size_;
    }
    // Element count of the object at `at` and where its contents begin.
    bool lengthOf(uint64_t at, uint64_t& length, uint64_t& body) const {
        unsigned low = data_[at] & 0x0F;
        body = at + 1;
        if (low != 0x0F) {
            length = low;
            return true;
        }
        if (body >= size_ || (data_[body] >> 4) != 0x1) return false;
        unsigned bytes = 1u << (data_[body] & 0x0F);
        if (bytes > 8 || body + 1 + bytes > size_) return false;
        length = bigEndian(data_ + body + 1, bytes);
        body += 1 + bytes;
        return true;
    }
    // The references a container holds (a dictionary: its keys, then its values).
    bool referencesOf(uint64_t index, uint64_t& body, uint64_t& refs) const {
        uint64_t at = 0, length = 0;
        if (!objectAt(index, at)) return false;
        unsigned type = data_[at] >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) return false;
        if (!lengthOf(at, length, body)) return false;
        uint64_t perEntry = type == 0xD ? 2 : 1;
        if (length > (size_ - body) / refSize_ / perEntry) return false;
        refs = length * perEntry;
        return true;
    }
    uint64_t reference(uint64_t body, uint64_t i) const {
        return bigEndian(data_ + body + i * refSize_, refSize_);
    }

    bool keysHaveNoNul() const {
        std::vector<uint8_t> checked(static_cast<size_t>(count_), 0);
        for (uint64_t i = 0; i < count_; ++i) {
            uint64_t at = 0, entries = 0, body = 0;
            if (!objectAt(i, at) || (data_[at] >> 4) != 0xD) continue;  // only dictionaries have keys
            if (!lengthOf(at, entries, body) || entries > (size_ - body) / refSize_) continue;
            for (uint64_t k = 0; k < entries; ++k) {
                uint64_t key = reference(body, k);
                if (key >= count_ || checked[static_cast<size_t>(key)]) continue;
                checked[static_cast<size_t>(key)] = 1;
                if (keyHoldsNul(key)) return false;
            }
        }
        return true;
    }
    bool keyHoldsNul(uint64_t index) const {
        uint64_t at = 0, length = 0, body = 0;
        if (!objectAt(index, at) || !lengthOf(at, length, body)) return false;
        unsigned type = data_[at] >> 4;
        if (type != 0x5 && type != 0x6) return false;  // not text: the parser refuses it itself
        uint64_t unit = type == 0x6 ? 2 : 1;
        if (length > (size_ - body) / unit) return false;
        for (uint64_t i = 0; i < length; ++i) {
            const uint8_t* c = data_ + body + i * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
        }
        return false;
    }

    // Depth-first from the top object with an explicit stack of the containers on
    // the current path; each container is entered once, so shared objects cost
    // nothing extra. A path back into itself is a cycle, which no parse survives.
    bool nestingWithin(uint64_t top, int maxDepth) const {
        struct Frame {
            uint64_t body, refs, next;
        };
        enum : uint8_t { kNew, kOpen, kDone };
        std::vector<uint8_t> state(static_cast<size_t>(count_), kNew);
        std::vector<Frame> path;
        const size_t limit = static_cast<size_t>(maxDepth) + 1;
        auto enter = [&](uint64_t index) {
            Frame frame{0, 0, 0};
            if (!referencesOf(index, frame.body, frame.refs)) {
                state[static_cast<size_t>(index)] = kDone;
                return true;
            }
            if (path.size() >= limit) return false;
            state[static_cast<size_t>(index)] = kOpen;
            path.push_back(frame);
            opened_.push_back(index);
            return true;
        };
        opened_.clear();
        if (!enter(top)) return false;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next == frame.refs) {
                state[static_cast<size_t>(opened_.back())] = kDone;
                opened_.pop_back();
                path.pop_back();
                continue;
            }
            uint64_t child = reference(frame.body, frame.next++);
            if (child >= count_) continue;
            uint8_t seen = state[static_cast<size_t>(child)];
            if (seen == kOpen) return false;
            if (seen == kNew && !enter(child)) return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    const uint8_t* table_ = nullptr;
    uint64_t count_ = 0;
    unsigned offsetSize_ = 0, refSize_ = 0;
    mutable std::vector<uint64_t> opened_;
};

bool startsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Where the markup that starts at `at` ends (one past it), for the kinds the
// parser reads past without building anything: comments, CDATA sections,
// processing instructions and declarations. npos when `at` starts none of them.
// Unterminated markup runs to the end: the parser refuses it.
size_t endOfSkippedMarkup(const std::string& text, size_t at) {
    auto after = [&](const char* closer, size_t from) {
        size_t end = text.find(closer, from);
        return end == std::string::npos ? text.size() : end + std::strlen(closer);
    };
    if (startsWith(text, at, "<!--")) return after("-->", at + 4);
    if (startsWith(text, at, "<![CDATA[")) return after("]]>", at + 9);
    if (startsWith(text, at, "<?")) return after("?>", at + 2);
    if (startsWith(text, at, "<!")) {
        // <!DOCTYPE …> with an optional [internal subset], which may hold '>' itself.
        size_t bracket = text.find_first_of("[>", at + 2);
        if (bracket == std::string::npos) return text.size();
        if (text[bracket] == '[') bracket = text.find(']', bracket);
        return bracket == std::string::npos ? text.size() : after(">", bracket);
    }
    return std::string::npos;
}

// One past the '>' that ends the tag starting at `at`; a '>' inside a quoted
// attribute value does not end it. Also tells whether the tag closes itself.
size_t endOfTag(const std::string& text, size_t at, bool& selfClosing) {
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = false;
    return text.size();
}

bool namesTag(const std::string& text, size_t at, const char* name) {
    size_t n = std::strlen(name);
    if (text.compare(at, n, name) != 0) return false;
    if (at + n >= text.size()) return true;  // cut short: the parser refuses it
    char after = text[at + n];
    return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

}  // namespace

bool precheckBinaryPlist(const uint8_t* data, size_t size, int maxDepth, std::string& error) {
    return BinaryWalk(data, size).run(maxDepth, error);
}

// Walks the markup as the parser reads it: what sits inside a comment, a CDATA
// section, a processing instruction, a declaration or a quoted attribute value
// opens and closes nothing. A tag this walk does not know is no level either.
bool precheckXmlPlist(const std::string& text, int maxDepth, std::string& error) {
    long depth = 0;
    const long limit = static_cast<long>(maxDepth) + 1;
    size_t at = text.find('<');
    while (at != std::string::npos) {
        size_t end = endOfSkippedMarkup(text, at);
        if (end == std::string::npos) {
            bool selfClosing = false;
            end = endOfTag(text, at, selfClosing);
            if (namesTag(text, at, "<array") || namesTag(text, at, "<dict")) {
                if (!selfClosing && ++depth > limit) return fail(error, tooDeep(maxDepth));
            } else if (namesTag(text, at, "</array") || namesTag(text, at, "</dict")) {
                if (depth > 0) --depth;
            }
        }
        at = end >= text.size() ? std::string::npos : text.find('<', end);
    }
    return true;
}

}  // namespace platform
