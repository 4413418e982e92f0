// The resource pack's player-survey layouts build as the survey uses them: every
// button and picture it wires is there, with its picture, placed about the panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "layout/QZLayerJson.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/LabelTTF.h"
#include "toolkit/QZButton.h"

namespace fs = std::filesystem;

namespace {

// The tests load the survey layouts of a real resource pack and look up the nodes the survey needs
// by their keys. The pack's folder comes from an environment variable and becomes the search path
// for the layouts and their pictures; without it the tests are skipped. Search paths and textures
// are shared by the whole process, so each test puts them back when it ends.
class JsonPack : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VELMORA_ASSETS_DIR");
        // Skipping here keeps the test body from running, but TearDown still does, so it has to
        // cope with a setup that stopped early.
        if (!dir || !fs::is_directory(dir)) GTEST_SKIP() << "no resource pack";
        platform::FileUtils::getInstance()->setSearchPaths({dir});
    }
    void TearDown() override {
        // Draining first lets the layers give up their textures before the cache is emptied.
        pool_.drain();
        platform::TextureCache::getInstance()->removeAllTextures();
        platform::FileUtils::resetForTests();
    }
    platform::ScopedLogCapture log_;
    platform::AutoreleasePool pool_;
};

TEST_F(JsonPack, GenderSurveyHasItsTwoButtons) {
    QZLayerJson* layer = QZLayerJson::create("playerSurvey/gender/gender.json");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), platform::Size(600, 440));
    for (const char* key : {"btnGirl", "btnBoy"}) {
        QZButton* button = layer->getSubButtonByKey(key);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_TRUE(button->clickAble);
        EXPECT_GT(button->getContentSize().width, 10) << key;  // its own picture, not the placeholder
    }
    EXPECT_EQ(layer->getSubButtonByKey("btnGirl")->getPosition(), platform::Point(170, 180));
    ASSERT_NE(layer->getSubSpriteByKey("bg"), nullptr);
    EXPECT_EQ(layer->getSubSpriteByKey("bg")->getContentSize(), platform::Size(600, 440));
    // The capture starts with the fixture, so it covers the whole load.
    EXPECT_FALSE(log_->contains("missing picture"));
}

TEST_F(JsonPack, BothAgeSurveysHaveTheKeypadDisplayAndButtons) {
    // Both colour variants have to offer the same keys and the same age label, so one set of
    // checks runs over the two files.
    for (const char* file :
         {"playerSurvey/age_pink/age_pink.json", "playerSurvey/age_green/age_green.json"}) {
        QZLayerJson* layer = QZLayerJson::create(file);
        ASSERT_NE(layer, nullptr) << file;
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string key = "num" + std::to_string(digit);
            EXPECT_NE(layer->getSubButtonByKey(key.c_str()), nullptr) << file << " " << key;
        }
        EXPECT_NE(layer->getSubButtonByKey("btnOK"), nullptr) << file;
        EXPECT_NE(layer->getSubButtonByKey("btnCancel"), nullptr) << file;
        EXPECT_NE(layer->getSubSpriteByKey("display"), nullptr) << file;
        platform::LabelTTF* age = layer->getSubLabelByKey("textAge");
        ASSERT_NE(age, nullptr) << file;
        EXPECT_FLOAT_EQ(age->getFontSize(), 48);
        EXPECT_EQ(age->getColor(), platform::Color3B(107, 69, 51));
        EXPECT_EQ(age->getPosition(), platform::Point(280, 480));
    }
    EXPECT_FALSE(log_->contains("missing picture"));
}

}  // namespace
