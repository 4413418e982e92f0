// Makes the attachments a skeleton file names. The atlas loader cuts a region
// attachment from the atlas region of the attachment's path; the reader and the
// slot-picture replacement both go through it.
#pragma once

#include <memory>
#include <string>

#include "platform/skeletal/RegionAttachment.h"

namespace platform {

class Atlas;
class Skin;

class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // Null when the attachment cannot be made; the caller reports it.
    virtual std::unique_ptr<RegionAttachment> newRegionAttachment(Skin* skin, const std::string& name,
                                                                  const std::string& path) = 0;
};

class AtlasAttachmentLoader : public AttachmentLoader {
public:
    explicit AtlasAttachmentLoader(const Atlas& atlas) : atlas_(atlas) {}
    // The region named `path`; width and height start at the region's original size
    // and the offsets are computed, so the attachment can be drawn at once.
    std::unique_ptr<RegionAttachment> newRegionAttachment(Skin* skin, const std::string& name,
                                                          const std::string& path) override;

private:
    const Atlas& atlas_;
};

}  // namespace platform
