// A process killed with SIGKILL while it writes its settings leaves a whole file:
// the one before the write or the one after, never a torn or empty one.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/data/UserDefault.h"
#include "tests/platform/data/TempFolder.h"

extern char** environ;

namespace platform {
namespace {

using platform::testing::TempFolder;

std::string checkText(int counter) {  // as the child writes it
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += std::to_string(counter * 31 + i) + ",";
    return text;
}

pid_t startWriter(const std::string& settingsPath) {
    std::string program = SETTINGS_WRITER_CHILD;
    char* argv[] = {program.data(), const_cast<char*>(settingsPath.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

TEST(UserDefaultKillTest, EveryFileAWriterLeavesWhenKilledIsWhole) {
    TempFolder dir;
    const std::string path = dir / "UserDefault.plist";
    int lastCounter = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = startWriter(path);
        ASSERT_GT(child, 0);
        // Wait for a write beyond the last round's, then kill at a moment that varies.
        for (int waited = 0; waited < 5000; ++waited) {
            ValueDict now;
            std::string ignored;
            if (FileUtils::getInstance()->isFileExist(path) &&
                PlistReader::readDictionary(path, now, &ignored) &&
                now.find("counter") && now.find("counter")->asInt() > lastCounter)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        ValueDict stored;
        std::string reason;
        ASSERT_TRUE(PlistReader::readDictionary(path, stored, &reason)) << reason;
        ASSERT_NE(stored.find("counter"), nullptr);
        int counter = stored.find("counter")->asInt();
        EXPECT_GT(counter, lastCounter);
        ASSERT_NE(stored.find("check"), nullptr);
        EXPECT_EQ(stored.find("check")->asString(), checkText(counter)) << "one write, whole";
        EXPECT_EQ(stored.find("isEffectMute")->asBool(), counter % 2 == 0);
        lastCounter = counter;
    }
    // The next start (here a while later: what is young may be another process's
    // save under way) clears what the killed writers left half-way.
    for (const std::string& name : dir.entriesStartingWith("UserDefault.plist.tmp-")) {
        struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimes((dir / name).c_str(), hourAgo), 0);
    }
    UserDefault::resetForTests();
    UserDefault::getInstance()->setFilePathForTests(path);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("counter"), lastCounter);
    EXPECT_TRUE(dir.entriesStartingWith("UserDefault.plist.tmp-").empty());
    UserDefault::resetForTests();
}

}  // namespace
}  // namespace platform
