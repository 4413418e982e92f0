/*
 * Turns an atlas region and a placement on a bone into the four corners of a drawable quad.
 * setRegion copies the texture coordinates and sizes, updateOffset makes corner offsets from them,
 * and computeWorldVertices carries those offsets through a bone's matrix. They must run in that
 * order, with the bone's world transform already current.
 */
#include "platform/skeletal/RegionAttachment.h"

#include <cmath>

#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/Bone.h"

namespace platform {

RegionAttachment::RegionAttachment(const std::string& name) : Attachment(name, AttachmentType::Region) {}

// The values are copied, so later changes to the region's coordinates show only after another
// call. The offsets are not recomputed here.
void RegionAttachment::setRegion(const AtlasRegion& region) {
    region_ = &region;
    regionOffsetX_ = region.offsetX;
    regionOffsetY_ = region.offsetY;
    regionWidth_ = region.width;
    regionHeight_ = region.height;
    regionOriginalWidth_ = region.originalWidth;
    regionOriginalHeight_ = region.originalHeight;
    if (region.rotate) {
        // Stored turned a quarter clockwise: the picture's left edge runs along the
        // top of the packed rectangle.
        uvs_[BottomLeft * 2] = region.u;
        uvs_[BottomLeft * 2 + 1] = region.v;
        uvs_[TopLeft * 2] = region.u2;
        uvs_[TopLeft * 2 + 1] = region.v;
        uvs_[TopRight * 2] = region.u2;
        uvs_[TopRight * 2 + 1] = region.v2;
        uvs_[BottomRight * 2] = region.u;
        uvs_[BottomRight * 2 + 1] = region.v2;
    } else {
        // v is the top edge of the region and v2 the bottom, while the bone's y axis points up.
        uvs_[BottomLeft * 2] = region.u;
        uvs_[BottomLeft * 2 + 1] = region.v2;
        uvs_[TopLeft * 2] = region.u;
        uvs_[TopLeft * 2 + 1] = region.v;
        uvs_[TopRight * 2] = region.u2;
        uvs_[TopRight * 2 + 1] = region.v;
        uvs_[BottomRight * 2] = region.u2;
        uvs_[BottomRight * 2 + 1] = region.v2;
    }
}

void RegionAttachment::updateOffset() {
    // The packed pixels may be a trimmed part of the original picture: scale the
    // original to width x height and place the trimmed part where it sat in it.
    float originalWidth = regionOriginalWidth_ > 0 ? regionOriginalWidth_ : width;
    float originalHeight = regionOriginalHeight_ > 0 ? regionOriginalHeight_ : height;
    float packedWidth = region_ ? regionWidth_ : width;
    float packedHeight = region_ ? regionHeight_ : height;
    // With original width 100, width 50 and scaleX 2 the factor is 1; a region offset of 10 and
    // packed width of 60 then span -40 to 20 within the full picture's -50 to 50. A zero original
    // size gives 0 instead of a division by zero.
    float regionScaleX = originalWidth > 0 ? width / originalWidth * scaleX : 0;
    float regionScaleY = originalHeight > 0 ? height / originalHeight * scaleY : 0;
    float localX = -width / 2 * scaleX + regionOffsetX_ * regionScaleX;
    float localY = -height / 2 * scaleY + regionOffsetY_ * regionScaleY;
    float localX2 = localX + packedWidth * regionScaleX;
    float localY2 = localY + packedHeight * regionScaleY;

    float radians = rotation * 3.14159265358979323846f / 180.0f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // Rotates about the centre of the original picture, then shifts by x and y, so trimming never
    // moves the pivot.
    auto corner = [&](Corner c, float lx, float ly) {
        offset_[c * 2] = lx * cosine - ly * sine + x;
        offset_[c * 2 + 1] = lx * sine + ly * cosine + y;
    };
    corner(BottomLeft, localX, localY);
    corner(TopLeft, localX, localY2);
    corner(TopRight, localX2, localY2);
    corner(BottomRight, localX2, localY);
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 4; ++i) {
        float ox = offset_[i * 2], oy = offset_[i * 2 + 1];
        out[i * 2] = ox * bone.a + oy * bone.b + bone.worldX;
        out[i * 2 + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

}  // namespace platform
