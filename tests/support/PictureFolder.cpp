/*
 * Gives each test a private picture folder and returns the process-wide file and texture state
 * afterwards. SetUp points the search path at the folder, writePicture fills it, and TearDown
 * undoes both.
 */
#include "tests/support/PictureFolder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"

namespace fs = std::filesystem;

namespace testsupport {

void PictureFolderTest::SetUp() {
    // mkdtemp replaces the X characters in place, so dir_ is taken from the buffer after the call
    // succeeded.
    std::string pattern = (fs::temp_directory_path() / "velmora-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::FileUtils::getInstance()->setSearchPaths({dir_});
    // A texture cached under the same name by an earlier test must not stand in for this one's
    // picture.
    platform::TextureCache::getInstance()->removeAllTextures();
}

void PictureFolderTest::TearDown() {
    // Autoreleased objects go first, so those holding textures have let go before the cache is
    // emptied.
    pool_.drain();
    platform::TextureCache::getInstance()->removeAllTextures();
    platform::FileUtils::resetForTests();
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

void PictureFolderTest::writePicture(const std::string& name, int w, int h, const platform::Color4B& colour) {
    fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
    platform::Image* image = platform::Image::create();
    // A failed ASSERT leaves this helper but not the test that called it, which runs on.
    ASSERT_TRUE(image->initWithColor(w, h, colour));
    ASSERT_TRUE(image->saveToPNG(dir_ + "/" + name));
}

}  // namespace testsupport
