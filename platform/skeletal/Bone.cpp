/*
 * Poses one bone by copying the setup values into its local transform and combining that with the
 * parent's world matrix. The world getters read only stored results, so they lag behind local
 * edits until updateWorldTransform runs again.
 */
#include "platform/skeletal/Bone.h"

#include <cmath>

#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"

namespace platform {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979323846f;
}

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent)
    : data_(data), skeleton_(skeleton), parent_(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x = data_.x;
    y = data_.y;
    rotation = data_.rotation;
    scaleX = data_.scaleX;
    scaleY = data_.scaleY;
}

void Bone::updateWorldTransform() {
    float radians = rotation / kDegrees;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // Rotation 90 with scales 2 and 1 gives about la 0, lb -1, lc 2, ld 0.
    float la = cosine * scaleX, lb = -sine * scaleY;
    float lc = sine * scaleX, ld = cosine * scaleY;
    if (!parent_) {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        // Only a root adds the skeleton's position; children inherit it through the parent's
        // worldX and worldY.
        worldX = x + skeleton_.x;
        worldY = y + skeleton_.y;
        return;
    }
    const Bone& p = *parent_;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

float Bone::getWorldRotation() const {
    return std::atan2(c, a) * kDegrees;
}
float Bone::getWorldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

}  // namespace platform
