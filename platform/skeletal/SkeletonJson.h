// Reads skeleton data from the JSON export layout described in
// docs/skeleton-format.md: bones, slots, skins of region attachments, events and
// animations. Lengths and positions are multiplied by the scale as they are read.
// A malformed file gives null and one log line naming what was wrong.
#pragma once

#include <memory>
#include <string>

#include "platform/skeletal/SkeletonData.h"

namespace platform {

class Atlas;
class AttachmentLoader;

class SkeletonJson {
public:
    explicit SkeletonJson(const Atlas& atlas);        // region attachments from the atlas
    explicit SkeletonJson(AttachmentLoader* loader);  // not owned
    ~SkeletonJson();
    SkeletonJson(const SkeletonJson&) = delete;
    SkeletonJson& operator=(const SkeletonJson&) = delete;

    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }

    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
    const std::string& getError() const { return error_; }  // the last failure, "" after a success

private:
    std::unique_ptr<SkeletonData> read(const std::string& json, const std::string& source);

    std::unique_ptr<AttachmentLoader> ownedLoader_;
    AttachmentLoader* loader_;
    float scale_ = 1;
    std::string error_;
};

}  // namespace platform
