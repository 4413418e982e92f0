// A scene node that shows a skeleton: it owns a posable Skeleton on shared or owned
// SkeletonData, draws the region attachments of its slots in drawing order through
// the batching renderer (one draw call per run of slots on the same page texture),
// and answers its bounding box in the parent's space from the attachments' corners.
// Skeleton space is the node's own space: the skeleton's origin sits at the position.
#pragma once

#include <memory>
#include <string>

#include "platform/render/BlendFunc.h"
#include "platform/scene/Node.h"

namespace platform {

class Atlas;
class Attachment;
class Bone;
class GLProgram;
class Skeleton;
class SkeletonData;
class Slot;

class SkeletonNode : public Node {
public:
    // Each answers an autoreleased node, or null with a log line when loading fails.
    static SkeletonNode* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                        float scale = 1);
    // The atlas is not owned and must outlive the node.
    static SkeletonNode* createWithFile(const std::string& jsonFile, Atlas* atlas, float scale = 1);
    // Shared data, not owned: whoever owns it keeps it alive longer than the node.
    static SkeletonNode* createWithData(SkeletonData* data);

    Skeleton* getSkeleton() const { return skeleton_.get(); }
    SkeletonData* getSkeletonData() const { return data_; }
    Atlas* getAtlas() const { return atlas_; }  // the atlas the data was read with; null for shared data
    bool ownsSkeletonData() const { return ownedData_ != nullptr; }

    void updateWorldTransform();  // poses every bone from the current local values
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(const std::string& name) const;  // "root" included; null when absent
    Slot* findSlot(const std::string& name) const;
    bool setSkin(const std::string& name);  // false with a log line for an unknown skin
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);  // "" clears

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // The box around every shown region attachment, in the parent's space (the node's
    // position when nothing is shown). World transforms must be current.
    Rect boundingBox() const override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    SkeletonNode();
    ~SkeletonNode() override;
    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool initWithFile(const std::string& jsonFile, Atlas* atlas, float scale);
    bool initWithData(SkeletonData* data);
    // Called once the skeleton exists (derived nodes make their animation state here).
    virtual void onSkeletonReady() {}

private:
    std::unique_ptr<Atlas> ownedAtlas_;
    std::unique_ptr<SkeletonData> ownedData_;
    SkeletonData* data_ = nullptr;
    Atlas* atlas_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    GLProgram* program_ = nullptr;  // retained once drawing first needs it
};

}  // namespace platform
