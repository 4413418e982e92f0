/*
 * Turns a named atlas region into a finished region attachment. The attachment keeps a pointer to
 * the region, so the atlas must outlive it.
 */
#include "platform/skeletal/AttachmentLoader.h"

#include "platform/base/Log.h"
#include "platform/skeletal/Atlas.h"

namespace platform {

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(Skin*, const std::string& name,
                                                                             const std::string& path) {
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) {
        // Debug only: the caller (the skeleton reader) reports the failure with its context.
        PLATFORM_LOG_DEBUG("AtlasAttachmentLoader: no region \"%s\" for attachment \"%s\"", path.c_str(),
                           name.c_str());
        return nullptr;
    }
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->path = path;
    attachment->setRegion(*region);
    attachment->width = region->originalWidth;
    attachment->height = region->originalHeight;
    // Has to come last: the corner offsets are worked out from the region and the width and height
    // set above.
    attachment->updateOffset();
    return attachment;
}

}  // namespace platform
