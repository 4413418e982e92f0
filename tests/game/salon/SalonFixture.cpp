/*
 * Builds a pet's salon as the running scene and turns places on its nodes and bones into world
 * points that tests can compare. SetUp prepares the renderer and the shared game state, openSalon
 * picks the pet and fills salon_, and the helpers that read salon_ need that to have succeeded.
 * The chosen pet, the scale and the search paths are global, so TearDown resets the pet number and
 * takes a scratch folder off the path again.
 */
#include "SalonFixture.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "RenderTestSupport.h"
#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "platform/skeletal/Bone.h"
#include "skeleton/QZSkeletonAnimation.h"

using namespace platform;

namespace salontest {

void SalonFixture::SetUp() {
    if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    uitest::UiFixture::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be checked for
    // again here.
    if (IsSkipped()) return;
    TO_SCALE_WIDTH = 1.0f;
    Common::loadEffect();
    Common::resetForTests();
}

void SalonFixture::TearDown() {
    salon_ = nullptr;
    g_modelNo = 1;
    Common::resetForTests();
    uitest::UiFixture::TearDown();
    if (!scratch_.empty()) {
        std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
        paths.erase(std::remove(paths.begin(), paths.end(), scratch_), paths.end());
        FileUtils::getInstance()->setSearchPaths(paths);
        std::filesystem::remove_all(scratch_);
        scratch_.clear();
    }
}

// A failed ASSERT leaves only this function, not the calling test. Callers therefore check salon_
// again, and it is cleared first so that an earlier salon cannot pass for the new one.
void SalonFixture::openSalon(int pet) {
    salon_ = nullptr;
    // Must come before the scene is built, since the pet is passed through this global and not as
    // an argument.
    g_modelNo = pet;
    Scene* next = Haircut::scene(nullptr);
    ASSERT_NE(next, nullptr) << "pet " << pet;
    ASSERT_EQ(next->getChildren().size(), 1u);
    salon_ = dynamic_cast<Haircut*>(next->getChildren()[0]);
    ASSERT_NE(salon_, nullptr);
    director()->replaceScene(next);
    step(1.0f / 60);
    ASSERT_EQ(director()->getRunningScene(), next);
}

Image* SalonFixture::shotOfPet() {
    // Only the background and the pet: the tool bar and menu have pictures of their own.
    std::vector<std::pair<Node*, bool>> hidden;
    for (Node* child : salon_->getChildren()) {
        if (child == salon_->getBgLayer() || child == salon_->getModelLayer()) continue;
        // The old visibility is kept for each node, so one that was already hidden stays hidden
        // afterwards.
        hidden.emplace_back(child, child->isVisible());
        child->setVisible(false);
    }
    Image* image = rendertest::quarterShot(director()->getRunningScene());
    for (auto& [node, visible] : hidden)
        node->setVisible(visible);
    return image;
}

Point SalonFixture::world(Node* node, const Point& local) {
    return node->convertToWorldSpace(local);
}

Point SalonFixture::onBone(const Bone& bone, const Point& offset) const {
    // Applies the bone's 2x2 matrix, then its place. For a bone at (5, 5) with a = 0, b = -1, c =
    // 1 and d = 0, offset (10, 0) gives (5, 15).
    const Point inSkeleton(bone.worldX + bone.a * offset.x + bone.b * offset.y,
                           bone.worldY + bone.c * offset.x + bone.d * offset.y);
    // The skeleton node draws its bones in its own space.
    return salon_->getSkeleton()->convertToWorldSpace(inSkeleton);
}

std::string SalonFixture::scratchFolder() {
    // The folder is made on the first call only. The process number in its name keeps test
    // processes running at the same time apart.
    if (scratch_.empty()) {
        scratch_ = (std::filesystem::temp_directory_path() / ("velmora-salon-" + std::to_string(::getpid())))
                       .string() +
                   "/";
        std::filesystem::create_directories(scratch_);
        std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
        paths.insert(paths.begin(), scratch_);
        FileUtils::getInstance()->setSearchPaths(paths);
    }
    return scratch_;
}

}  // namespace salontest
