// Skeleton JSON from outside, read on a small fixed atlas (no GL). Whatever reads
// cleanly is then posed: every animation is played, mixed and stepped a little.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"

namespace {

// Answers each page name with success, a null texture and a size of 64 by 64, so an atlas can be
// built without loading a picture. There is nothing to free, hence the empty release.
class AnyPage : public platform::AtlasTextureSource {
public:
    bool acquire(const std::string&, platform::Texture2D** texture, int* w, int* h) override {
        *texture = nullptr;
        *w = 64;
        *h = 64;
        return true;
    }
    void release(platform::Texture2D*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnyPage pages;
    static platform::NullLogSink quiet;
    platform::setAtlasTextureSource(&pages);
    platform::setLogSink(&quiet);
    // Built on the first input and shared by later ones. The page source is installed before this
    // point so that it is in place when the atlas is created.
    static std::unique_ptr<platform::Atlas> atlas = platform::Atlas::createFromText(
        "p.png\nbody\n  xy: 0, 0\n  size: 16, 16\narm\n  rotate: true\n  xy: 16, 0\n  size: 8, 16\n", "");
    if (!atlas) return 0;
    platform::SkeletonJson reader(*atlas);
    // The input's length picks the scale, so the same bytes give the same run: 7 bytes read at
    // 0.5, 8 bytes at 1.
    reader.setScale(size % 2 ? 0.5f : 1.0f);
    auto skeletonData = reader.readSkeletonData(std::string(reinterpret_cast<const char*>(data), size));
    if (!skeletonData) return 0;
    platform::Skeleton skeleton(*skeletonData);
    platform::AnimationStateData mixes(*skeletonData);
    mixes.setDefaultMix(0.1f);
    platform::AnimationState state(mixes);
    int track = 0;
    for (const auto& animation : skeletonData->getAnimations()) {
        // Animations alternate between tracks 0 and 1, and each third one loops: number 0 loops on
        // track 0, 1 and 2 do not loop, 3 loops on track 1. From number 2 on, the track has
        // already been used.
        state.setAnimation(track % 2, animation.get(), track % 3 == 0);
        state.addAnimation(track % 2, animation.get(), false, 0);
        for (int i = 0; i < 4; ++i) {
            // Time moves first, then the pose is applied, then world transforms are computed from
            // that pose. Four steps cover 0.52 s per animation.
            state.update(0.13f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        ++track;
    }
    for (const auto& skin : skeletonData->getSkins())
        skeleton.setSkin(skin.get());
    skeleton.setToSetupPose();
    return 0;
}
