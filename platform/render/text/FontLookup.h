// Font names to font files. Labels ask for fonts by the names designers use
// ("Arial", "Helvetica-Bold", "Courier New"); we map those onto the Liberation
// families, which share their metrics. A name ending in .ttf/.otf is a file and is
// found through the file lookup; any other unknown name falls back to Liberation Sans.
#pragma once

#include <string>

namespace platform {

class FontLookup {
public:
    // The full path of the font file for `name`, or "" when a named font file is
    // missing (no log here: the caller reports it once).
    static std::string resolve(const std::string& name);

    // True for names that name a file rather than a family.
    static bool isFontFileName(const std::string& name);

    // The folder the Liberation fonts live in; tests and hosts may move it.
    static void setSystemFontDirectory(const std::string& directory);
    static std::string getSystemFontDirectory();
};

}  // namespace platform
