// The pack as a whole: the manifest tells the truth about the folder, and the
// generator is deterministic.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/assets/PackFiles.h"

namespace fs = std::filesystem;
using namespace assets_test;

namespace {

// Everything under dir that is a pack file: the build system keeps its own
// bookkeeping in the same folder, and the manifest does not list itself.
std::set<std::string> filesUnder(const std::string& dir) {
    // These names are left out at the top level alone; a file of the same name deeper in the tree
    // still counts as part of the pack.
    static const std::set<std::string> notPack = {"CMakeFiles", "cmake_install.cmake", "CTestTestfile.cmake",
                                                  "manifest.txt"};
    std::set<std::string> files;
    // The iterator is written out because depth() and disable_recursion_pending() belong to it and
    // are out of reach in a range-based loop.
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        // generic_string gives forward slashes, the form the manifest uses, so the two sets can be
        // compared as text.
        const std::string rel = fs::relative(it->path(), dir).generic_string();
        if (it.depth() == 0 && notPack.count(rel)) {
            // Skipping the folder's own entry is not enough: without this call the iterator would
            // still go down into CMakeFiles and list what it holds.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.insert(rel);
    }
    return files;
}

// Owns a folder path under the system's temporary directory and deletes the folder at the end of
// the test, also when an ASSERT returns early. The process id keeps test programs running side by
// side apart. Within one program the names must differ, because the constructor wipes whatever is
// at the path. It does not create the folder, which is left to the generator.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path_(fs::temp_directory_path() / ("velmora_assets_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the program.
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

}  // namespace

// Compares in both directions, so a listed file that is missing and a stray file that is not
// listed each get a message of their own.
TEST(Pack, ManifestListsExactlyTheFilesPresent) {
    const std::string dir = packDir();
    ASSERT_FALSE(dir.empty()) << "VELMORA_ASSETS_DIR is not set";
    const auto manifest = readManifest(dir);
    ASSERT_FALSE(manifest.empty());
    EXPECT_TRUE(std::is_sorted(manifest.begin(), manifest.end()));
    // Looking at neighbours is enough because a sorted list puts equal entries side by side. It
    // has to happen on the list, since the set built below would hide duplicates.
    EXPECT_EQ(std::adjacent_find(manifest.begin(), manifest.end()), manifest.end()) << "duplicate entry";

    const std::set<std::string> listed(manifest.begin(), manifest.end());
    const std::set<std::string> present = filesUnder(dir);
    for (const auto& f : listed)
        EXPECT_TRUE(present.count(f)) << "listed but missing: " << f;
    for (const auto& f : present)
        EXPECT_TRUE(listed.count(f)) << "present but not listed: " << f;
}

TEST(Pack, PathsAreRelativeWithForwardSlashes) {
    for (const auto& f : readManifest(packDir())) {
        EXPECT_FALSE(f.empty());
        EXPECT_NE(f.front(), '/') << f;
        EXPECT_EQ(f.find('\\'), std::string::npos) << f;
        // Stricter than a ban on parent folders: a name such as x..y.png fails here, although the
        // manifest parser accepts it.
        EXPECT_EQ(f.find(".."), std::string::npos) << f;
        EXPECT_EQ(f.find(' '), std::string::npos) << f;
    }
}

// Two runs with different thread counts must agree byte for byte: that catches
// seeds shared between files and anything that depends on the order of work.
TEST(Pack, GeneratorIsDeterministic) {
    ASSERT_FALSE(generatorPath().empty()) << "VELMORA_ASSETS_GENERATOR is not set";
    ScratchDir a("a"), b("b");
    ASSERT_TRUE(runGenerator(a.str(), 2));
    ASSERT_TRUE(runGenerator(b.str(), 5));
    const auto listA = readManifest(a.str());
    ASSERT_EQ(listA, readManifest(b.str()));
    // The build's pack is compared by its list of names; the contents are compared between the two
    // scratch runs.
    ASSERT_EQ(listA, readManifest(packDir())) << "the build's pack is stale";
    for (const auto& f : listA) {
        std::vector<std::uint8_t> x, y;
        ASSERT_TRUE(readFile(a.str() + "/" + f, x)) << f;
        ASSERT_TRUE(readFile(b.str() + "/" + f, y)) << f;
        // Compared as a plain bool, so a failure prints the file's name and not the bytes.
        EXPECT_TRUE(x == y) << "differs between runs: " << f;
    }
}

// A second run into the same folder removes what the pack no longer makes and
// leaves no temporary files behind.
TEST(Pack, RerunRemovesFilesThePackNoLongerMakes) {
    ScratchDir dir("rerun");
    ASSERT_TRUE(runGenerator(dir.str(), 2));
    // Taken before the tampering below, this is what the second run must restore.
    auto manifest = readManifest(dir.str());
    // Pretend a former run made an extra file, and that the manifest holds an
    // unsafe entry that must not be followed out of the folder.
    const fs::path outside =
        fs::path(dir.str()).parent_path() / ("velmora_outside_" + std::to_string(::getpid()));
    { std::ofstream(outside.string()) << "keep"; }
    { std::ofstream(dir.str() + "/sound/old.mp3") << "x"; }
    {
        // Opened for appending, so the real entries stay and the two made-up ones follow them.
        std::ofstream m(dir.str() + "/manifest.txt", std::ios::app);
        // The outside file lies in the scratch folder's parent, so "../" plus its name really
        // leads to it. A clean-up that followed the entry would delete it.
        m << "sound/old.mp3\n../" << outside.filename().string() << "\n";
    }
    ASSERT_TRUE(runGenerator(dir.str(), 2));
    // Listed in the former manifest but not made by this run, so it has to go.
    EXPECT_FALSE(fs::exists(dir.str() + "/sound/old.mp3"));
    EXPECT_TRUE(fs::exists(outside));
    // Lies outside the scratch folder, so ScratchDir's destructor does not remove it.
    fs::remove(outside);
    // Both added lines must be gone from the rewritten manifest.
    EXPECT_EQ(readManifest(dir.str()), manifest);
    // Compares the folder with the list, so a temporary file left behind would show up as an extra
    // name.
    EXPECT_EQ(filesUnder(dir.str()), std::set<std::string>(manifest.begin(), manifest.end()));
}

// The names the game looks up by fixed text; the pack must keep making them.
TEST(Pack, HoldsTheFixedNamesTheGameLooksUp) {
    // The manifest stands in for the folder here; that the two agree is checked by the test that
    // lists the files present.
    const auto m = readManifest(packDir());
    const std::set<std::string> pack(m.begin(), m.end());
    const char* const names[] = {
        "base/none.png",
        "base/frameleft.png",
        "pen/solid_8.png",
        "dotGray.png",
        "dotWhite.png",
        "snapshotBg.png",
        "snapshotEffect.png",
        "forParent/dialog.plist",
        "infoDialog/dialog.plist",
        "playerSurvey/gender/gender.json",
        "playerSurvey/age_pink/age_pink.json",
        "playerSurvey/age_green/age_green.json",
        "button/menu.png",
        "button/menu_opened.png",
        "button/home.png",
        "button/music_def_on.png",
        "button/music_def_off.png",
        "button/camera.png",
        "button/award.png",
        "button/rate.png",
        "button/moregame.png",
        "button/next.png",
        "button/back.png",
        "button/snapshot/close.png",
        "button/snapshot/facebook.png",
        "button/snapshot/facebook_selected.png",
        "button/snapshot/contest.png",
        "button/snapshot/contest_selected.png",
        "button/snapshot/email.png",
        "button/snapshot/email_selected.png",
        "button/snapshot/photos.png",
        "button/snapshot/photos_selected.png",
        "show/changeBg.png",
        "welcome/play.png",
        "welcome/playTop.png",
        "welcome/bottom.png",
        "welcome/info.png",
        "welcome/award.png",
        "welcome/music_on.png",
        "welcome/music_off.png",
        "welcome/titleSmall.png",
        "welcome/skeleton/house.json",
        "welcome/skeleton/house.atlas",
        "welcome/skeleton/sun.json",
        "welcome/skeleton/sun.atlas",
        "welcome/skeleton/cloud.json",
        "welcome/skeleton/cloud.atlas",
        "welcome/skeleton/skywheel.json",
        "welcome/skeleton/skywheel.atlas",
        "haircut/bg.plist",
        "haircut/model.plist",
        "haircut/bottom.png",
        "haircut/bubble.png",
        "haircut/hair_none.png",
        "haircut/toolbar/page4/colors.plist",
        "particles/water.plist",
        "particles/paint.plist",
        "particles/drier.plist",
        "particles/magic.plist",
        "particles/shower2.plist",
    };
    for (const char* n : names)
        EXPECT_TRUE(pack.count(n)) << n;
    // The page numbers have no leading zeros: page1.plist up to page10.plist.
    for (int page = 1; page <= 10; ++page) {
        const std::string p = "haircut/toolbar/page" + std::to_string(page) + ".plist";
        EXPECT_TRUE(pack.count(p)) << p;
    }
    // Each of the four pets needs the same seven files, so a fifth pet means raising the bound
    // here.
    for (int pet = 1; pet <= 4; ++pet) {
        const std::string dir = "haircut/model" + std::to_string(pet) + "/";
        for (const char* f : {"skeleton.json", "skeleton.atlas", "model_body.plist", "model_hair_front.plist",
                              "model_hair_back.plist", "facePasterMask.png", "hairs/info.plist"}) {
            EXPECT_TRUE(pack.count(dir + f)) << dir + f;
        }
    }
    for (const char* show : {"show/001/", "show/002/", "show/003/"}) {
        for (const char* f : {"skeleton.json", "skeleton.atlas", "rects.plist"}) {
            EXPECT_TRUE(pack.count(std::string(show) + f)) << show << f;
        }
    }
}
