// A region attachment: a picture from an atlas region placed relative to its bone
// (x, y, scale, rotation, width, height). updateOffset() turns that geometry into the
// four corner offsets in bone space; call it again after editing the geometry.
#pragma once

#include <string>

#include "platform/skeletal/Attachment.h"

namespace platform {

struct AtlasRegion;
class Bone;

class RegionAttachment : public Attachment {
public:
    // Corner order of offsets, uvs and world vertices.
    enum Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

    explicit RegionAttachment(const std::string& name);

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees, counter-clockwise
    float width = 0, height = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string path;  // the region name it was made from

    // Takes uvs, packed size and offsets from an atlas region (kept for drawing).
    void setRegion(const AtlasRegion& region);
    const AtlasRegion* getRegion() const { return region_; }

    void updateOffset();
    const float* getOffset() const { return offset_; }  // x, y per corner
    const float* getUVs() const { return uvs_; }        // u, v per corner
    // Corner positions in skeleton space: x, y per corner into out[8].
    void computeWorldVertices(const Bone& bone, float* out) const;

private:
    const AtlasRegion* region_ = nullptr;
    float regionOffsetX_ = 0, regionOffsetY_ = 0;
    float regionWidth_ = 0, regionHeight_ = 0;
    float regionOriginalWidth_ = 0, regionOriginalHeight_ = 0;
    float offset_[8] = {};
    float uvs_[8] = {};
};

}  // namespace platform
