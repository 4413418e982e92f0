// Every resource path the game's code spells out in full is part of the pack.
// The paths are collected from the sources themselves (string literals with a
// folder and a resource extension, comments left out), so a new literal in the
// code that the pack does not make shows up here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/PackFiles.h"

namespace fs = std::filesystem;
using namespace assets_test;

namespace {

// Blanks out comments, keeping string literals (and the line count) intact.
std::string withoutComments(const std::string& src) {
    // A single pass with one state per character. Comment markers and opening quotes count in the
    // Code state alone, so a // inside a string is copied like other text.
    std::string out;
    out.reserve(src.size());
    // Str and Chr are kept apart so that an apostrophe inside a string, or a double quote inside a
    // character literal, does not close it.
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const char c = src[i], next = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    // The first slash is dropped here and the second one by the Line state, which
                    // discards everything up to the newline.
                    state = Line;
                } else if (c == '/' && next == '*') {
                    state = Block;
                    ++i;
                } else {
                    if (c == '"') state = Str;
                    if (c == '\'') state = Chr;
                    out += c;
                }
                break;
            case Line:
                if (c == '\n') {
                    state = Code;
                    out += c;
                }
                break;
            case Block:
                if (c == '*' && next == '/') {
                    state = Code;
                    ++i;
                } else if (c == '\n') {
                    out += c;
                }
                break;
            case Str:
            case Chr:
                out += c;
                // An escaped character is copied together with its backslash. Otherwise the \" in
                // "q\"t" would end the string early, and the rest would be read as code.
                if (c == '\\' && next) {
                    out += next;
                    ++i;
                } else if ((state == Str && c == '"') || (state == Chr && c == '\'')) {
                    state = Code;
                }
                break;
        }
    }
    return out;
}

// The contents of the string literals of comment-free code.
std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> out;
    // Holds the delimiter of the open literal, or 0 outside one. Character literals are followed
    // too, so that '"' does not open a string, but their contents are thrown away at the closing
    // quote.
    char quote = 0;
    std::string current;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (!quote) {
            if (c == '"' || c == '\'') {
                quote = c;
                current.clear();
            }
        } else if (c == '\\' && i + 1 < code.size()) {
            // Keeps the character after the backslash and drops the backslash itself, so q\"t in
            // the source becomes q"t in the result.
            current += code[++i];
        } else if (c == quote) {
            if (quote == '"') out.push_back(current);
            quote = 0;
        } else {
            current += c;
        }
    }
    return out;
}

// A folder, a name and a resource extension: "a/b.png", "sound/tools/x.mp3".
bool looksLikeResourcePath(const std::string& s) {
    static const char* const kExtensions[] = {".png",   ".jpg", ".plist", ".json",
                                              ".atlas", ".mp3", ".wav",   ".fnt"};
    // A bare file name such as "001.png" has no folder and is refused, and so are absolute paths
    // and those that start with a dot.
    if (s.empty() || s.find('/') == std::string::npos || s.front() == '/' || s.front() == '.') return false;
    for (char c : s) {
        // This filter drops format strings such as "sound/background%d.mp3" and text with spaces.
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '/' && c != '.' && c != '-')
            return false;
    }
    for (const char* ext : kExtensions) {
        // Asks for at least three characters before the extension: folder, slash and name.
        // "a/b.png" has 7, more than 4 + 2, and passes; "a/.png" has 6 and does not.
        if (endsWith(s, ext) && s.size() > std::string(ext).size() + 2) return true;
    }
    return false;
}

// path → first source file that names it.
std::map<std::string, std::string> pathsNamedByTheCode(const std::string& sourceDir) {
    std::map<std::string, std::string> found;
    // The search covers these folders and what lies below them; a new source folder has to be
    // added here before its paths are checked.
    for (const char* folder : {"app", "toolkit", "layout", "ui", "skeleton", "paint", "game"}) {
        const fs::path dir = fs::path(sourceDir) / folder;
        // The directory iterator throws on a folder that does not exist, so a missing one is
        // skipped first.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            const std::string code = withoutComments(
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            for (const std::string& literal : stringLiterals(code)) {
                if (looksLikeResourcePath(literal)) {
                    // emplace leaves an existing entry alone, so a path named in several files is
                    // reported with the one visited first. The visiting order is up to the file
                    // system.
                    found.emplace(literal, fs::relative(entry.path(), sourceDir).string());
                }
            }
        }
    }
    return found;
}

}  // namespace

TEST(CodePaths, RecognisesResourcePathLiterals) {
    struct Case {
        const char* literal;
        bool path;
    };
    const Case cases[] = {
        {"sound/camera.wav", true}, {"haircut/toolbar/page4/colors.plist", true},
        {"a/b.png", true},          {"001.png", false},
        {"_selected.png", false},   {".png", false},
        {"/tmp/x.png", false},      {"sound/background%d.mp3", false},
        {"a/b c.png", false},       {"a/b.txt", false},
        {"sound/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeResourcePath(c.literal), c.path) << c.literal;
    // The character literal 'x' must give no entry, the escaped quote must stay inside its string,
    // and the results must come in source order.
    const auto found = stringLiterals(R"(f("a/b.png", 'x', "q\"t"); g("c/d.mp3");)");
    EXPECT_EQ(found, (std::vector<std::string>{"a/b.png", "q\"t", "c/d.mp3"}));
}

TEST(CodePaths, CommentsAreLeftOutOfTheScan) {
    // The block comment stands on the line after the // comment, so d(...) survives only if the
    // newline ended the first comment and the closing marker ended the second. The // inside the
    // last string must not start another.
    const std::string code = "a(\"x/a.png\"); // b(\"x/b.png\")\n/* c(\"x/c.png\") */ d(\"x/d.png // e\");";
    const std::string kept = withoutComments(code);
    EXPECT_NE(kept.find("x/a.png"), std::string::npos);
    EXPECT_EQ(kept.find("x/b.png"), std::string::npos);
    EXPECT_EQ(kept.find("x/c.png"), std::string::npos);
    EXPECT_NE(kept.find("x/d.png // e"), std::string::npos);
}

TEST(CodePaths, EveryPathTheGameNamesIsInThePack) {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    // Stops here when the variable is unset, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(source, nullptr);
    const auto manifest = readManifest(packDir());
    const std::set<std::string> pack(manifest.begin(), manifest.end());
    for (const auto& [path, file] : pathsNamedByTheCode(source)) {
        // An EXPECT lets the loop go on, so one run lists all the missing paths.
        EXPECT_TRUE(pack.count(path)) << path << " (named in " << file << ")";
    }
}
