/*
 * Exercises file lookup, reading, atomic writing and folder handling against real files in a
 * temporary folder. Lookup walks the search paths in order and joins relative ones to the resource
 * root. Writing goes through a temporary file beside the target that is then renamed over it, so
 * the tests stop or break that sequence at different steps and check that the old contents
 * survive. The tests share one FileUtils instance, which is reset before and after each of them.
 */
#include "platform/data/FileUtils.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "tests/platform/data/TempFolder.h"

namespace platform {
namespace {

using platform::testing::TempFolder;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so the pointer is taken from the state this test starts with and no
        // search path, root or rename hook is carried over from an earlier test.
        FileUtils::resetForTests();
        fu = FileUtils::getInstance();
    }
    void TearDown() override { FileUtils::resetForTests(); }

    // Borrowed from FileUtils and not deleted here.
    FileUtils* fu = nullptr;
    TempFolder dir;
};

TEST_F(FileUtilsTest, FullPathTakesTheFirstSearchPathHoldingTheName) {
    // The same name in hd and sd with different contents makes the order of the search paths
    // visible.
    dir.write("res/hd/both.png", "hd");
    dir.write("res/sd/both.png", "sd");
    dir.write("res/sd/only-sd.png", "sd");
    dir.write("res/top.png", "top");
    std::string extra = dir.write("elsewhere/abs.png", "abs");
    fu->setResourceRoot(dir / "res");
    fu->setSearchPaths({"hd", "sd/", dir / "elsewhere", ""});

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.png", dir / "res/hd/both.png"},
        {"only-sd.png", dir / "res/sd/only-sd.png"},
        {"abs.png", extra},  // an absolute search path is not put under the root
        {"top.png", dir / "res/top.png"},
        {"missing.png", ""},
        {"", ""},
    };
    // Opened before the loop, so the count covers both the misses and the absolute name below.
    ScopedLogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
    // An absolute name stays what it is, found or not.
    EXPECT_EQ(fu->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_EQ(log->count(), 0u) << "probing for optional files is not an error";
}

TEST_F(FileUtilsTest, SearchPathsKeepOrderWithoutDuplicatesAndAFrontInsert) {
    // "a" and "a/" are the same folder once the slash is added; the second is dropped and the
    // first keeps its place.
    fu->setSearchPaths({"a", "b/", "a/"});
    fu->addSearchPath("c");
    fu->addSearchPath("b");  // already there
    fu->addSearchPath("first", true);
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"first/", "a/", "b/", "c/"}));

    dir.write("first/x.txt", "1");
    dir.write("a/x.txt", "2");
    fu->setResourceRoot(dir.path());
    // Both folders hold x.txt, so "1" shows that the front insert also decides the lookup.
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "1");
}

TEST_F(FileUtilsTest, ExistenceTellsFilesFromFolders) {
    dir.write("res/sub/file.txt", "x");
    fu->setResourceRoot(dir / "res");
    EXPECT_TRUE(fu->isFileExist("sub/file.txt"));
    EXPECT_FALSE(fu->isFileExist("sub"));
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
    EXPECT_FALSE(fu->isDirectoryExist("sub/file.txt"));
    EXPECT_FALSE(fu->isFileExist("nothing"));
    EXPECT_FALSE(fu->isFileExist(""));
    EXPECT_TRUE(fu->isFileExist(dir / "res/sub/file.txt"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesIncludingNulBytes) {
    // The length is passed because the constructor would otherwise stop at the first NUL and keep
    // only "a".
    std::string bytes("a\0b\0\xff", 5);
    dir.write("bin.dat", bytes);
    fu->setResourceRoot(dir.path());
    std::vector<uint8_t> out;
    ASSERT_TRUE(fu->getFileData("bin.dat", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);

    dir.write("empty.dat", "");
    // The vector still holds the five bytes of the read before, so an empty result shows that a
    // read replaces old contents instead of appending.
    ASSERT_TRUE(fu->getFileData("empty.dat", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilsTest, UnreadableNamesAnswerFalseWithOneLogLine) {
    dir.write("folder/x", "x");
    fu->setResourceRoot(dir.path());
    for (const char* name : {"missing.txt", "folder", ""}) {
        ScopedLogCapture log;
        // Filled beforehand to show that a failed read clears the output.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(fu->getFileData(name, out)) << name;
        EXPECT_TRUE(out.empty()) << name;
        // Counted before getStringFromFile runs, so lines logged by that second failed read do not
        // matter here.
        EXPECT_EQ(log->count(), 1u) << name;
        EXPECT_EQ(fu->getStringFromFile(name), "") << name;
    }
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = dir / "settings.plist";
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string("first")));
    EXPECT_EQ(TempFolder::read(path), "first");
    // Longer text and then none at all: the last write would leave old bytes behind if the file
    // were overwritten in place without being cut.
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string("second, longer")));
    EXPECT_EQ(TempFolder::read(path), "second, longer");
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string()));
    EXPECT_EQ(TempFolder::read(path), "");
    EXPECT_EQ(dir.entriesStartingWith("settings.plist.tmp-").size(), 0u);

    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "a new file is readable like any other, not 0600";
    ::chmod(path.c_str(), 0600);
    // The rename puts a new file in place of the old one, so the old permissions last only if they
    // are copied to the temporary first.
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string("again")));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";
}

TEST_F(FileUtilsTest, AtomicWriteIntoAFolderThatCannotTakeFilesFails) {
    std::string aFile = dir.write("plain-file", "x");
    std::string readOnly = dir / "read-only";
    ::mkdir(readOnly.c_str(), 0555);
    // Root writes into 0555 folders anyway; /proc takes no new files from anyone.
    std::string probe = readOnly + "/probe";
    bool chmodHolds = ::access(readOnly.c_str(), W_OK) != 0;
    std::string readOnlyTarget = chmodHolds ? readOnly + "/s.plist" : "/proc/velmora-s.plist";

    // Four ways to fail: the parent is missing, the parent is a plain file, the folder accepts no
    // new files, and the target ends in a slash and so names no file.
    const std::string targets[] = {dir / "missing/folder/s.plist", aFile + "/s.plist", readOnlyTarget,
                                   dir.path() + "/"};
    for (const auto& target : targets) {
        ScopedLogCapture log;
        EXPECT_FALSE(fu->writeFileAtomically(target, std::string("data"))) << target;
        EXPECT_EQ(log->count(), 1u) << target;
    }
    EXPECT_EQ(TempFolder::read(aFile), "x");
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    std::string path = dir.write("s.plist", "old contents");
    // A file-size limit makes the write itself fail half way, as a full disk would.
    struct rlimit saved;
    // The limit applies to the whole process, so the old value is kept and put back before the
    // checks below.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, previous{};
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, write returns an error that the code under test can handle.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = saved;
    // Of the 4096 bytes only the first 64 fit. The hard limit stays as it was, since an ordinary
    // process may raise its soft limit again but not its hard one.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written;
    {
        ScopedLogCapture log;
        // The result is kept rather than asserted here, so that nothing can leave the test before
        // the limit and the signal handler are restored.
        written = fu->writeFileAtomically(path, std::string(4096, 'n'));
        EXPECT_EQ(log->count(), 1u);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(TempFolder::read(path), "old contents");
    EXPECT_EQ(dir.entriesStartingWith("s.plist.tmp-").size(), 0u);
}

TEST_F(FileUtilsTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    std::string path = dir.write("s.plist", "old contents");
    std::string seenTemp;
    // Returning false abandons the write after the temporary is complete. Unlike after an ordinary
    // failure, the temporary stays on disk, as it would after a crash.
    fu->setBeforeRenameHookForTests([&](const std::string& temp) {
        seenTemp = temp;
        return false;
    });
    ScopedLogCapture log;
    EXPECT_FALSE(fu->writeFileAtomically(path, std::string("new contents")));
    EXPECT_EQ(TempFolder::read(path), "old contents");
    ASSERT_EQ(dir.entriesStartingWith("s.plist.tmp-").size(), 1u);
    EXPECT_EQ(TempFolder::read(seenTemp), "new contents") << "the new data was complete and synced";
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndExists) {
    // Given without a slash and not yet on disk; setting or reading the path has to add the one
    // and create the other.
    fu->setWritablePath(dir / "w");
    EXPECT_EQ(fu->getWritablePath(), dir / "w/");
    EXPECT_TRUE(fu->isDirectoryExist(dir / "w"));

    // The default lives under the user's data folder.
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    fu->setWritablePath("");
    std::string path = fu->getWritablePath();
    // The environment is shared by the whole process, and a variable that was unset must become
    // unset again, not empty. This happens before the checks.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, dir / "xdg/velmora/");
    EXPECT_TRUE(fu->isDirectoryExist(path));
}

TEST_F(FileUtilsTest, FoldersAreMadeListedAndFilesRemoved) {
    ASSERT_TRUE(fu->createDirectories(dir / "a/b/c"));
    EXPECT_TRUE(fu->createDirectories(dir / "a/b/c/")) << "an existing folder is fine";
    dir.write("a/z.txt", "z");
    dir.write("a/m.txt", "m");
    // The names come sorted, without their folder and with subfolders among them; z.txt was
    // written before m.txt.
    EXPECT_EQ(fu->listDirectory(dir / "a"), (std::vector<std::string>{"b", "m.txt", "z.txt"}));

    EXPECT_TRUE(fu->removeFile(dir / "a/m.txt"));
    EXPECT_EQ(fu->listDirectory(dir / "a"), (std::vector<std::string>{"b", "z.txt"}));

    // Opened after the successful calls; each of the four failures below adds one line.
    ScopedLogCapture log;
    EXPECT_FALSE(fu->removeFile(dir / "a/m.txt"));
    EXPECT_FALSE(fu->removeFile(dir / "a/b")) << "folders are not removed as files";
    EXPECT_TRUE(fu->listDirectory(dir / "nothing").empty());
    // A path component that is a plain file cannot become a folder.
    EXPECT_FALSE(fu->createDirectories(dir / "a/z.txt/below"));
    EXPECT_EQ(log->count(), 4u);
}

}  // namespace
}  // namespace platform
