// A posable instance of SkeletonData: bones, slots, the drawing order of the slots
// and the skin in use. Animations pose its bones and slots; updateWorldTransform()
// then places every bone in skeleton space. The data must outlive the skeleton.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Slot.h"

namespace platform {

class Attachment;
class Skin;
class SkeletonData;

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return data_; }

    void updateWorldTransform();  // every bone, parents first
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();  // colours, attachments and the setup drawing order

    Bone* getRootBone() const { return bones_.empty() ? nullptr : bones_[0].get(); }
    Bone* findBone(const std::string& name) const;  // "root" included; null when absent
    Slot* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones_; }
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return slots_; }
    std::vector<Slot*>& getDrawOrder() { return drawOrder_; }
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }

    // A skin by name; false with a log line when the data has none of that name.
    // Slots showing an attachment of the old skin switch to the new skin's attachment
    // of the same name; with no skin before, slots take their setup attachments.
    bool setSkin(const std::string& name);
    void setSkin(Skin* skin);  // null: the default skin only
    Skin* getSkin() const { return skin_; }

    // From the current skin, else the default skin; null when neither has it.
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
    // An empty name clears the slot; false with a log line for an unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;

private:
    const SkeletonData& data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<Slot*> drawOrder_;
    Skin* skin_ = nullptr;
};

}  // namespace platform
