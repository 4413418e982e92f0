// Skeletons for the skeletal runtime: bones, slots, region attachments and
// animations written as skeleton JSON, with their pictures packed into one atlas
// page (PNG) and the atlas text that cuts them out again. A rig is described
// once; the three files are made from it independently and always agree,
// because the packing depends only on the region sizes.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/generator/Pack.h"

namespace assets {

struct RigRegion {
    std::string name;
    int width, height;
    std::function<void(cairo_t*)> draw;  // draws into (0, 0, width, height), y down
};

struct RigBone {
    std::string name, parent;  // parent "" for the root
    double x = 0, y = 0, rotation = 0, length = 0;
};

struct RigSlot {
    std::string name, bone, attachment;  // attachment "" for none
};

// In the default skin. x, y: the picture's centre in the bone's space (y up).
struct RigAttachment {
    std::string slot, name, region;
    double x = 0, y = 0, rotation = 0;
};

// A key: rotate uses a; translate and scale use a, b. Keys ease in and out.
struct RigKey {
    double time, a, b;
};

struct RigBoneTimeline {
    std::string bone, type;  // "rotate", "translate" or "scale"
    std::vector<RigKey> keys;
};

struct RigAttachmentKey {
    double time;
    std::string name;  // "" hides the slot
};

struct RigSlotTimeline {
    std::string slot;
    std::vector<RigAttachmentKey> keys;
};

struct RigAnimation {
    std::string name;
    std::vector<RigBoneTimeline> bones;
    std::vector<RigSlotTimeline> slots;
};

struct Rig {
    std::string pageName;  // the page image, beside the atlas
    double width = 0, height = 0;
    std::vector<RigRegion> regions;
    std::vector<RigBone> bones;
    std::vector<RigSlot> slots;  // drawing order
    std::vector<RigAttachment> attachments;
    std::vector<RigAnimation> animations;
};

bool writeRigJson(const Rig& rig, Bytes& out);
bool writeRigAtlas(const Rig& rig, Bytes& out);
bool writeRigPage(const Rig& rig, Bytes& out);

// Adds "<base>.json", "<base>.atlas" and the page beside them.
void addRig(Pack& pack, const std::string& jsonPath, const std::string& atlasPath,
            std::shared_ptr<const Rig> rig);

}  // namespace assets
