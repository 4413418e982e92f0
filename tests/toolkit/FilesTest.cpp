/*
 * Tests listing, naming, copying and deleting files. The Folders fixture builds a private folder
 * on disk and registers its parent as the private prefix, so paths below it are read directly
 * while other paths go to a recording host channel with prepared answers. Names from the host pass
 * a check for a single path component, which has its own table of cases. The fixture puts the
 * prefix and file settings back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostChannel.h"
#include "toolkit/QZUtilsSafeNames.h"
#include "toolkit/QZUtils.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The private folder holds traps for the suffix filter: a hidden file, a folder called sub.png, a
// file named just "png" and one where .png is not at the end. Each file contains its own name,
// which the copy test reads back.
class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora-toolkit-files-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "private" / "sub.png");
        dir_ = (root_ / "private").string();
        for (const char* name : {"b.png", "a.png", ".hidden.png", "c.jpg", "png", "x.png.bak"})
            std::ofstream(dir_ + "/" + name) << name;
        previousPrefix_ = QZUtils::getPrivateFolderPrefix();
        QZUtils::setPrivateFolderPrefix(root_.string().c_str());
        platform::FileUtils::getInstance()->setWritablePath((root_ / "writable").string() + "/");
    }
    void TearDown() override {
        QZUtils::setPrivateFolderPrefix(previousPrefix_.c_str());
        platform::FileUtils::resetForTests();
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string dir_;
    std::string previousPrefix_;
};

TEST_F(Folders, PrivateFolderIsReadHereSkippingHiddenFilesAndFolders) {
    platform::RecordingHostChannel host;
    platform::ScopedHostChannel scope(&host);
    Strings out = {"z/kept"};
    // Order 1 sorts the whole list, not just the new names; "z/kept" ends up last because "/"
    // sorts before "z".
    QZUtils::getFolderFiles(dir_.c_str(), out, ".png", 1);
    EXPECT_EQ(out, (Strings{dir_ + "/a.png", dir_ + "/b.png", "z/kept"})) << "earlier entries are sorted too";
    EXPECT_EQ(host.count(), 0u) << "the host is not asked";

    out.clear();
    QZUtils::getFolderFiles(dir_.c_str(), out, "", 2);
    EXPECT_EQ(out.size(), 5u) << "every regular, visible file (\"png\" included)";

    // Order 2 reverses the list without sorting it: a descending sort would have put "first" in
    // front. Only the last entry is checked, as the folder's own order is not fixed.
    out = {"first"};
    QZUtils::getFolderFiles(dir_.c_str(), out, ".png", 2);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.back(), "first") << "the reversal takes in the earlier entries";
}

TEST_F(Folders, UnreadablePrivateFolderLeavesTheListUntouchedAndUnsorted) {
    Strings out = {"b", "a"};
    QZUtils::getFolderFiles((root_ / "missing").string().c_str(), out, ".png", 1);
    EXPECT_EQ(out, (Strings{"b", "a"}));
}

TEST_F(Folders, OtherFoldersAreListedByTheHost) {
    platform::RecordingHostChannel host;
    platform::ScopedHostChannel scope(&host);
    // Each name counts only once a "|" follows it, so "trailing" is dropped. The request joins
    // folder and suffix with the same sign.
    host.setAnswer(28, "b.png|a.png|trailing");
    Strings out;
    QZUtils::getFolderFiles("/sdcard/album", out, ".png", 0);
    EXPECT_EQ(out, (Strings{"/sdcard/album/b.png", "/sdcard/album/a.png"}))
        << "text after the last | is ignored";
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].kind, platform::RecordingHostChannel::Kind::ReturnString);
    EXPECT_EQ(host.calls()[0].argument, "/sdcard/album|.png");

    // The list is not cleared here: an empty answer adds nothing, yet order 1 still sorts the two
    // earlier entries.
    host.setAnswer(28, "");
    QZUtils::getFolderFiles("/sdcard/album", out, ".png", 1);
    EXPECT_EQ(out, (Strings{"/sdcard/album/a.png", "/sdcard/album/b.png"}));
}

TEST_F(Folders, HostNamesThatLeadOutOfTheFolderAreLeftOut) {
    platform::RecordingHostChannel host;
    platform::ScopedHostChannel scope(&host);
    // Six of the eight names are refused: the two with slashes, "..", the empty one between two
    // bars, "." and the one with a backslash. One bad name does not stop the listing, so e.png
    // still arrives.
    host.setAnswer(28, "a.png|../../data/data/app/secret.png|sub/b.png|..||.|c\\d.png|e.png|");
    Strings out;
    platform::ScopedLogCapture log;
    QZUtils::getFolderFiles("/sdcard/album", out, ".png", 0);
    EXPECT_EQ(out, (Strings{"/sdcard/album/a.png", "/sdcard/album/e.png"}));
    EXPECT_EQ(log->countContaining("the host named no file name"), 6u) << "each one reported";
}

TEST(SafeNames, OnePathComponentAndCheckedNumbers) {
    // Dots are refused only when they make up the whole name, and bytes of UTF-8 letters are not
    // taken for control characters.
    for (const char* name : {"a.png", "Velmora", "..x", "x..", "a b", "\xc3\xa9t\xc3\xa9.png"})
        EXPECT_TRUE(qzIsOnePathComponent(name)) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", "/abs", "a\\b", "tab\there"})
        EXPECT_FALSE(qzIsOnePathComponent(name)) << name;

    // Cleaning turns separators and control characters into "_" and puts one before a bare "." or
    // "..". An empty name stays empty and so still fails the check, which is why the loop leaves
    // it out.
    struct Clean {
        const char* in;
        const char* out;
    } cleans[] = {{"Velmora", "Velmora"}, {"../../etc/x", ".._.._etc_x"}, {"..", "_.."},
                  {".", "_."},            {"", ""},                      {"a\\b\nc", "a_b_c"}};
    for (const auto& c : cleans) {
        EXPECT_EQ(qzAsPathComponent(c.in), c.out) << c.in;
        if (*c.out) {
            EXPECT_TRUE(qzIsOnePathComponent(qzAsPathComponent(c.in))) << c.in;
        }
    }

    // Reading stops after the last digit, so "640," leaves the position at 3. A number outside int
    // is refused and not clamped: 2147483648 is one above INT_MAX.
    struct Number {
        const char* text;
        bool ok;
        int value;
        size_t end;
    } numbers[] = {
        {"640,", true, 640, 3},          {"-12}", true, -12, 3},          {"+7", true, 7, 2},
        {"2147483647", true, INT_MAX, 10}, {"-2147483648", true, INT_MIN, 11}, {"2147483648", false, 0, 0},
        {"-2147483649", false, 0, 0},    {"99999999999999999999", false, 0, 0}, {"", false, 0, 0},
        {"-", false, 0, 0},              {"x1", false, 0, 0},
    };
    for (const auto& n : numbers) {
        size_t at = 0;
        int value = 0;
        EXPECT_EQ(qzReadInt(n.text, at, value), n.ok) << n.text;
        if (n.ok) {
            EXPECT_EQ(value, n.value) << n.text;
        }
        EXPECT_EQ(at, n.end) << n.text << ": a refused number moves nothing";
    }
}

// SetUp only names the writable folder, so both levels are made here. A sub-folder's path has no
// slash at the end, while null gives the writable path itself with its slash.
TEST_F(Folders, WritableSubFolderIsCreated) {
    std::string path = QZUtils::getWritableFolderPath("photos");
    EXPECT_EQ(path, (root_ / "writable").string() + "/photos");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(QZUtils::getCachesFolderPath(nullptr), (root_ / "writable").string() + "/");
}

TEST_F(Folders, CopyAndDeleteFiles) {
    std::string from = dir_ + "/b.png", to = dir_ + "/copy.bin";
    // Longer than the five bytes of the source, so any remainder left by a copy without truncation
    // would show.
    std::ofstream(to) << "old and longer content";
    EXPECT_TRUE(QZUtils::copyFile(from.c_str(), to.c_str()));
    std::ifstream in(to);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "b.png") << "the target is truncated first";
    EXPECT_TRUE(QZUtils::fileExists(to.c_str()));
    EXPECT_TRUE(QZUtils::deleteFile(to.c_str()));
    EXPECT_FALSE(QZUtils::fileExists(to.c_str()));

    platform::ScopedLogCapture log;
    EXPECT_FALSE(QZUtils::copyFile((dir_ + "/none").c_str(), to.c_str()));
    EXPECT_TRUE(log->contains("copyFile: cannot read the source"));
}

TEST(TemporaryFolder, ComesFromTheHost) {
    platform::RecordingHostChannel host;
    platform::ScopedHostChannel scope(&host);
    host.setAnswer(40, "/tmp/velmora/");
    EXPECT_EQ(QZUtils::getTemporaryFolderPath(), "/tmp/velmora/");
}

}  // namespace
