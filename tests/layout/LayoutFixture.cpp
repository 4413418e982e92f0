#include "LayoutFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"

namespace fs = std::filesystem;

namespace layouttest {

platform::ValueDict dict(std::initializer_list<std::pair<std::string, platform::Value>> entries) {
    platform::ValueDict out;
    for (const auto& entry : entries)
        out.set(entry.first, entry.second);
    return out;
}

void LayoutTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "velmora-layout-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::FileUtils::getInstance()->setSearchPaths({dir_});
    platform::TextureCache::getInstance()->removeAllTextures();
    writePicture("base/none.png", kPlaceholderWidth, kPlaceholderWidth);
}

void LayoutTest::TearDown() {
    pool_.drain();
    platform::TextureCache::getInstance()->removeAllTextures();
    platform::FileUtils::resetForTests();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void LayoutTest::writePicture(const std::string& name, int w, int h) {
    fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
    platform::Image* image = platform::Image::create();
    ASSERT_TRUE(image->initWithColor(w, h, platform::Color4B(200, 100, 50, 255)));
    ASSERT_TRUE(image->saveToPNG(dir_ + "/" + name));
}

std::string LayoutTest::writeLayout(const std::string& name, const platform::ValueDict& root,
                                    platform::PlistWriter::Format format) {
    EXPECT_TRUE(platform::PlistWriter::writeToFile(platform::Value(root), dir_ + "/" + name, format));
    return name;
}

std::string LayoutTest::writeText(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return name;
}

}  // namespace layouttest
