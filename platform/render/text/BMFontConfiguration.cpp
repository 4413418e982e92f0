/*
 * Reads text .fnt files into shared font objects and keeps them by full path. Parsing goes line by
 * line: each line is split into a tag and its fields, numbers are read against a range, and the
 * first refusal ends the parse with its line number. Checks that need the whole file, such as
 * glyphs naming a page, wait until the last line. Loading adds the file access, turns page names
 * into paths and only then stores the font, because from that point other callers share the same
 * object. One mutex guards the store.
 */
#include "platform/render/text/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace {

// One "tag key=value key="quoted value" ..." line.
struct FntLine {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> fields;

    // Null tells a missing field from an empty one. A repeated key answers with its first value,
    // and the pointer is good only while this line object lives.
    const std::string* get(const char* key) const {
        for (const auto& f : fields)
            if (f.first == key) return &f.second;
        return nullptr;
    }
};

// Counting '\r' as blank lets files with CRLF line ends through; otherwise it would stick to the
// last value and readInt would refuse the number.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line page id=0 file="my font.png" gives the tag "page" and two fields, the second keeping
// its space. A blank line succeeds with an empty tag, which parse skips.
bool splitLine(const std::string& line, FntLine& out, std::string& why) {
    size_t i = 0, n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    size_t start = i;
    while (i < n && !isBlank(line[i]))
        ++i;
    out.tag = line.substr(start, i - start);
    while (i < n) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n) break;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && !isBlank(line[i]))
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // The key ends at a blank as well as at '=', so "id =5" is refused here. "id= 5" is too,
        // because the 5 is then taken for a key without a value.
        if (i >= n || line[i] != '=') {
            why = "field '" + key + "' has no value";
            return false;
        }
        ++i;  // '='
        std::string value;
        if (i < n && line[i] == '"') {
            // A quoted value runs to the next quote, with no escape for a quote inside it.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                why = "unterminated quote in '" + key + "'";
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && !isBlank(line[i]))
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        out.fields.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// A whole decimal integer within [lo, hi]; anything else is refused.
bool readInt(const FntLine& line, const char* key, long lo, long hi, int& out, bool required,
             std::string& why) {
    const std::string* text = line.get(key);
    // A missing optional field succeeds and leaves out untouched, so the default the caller put
    // there stands.
    if (!text) {
        if (required) why = line.tag + " line without " + key;
        return !required;
    }
    // strtol would turn an empty text into 0 and leave end on the terminator, passing the test
    // below, so it is refused separately.
    if (text->empty()) {
        why = line.tag + " " + key + " is empty";
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text->c_str(), &end, 10);
    // Text after the digits is refused: "12px" stops at 'p'. The callers' bounds all fit an int,
    // so the cast below loses nothing.
    if (errno != 0 || *end != '\0' || value < lo || value > hi) {
        why = line.tag + " " + key + "='" + *text + "' is not a usable number";
        return false;
    }
    out = int(value);
    return true;
}

// Order counts: the pair (65, 86) gives 0x0000004100000056, and (86, 65) is another key. The cast
// has to come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t pairKey(uint32_t first, uint32_t second) {
    return (uint64_t(first) << 32) | second;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Guards s_cache, which load and purgeCache may touch from different threads.
std::mutex s_cacheMutex;
std::map<std::string, std::shared_ptr<BMFontConfiguration>> s_cache;

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text, std::string* error) {
    auto font = std::make_shared<BMFontConfiguration>();
    std::string why;
    bool sawCommon = false;
    // Read only so that an impossible count is refused; the number of pages comes from the page
    // lines.
    int declaredPages = 1;
    const int kMax = kMaxCoordinate;
    size_t lineNumber = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& reason) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + reason;
        return nullptr;
    };
    // The "<=" allows one last empty line after a closing newline, which is skipped for its empty
    // tag. Setting pos to eol + 1 then carries it past the size and ends the loop.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // strtol stops at a NUL, so digits followed by one and then junk would otherwise pass as a
        // whole number.
        if (raw.find('\0') != std::string::npos) return fail("a NUL byte");
        FntLine line;
        if (!splitLine(raw, line, why)) return fail(why);
        if (line.tag.empty()) continue;
        if (line.tag == "info") {
            if (const std::string* face = line.get("face")) font->face_ = *face;
            if (!readInt(line, "size", -kMax, kMax, font->fontSize_, false, why)) return fail(why);
        } else if (line.tag == "common") {
            // Only lineHeight must be present. An absent scaleW stays 0, while a written scaleW=0
            // is below the range and refused.
            if (!readInt(line, "lineHeight", 1, kMax, font->lineHeight_, true, why) ||
                !readInt(line, "base", -kMax, kMax, font->base_, false, why) ||
                !readInt(line, "scaleW", 1, kMax, font->scaleW_, false, why) ||
                !readInt(line, "scaleH", 1, kMax, font->scaleH_, false, why) ||
                !readInt(line, "pages", 1, kMaxPages, declaredPages, false, why))
                return fail(why);
            sawCommon = true;
        } else if (line.tag == "page") {
            int id = 0;
            if (!readInt(line, "id", 0, kMaxPages - 1, id, true, why)) return fail(why);
            const std::string* file = line.get("file");
            if (!file || file->empty()) return fail("page without a file");
            // Pages may come in any order: id 2 first makes three slots and leaves 0 and 1 empty
            // until their lines arrive. The range on id keeps this to 64 slots.
            if (font->pages_.size() <= size_t(id)) font->pages_.resize(size_t(id) + 1);
            font->pages_[size_t(id)] = *file;
        } else if (line.tag == "char") {
            BMFontGlyph g;
            int id = 0;
            if (!readInt(line, "id", 0, 0x10FFFF, id, true, why) ||
                !readInt(line, "x", 0, kMax, g.x, false, why) ||
                !readInt(line, "y", 0, kMax, g.y, false, why) ||
                !readInt(line, "width", 0, kMax, g.width, false, why) ||
                !readInt(line, "height", 0, kMax, g.height, false, why) ||
                !readInt(line, "xoffset", -kMax, kMax, g.xOffset, false, why) ||
                !readInt(line, "yoffset", -kMax, kMax, g.yOffset, false, why) ||
                !readInt(line, "xadvance", -kMax, kMax, g.xAdvance, false, why) ||
                !readInt(line, "page", 0, kMaxPages - 1, g.page, false, why))
                return fail(why);
            g.id = uint32_t(id);
            // The limit stops new ids only; a repeated id still replaces its earlier glyph when
            // the table is full.
            if (font->glyphs_.size() >= kMaxGlyphs && !font->glyphs_.count(g.id))
                return fail("too many glyphs");
            font->glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!readInt(line, "first", 0, 0x10FFFF, first, true, why) ||
                !readInt(line, "second", 0, 0x10FFFF, second, true, why) ||
                !readInt(line, "amount", -kMax, kMax, amount, true, why))
                return fail(why);
            // The limit is 131072 * 4 = 524288 pairs.
            if (font->kernings_.size() >= kMaxGlyphs * 4) return fail("too many kerning pairs");
            font->kernings_[pairKey(uint32_t(first), uint32_t(second))] = amount;
        }
        // "chars", "kernings" (counts) and unknown tags carry nothing we need.
    }
    // Whole-file checks. More page lines than "pages" declares is fine: the page
    // lines name the pictures, the count is only a hint.
    auto refuse = [&](const std::string& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    if (!sawCommon) return refuse("no common line");
    if (font->pages_.empty()) return refuse("no page");
    for (size_t i = 0; i < font->pages_.size(); ++i)
        if (font->pages_[i].empty()) return refuse("page " + std::to_string(i) + " missing");
    if (font->glyphs_.empty()) return refuse("no glyphs");
    // This waits until the end because page lines may follow char lines. With a single page, a
    // glyph on page 1 is refused, since 1 >= 1.
    for (const auto& entry : font->glyphs_)
        if (size_t(entry.second.page) >= font->pages_.size())
            return refuse("glyph " + std::to_string(entry.first) + " on a missing page");
    return font;
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = fntFile.empty() ? std::string() : files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        PLATFORM_LOG_ERROR("BMFontConfiguration: no font file '%s'", fntFile.c_str());
        return nullptr;
    }
    {
        // The lock covers the lookup and not the reading, so a slow file does not hold up other
        // fonts. Two threads may both parse the same file; the later store wins and each keeps a
        // working font.
        std::lock_guard<std::mutex> lock(s_cacheMutex);
        auto found = s_cache.find(fullPath);
        if (found != s_cache.end()) return found->second;
    }
    std::vector<uint8_t> bytes;
    if (!files->getFileData(fullPath, bytes)) return nullptr;  // getFileData has logged
    std::string error;
    auto font = parse(std::string(bytes.begin(), bytes.end()), &error);
    if (!font) {
        PLATFORM_LOG_ERROR("BMFontConfiguration: '%s' is not a usable font: %s", fntFile.c_str(),
                           error.c_str());
        return nullptr;
    }
    std::string folder = folderOf(fullPath);
    // For "/res/f.fnt" the page "f.png" becomes "/res/f.png". This comes before the font is
    // stored, while no other caller can see it.
    for (std::string& page : font->pages_)
        if (!files->isAbsolutePath(page)) page = folder + page;
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    s_cache[fullPath] = font;
    return font;
}

// Fonts still in use live on through their shared pointers; only the cache's hold on them ends.
void BMFontConfiguration::purgeCache() {
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    s_cache.clear();
}

// The pointer leads into this font's own map, so it must not outlive the font.
const BMFontGlyph* BMFontConfiguration::glyph(uint32_t id) const {
    auto found = glyphs_.find(id);
    return found == glyphs_.end() ? nullptr : &found->second;
}

int BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    auto found = kernings_.find(pairKey(first, second));
    return found == kernings_.end() ? 0 : found->second;
}

}  // namespace platform
