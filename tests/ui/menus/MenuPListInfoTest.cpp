// Menu descriptions: items by index and by name, their folders, counts, sub-items
// and back flags; missing, malformed and oddly shaped files read as fewer items.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "ui/ZRMenuPListInfo.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder's name keeps test runs in parallel apart. The unnamed stream is
// destroyed at the end of its statement, which flushes and closes the file, so the text is written
// out before the path is returned.
std::string writeFile(const std::string& name, const std::string& text) {
    fs::path dir = fs::temp_directory_path() / ("velmora-menuinfo-" + std::to_string(::getpid())) / "menus";
    fs::create_directories(dir);
    fs::path file = dir / name;
    std::ofstream(file) << text;
    return file.string();
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Index 0 is complete. Index 1 has an empty back flag and no sub-items, index 2 is a plain string
// that still counts as an entry, and index 3 repeats the name of index 0, with a count that is no
// number and a boolean false for back.
const char* const kMenu = R"(<dict><key>menuItems</key><array>
  <dict><key>name</key><string>hats</string><key>count</key><string>12</string>
        <key>subItems</key><array><string>a</string></array><key>back</key><string>true</string></dict>
  <dict><key>name</key><string>clothes</string><key>count</key><string>7</string>
        <key>back</key><string></string></dict>
  <string>not an item</string>
  <dict><key>name</key><string>hats</string><key>count</key><string>x</string>
        <key>back</key><false/></dict>
</array></dict>)";

class MenuPListInfoTest : public ::testing::Test {
protected:
    // Removes the parent of the menus folder that writeFile fills. For a test that wrote nothing,
    // remove_all finds no folder and returns 0 without an error.
    void TearDown() override {
        fs::remove_all(fs::temp_directory_path() / ("velmora-menuinfo-" + std::to_string(::getpid())));
    }
};

TEST_F(MenuPListInfoTest, ReadsItemsByIndexAndName) {
    const std::string path = writeFile("menu.plist", plist(kMenu));
    ZRMenuPListInfo info(path.c_str());
    ASSERT_TRUE(info.isLoaded());
    // Folders end in a slash, so an item's path is the folder, the name and another slash, as in
    // menus/hats/.
    const std::string folder = fs::path(path).parent_path().string() + "/";
    EXPECT_EQ(info.getMenuPath(), folder);
    EXPECT_EQ(info.getMenuCount(), 4);

    EXPECT_EQ(info.getMenuItemName(0), "hats");
    EXPECT_EQ(info.getMenuItemPath(0), folder + "hats/");
    EXPECT_EQ(info.getMenuItemCount(0), 12);
    EXPECT_TRUE(info.haveSubMenuItems(0));
    ASSERT_NE(info.getSubMenuItemsInfo(0), nullptr);
    EXPECT_TRUE(info.getSubMenuItemsInfo(0)->isArray());
    EXPECT_TRUE(info.haveBackButton(0));

    EXPECT_EQ(info.getMenuItemCount(1), 7);
    EXPECT_FALSE(info.haveSubMenuItems(1));
    EXPECT_FALSE(info.haveBackButton(1)) << "an empty flag is no back button";
    EXPECT_FALSE(info.haveBackButton(3));
    EXPECT_EQ(info.getMenuItemCount(3), 0) << "a count that is no number";

    const platform::ValueDict* item = info.getMenuItemInfo(1);
    EXPECT_EQ(info.getMenuItemName(item), "clothes");
    EXPECT_EQ(info.getMenuItemPath(item), folder + "clothes/");

    EXPECT_EQ(info.getMenuItemIndexByName("hats"), 0) << "the first of two";
    EXPECT_EQ(info.getMenuItemIndexByName("clothes"), 1);
    EXPECT_EQ(info.getMenuItemIndexByName("shoes"), -1);
    EXPECT_EQ(info.getMenuItemIndexByName(nullptr), -1);
}

TEST_F(MenuPListInfoTest, EntriesThatAreNoItemsAndIndexesOutOfRangeReadEmpty) {
    const std::string path = writeFile("menu.plist", plist(kMenu));
    ZRMenuPListInfo info(path.c_str());
    // With four entries, 4 is the first index past the end and -1 the last before the start; 2 is
    // in range, but its entry is a string, not a dictionary.
    for (int i : {2, -1, 4, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.getMenuItemInfo(i), nullptr);
        EXPECT_EQ(info.getMenuItemName(i), "");
        EXPECT_EQ(info.getMenuItemCount(i), 0);
        EXPECT_FALSE(info.haveSubMenuItems(i));
        EXPECT_FALSE(info.haveBackButton(i));
    }
}

struct BadFile {
    const char* name;
    const char* text;  // null: no file at all
    // True for the rows whose root is a dictionary, even when it holds no usable menuItems, so
    // loaded does not mean that there are items.
    bool loaded;
};

const BadFile kBadFiles[] = {
    {"Missing", nullptr, false},
    {"NotAPlist", "menuItems = hats", false},
    {"ArrayAtTheRoot", "<array><string>hats</string></array>", false},
    {"NoItems", "<dict><key>other</key><string>x</string></dict>", true},
    {"ItemsNotAnArray", "<dict><key>menuItems</key><string>hats</string></dict>", true},
};

// Inherits the plain fixture for its clean-up; WithParamInterface adds only the parameter, since
// the base is already a Test.
class MenuPListBadFileTest : public MenuPListInfoTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MenuPListBadFileTest, ReadsAsAMenuWithoutItems) {
    const BadFile& c = GetParam();
    platform::ScopedLogCapture log;
    // Text that starts with '<' is wrapped as a plist body, while "menuItems = hats" goes to disk
    // as it is. A null text writes no file and gives a path outside the folder used by writeFile.
    std::string path = c.text ? writeFile("bad.plist", c.text[0] == '<' ? plist(c.text) : c.text)
                              : (fs::temp_directory_path() / "velmora-no-such-menu.plist").string();
    ZRMenuPListInfo info(path.c_str());
    EXPECT_EQ(info.isLoaded(), c.loaded);
    EXPECT_EQ(info.getMenuCount(), 0);
    EXPECT_EQ(info.getMenuItemIndexByName("hats"), -1);
    if (!c.loaded) {
        EXPECT_GE(log.sink().count(), 1u) << "a failed read is reported";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MenuPListBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuPListInfoTest, NoPathReadsNothing) {
    platform::ScopedLogCapture log;
    ZRMenuPListInfo info(nullptr);
    EXPECT_FALSE(info.isLoaded());
    EXPECT_EQ(info.getMenuPath(), "");
    EXPECT_EQ(info.getMenuCount(), 0);
}

}  // namespace
