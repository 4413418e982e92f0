/*
 * Checks how QZUtils builds numbered file names and takes paths apart. The builders share one
 * padding rule for numbers, and the suffix helpers share one way of finding a marker in the last
 * path component. Most results are returned as strings; the file list is the exception, as it
 * hands out raw buffers that the caller must give back with the matching count. Null, empty and
 * oversized inputs are covered along with the ordinary ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/QZUtils.h"

namespace {

// A null extension stands for ".png", while an empty one adds nothing, so the two are not
// interchangeable. A null prefix is treated as empty text.
struct PadCase {
    const char* prefix;
    int number;
    int width;
    const char* extension;
    std::string expected;
};

// Widths 2 to 9 pad with zeros, and the minus sign uses up one place, so -5 at width 3 gives
// "-05". From 10 on the padding turns into spaces. The width is a minimum, so 123 at width 2 keeps
// its three digits.
TEST(QZUtilsNames, CreateFileNamePadsByWidth) {
    const PadCase cases[] = {
        {"a/b", 2, 3, nullptr, "a/b002.png"},
        {"c", 7, 2, ".jpg", "c07.jpg"},
        {"p", 7, 0, nullptr, "p7.png"},            // width 0: no padding
        {"p", 7, 1, nullptr, "p7.png"},            // width 1: plain digits
        {"p", 123, 2, nullptr, "p123.png"},        // wider numbers are not cut
        {"p", 7, 9, nullptr, "p000000007.png"},    // widest zero padding
        {"p", 7, 10, nullptr, "p         7.png"},  // from 10 on: spaces
        {"p", 7, 12, nullptr, "p" + std::string(11, ' ') + "7.png"},
        {"p", -5, 3, nullptr, "p-05.png"},  // as printf pads negatives
        {"", 0, 3, "", "000"},
        {nullptr, 1, 2, nullptr, "01.png"},
        {"%s%n", 1, 2, nullptr, "%s%n01.png"},  // a prefix is text, never a pattern
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QZUtils::createFileName(c.prefix, c.number, c.width, c.extension), c.expected)
            << "prefix " << (c.prefix ? c.prefix : "(null)") << " number " << c.number << " width "
            << c.width;
    }
}

// Both numbers of a range get the same width, so 1 and 12 at width 2 become "01-12". Names for one
// sequence must be built with one width, or the strings will not match the files.
TEST(QZUtilsNames, SuffixAndStringAddIntUseTheSamePadding) {
    EXPECT_EQ(QZUtils::createFileNameSuffix("a_", 1, 12, 2), "a_01-12.png");
    EXPECT_EQ(QZUtils::createFileNameSuffix("a_", 1, 12, 0), "a_1-12.png");
    EXPECT_EQ(QZUtils::createFileNameSuffix("a_", 1, 2, 10), "a_         1-         2.png");
    EXPECT_EQ(QZUtils::stringAddInt("a", 5, 3), "a005");
    EXPECT_EQ(QZUtils::stringAddInt("a", 5, 1), "a5");
    std::string text = "x";
    std::string& same = QZUtils::stringAddInt(text, 42, 4);
    EXPECT_EQ(&same, &text) << "the std::string form appends in place";
    EXPECT_EQ(text, "x0042");
}

TEST(QZUtilsNames, AbsurdWidthIsRefusedWithoutHugeOutput) {
    // A width of 1,073,741,824 would need about a gigabyte of spaces. It is dropped and the number
    // is written as plain digits, although the moderate width 12 is still honoured above.
    EXPECT_EQ(QZUtils::createFileName("p", 7, 1 << 30, nullptr), "p7.png");
}

TEST(QZUtilsNames, FileListHoldsNumberedNamesInOwnedBuffers) {
    // The arguments after the prefix are the count, the first number and the width: 3, 1, 2 gives
    // 01, 02 and 03. The list belongs to the caller, and deleteFileList is told the same count
    // because a char** carries no length.
    char** list = QZUtils::createFileList("a/b_", 3, 1, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0], "a/b_01.png");
    EXPECT_STREQ(list[1], "a/b_02.png");
    EXPECT_STREQ(list[2], "a/b_03.png");
    QZUtils::deleteFileList(list, 3);

    // A name longer than its 100-byte buffer is cut, never written past the end.
    std::string longPrefix(120, 'x');
    list = QZUtils::createFileList(longPrefix.c_str(), 1, 0, 3);
    ASSERT_NE(list, nullptr);
    // 99 characters plus the terminator fill the 100 bytes. The number and ".png" fall off the end
    // here, so names cut this way no longer differ from each other.
    EXPECT_EQ(std::strlen(list[0]), 99u);
    QZUtils::deleteFileList(list, 1);

    // A count of 0 gives null rather than an empty list, so callers must test the result before
    // indexing it.
    EXPECT_EQ(QZUtils::createFileList("a", 0, 1, 2), nullptr);
    QZUtils::deleteFileList(nullptr, 3);  // ignored
}

struct SuffixCase {
    const char* file;
    const char* marker;
    std::string removed;
};

// The last marker after the last "/" is found, and the text from it up to the last "." is removed,
// so "a/b_on.png" loses "_on". A "." must exist somewhere in the path, or nothing changes; an
// empty or null marker also changes nothing, and a null file gives an empty string.
TEST(QZUtilsNames, RemoveFileSuffix) {
    const SuffixCase cases[] = {
        {"a/b_on.png", "_", "a/b.png"},   {"a/b_x_on.png", "_", "a/b_x.png"},  // the last marker
        {"a_b/c.png", "_", "a_b/c.png"},  // the marker only in a folder name
        {"a/b.png", "_", "a/b.png"},      // no marker
        {"a/b_on", "_", "a/b_on"},        // no "."
        {"a.b/c_on", "_", "a.b/c"},       // the last "." before the marker: cut to the end
        {"b_on.png", "_", "b.png"},       // no "/"
        {"a/b_on.png", "", "a/b_on.png"}, {"", "_", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::removeFileSuffix(c.file, c.marker), c.removed) << c.file << " / " << c.marker;
    EXPECT_EQ(QZUtils::removeFileSuffix(nullptr, "_"), "");
    EXPECT_EQ(QZUtils::removeFileSuffix("a_b.png", nullptr), "a_b.png");
}

// Any old suffix is removed first and the marker with the new value is then put before the ".", so
// "a/b_off.png" passes through "a/b.png" to "a/b_on.png". This makes it possible to switch states
// repeatedly without piling up suffixes.
TEST(QZUtilsNames, AddFileSuffix) {
    const struct {
        const char* file;
        const char* value;
        std::string expected;
    } cases[] = {
        {"a/b.png", "on", "a/b_on.png"},
        {"a/b_off.png", "on", "a/b_on.png"},
        {"a_x/b.png", "on", "a_x/b_on.png"},
        {"a/b_off", "on", "a/b_off"},  // no "." at all: unchanged
        {"a.b/c_off", "on", "a.b/c"},  // no "." in the name: the old suffix goes, nothing is inserted
        {"a/b", "on", "a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::addFileSuffix(c.file, "_", c.value), c.expected) << c.file;
    // The integer form writes the number without padding and replaces the old 3 just as text would
    // be replaced.
    EXPECT_EQ(QZUtils::addFileSuffix("hair/h_3.png", "_", 12), "hair/h_12.png");
}

// The cut is made just after the last "/", so path and name joined give the input again. Without a
// "/" the whole text is the name and the path is empty.
TEST(QZUtilsNames, PathPieces) {
    EXPECT_EQ(QZUtils::getFilePath("a/b/c.png"), "a/b/");
    EXPECT_EQ(QZUtils::getFilePath("c.png"), "");
    EXPECT_EQ(QZUtils::getFileName("a/b/c.png"), "c.png");
    EXPECT_EQ(QZUtils::getFileName("c.png"), "c.png");
    EXPECT_EQ(QZUtils::getFileName("a/"), "");
    EXPECT_EQ(QZUtils::getFilePath(nullptr), "");
}

// The number is read from just after the last "/" and needs a "." behind it; with either missing
// the answer is -1. Reading stops at the first non-digit, so "7b" gives 7 and "x" gives 0, which
// makes 0 ambiguous. A minus sign is accepted, and a value too large for int is held at
// 2147483647.
TEST(QZUtilsNames, FileNameNumber) {
    const struct {
        const char* file;
        int expected;
    } cases[] = {
        {"a/b/012.png", 12},
        {"012.png", -1},
        {"a/012", -1},
        {"a/x.png", 0},
        {"a/7b.png", 7},
        {"a.b/012", -1},
        {"a/-3.png", -3},
        {"/.png", 0},
        {"a/99999999999.png", 2147483647},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::getFileNameNo(c.file), c.expected) << c.file;
    EXPECT_EQ(QZUtils::getFileNameNo(nullptr), -1);
}

}  // namespace
