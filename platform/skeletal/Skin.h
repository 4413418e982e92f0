// A skin: the attachments a skeleton can show, keyed by slot and attachment name.
// The skin named "default" holds what every skin shares; a skeleton looks there
// when its own skin has no attachment of a name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/skeletal/Attachment.h"

namespace platform {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& getName() const { return name_; }
    // Replaces an attachment already stored under the same slot and name.
    void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;  // null when absent

    using Key = std::pair<int, std::string>;
    const std::map<Key, std::unique_ptr<Attachment>>& getAttachments() const { return attachments_; }

private:
    std::string name_;
    std::map<Key, std::unique_ptr<Attachment>> attachments_;
};

}  // namespace platform
