// A posed bone of a skeleton instance: its local transform (starting from the setup
// pose of its BoneData) and the world transform updateWorldTransform() derives from
// the parent's. "World" is the skeleton's own space, y up, angles counter-clockwise.
#pragma once

namespace platform {

struct BoneData;
class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    const BoneData& getData() const { return data_; }
    Bone* getParent() const { return parent_; }

    void setToSetupPose();
    void updateWorldTransform();  // the parent's world transform must be current

    float getWorldX() const { return worldX; }
    float getWorldY() const { return worldY; }
    float getWorldRotation() const;  // degrees of the bone's x axis in skeleton space
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: x' = a*x + b*y + worldX, y' = c*x + d*y + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    const BoneData& data_;
    Skeleton& skeleton_;
    Bone* parent_;
};

}  // namespace platform
