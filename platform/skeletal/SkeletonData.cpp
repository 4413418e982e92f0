/*
 * Looks up the parts of a skeleton description by name. Each finder walks its list from the front
 * and returns the first exact match; an absent name gives null, or -1 from the index finders. The
 * objects returned stay owned by the data.
 */
#include "platform/skeletal/SkeletonData.h"

#include "platform/skeletal/AnimationClip.h"

namespace platform {

namespace {
// Serves the types with a public `name` member; skins and animations offer getName() instead and
// so have their own loops.
template <class T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
    for (const auto& item : items) {
        if (item->name == name) return item.get();
    }
    return nullptr;
}
}  // namespace

SkeletonData::SkeletonData() = default;
// Defaulted here because destroying the clips needs the complete AnimationClip type.
SkeletonData::~SkeletonData() = default;

const BoneData* SkeletonData::findBone(const std::string& name) const {
    return findByName(bones_, name);
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    const BoneData* bone = findBone(name);
    return bone ? bone->index : -1;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    return findByName(slots_, name);
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    const SlotData* slot = findSlot(name);
    return slot ? slot->index : -1;
}

Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins_) {
        if (skin->getName() == name) return skin.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    return findByName(events_, name);
}

AnimationClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : animations_) {
        if (animation->getName() == name) return animation.get();
    }
    return nullptr;
}

}  // namespace platform
