/*
 * Builds a posable instance from skeleton data, with one bone and one slot per data entry in the
 * same order, so the data's indices also address the lists here. Bones refer back into the data,
 * which must therefore outlive the skeleton. After a pose change updateWorldTransform has to run
 * before world positions are read. Attachments are found by slot index and name, in the current
 * skin first and then in the default one.
 */
#include "platform/skeletal/Skeleton.h"

#include "platform/base/Log.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/Skin.h"

namespace platform {

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    for (const auto& boneData : data.getBones()) {
        // Bone data comes parent first, so the parent is already made.
        Bone* parent = boneData->parent ? bones_[boneData->parent->index].get() : nullptr;
        bones_.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    }
    for (const auto& slotData : data.getSlots()) {
        Bone& bone = *bones_[slotData->boneData->index];
        slots_.push_back(std::make_unique<Slot>(*slotData, *this, bone));
        drawOrder_.push_back(slots_.back().get());
    }
    // Bones took their setup pose in their own constructor, so only the slots are left to set.
    setSlotsToSetupPose();
}

Skeleton::~Skeleton() = default;

void Skeleton::updateWorldTransform() {
    // Parents come before their children in bones_, so a single pass meets each parent already
    // updated.
    for (auto& bone : bones_)
        bone->updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& bone : bones_)
        bone->setToSetupPose();
}

// Also puts the draw order back to slot order, dropping any reordering done since.
void Skeleton::setSlotsToSetupPose() {
    drawOrder_.clear();
    for (auto& slot : slots_) {
        drawOrder_.push_back(slot.get());
        slot->setToSetupPose();
    }
}

Bone* Skeleton::findBone(const std::string& name) const {
    for (const auto& bone : bones_) {
        if (bone->getData().name == name) return bone.get();
    }
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const {
    for (const auto& slot : slots_) {
        if (slot->getData().name == name) return slot.get();
    }
    return nullptr;
}

int Skeleton::findSlotIndex(const std::string& name) const {
    return data_.findSlotIndex(name);
}

// An unknown name leaves the current skin and the slots as they were.
bool Skeleton::setSkin(const std::string& name) {
    Skin* skin = data_.findSkin(name);
    if (!skin) {
        PLATFORM_LOG_ERROR("Skeleton: no skin \"%s\"", name.c_str());
        return false;
    }
    setSkin(skin);
    return true;
}

// Changes only the slots for which the new skin has an attachment of the wanted name. If a slot
// shows "sword" from the old skin and the new one has no "sword", the old picture stays. Null
// clears the skin but leaves what the slots show.
void Skeleton::setSkin(Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            for (auto& slot : slots_) {
                Attachment* current = slot->getAttachment();
                if (!current) continue;
                int index = slot->getData().index;
                // Compares the attachment itself, not just its name, so one that came from
                // elsewhere, such as the default skin, is kept.
                if (skin_->getAttachment(index, current->getName()) != current) continue;
                if (Attachment* replacement = skin->getAttachment(index, current->getName())) {
                    slot->setAttachment(replacement);
                }
            }
        } else {
            // With no earlier skin to compare against, the setup attachment names decide,
            // replacing whatever those slots show now.
            for (auto& slot : slots_) {
                const std::string& name = slot->getData().attachmentName;
                if (name.empty()) continue;
                if (Attachment* attachment = skin->getAttachment(slot->getData().index, name)) {
                    slot->setAttachment(attachment);
                }
            }
        }
    }
    // Set last, because the loop above still needs the old skin.
    skin_ = skin;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return getAttachment(data_.findSlotIndex(slotName), attachmentName);
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    // A negative index stands for no slot and gives null before any skin is asked.
    if (slotIndex < 0) return nullptr;
    if (skin_) {
        if (Attachment* attachment = skin_->getAttachment(slotIndex, attachmentName)) return attachment;
    }
    Skin* defaultSkin = data_.getDefaultSkin();
    return defaultSkin ? defaultSkin->getAttachment(slotIndex, attachmentName) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        PLATFORM_LOG_ERROR("Skeleton: no slot \"%s\"", slotName.c_str());
        return false;
    }
    // An empty name is a valid request to show nothing, so it succeeds without a lookup.
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(slot->getData().index, attachmentName);
    // On failure the slot keeps its current attachment.
    if (!attachment) {
        PLATFORM_LOG_ERROR("Skeleton: no attachment \"%s\" for slot \"%s\"", attachmentName.c_str(),
                           slotName.c_str());
        return false;
    }
    slot->setAttachment(attachment);
    return true;
}

}  // namespace platform
