// The preloader's readers: which picture names count, the page images of atlas
// text, and what a layout names (pictures, sprite sheets, skeletons with their
// atlas pages), including text that is not a layout at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "platform/skeletal/SkeletonData.h"

namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;

// Checks how the preloader turns text into a list of things to load, working from the smallest
// reader upwards: single picture names, then atlas text, then whole layouts, and last the skeleton
// data itself. Results gather in a PreloadJsonResourceInfo, whose image set and skeleton map fold
// repeated names into one. Reading a layout also opens the atlas files it names, so the layout
// tests need a real folder on the search paths. The skeleton step takes the map of file pairs and
// fills the parsed entries.
TEST(PreloadResourceInfo, AddImageKeepsOnlyResourceNamesOnce) {
    PreloadJsonResourceInfo info;
    // A name is refused when it is missing, shorter than two characters, absolute, or has a colon
    // as its second character.
    const char* refused[] = {nullptr, "", "a", "/abs/x.png", "c:/x.png", "C:x.png"};
    for (const char* name : refused)
        info.addImage(name);
    EXPECT_TRUE(info.images.empty());
    // Two characters are enough, a repeated name counts once, and a colon further along does not
    // make a drive path.
    for (const char* name : {"ab", "ui/b.png", "ui/b.png", "a/c:d.png"})
        info.addImage(name);
    EXPECT_EQ(info.images, (Names{"ab", "ui/b.png", "a/c:d.png"}));
}

// The text in what labels a failure. The folder of atlasFile is put before each page name, so
// fix.png in skeletons/fix.atlas is expected as skeletons/fix.png.
struct AtlasCase {
    const char* what;
    const char* text;
    const char* atlasFile;
    Names pages;
};

TEST(PreloadAtlasText, PageImagesAreTheLinesAfterEmptyOnes) {
    const AtlasCase cases[] = {
        {"leading empty line",
         "\nfix.png\nsize: 32,16\nbody\n  xy: 0, 0\n",
         "skeletons/fix.atlas",
         {"skeletons/fix.png"}},
        // Atlases written without the opening empty line still name their first page.
        {"page on the first line", "fix.png\nsize: 32,16\nbody\n", "skeletons/fix.atlas", {"skeletons/fix.png"}},
        {"two pages", "\na.png\nsize: 1,1\nr\n\nb.png\nsize: 1,1\n", "s/x.atlas", {"s/a.png", "s/b.png"}},
        {"carriage returns", "\r\na.png\r\nsize: 1,1\r\n\r\nb.png\r\nr\r\n", "x.atlas", {"a.png", "b.png"}},
        {"several empty lines", "\n\n\na.png\nr\n", "d/x.atlas", {"d/a.png"}},
        {"text after the last line feed", "\na.png\nr\n\nlost.png", "x.atlas", {"a.png"}},
        {"no line feed at all", "a.png", "x.atlas", {}},
        {"empty", "", "x.atlas", {}},
        {"only line feeds", "\n\n\n", "x.atlas", {}},
    };
    // A line counts once a line feed ends it, which is why "lost.png" and a lone "a.png" give no
    // page. In the two-page case, r follows a filled line and is passed over, while b.png follows
    // an empty one and is taken.
    for (const AtlasCase& c : cases) {
        PreloadJsonResourceInfo info;
        QZLayerJsonPreload::parseAtlasText(c.text, c.atlasFile, info);
        EXPECT_EQ(info.images, c.pages) << c.what;
        EXPECT_TRUE(info.skeletons.empty()) << c.what;
    }
}

// The class name is written both on the widget and inside its options. Options come without a
// leading comma, and children are finished widget texts that are joined here.
std::string widget(const std::string& classname, const std::string& options,
                   const std::vector<std::string>& children = {}) {
    std::string out = "{\"classname\": \"" + classname + "\", \"options\": {\"classname\": \"" + classname +
                      "\"" + (options.empty() ? "" : ", " + options) + "}, \"children\": [";
    for (size_t i = 0; i < children.size(); ++i)
        out += (i ? ", " : "") + children[i];
    return out + "]}";
}

// Gives one picture option as a member without braces, for example "normalData": {"path":
// "ui/n.png"}.
std::string path(const char* key, const char* value) {
    return std::string("\"") + key + "\": {\"path\": \"" + value + "\"}";
}

// A scratch folder on the search paths, for the atlas a skeleton view names.
class PreloadLayoutText : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-preload-reader-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X characters in place, so the pattern has
        // to be a string that can be changed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        platform::FileUtils::getInstance()->setSearchPaths({dir_});
        fs::create_directories(dir_ + "/skeletons");
        // The stream is a temporary that closes at the end of the statement, so the atlas is fully
        // written before a test reads it.
        std::ofstream(dir_ + "/skeletons/hero.atlas") << "\nhero.png\nsize: 4,4\nbody\n  xy: 0, 0\n";
    }
    void TearDown() override {
        platform::FileUtils::resetForTests();
        // With an error code passed in, remove_all reports a failed removal there instead of
        // throwing out of the clean-up.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Results are added to info_, so a test that parses several texts must reset it in between.
    // The file name matters too: sprite sheet names are taken relative to its folder, and the log
    // message quotes it.
    bool parse(const std::string& text, const std::string& file = "ui/panel.json") {
        return QZLayerJsonPreload::parseJsonText(text.c_str(), text.size(), file, info_);
    }

    // The option holds JSON as a string, so the quotes inside it are escaped; text that is not
    // valid JSON can be passed in the same way.
    static std::string skeletonWidget(const std::string& property) {
        std::string escaped;
        for (char c : property)
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        return widget("ZRSpineView", "\"customProperty\": \"" + escaped + "\"");
    }

    std::string dir_;
    PreloadJsonResourceInfo info_;
    platform::ScopedLogCapture log_;
};

// The set-up writes the atlas but not hero.json: reading a layout lists the skeleton by name and
// opens just the atlas for its pages.
constexpr const char* kHero = R"({"JsonFile": "skeletons/hero.json", "AtlasFile": "skeletons/hero.atlas"})";

TEST_F(PreloadLayoutText, WidgetPicturesAndSkeletonsThroughTheWholeTree) {
    std::string tree =
        widget("Panel", "",
               {widget("ImageView", path("fileNameData", "ui/bg.png")),
                widget("Button", path("normalData", "ui/n.png") + ", " + path("pressedData", "ui/p.png") +
                                     ", " + path("disabledData", "ui/d.png")),
                widget("Panel", "",
                       {widget("LabelBMFont", path("fileNameData", "fonts/big.fnt")),
                        widget("LabelBMFont", path("fileNameData", "fonts/odd.txt")),
                        widget("ImageView", path("fileNameData", "ui/bg.png")), skeletonWidget(kHero), skeletonWidget(kHero),
                        skeletonWidget(R"({"JsonFile": "skeletons/only.json"})")}),
                widget("Label", path("fileNameData", "ui/not-a-picture.png")),
                widget("Unknown", path("fileNameData", "ui/skipped.png"))});
    ASSERT_TRUE(parse("{\"widgetTree\": " + tree + "}"));
    // The font file big.fnt stands for the picture big.png, while odd.txt gives nothing. The Label
    // and Unknown widgets add no picture though they have a path, and hero.png comes from the
    // atlas text.
    EXPECT_EQ(info_.images,
              (Names{"ui/bg.png", "ui/n.png", "ui/p.png", "ui/d.png", "fonts/big.png", "skeletons/hero.png"}));
    // The two hero widgets make one entry, and the skeleton without an atlas name is not listed.
    EXPECT_EQ(info_.skeletons, (std::map<std::string, std::string>{{"skeletons/hero.json", "skeletons/hero.atlas"}}));
}

TEST_F(PreloadLayoutText, SpriteSheetsReplaceWidgetPicturesButNotSkeletons) {
    std::string tree =
        widget("Panel", "", {widget("ImageView", path("fileNameData", "frame.png")), skeletonWidget(kHero)});
    // Both lists have three entries, so they pair up even though the 7 is not a name; that entry
    // alone is skipped.
    ASSERT_TRUE(parse(R"({"textures": ["a.plist", "b.plist", "c.plist"], "texturesPng": ["a.png", 7, "b.png"],
                        "widgetTree": )" +
                          tree + "}",
                      "ui/sheets/panel.json"));
    // The sheets take the layout's folder, ui/sheets, whereas the skeleton's page follows the
    // atlas path. The widget's frame.png is absent because the sheets stand in for widget
    // pictures.
    EXPECT_EQ(info_.images, (Names{"ui/sheets/a.png", "ui/sheets/b.png", "skeletons/hero.png"}));
    EXPECT_EQ(info_.skeletons.size(), 1u);
}

// Lists of unequal length, empty lists, plain strings and a missing list are each treated as no
// sheets, so the widget's own picture is collected again.
TEST_F(PreloadLayoutText, SheetListsThatDoNotPairUpMeanNoSheets) {
    const std::string tree = widget("ImageView", path("fileNameData", "ui/own.png"));
    const char* heads[] = {
        R"("textures": ["a.plist"], "texturesPng": ["a.png", "b.png"])",
        R"("textures": [], "texturesPng": [])",
        R"("textures": "a.plist", "texturesPng": "a.png")",
        R"("texturesPng": ["a.png"])",
    };
    for (const char* head : heads) {
        info_ = PreloadJsonResourceInfo();
        ASSERT_TRUE(parse(std::string("{") + head + ", \"widgetTree\": " + tree + "}")) << head;
        EXPECT_EQ(info_.images, (Names{"ui/own.png"})) << head;
    }
}

TEST_F(PreloadLayoutText, TextThatIsNoLayoutIsRefusedOrGivesNothing) {
    // The array and the string are valid JSON, but a layout must have an object at its root.
    const char* broken[] = {"", "{", "[1, 2]", "\"text\"", "{\"widgetTree\": {\"children\": [}"};
    for (const char* text : broken) {
        info_ = PreloadJsonResourceInfo();
        EXPECT_FALSE(parse(text)) << text;
        EXPECT_TRUE(info_.images.empty()) << text;
    }
    EXPECT_TRUE(log_->contains("not a JSON layout: ui/panel.json"));
    EXPECT_FALSE(QZLayerJsonPreload::parseJsonText(nullptr, 0, "ui/x.json", info_));

    // Well-formed but odd: wrong types are passed over.
    const char* odd[] = {
        "{}",
        R"({"widgetTree": 3})",
        R"({"widgetTree": {"options": 1, "children": {"a": 1}}})",
        R"({"widgetTree": {"options": {"classname": "ImageView", "fileNameData": "x.png"}}})",
        R"({"widgetTree": {"options": {"classname": "ZRSpineView", "customProperty": "{not json"}}})",
        R"({"widgetTree": {"options": {"classname": "ZRSpineView", "customProperty": 5}}})",
    };
    for (const char* text : odd) {
        info_ = PreloadJsonResourceInfo();
        // An object at the root is enough for success; even a customProperty that is not JSON does
        // not make the layout fail.
        EXPECT_TRUE(parse(text)) << text;
        EXPECT_TRUE(info_.images.empty()) << text;
        EXPECT_TRUE(info_.skeletons.empty()) << text;
    }
}

TEST_F(PreloadLayoutText, ASkeletonWhoseAtlasIsMissingIsStillListed) {
    // Its data load then fails and says so; the pictures just have nothing to add.
    ASSERT_TRUE(parse("{\"widgetTree\": " +
                      skeletonWidget(R"({"JsonFile": "skeletons/x.json", "AtlasFile": "skeletons/none.atlas"})") + "}"));
    EXPECT_TRUE(info_.images.empty());
    // What counts is that the widget names an atlas, not that the file exists; a skeleton that
    // names none is left out of the list.
    EXPECT_EQ(info_.skeletons.count("skeletons/x.json"), 1u);
}

// The worker's second phase: skeleton data read against an atlas that has no
// textures yet, on a thread other than the rendering thread, making no texture.
TEST_F(PreloadLayoutText, SkeletonsAreParsedWithoutTexturesOffTheRenderingThread) {
    for (const char* name : {"fixture.json", "fixture.atlas", "fixture.png"})
        fs::copy_file(std::string(SKELETAL_FIXTURES) + "/" + name, dir_ + "/skeletons/" + name);
    // Results are kept by the JSON file's name, so the same skeleton needs a second name to be
    // read against another atlas.
    fs::copy_file(dir_ + "/skeletons/fixture.json", dir_ + "/skeletons/bare.json");
    std::ifstream in(dir_ + "/skeletons/fixture.atlas");
    std::string atlas((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string pageSize = "\nsize: 32,16\n";
    // Without a match, the replace below would be given a position past the end and throw.
    ASSERT_NE(atlas.find(pageSize), std::string::npos);
    // The size line is cut out and a single line feed put in its place, which keeps the lines
    // around it apart.
    std::ofstream(dir_ + "/skeletons/bare.atlas") << atlas.replace(atlas.find(pageSize), pageSize.size(), "\n");
    std::ofstream(dir_ + "/skeletons/broken.json") << "{\"bones\": [";
    // One pair for each outcome: data read at once, data that must wait, JSON that breaks off, and
    // a JSON file that is not there.
    info_.skeletons = {{"skeletons/fixture.json", "skeletons/fixture.atlas"},
                       {"skeletons/bare.json", "skeletons/bare.atlas"},
                       {"skeletons/broken.json", "skeletons/fixture.atlas"},
                       {"skeletons/none.json", "skeletons/fixture.atlas"}};
    const size_t textures = platform::TextureCache::getInstance()->getTextureCount();

    std::thread worker([this] { QZLayerJsonPreload::parseSkeletons(info_); });
    // Joining before the checks means that info_ is never used by both threads at once.
    worker.join();

    EXPECT_EQ(platform::TextureCache::getInstance()->getTextureCount(), textures);
    const PreloadSkeleton& ready = info_.parsed["skeletons/fixture.json"];
    ASSERT_TRUE(ready.atlas);
    EXPECT_FALSE(ready.atlas->texturesBound());
    ASSERT_TRUE(ready.data) << "the atlas names its page size: the data is read at once";
    EXPECT_NE(ready.data->findBone("root"), nullptr);
    // The text is kept only while the data still has to be read from it, so here it is empty and
    // for the atlas without a page size it is not.
    EXPECT_TRUE(ready.jsonText.empty());

    const PreloadSkeleton& waiting = info_.parsed["skeletons/bare.json"];
    ASSERT_TRUE(waiting.atlas);
    EXPECT_FALSE(waiting.data) << "no page size: the data waits for the texture";
    EXPECT_FALSE(waiting.jsonText.empty());

    const PreloadSkeleton& broken = info_.parsed["skeletons/broken.json"];
    EXPECT_FALSE(broken.data);
    EXPECT_TRUE(broken.jsonText.empty()) << "nothing left to read later";
    // Asked with count, because the square brackets would add an empty entry for the name.
    EXPECT_EQ(info_.parsed.count("skeletons/none.json"), 0u);
}

}  // namespace
