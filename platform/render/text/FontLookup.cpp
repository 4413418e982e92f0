/*
 * Turns a font name into a path: names with a font extension go through the file lookup, while
 * others are matched against a family table and joined to the system font directory. That
 * directory can be changed at run time, so a mutex guards it.
 */
#include "platform/render/text/FontLookup.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/data/FileUtils.h"

namespace platform {

namespace {

std::mutex s_mutex;
// Ends in a slash, because resolve appends the file name directly; the setter keeps it so.
std::string s_fontDirectory = "/usr/share/fonts/truetype/liberation2/";

std::string lowered(const std::string& s) {
    std::string out(s);
    // tolower is undefined for negative values, which bytes above 0x7F become where char is
    // signed, hence the unsigned parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the subtraction would wrap round for a name shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct Family {
    const char* name;  // lower case, spaces and dashes as the designers write them
    const char* file;
};

// The common desktop families and their metric-compatible Liberation faces.
const Family kFamilies[] = {
    {"arial", "LiberationSans-Regular.ttf"},
    {"arialmt", "LiberationSans-Regular.ttf"},
    {"helvetica", "LiberationSans-Regular.ttf"},
    {"sans", "LiberationSans-Regular.ttf"},
    {"sans-serif", "LiberationSans-Regular.ttf"},
    {"arial bold", "LiberationSans-Bold.ttf"},
    {"arial-boldmt", "LiberationSans-Bold.ttf"},
    {"helvetica-bold", "LiberationSans-Bold.ttf"},
    {"arial italic", "LiberationSans-Italic.ttf"},
    {"arial-italicmt", "LiberationSans-Italic.ttf"},
    {"helvetica-oblique", "LiberationSans-Italic.ttf"},
    {"arial bold italic", "LiberationSans-BoldItalic.ttf"},
    {"arial-bolditalicmt", "LiberationSans-BoldItalic.ttf"},
    {"times", "LiberationSerif-Regular.ttf"},
    {"times new roman", "LiberationSerif-Regular.ttf"},
    {"timesnewromanpsmt", "LiberationSerif-Regular.ttf"},
    {"serif", "LiberationSerif-Regular.ttf"},
    {"times new roman bold", "LiberationSerif-Bold.ttf"},
    {"timesnewromanps-boldmt", "LiberationSerif-Bold.ttf"},
    {"courier", "LiberationMono-Regular.ttf"},
    {"courier new", "LiberationMono-Regular.ttf"},
    {"couriernewpsmt", "LiberationMono-Regular.ttf"},
    {"monospace", "LiberationMono-Regular.ttf"},
    {"courier-bold", "LiberationMono-Bold.ttf"},
    {"courier new bold", "LiberationMono-Bold.ttf"},
};

const char* kDefaultFace = "LiberationSans-Regular.ttf";

}  // namespace

bool FontLookup::isFontFileName(const std::string& name) {
    std::string low = lowered(name);
    return endsWith(low, ".ttf") || endsWith(low, ".otf") || endsWith(low, ".ttc");
}

// "Arial Bold" is lowered, matches "arial bold" and gives the directory plus
// "LiberationSans-Bold.ttf". An unknown family gets the default face, and a family's path is
// returned without checking that the file exists.
std::string FontLookup::resolve(const std::string& name) {
    if (isFontFileName(name)) return FileUtils::getInstance()->fullPathForFilename(name);
    std::string low = lowered(name);
    const char* file = kDefaultFace;
    for (const Family& family : kFamilies) {
        if (low == family.name) {
            file = family.file;
            break;
        }
    }
    return getSystemFontDirectory() + file;
}

void FontLookup::setSystemFontDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_fontDirectory = directory;
    // "/fonts" becomes "/fonts/"; an empty directory stays empty, so resolve then returns the bare
    // file name.
    if (!s_fontDirectory.empty() && s_fontDirectory.back() != '/') s_fontDirectory += '/';
}

// Returns a copy made under the lock, so a change from another thread cannot alter the string
// while the caller uses it.
std::string FontLookup::getSystemFontDirectory() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_fontDirectory;
}

}  // namespace platform
