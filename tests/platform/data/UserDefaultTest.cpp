/*
 * Checks the settings store against real files in a fresh folder: typed reads with defaults,
 * saving and reloading, and what happens when a file is damaged, unreadable or cut off halfway
 * through a save. A typical test sets values, flushes, calls restart() to drop the memory, and
 * reads back through the new instance or straight from the plist. flush() only queues a save,
 * while flushAndWait() also reports how the write went; a queued save still reaches the file
 * before a restarted store reads it. Failures are staged through FileUtils hooks, which act on the
 * shared instance and so have to be taken out before the store can work normally again.
 */
#include "platform/data/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"
#include "tests/platform/data/TempFolder.h"

namespace platform {
namespace {

using platform::testing::TempFolder;

// A million nested arrays whose closing tags a comment seems to match level by
// level: the parser reads past the comments and would build the whole depth.
std::string millionLevels() {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Each turn adds one real opening tag and one closing tag hidden in a comment, so a plain
    // count of tags stays balanced while the true depth grows to 1,000,000. The second loop
    // supplies the real closing tags.
    for (int i = 0; i < 1000000; ++i)
        s += "<array><!--</array>-->";
    for (int i = 0; i < 1000000; ++i)
        s += "</array>";
    return s + "</plist>";
}

class UserDefaultTest : public ::testing::Test {
protected:
    // The file utilities and the store are shared by the whole process, so both are reset before
    // and after a test. The folder is new each time, because gtest builds a fresh fixture object
    // for each test.
    void SetUp() override {
        FileUtils::resetForTests();
        UserDefault::resetForTests();
        path = dir / "UserDefault.plist";
        restart();
    }
    void TearDown() override {
        FileUtils::resetForTests();
        UserDefault::resetForTests();
    }
    // What a new run of the program would see: memory gone, only the file left.
    UserDefault* restart() {
        // The reset retires the old instance, so ud is fetched again; a pointer copied earlier
        // must not be used. The file is whatever path holds now, which lets a test change path and
        // restart to move the store.
        UserDefault::resetForTests();
        ud = UserDefault::getInstance();
        ud->setFilePathForTests(path);
        return ud;
    }

    TempFolder dir;
    std::string path;
    UserDefault* ud = nullptr;
};

TEST_F(UserDefaultTest, MissingKeysAnswerTheirDefaultsWithoutAFile) {
    ScopedLogCapture log;
    EXPECT_TRUE(ud->getBoolForKey("isFirstRunAfterInstall", true));
    // Asking again with the opposite default shows that a read does not store the default it was
    // given.
    EXPECT_FALSE(ud->getBoolForKey("isFirstRunAfterInstall", false));
    EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 0), 0);
    EXPECT_EQ(ud->getIntegerForKey("isEffectMute", -1), -1);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("volume", 0.25), 0.25);
    EXPECT_EQ(ud->getStringForKey("name", "none"), "none");
    EXPECT_FALSE(ud->hasKey("name"));
    EXPECT_EQ(log->count(), 0u) << "no settings file yet is the first run, not an error";
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARestartInTheirOrder) {
    ud->setIntegerForKey("isEffectMute", 1);
    ud->setBoolForKey("_firstRun2", false);
    ud->setFloatForKey("musicVolume", 0.3f);
    ud->setDoubleForKey("precise", 0.1);
    ud->setStringForKey("player", "Ana \xc3\xa9");
    ud->setIntegerForKey("isEffectMute", 0);  // changed in place: keeps its first position
    ASSERT_TRUE(ud->flush());

    restart();
    // The defaults differ from the stored values (7 against 0, true against false), so a lost key
    // cannot pass for a saved one.
    EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 7), 0);
    EXPECT_FALSE(ud->getBoolForKey("_firstRun2", true));
    // Compared exactly, not nearly: the text in the file must parse back to the very same float,
    // and the next line asks the same of a double.
    EXPECT_EQ(ud->getFloatForKey("musicVolume"), 0.3f);
    EXPECT_EQ(ud->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(ud->getStringForKey("player"), "Ana \xc3\xa9");

    ValueDict file;
    ASSERT_TRUE(PlistReader::readDictionary(path, file));
    EXPECT_EQ(file.keys(),
              (std::vector<std::string>{"isEffectMute", "_firstRun2", "musicVolume", "precise", "player"}));
    EXPECT_EQ(file.find("musicVolume")->asString(), "0.3") << "floats are stored in their short form";
    EXPECT_EQ(file.find("_firstRun2")->type(), Value::Type::Bool);
    EXPECT_EQ(file.find("isEffectMute")->type(), Value::Type::Integer);

    ud->deleteValueForKey("player");
    ASSERT_TRUE(ud->flush());
    // restart() also updates ud, so the line after this one reads from the reloaded store too.
    EXPECT_FALSE(restart()->hasKey("player"));
    EXPECT_TRUE(ud->hasKey("precise"));
}

TEST_F(UserDefaultTest, UnflushedValuesAreNotOnDisk) {
    ud->setBoolForKey("a", true);
    ASSERT_TRUE(ud->flush());
    ud->setBoolForKey("b", true);
    // Dropping the instance must not save what was set but never flushed.
    restart();
    EXPECT_TRUE(ud->hasKey("a"));
    EXPECT_FALSE(ud->hasKey("b"));
}

TEST_F(UserDefaultTest, ValuesOfAnotherTypeReadAsTheirText) {
    ud->setStringForKey("text one", "1");
    ud->setIntegerForKey("int two", 2);
    ud->setBoolForKey("bool", true);
    ud->setStringForKey("words", "hello");
    EXPECT_TRUE(ud->getBoolForKey("text one"));
    EXPECT_EQ(ud->getIntegerForKey("text one"), 1);
    EXPECT_TRUE(ud->getBoolForKey("int two"));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("int two"), 2.0f);
    EXPECT_EQ(ud->getStringForKey("int two"), "2");
    EXPECT_EQ(ud->getIntegerForKey("bool"), 1);
    // "hello" holds no number and reads as 0; the default 5 is for a missing key only.
    EXPECT_EQ(ud->getIntegerForKey("words", 5), 0) << "a stored value wins over the default, as text reads";
}

TEST_F(UserDefaultTest, ACrashBetweenWriteAndRenameKeepsThePreviousValues) {
    ud->setIntegerForKey("isBGMusicMute", 1);
    ud->setBoolForKey("isFirstPlay", false);
    // Waits until these values are on disk; a save still queued could otherwise run into the hook
    // set below and leave nothing to fall back on.
    ASSERT_TRUE(ud->flushAndWait());

    ud->setIntegerForKey("isBGMusicMute", 0);
    ud->setStringForKey("newKey", "new");
    // Answering false stops the save once the temporary is written but before it replaces the real
    // file, which is the state a crash at that point leaves.
    FileUtils::getInstance()->setBeforeRenameHookForTests([](const std::string&) { return false; });
    {
        ScopedLogCapture log;
        EXPECT_TRUE(ud->flush()) << "queued: the disk is the writer's business";
        EXPECT_FALSE(ud->flushAndWait());
        EXPECT_GE(log->count(), 1u);
    }
    FileUtils::getInstance()->setBeforeRenameHookForTests(nullptr);
    const std::vector<std::string> left = dir.entriesStartingWith("UserDefault.plist.tmp-");
    ASSERT_EQ(left.size(), 1u) << "the crash left its temporary";
    // Young, it may be another process's save under way: a load leaves it alone.
    restart();
    EXPECT_EQ(dir.entriesStartingWith("UserDefault.plist.tmp-").size(), 1u) << "a minute-old temporary stays";
    // An hour old, it is a leftover.
    const std::string leftover = dir / left[0];
    // Sets both the access and the modification time back 3600 seconds, so the file looks old
    // without the test having to wait.
    struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(leftover.c_str(), hourAgo), 0);

    ScopedLogCapture log;
    restart();
    // Still 1: the later 0 got only as far as the temporary.
    EXPECT_EQ(ud->getIntegerForKey("isBGMusicMute", 9), 1);
    EXPECT_FALSE(ud->getBoolForKey("isFirstPlay", true));
    EXPECT_FALSE(ud->hasKey("newKey"));
    EXPECT_EQ(log->count(), 0u);
    EXPECT_TRUE(dir.entriesStartingWith("UserDefault.plist.tmp-").empty())
        << "the leftover is cleared on load";

    ud->setStringForKey("newKey", "again");
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(restart()->getStringForKey("newKey"), "again");
}

TEST_F(UserDefaultTest, ACorruptFileIsReportedOnceKeptAsideAndTreatedAsEmpty) {
    // A well-formed binary plist whose root is an array: it parses, yet is no use as a settings
    // file, which needs a dictionary.
    std::vector<uint8_t> binaryArray;
    ASSERT_TRUE(
        PlistWriter::writeToBytes(Value(ValueArray{Value(1)}), PlistWriter::Format::Binary, binaryArray));
    struct Case {
        const char* what;
        // Holds zero bytes as well. The garbage case begins with one, so it passes its length;
        // built from a plain C string it would come out empty.
        std::string bytes;
    } cases[] = {
        {"garbage", std::string("\x00\x01 not a plist", 15)},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>isEffectMute</key><integ"},
        {"array root", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
        {"binary array root", std::string(binaryArray.begin(), binaryArray.end())},
        {"empty file", ""},
        {"a million nested arrays", millionLevels()},
    };
    for (const auto& c : cases) {
        // A folder for each case, so that a file kept aside by the case before does not change the
        // name this one is kept under.
        TempFolder caseDir;
        path = caseDir / "UserDefault.plist";
        caseDir.write("UserDefault.plist", c.bytes);
        ScopedLogCapture log;
        restart();
        EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 3), 3) << c.what;
        EXPECT_FALSE(ud->getBoolForKey("other")) << c.what;
        // Two reads but one message: the damage is reported by the load, not by each read.
        EXPECT_EQ(log->count(), 1u) << c.what;
        EXPECT_EQ(TempFolder::read(UserDefault::corruptPathFor(path)), c.bytes) << c.what << ": nothing lost";

        ud->setIntegerForKey("isEffectMute", 1);
        EXPECT_TRUE(ud->flush()) << c.what;
        EXPECT_EQ(restart()->getIntegerForKey("isEffectMute"), 1) << c.what;
        // Still one message after a save and a restart, so the new file loaded without complaint.
        EXPECT_EQ(log->count(), 1u) << c.what;
        // Points away from the case's folder before that folder is removed at the end of the turn.
        path = dir / "UserDefault.plist";
    }
}

TEST_F(UserDefaultTest, ASecondCorruptFileDoesNotOverwriteTheFirst) {
    dir.write("UserDefault.plist", "first bad");
    ScopedLogCapture log;
    // The read makes sure the bad file has been loaded and moved aside before the next one is
    // written in its place.
    restart()->hasKey("x");
    dir.write("UserDefault.plist", "second bad");
    restart()->hasKey("x");
    EXPECT_EQ(TempFolder::read(UserDefault::corruptPathFor(path)), "first bad");
    EXPECT_EQ(TempFolder::read(UserDefault::corruptPathFor(path) + ".1"), "second bad");
    EXPECT_EQ(log->count(), 2u);
}

TEST_F(UserDefaultTest, AFlushThatCannotWriteKeepsTheOldFileAndSaysSo) {
    ud->setIntegerForKey("k", 1);
    ASSERT_TRUE(ud->flush());
    // The parent folder is never made here, so the save has to fail.
    path = dir / "no/such/folder/UserDefault.plist";
    restart()->setIntegerForKey("k", 2);
    ScopedLogCapture log;
    // The result is not checked, since flush() only queues the write; the failure is asked for on
    // the next line.
    ud->flush();
    EXPECT_FALSE(ud->flushAndWait());
    EXPECT_GE(log->count(), 1u);
    // True here means there is no new failure to report, not that the value reached the disk.
    EXPECT_TRUE(ud->flushAndWait()) << "a failure is reported once";
}

// A file that exists but cannot be opened for a while (a full descriptor table,
// an I/O error) is not an empty store: nothing is written over it, and what was
// set meanwhile joins what it holds once it can be read again.
TEST_F(UserDefaultTest, AFileThatCannotBeReadForAMomentIsNeverWrittenOver) {
    ud->setIntegerForKey("isEffectMute", 1);
    ud->setBoolForKey("_firstRun", false);
    ud->setStringForKey("playerSurveyAge", "yes");
    ud->setIntegerForKey("goesAway", 3);
    ASSERT_TRUE(ud->flushAndWait());
    const std::string before = TempFolder::read(path);

    for (int failure : {EMFILE, EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(failure));
        restart();
        // Set after restart() and still in time to fail the read, because the file is opened on
        // first use and not when its path is set. The hook returns an errno for the settings file
        // and 0, meaning open normally, for others.
        FileUtils::getInstance()->setOpenHookForTests(
            [this, failure](const std::string& opened) { return opened == path ? failure : 0; });
        ScopedLogCapture log;
        EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 0), 0) << "unread: the default";
        EXPECT_GE(log->count(), 1u) << "the failed read is reported";
        ud->setBoolForKey("isBGMusicMute", true);
        ud->deleteValueForKey("goesAway");
        // Refused at once, unlike a failing disk write: without knowing what the file holds, a
        // save would lose its other keys.
        EXPECT_FALSE(ud->flush());
        EXPECT_FALSE(ud->flushAndWait());
        EXPECT_EQ(TempFolder::read(path), before) << "the file is untouched";

        FileUtils::getInstance()->setOpenHookForTests(nullptr);
        EXPECT_TRUE(ud->flushAndWait()) << "the read is tried again before the write";
        restart();
        EXPECT_EQ(ud->getIntegerForKey("isEffectMute", 0), 1);
        EXPECT_FALSE(ud->getBoolForKey("_firstRun", true));
        EXPECT_EQ(ud->getStringForKey("playerSurveyAge"), "yes");
        EXPECT_TRUE(ud->getBoolForKey("isBGMusicMute")) << "what was set meanwhile is kept";
        EXPECT_FALSE(ud->hasKey("goesAway")) << "and what was deleted meanwhile stays deleted";
        // Brings the file back to its starting bytes for the next errno. goesAway is appended
        // after isBGMusicMute, which is then deleted, so the keys stand in their first order again
        // and the comparison with before still holds.
        ud->setIntegerForKey("goesAway", 3);
        ud->deleteValueForKey("isBGMusicMute");
        ASSERT_TRUE(ud->flushAndWait());
    }
}

TEST_F(UserDefaultTest, FlushReturnsBeforeTheDiskAndTheLastWriteWins) {
    // Atomic because the hook counts on the writer's thread while the test reads here.
    std::atomic<int> renames{0};
    FileUtils::getInstance()->setBeforeRenameHookForTests([&](const std::string&) {
        // Makes each save take at least 20 ms. Writing all 51 values one by one would need over a
        // second, while the loop only queues them, so requests pile up and can be merged.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++renames;
        return true;
    });
    for (int i = 0; i <= 50; ++i) {
        ud->setIntegerForKey("counter", i);
        ASSERT_TRUE(ud->flush());
    }
    EXPECT_LT(renames.load(), 50) << "writes asked for while one is on its way are folded into one";
    // Besides checking the result, this lets the last save finish before the hook goes; the hook
    // refers to renames, a local of this test.
    ASSERT_TRUE(ud->flushAndWait());
    FileUtils::getInstance()->setBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(restart()->getIntegerForKey("counter"), 50);
}

TEST_F(UserDefaultTest, FlushAndWaitWritesOnlyWhatChanged) {
    ASSERT_TRUE(ud->flushAndWait());
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path)) << "nothing set, nothing written";
    ud->setBoolForKey("a", true);
    ASSERT_TRUE(ud->flushAndWait());
    EXPECT_TRUE(restart()->getBoolForKey("a"));
}

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritableFolder) {
    FileUtils::getInstance()->setWritablePath(dir / "writable");
    // Drops the path given in SetUp, so the new instance works out its own from the writable
    // folder. ud dates from before this reset and is not used below.
    UserDefault::resetForTests();
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), dir / "writable/UserDefault.plist");
    UserDefault::getInstance()->setBoolForKey("isFirstRunAfterInstall", false);
    ASSERT_TRUE(UserDefault::getInstance()->flushAndWait());
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dir / "writable/UserDefault.plist"));
}

TEST_F(UserDefaultTest, ConcurrentReadersAndWritersAreSafe) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i) {
                ud->setIntegerForKey("k" + std::to_string(t), i);
                // Reads the key a neighbour is writing: thread 0 reads k1, and thread 3 wraps
                // round to k0. The value depends on timing, so it is not checked.
                ud->getIntegerForKey("k" + std::to_string((t + 1) % 4));
                // Flushes at 0, 50, 100 and 150, while the others go on writing; the values set
                // after that are left to the flush after the joins.
                if (i % 50 == 0) ud->flush();
            }
        });
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(ud->flush());
    restart();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(ud->getIntegerForKey("k" + std::to_string(t)), 199);
}

}  // namespace
}  // namespace platform
