/*
 * Stores owned attachments by slot index and name, and hands out raw pointers.
 */
#include "platform/skeletal/Skin.h"

namespace platform {

void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
    // Replacing destroys the earlier attachment, leaving raw pointers to it dangling.
    attachments_[Key(slotIndex, name)] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    auto it = attachments_.find(Key(slotIndex, name));
    return it == attachments_.end() ? nullptr : it->second.get();
}

}  // namespace platform
