// Attachments: what a slot shows. Only region attachments (a textured quad cut from
// an atlas region) are drawn; other kinds in a skeleton file are skipped at load.
#pragma once

#include <string>

namespace platform {

enum class AttachmentType { Region };

class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return name_; }
    AttachmentType getType() const { return type_; }

protected:
    Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type) {}

private:
    std::string name_;
    AttachmentType type_;
};

}  // namespace platform
