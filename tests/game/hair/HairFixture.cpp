/*
 * Builds the scratch resource folder and common state that the tuft tests run on. The pictures are
 * written once per suite into a fresh temporary folder. Before each test that folder becomes the
 * only search path, the texture cache is emptied and a known hair info record is filled in. After
 * each test the shared state is put back, so the next one starts alike.
 */
#include "HairFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/HairModel.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"

namespace fs = std::filesystem;

namespace hairtest {

int FakeRider::s_alive = 0;

FakeRider* FakeRider::create(bool bubble) {
    FakeRider* rider = new FakeRider();
    rider->bubble_ = bubble;
    rider->init();
    rider->autorelease();
    return rider;
}

// The arguments are recorded before removeFromParent, because the parent may hold the last
// reference to this rider.
void FakeRider::removeMe(bool stopFollowing, float duration, float /*delay*/) {
    ++removeCalls;
    removeStopped = stopFollowing;
    removeDuration = duration;
    removeFromParent();
}

namespace {

// A failed ASSERT here returns from this helper alone; the caller goes on to its next picture.
void writePicture(const std::string& path, int w, int h) {
    fs::create_directories(fs::path(path).parent_path());
    platform::Image* image = platform::Image::create();
    ASSERT_TRUE(image->initWithColor(w, h, platform::Color4B(120, 80, 40, 255)));
    ASSERT_TRUE(image->saveToPNG(path));
}

}  // namespace

std::string HairTest::dir_;

void HairTest::SetUpTestSuite() {
    // mkdtemp replaces the six X characters in place, so it needs this writable string. dir_ is
    // set only after it succeeds, which SetUp relies on.
    std::string pattern = (fs::temp_directory_path() / "velmora-hair-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const char* const longKinds[] = {"long",      "long_curly",      "long_curly2",
                                     "long_drop", "long_curly_drop", "long_curly2_drop"};
    const char* const shortKinds[] = {"short",      "short_curly",      "short_curly2",
                                      "short_drop", "short_curly_drop", "short_curly2_drop"};
    // Each colour gets 6 long, 6 short and 1 root picture, so 3 colours make 39; the single
    // hair_none.png brings the total to 40.
    for (int colour = 1; colour <= kColours; ++colour) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", colour);
        std::string base = dir_ + "/haircut/model1/hairs/";
        for (const char* kind : longKinds)
            writePicture(base + kind + "/" + number + ".png", kLongWidth, kLongHeight);
        for (const char* kind : shortKinds)
            writePicture(base + kind + "/" + number + ".png", kShortWidth, kShortHeight);
        writePicture(base + "root/" + number + ".png", kRootWidth, kRootHeight);
    }
    writePicture(dir_ + "/haircut/hair_none.png", kNoneWidth, kNoneHeight);
}

void HairTest::TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void HairTest::SetUp() {
    ASSERT_FALSE(dir_.empty());
    platform::FileUtils::getInstance()->setSearchPaths({dir_});
    platform::TextureCache::getInstance()->removeAllTextures();
    g_modelNo = 1;

    info_.normalAnchor = platform::Point(0.05f, 0.5f);
    info_.minScale = 0.5f;
    info_.maxScale = 1.25f;
    info_.shortAnchor = platform::Point(0.1f, 0.5f);
    info_.rootAnchor = platform::Point(0.3f, 0.5f);
}

void HairTest::TearDown() {
    // Tufts and riders still in the pool go first, while the textures and file lookup they were
    // built with are still in place.
    pool_.drain();
    platform::TextureCache::getInstance()->removeAllTextures();
    platform::FileUtils::resetForTests();
    g_modelNo = 1;
}

Hair* HairTest::makeTuft(float rotation, bool topHair, int hairNo) {
    Hair* hair = Hair::create("haircut/model1/hairs/long/001.png", &info_, topHair, hairNo);
    if (!hair) return nullptr;
    hair->setAnchorPoint(info_.normalAnchor);
    hair->setRotation(rotation);
    return hair;
}

}  // namespace hairtest
