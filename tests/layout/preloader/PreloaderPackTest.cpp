// The resource pack through the preloader: every survey layout's pictures and a
// salon model's skeleton are loaded ahead, nothing the pack names is missing, and
// a layer built afterwards finds everything in the caches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "layout/QZLayerJson.h"
#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "tests/layout/preloader/PreloadCleanup.h"
#include "tests/support/TouchDriver.h"

namespace fs = std::filesystem;
using platform::TextureCache;

namespace {

class PreloaderPack : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VELMORA_ASSETS_DIR");
        if (!dir || !fs::is_directory(dir)) GTEST_SKIP() << "no resource pack";
        platform::FileUtils::getInstance()->setSearchPaths({dir});
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override { preloadtest::clearPreloading(pool_); }
    // Frames until every request has called back; false when the frame limit ran out.
    bool runUntilHeard(size_t count) {
        for (int i = 0; i < 3000 && heard_.size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            touchtest::TouchDriver::step(1.0f / 60);
        }
        return heard_.size() >= count;
    }
    PreloadCallback recorder() {
        return [this](const std::string& file, void*) { heard_.push_back(file); };
    }

    std::vector<std::string> heard_;
    platform::ScopedLogCapture log_;
    platform::AutoreleasePool pool_;
};

TEST_F(PreloaderPack, SurveyLayoutsArriveWithTheirPictures) {
    const std::vector<std::string> layouts = {"playerSurvey/gender/gender.json",
                                              "playerSurvey/age_green/age_green.json",
                                              "playerSurvey/age_pink/age_pink.json"};
    for (const std::string& layout : layouts)
        QZLayerJsonPreload::getInstance()->asyncPreload(layout, nullptr, recorder());
    ASSERT_TRUE(runUntilHeard(layouts.size()));
    EXPECT_EQ(heard_, layouts);
    EXPECT_GT(TextureCache::getInstance()->getTextureCount(), layouts.size());
    EXPECT_FALSE(log_->contains("cannot read")) << TextureCache::getInstance()->getCachedTextureInfo();

    // Building the layer now loads no picture of its own.
    const size_t before = TextureCache::getInstance()->getTextureCount();
    QZLayerJson* layer = QZLayerJson::create(layouts[0].c_str());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), before);
}

TEST_F(PreloaderPack, ASalonModelsSkeletonIsCachedWithItsPages) {
    QZLayerJsonPreload::getInstance()->asyncPreloadSpine(
        "haircut/model1/skeleton.json", "haircut/model1/skeleton.atlas", nullptr, recorder());
    ASSERT_TRUE(runUntilHeard(1));
    EXPECT_NE(QZSkeletonDataCache::getInstance()->getSkeletonData("haircut/model1/skeleton.json"), nullptr);
    EXPECT_GE(TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_FALSE(log_->contains("no texture for page"));
}

}  // namespace
