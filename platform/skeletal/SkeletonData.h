// The shared, read-only description of a skeleton as a file gives it: bones in
// parent-first order, slots in setup drawing order, skins with their attachments,
// event kinds and animations. Skeleton instances pose copies of its bones and slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Skin.h"

namespace platform {

class AnimationClip;

struct BoneData {
    int index = 0;
    std::string name;
    BoneData* parent = nullptr;  // null for the root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    int index = 0;
    std::string name;
    BoneData* boneData = nullptr;
    std::string attachmentName;  // the setup attachment, empty for none
    float r = 1, g = 1, b = 1, a = 1;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const BoneData* findBone(const std::string& name) const;
    int findBoneIndex(const std::string& name) const;  // -1 when absent
    const SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    AnimationClip* findAnimation(const std::string& name) const;  // null when absent

    const std::vector<std::unique_ptr<BoneData>>& getBones() const { return bones_; }
    const std::vector<std::unique_ptr<SlotData>>& getSlots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return skins_; }
    const std::vector<std::unique_ptr<EventData>>& getEvents() const { return events_; }
    const std::vector<std::unique_ptr<AnimationClip>>& getAnimations() const { return animations_; }
    Skin* getDefaultSkin() const { return defaultSkin_; }
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }

private:
    friend class SkeletonJsonReader;
    std::vector<std::unique_ptr<BoneData>> bones_;
    std::vector<std::unique_ptr<SlotData>> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    Skin* defaultSkin_ = nullptr;
    std::vector<std::unique_ptr<EventData>> events_;
    std::vector<std::unique_ptr<AnimationClip>> animations_;
    float width_ = 0, height_ = 0;
};

}  // namespace platform
