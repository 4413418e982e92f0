// The tufts against the generated resource pack: each pet's hair info file reads,
// every picture the file-name rule can ask for exists for every colour the pack
// has, and a tuft built as the salon builds it shows a real picture in each state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// Runs against the pack folder named by an environment variable and skips when there is none, so a
// skipped run says nothing about the pack.
class HairPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VELMORA_ASSETS_DIR");
        // The null test must come first, since a path cannot be built from a null pointer.
        // GTEST_SKIP returns from SetUp, and the test body is then not run.
        if (!dir || !fs::is_directory(dir)) GTEST_SKIP() << "no resource pack (build the assets target)";
        pack_ = dir;
        platform::FileUtils::getInstance()->setSearchPaths({pack_});
    }
    // Also runs after a skip, so each step must work when no tuft was made.
    void TearDown() override {
        pool_.drain();
        g_modelNo = 1;
        platform::TextureCache::getInstance()->removeAllTextures();
        platform::FileUtils::resetForTests();
    }

    // The colours of a pet: the long straight pictures 001, 002, … without a gap.
    int colours(int model) const {
        // Counts up to the first missing number: with 001 to 003 present, 004 is not found and 3
        // is returned. Without 001 the result is 0, which the caller refuses.
        int n = 0;
        char name[32];
        for (;;) {
            std::snprintf(name, sizeof name, "%03d.png", n + 1);
            if (!fs::exists(pack_ + "/haircut/model" + std::to_string(model) + "/hairs/long/" + name))
                return n;
            ++n;
        }
    }

    std::string pack_;
    platform::AutoreleasePool pool_;
};

TEST_F(HairPackTest, EveryPetHasItsHairInfoAndEveryPictureTheRuleNames) {
    for (int model = 1; model <= 4; ++model) {
        SCOPED_TRACE(::testing::Message() << "pet " << model);
        g_modelNo = model;
        HairInfo info;
        ASSERT_TRUE(info.readFromFile("haircut/model" + std::to_string(model) + "/hairs/info.plist"));
        EXPECT_LT(info.minScale, info.maxScale);
        int count = colours(model);
        ASSERT_GT(count, 0);
        Hair* hair =
            Hair::create("haircut/model" + std::to_string(model) + "/hairs/long/001.png", &info, true, 0);
        ASSERT_NE(hair, nullptr);
        // The states are long, short, root and none; the calls at the end of each pass move the
        // tuft to the next one. Each colour is looked up 4 x 3 x 2 = 24 times, over state, curl
        // and drop.
        for (int state = 0; state < 4; ++state) {
            for (int curl = 0; curl < 3; ++curl) {
                hair->setCurlStyle(curl);
                for (int colour = 1; colour <= count; ++colour) {
                    hair->setHairColorNo(colour);
                    for (bool drop : {false, true}) {
                        std::string name = hair->getCurrentStatusHairFileName(drop);
                        // The name is relative to the pack, hence the prefix. EXPECT lets the
                        // loops go on, so one run lists every missing picture.
                        EXPECT_TRUE(fs::exists(pack_ + "/" + name)) << name;
                    }
                }
            }
            if (state == 0) hair->gotoHairShortMode();
            if (state == 1) hair->gotoHairRootMode();
            if (state == 2) hair->gotoHairNoneMode();
        }
    }
}

TEST_F(HairPackTest, ATuftFromThePackShowsARealPictureInEveryState) {
    platform::ScopedLogCapture log;
    HairInfo info;
    ASSERT_TRUE(info.readFromFile("haircut/model2/hairs/info.plist"));
    g_modelNo = 2;
    Hair* hair = Hair::create("haircut/model2/hairs/long/001.png", &info, true, 0);
    hair->setAnchorPoint(info.normalAnchor);
    hair->setRotation(90);
    // Kept as a copy, because the mode changes below alter the tuft's own size.
    platform::Size longSize = hair->getContentSize();
    EXPECT_GT(longSize.width, longSize.height) << "a tuft picture runs along x";
    // Colour and curl are chosen while the tuft is long and must survive the short, root and none
    // states.
    hair->setHairColorNo(2);
    hair->setCurlStyle(1);
    hair->gotoHairShortMode();
    EXPECT_GT(hair->getContentSize().width, 0);
    EXPECT_LT(hair->getContentSize().width, longSize.width);
    hair->gotoHairRootMode();
    EXPECT_GT(hair->getContentSize().width, 0);
    hair->gotoHairNoneMode();
    EXPECT_GT(hair->getContentSize().width, 0);
    hair->restoreNormalHairStatus();
    // Curl 1 gives long_curly and colour 2 gives 002. The size was measured on long/001.png, so
    // this also requires both pictures to be equally large.
    EXPECT_EQ(hair->getFileName(), "haircut/model2/hairs/long_curly/002.png");
    EXPECT_EQ(hair->getContentSize(), longSize);
    // The capture began before the tuft was created, so this covers every picture change in the
    // test.
    EXPECT_EQ(log->countContaining("no picture"), 0u);
}

}  // namespace
