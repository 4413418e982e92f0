#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostChannel.h"
#include "toolkit/QZUtils.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora-toolkit-files-" + std::to_string(::getpid()));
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
    QZUtils::getFolderFiles(dir_.c_str(), out, ".png", 1);
    EXPECT_EQ(out, (Strings{dir_ + "/a.png", dir_ + "/b.png", "z/kept"})) << "earlier entries are sorted too";
    EXPECT_EQ(host.count(), 0u) << "the host is not asked";

    out.clear();
    QZUtils::getFolderFiles(dir_.c_str(), out, "", 2);
    EXPECT_EQ(out.size(), 5u) << "every regular, visible file (\"png\" included)";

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
    host.setAnswer(28, "b.png|a.png|trailing");
    Strings out;
    QZUtils::getFolderFiles("/sdcard/album", out, ".png", 0);
    EXPECT_EQ(out, (Strings{"/sdcard/album/b.png", "/sdcard/album/a.png"}))
        << "text after the last | is ignored";
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].kind, platform::RecordingHostChannel::Kind::ReturnString);
    EXPECT_EQ(host.calls()[0].argument, "/sdcard/album|.png");

    host.setAnswer(28, "");
    QZUtils::getFolderFiles("/sdcard/album", out, ".png", 1);
    EXPECT_EQ(out, (Strings{"/sdcard/album/a.png", "/sdcard/album/b.png"}));
}

TEST_F(Folders, WritableSubFolderIsCreated) {
    std::string path = QZUtils::getWritableFolderPath("photos");
    EXPECT_EQ(path, (root_ / "writable").string() + "/photos");
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(QZUtils::getCachesFolderPath(nullptr), (root_ / "writable").string() + "/");
}

TEST_F(Folders, CopyAndDeleteFiles) {
    std::string from = dir_ + "/b.png", to = dir_ + "/copy.bin";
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
