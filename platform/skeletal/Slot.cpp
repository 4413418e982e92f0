/*
 * Keeps a slot's current colour and attachment, and restores both from its setup data.
 */
#include "platform/skeletal/Slot.h"

#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

Slot::Slot(const SlotData& data, Skeleton& skeleton, Bone& bone)
    : data_(data), skeleton_(skeleton), bone_(bone) {
    // Only the colour is set; attachment_ stays null until setToSetupPose or setAttachment.
    setColorToSetupPose();
}

const std::string& Slot::getSetupAttachmentName() const {
    return data_.attachmentName;
}

void Slot::setAttachment(Attachment* attachment) {
    attachment_ = attachment;
}

void Slot::setColorToSetupPose() {
    r = data_.r;
    g = data_.g;
    b = data_.b;
    a = data_.a;
}

void Slot::setToSetupPose() {
    setColorToSetupPose();
    // An empty name means no attachment, so the skeleton is not asked.
    attachment_ =
        data_.attachmentName.empty() ? nullptr : skeleton_.getAttachment(data_.index, data_.attachmentName);
}

}  // namespace platform
