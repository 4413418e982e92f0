/*
 * Loads skeleton data or borrows it, poses a skeleton on it and turns the region attachments of
 * its slots into textured quads. The create functions funnel through the init overloads: the atlas
 * is loaded first, then the JSON is read against it, then the skeleton is built, so a failure at
 * one step stops the later ones. Pose calls are forwarded to the skeleton and need a node whose
 * init succeeded. Drawing and the bounding box both read the bones' world transforms as they
 * stand, so pose changes must be followed by updateWorldTransform before either is used.
 */
#include "platform/skeletal/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/GLProgram.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"

namespace platform {

namespace {

// Clamps before scaling, so a colour product above 1 gives 255 instead of wrapping round. Rounds
// to nearest: 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

SkeletonNode::SkeletonNode() = default;

SkeletonNode::~SkeletonNode() {
    // Gives back the reference taken by assignRetained in draw.
    releaseAndNull(program_);
    skeleton_.reset();  // before the data it poses
}

// One shape for every create function: a failed init deletes the node at once.
#define SKELETON_NODE_CREATE(Type, initCall) \
    Type* node = new Type();                 \
    if (!node->initCall) {                   \
        node->release();                     \
        return nullptr;                      \
    }                                        \
    node->autorelease();                     \
    return node

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                           float scale) {
    SKELETON_NODE_CREATE(SkeletonNode, initWithFile(jsonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, Atlas* atlas, float scale) {
    SKELETON_NODE_CREATE(SkeletonNode, initWithFile(jsonFile, atlas, scale));
}

SkeletonNode* SkeletonNode::createWithData(SkeletonData* data) {
    SKELETON_NODE_CREATE(SkeletonNode, initWithData(data));
}

bool SkeletonNode::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // The local pointer owns the atlas while loading runs, so an early return frees it. The move
    // at the end leaves the address unchanged, which keeps the atlas_ set by the other overload
    // valid.
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile);
    if (!atlas) return false;  // the atlas reader logged why
    if (!initWithFile(jsonFile, atlas.get(), scale)) return false;
    ownedAtlas_ = std::move(atlas);
    return true;
}

bool SkeletonNode::initWithFile(const std::string& jsonFile, Atlas* atlas, float scale) {
    if (!atlas) {
        PLATFORM_LOG_ERROR("SkeletonNode: no atlas for \"%s\"", jsonFile.c_str());
        return false;
    }
    SkeletonJson json(*atlas);
    // Must come before the read, because lengths are scaled as they are parsed: at 0.5 a length of
    // 100 is stored as 50.
    json.setScale(scale);
    std::unique_ptr<SkeletonData> data = json.readSkeletonDataFile(jsonFile);
    if (!data) return false;  // the reader logged why
    // Ownership is taken only after this succeeds. onSkeletonReady runs inside this call, so
    // during the hook getAtlas() is still null and ownsSkeletonData() still false, while
    // getSkeletonData() already answers.
    if (!initWithData(data.get())) return false;
    ownedData_ = std::move(data);
    atlas_ = atlas;
    return true;
}

bool SkeletonNode::initWithData(SkeletonData* data) {
    if (!data) {
        PLATFORM_LOG_ERROR("SkeletonNode: no skeleton data");
        return false;
    }
    // Nothing is stored until the base is ready, so a failure here leaves no pointer to data the
    // caller is about to free.
    if (!Node::init()) return false;
    data_ = data;
    skeleton_ = std::make_unique<Skeleton>(*data);
    // World transforms are computed before the hook, so derived nodes and a first boundingBox or
    // draw find them filled in.
    skeleton_->updateWorldTransform();
    onSkeletonReady();
    return true;
}

void SkeletonNode::updateWorldTransform() {
    skeleton_->updateWorldTransform();
}
// Only forwards, as do the two partial resets below; this layer does not recompute world
// transforms afterwards.
void SkeletonNode::setToSetupPose() {
    skeleton_->setToSetupPose();
}
void SkeletonNode::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
}
void SkeletonNode::setSlotsToSetupPose() {
    skeleton_->setSlotsToSetupPose();
}
Bone* SkeletonNode::findBone(const std::string& name) const {
    return skeleton_->findBone(name);
}
Slot* SkeletonNode::findSlot(const std::string& name) const {
    return skeleton_->findSlot(name);
}
bool SkeletonNode::setSkin(const std::string& name) {
    return skeleton_->setSkin(name);
}

Attachment* SkeletonNode::getAttachment(const std::string& slotName,
                                        const std::string& attachmentName) const {
    return skeleton_->getAttachment(slotName, attachmentName);
}

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return skeleton_->setAttachment(slotName, attachmentName);
}

Rect SkeletonNode::boundingBox() const {
    // Inverted infinities make the first corner set all four limits. If no slot has a region
    // attachment they stay inverted, which the minX > maxX test detects.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    float vertices[8];
    for (const Slot* slot : skeleton_->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        // Alpha is not tested, so a fully transparent region still widens the box although draw
        // skips it.
        if (!attachment || attachment->getType() != AttachmentType::Region) continue;
        static_cast<const RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), vertices);
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, vertices[i * 2]);
            maxX = std::max(maxX, vertices[i * 2]);
            minY = std::min(minY, vertices[i * 2 + 1]);
            maxY = std::max(maxY, vertices[i * 2 + 1]);
        }
    }
    if (minX > maxX) return Rect(getPosition(), Size());
    // The box is built in skeleton space and then transformed as a whole, not corner by corner.
    return nodeToParentTransform().applyToRect(Rect(minX, minY, maxX - minX, maxY - minY));
}

void SkeletonNode::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    if (!program_) {
        GLProgram* standard = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
        // program_ stays null here, so the next draw asks the cache again.
        if (!standard) return;
        assignRetained(program_, standard);
    }
    const Color3B& tint = getDisplayedColor();
    const float nodeR = tint.r / 255.f, nodeG = tint.g / 255.f, nodeB = tint.b / 255.f;
    const float nodeA = getDisplayedOpacity() / 255.f;
    const Skeleton& skeleton = *skeleton_;
    float vertices[8];
    for (const Slot* slot : skeleton.getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment || attachment->getType() != AttachmentType::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(attachment);
        const AtlasRegion* atlasRegion = region->getRegion();
        if (!atlasRegion || !atlasRegion->page || !atlasRegion->page->texture) continue;
        // Opacities multiply through node, skeleton, slot and region. With white everywhere and
        // only slot->a at 0.5, a is 0.5 and the vertex colour is (128, 128, 128, 128).
        float a = nodeA * skeleton.a * slot->a * region->a;
        if (a <= 0) continue;
        // Pictures are premultiplied, so the vertex colour is too.
        Color4B color(toByte(nodeR * skeleton.r * slot->r * region->r * a),
                      toByte(nodeG * skeleton.g * slot->g * region->g * a),
                      toByte(nodeB * skeleton.b * slot->b * region->b * a), toByte(a));
        region->computeWorldVertices(slot->getBone(), vertices);
        const float* uvs = region->getUVs();
        QuadVertex corners[4];
        for (int i = 0; i < 4; ++i) {
            // Vertices arrive in skeleton space and are moved to world space here, so the quad
            // handed to the renderer already includes the node's transform. Positions and texture
            // coordinates share one corner order: corner 2 reads elements 4 and 5 of both arrays.
            Point p = nodeToWorld.apply(Point(vertices[i * 2], vertices[i * 2 + 1]));
            corners[i].x = p.x;
            corners[i].y = p.y;
            corners[i].color = color;
            corners[i].u = uvs[i * 2];
            corners[i].v = uvs[i * 2 + 1];
        }
        Quad quad;
        quad.bl = corners[RegionAttachment::BottomLeft];
        quad.tl = corners[RegionAttachment::TopLeft];
        quad.tr = corners[RegionAttachment::TopRight];
        quad.br = corners[RegionAttachment::BottomRight];
        gl->drawQuad(quad, atlasRegion->page->texture->getName(), program_, blendFunc_);
    }
}

std::string SkeletonNode::describe() const {
    // Also works before init has built the skeleton, reporting 0 bones.
    return "SkeletonNode(" + std::to_string(skeleton_ ? skeleton_->getBones().size() : 0) + " bones)";
}

}  // namespace platform
