// A slot of a skeleton instance: the bone it hangs on, the attachment it shows now
// (none is allowed) and its colour. The setup attachment is named by its SlotData.
#pragma once

#include <string>

namespace platform {

struct SlotData;
class Attachment;
class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Skeleton& skeleton, Bone& bone);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const SlotData& getData() const { return data_; }
    Bone& getBone() const { return bone_; }
    Skeleton& getSkeleton() const { return skeleton_; }
    const std::string& getSetupAttachmentName() const;

    Attachment* getAttachment() const { return attachment_; }
    void setAttachment(Attachment* attachment);  // not owned; null shows nothing

    void setToSetupPose();  // setup colour and setup attachment from the skeleton's skins
    void setColorToSetupPose();

    float r = 1, g = 1, b = 1, a = 1;

private:
    const SlotData& data_;
    Skeleton& skeleton_;
    Bone& bone_;
    Attachment* attachment_ = nullptr;
};

}  // namespace platform
