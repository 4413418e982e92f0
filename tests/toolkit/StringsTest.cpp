/*
 * Pins down the string side of QZUtils: replacing, prefix and suffix checks, splitting, parsing of
 * positions, colours and integer lists, and small vector copies. Most tests run a table of rows
 * through one function, and where a function has a C-string form, a std::string form or a
 * platform::Value form, the same test calls more than one of them. The rows dwell on empty fields,
 * missing separators, null pointers and text that is no number, since callers get fixed results
 * there rather than errors. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "toolkit/QZUtils.h"

namespace {

using Strings = std::vector<std::string>;

// The form that takes a std::string variable edits it in place and tells whether it found
// anything; the form given literals returns the new text instead. In "a.png.png" the match at
// index 1 is replaced and the one at index 5 stays.
TEST(QZUtilsStrings, ReplaceTakesTheFirstOccurrence) {
    std::string text = "a.png.png";
    EXPECT_TRUE(QZUtils::replace(text, ".png", ".mp3"));
    EXPECT_EQ(text, "a.mp3.png");
    // A miss answers false and must leave the text as the earlier call made it.
    EXPECT_FALSE(QZUtils::replace(text, ".jpg", ".mp3"));
    EXPECT_EQ(text, "a.mp3.png");
    EXPECT_EQ(QZUtils::replace("bg/x.png", ".png", ".mp3"), "bg/x.mp3");
    // The returning form has no flag for a miss: the caller simply gets the input back.
    EXPECT_EQ(QZUtils::replace("x", "y", "z"), "x");
}

// After each replacement the search begins again at index 0. "aab" has "ab" at 1 and becomes "ab",
// which now matches at 0 and becomes "b"; a search that went on behind the replacement would stop
// at "ab".
TEST(QZUtilsStrings, ReplaceAllRepeatsFromTheStart) {
    std::string text = "aab";
    EXPECT_TRUE(QZUtils::replaceAll(text, "ab", "b"));
    EXPECT_EQ(text, "b") << "a replacement can form a new occurrence, which is replaced too";
    text = "a,b,,c";
    QZUtils::replaceAll(text, ",", ";");
    EXPECT_EQ(text, "a;b;;c");
}

// Restarting at index 0 would find the new "-" inside "--" for ever, so a replacement that
// contains the searched text must be handled apart: one "-" becomes "--" and the call returns.
TEST(QZUtilsStrings, ReplaceAllWhoseReplacementHoldsTheTextEnds) {
    std::string text = "a-b";
    EXPECT_TRUE(QZUtils::replaceAll(text, "-", "--"));
    EXPECT_EQ(text, "a--b");
    text = "abc";
    // An empty search text matches at any position, so it too could loop without end. The call
    // reports true, yet the text stays as it was.
    EXPECT_TRUE(QZUtils::replaceAll(text, "", "x"));
    EXPECT_EQ(text, "abc");
}

// Both checks look up the first occurrence and compare its index, with 0 for the start and text
// length minus piece length for the end. "abcabc" with "abc" is found at 0, while the end would
// need 3, so it starts with the piece but does not end with it.
TEST(QZUtilsStrings, StartAndEndUseTheFirstOccurrence) {
    const struct {
        const char* text;
        const char* piece;
        bool starts;
        bool ends;
    } cases[] = {
        {"a.png", ".png", false, true},
        {"a.png.png", ".png", false, false},  // the first ".png" is not at
                                              // the end
        {"abc", "", true, false},             // "" is found at 0, which is not the end
        {"", "", true, true},
        {"abc", "abc", true, true},
        {"abcabc", "abc", true, false},
        {"ab", "abc", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QZUtils::startWith(c.text, c.piece), c.starts) << c.text << " / " << c.piece;
        EXPECT_EQ(QZUtils::endWith(c.text, c.piece), c.ends) << c.text << " / " << c.piece;
        // The std::string forms must agree with the C-string forms on the same rows.
        std::string s = c.text;
        EXPECT_EQ(QZUtils::endWith(s, c.piece), c.ends);
        EXPECT_EQ(QZUtils::startWith(s, c.piece), c.starts);
    }
    // A null piece is an ordinary "no" for endWith and equals, not a crash.
    EXPECT_FALSE(QZUtils::endWith("a", nullptr));
    EXPECT_TRUE(QZUtils::equals("a", "a"));
    EXPECT_FALSE(QZUtils::equals(std::string("a"), "ab"));
    EXPECT_FALSE(QZUtils::equals("a", nullptr));
}

// The separators are a set of characters, so " |" cuts at a space or at a bar. A run of them
// counts as one cut: ",a,,b," gives an empty field before the first comma, then "a" and "b", with
// nothing between the two commas and nothing after the last. An empty set leaves the text whole.
TEST(QZUtilsStrings, Split) {
    const struct {
        const char* text;
        const char* separators;
        Strings expected;
    } cases[] = {
        {",a,,b,", ",", {"", "a", "b"}},
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a b|c", " |", {"a", "b", "c"}},
        {",,,", ",", {""}},
        {"a,,", ",", {"a"}},
        {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases) {
        Strings out;
        QZUtils::split(std::string(c.text), c.separators, out);
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
        // The seeded entry shows that split appends. If the call cleared the vector, the erase
        // below would take the first real field and the comparison would fail.
        Strings fromC = {"kept"};
        QZUtils::split(c.text, c.separators, fromC);
        fromC.erase(fromC.begin());
        EXPECT_EQ(fromC, c.expected) << "the C-string form appends the same";
    }
}

// The text is cut at the comma after its first and last characters are dropped as braces. "{1,2"
// therefore loses its 2, and the empty rest reads as 0.
TEST(QZUtilsStrings, ParsePosition) {
    const struct {
        const char* text;
        float x, y;
    } cases[] = {
        {"{1,2}", 1, 2}, {"{-3.5, 40.25}", -3.5f, 40.25f},
        {"{1,2", 1, 0},  // the last character is taken for the brace
        {",", 0, 0},     // nothing on either side reads as 0
        {"{,}", 0, 0},   {"{a,b}", 0, 0},
        {"{1e300,-1e300}", HUGE_VALF, -HUGE_VALF},  // past the float range: infinite, never undefined
    };
    for (const auto& c : cases) {
        // No row expects 9, so an output left unwritten is noticed.
        float x = 9, y = 9;
        QZUtils::parsePositionCString(c.text, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.text;
        EXPECT_FLOAT_EQ(y, c.y) << c.text;
    }
    // Different start values also show up swapped outputs. Neither the text without a comma nor
    // the null text may write to them.
    float x = 9, y = 8;
    QZUtils::parsePositionCString("{1 2}", x, y);
    QZUtils::parsePositionCString(nullptr, x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 8) << "without a comma the outputs stay";
    platform::Value text("{5,6}");
    QZUtils::parsePositionString(&text, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// Each part is read as an int and cut to one byte: 256 becomes 0, 257 becomes 1 and -1 becomes
// 255. Letters read as 0, and a fourth part is ignored.
TEST(QZUtilsStrings, ParseColor) {
    const struct {
        const char* text;
        platform::Color3B expected;
    } cases[] = {
        {"255|128|0", {255, 128, 0}},
        {"256|257|-1", {0, 1, 255}},  // the low 8 bits
        {"1|2", {0, 0, 0}},           // fewer than two "|": black
        {"", {0, 0, 0}},
        {"x|2|3", {0, 2, 3}},
        {"1|2|3|4", {1, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::parseColorString(c.text), c.expected) << c.text;
    platform::Value text("10|20|30");
    EXPECT_EQ(QZUtils::parseColorString(&text), platform::Color3B(10, 20, 30));
    // The cast selects the Value overload, which a bare nullptr would not do by itself. A null
    // value gives the default colour.
    EXPECT_EQ(QZUtils::parseColorString(static_cast<const platform::Value*>(nullptr)), platform::Color3B());
}

// A field has to hold at least one character, so a comma right at its start belongs to the field.
// In "3,,4" the second field is ",4", which reads as 0, and the 4 is lost.
TEST(QZUtilsStrings, ParseIntList) {
    const struct {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"3,14,7", {3, 14, 7}},
        {"", {}},
        {"5", {5}},
        {"3,", {3}},
        {",4", {0}},       // a field is at least one character: ",4" is one field
        {"3,,4", {3, 0}},  // likewise ",4" after the first comma
        {"-1,2", {-1, 2}},
    };
    for (const auto& c : cases) {
        // The 99 shows that numbers are appended to what the vector already holds.
        std::vector<int> out = {99};
        QZUtils::parseIntString(c.text, out);
        out.erase(out.begin());
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

TEST(QZUtilsStrings, VectorHelpers) {
    Strings names = {"a", "b"};
    // The caller provides the slots, one for each string in the vector.
    const char* array[2] = {nullptr, nullptr};
    QZUtils::vectorToArray(names, array);
    EXPECT_STREQ(array[0], "a");
    EXPECT_STREQ(array[1], "b");

    Strings back = {"z"};
    QZUtils::arrayToVector(array, 2, back);
    EXPECT_EQ(back, (Strings{"z", "a", "b"}));

    // With true the source goes behind the existing entries, with false in front of them; its own
    // order is kept both times.
    Strings dst = {"x", "y"};
    QZUtils::vectorCopy(names, dst, true);
    EXPECT_EQ(dst, (Strings{"x", "y", "a", "b"}));
    dst = {"x", "y"};
    QZUtils::vectorCopy(names, dst, false);
    EXPECT_EQ(dst, (Strings{"a", "b", "x", "y"}));
    // Source and destination are one vector here. Inserting a vector's own range into itself is
    // undefined for std::vector, so the function has to cope with the source growing while it is
    // copied.
    QZUtils::vectorCopy(dst, dst, false);
    EXPECT_EQ(dst, (Strings{"a", "b", "x", "y", "a", "b", "x", "y"})) << "copying into itself is safe";
}

}  // namespace
