// Every plist layout of the generated resource pack builds as the game builds it:
// each entry gets its picture, lazily or at once, and the two ways agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// Runs against a folder named by an environment variable and is skipped when that is unset or not
// a directory, so a checkout without the pack still passes.
class PackLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VELMORA_ASSETS_DIR");
        if (!dir || !fs::is_directory(dir)) GTEST_SKIP() << "no resource pack";
        pack_ = dir;
        // The pack's root becomes the search path, so names relative to it can be used to read a
        // file.
        platform::FileUtils::getInstance()->setSearchPaths({pack_});
    }
    void TearDown() override {
        // The texture cache and the search paths are shared by the whole process, so both are
        // reset to keep one test's state out of the next.
        platform::TextureCache::getInstance()->removeAllTextures();
        platform::FileUtils::resetForTests();
    }

    // The pack's layouts (files whose root has entries or rectangles), by resource name.
    std::vector<std::string> layouts() const {
        std::vector<std::string> out;
        for (const auto& file : fs::recursive_directory_iterator(pack_)) {
            if (file.path().extension() != ".plist") continue;
            std::string name = fs::relative(file.path(), pack_).string();
            platform::Value root =
                platform::PlistReader::readFile(name);  // sprite sheets, particles, arrays…
            // Either section is enough to make a file a layout. Other plists have neither and are
            // passed over.
            if (root.asDict().contains("subSprite") || root.asDict().contains("rects")) out.push_back(name);
        }
        return out;
    }

    std::string pack_;
    platform::AutoreleasePool pool_;
};

// Compares two builds of one file slot by slot. The lazy one must have loaded its visible pictures
// before it comes here.
void expectEntriesLoaded(QZNodePList* eager, QZNodePList* lazy) {
    // The loop below uses the count of the first build to index both, so unequal counts must stop
    // the check here.
    ASSERT_EQ(eager->getSubNodeCount(), lazy->getSubNodeCount());
    for (int i = 0; i < eager->getSubNodeCount(); ++i) {
        SCOPED_TRACE(eager->getSubKeyByIndex(i));
        EXPECT_FALSE(eager->getSubKeyByIndex(i).empty()) << "every slot is claimed";
        QZSprite* a = eager->getSubSpriteByIndex(i);
        QZSprite* b = lazy->getSubSpriteByIndex(i);
        ASSERT_TRUE(a && b);
        // Placeholders (no picture name) stay as they are; every other entry shows its picture.
        EXPECT_EQ(a->isSpriteLoaded(), !a->getSpriteFileName().empty());
        EXPECT_EQ(b->isSpriteLoaded(), !b->getSpriteFileName().empty());
        // A sprite that got its picture late must end up with the same size and place as one that
        // got it at once.
        EXPECT_EQ(a->getContentSize(), b->getContentSize());
        EXPECT_EQ(a->getPosition(), b->getPosition());
    }
}

TEST_F(PackLayoutsTest, EveryLayoutBuildsWithAllItsPictures) {
    std::vector<std::string> files = layouts();
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // The capture is opened for each file before anything is read, so a message is reported
        // under the file that caused it.
        platform::ScopedLogCapture log;
        platform::ValueDict root;
        // The root is read once more on its own, only to see below whether it names a picture.
        ASSERT_TRUE(platform::PlistReader::readDictionary(file, root));

        QZLayerPList* eager = QZLayerPList::create(file, false);
        QZLayerPList* lazy = QZLayerPList::create(file, true);
        ASSERT_TRUE(eager && lazy);
        lazy->loadVisibleSpriteTexture(false);
        expectEntriesLoaded(eager, lazy);
        for (int i = 0; i < eager->getRectsCount(); ++i)
            EXPECT_FALSE(eager->getRectKeyByIndex(i).empty());

        // A root with a picture of its own can also be built as a sprite, so such a file goes
        // through both classes.
        if (root.contains("filename")) {
            QZSpritePList* sprite = QZSpritePList::create(file, false);
            QZSpritePList* lazySprite = QZSpritePList::create(file, true);
            ASSERT_TRUE(sprite && lazySprite);
            lazySprite->loadVisibleSpriteTexture(false);
            EXPECT_EQ(sprite->getContentSize(), lazySprite->getContentSize());
            expectEntriesLoaded(sprite, lazySprite);
        }
        // Loading must log nothing at all. The first line is fetched only when there is one,
        // because front() on an empty list is undefined.
        EXPECT_EQ(log->count(), 0u) << (log->count() ? log->lines().front().text : "");
    }
}

}  // namespace
