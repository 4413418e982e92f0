/*
 * Turns one rig into three outputs: skeleton JSON, atlas text and a PNG page. addRig registers one
 * callback per output with the Pack, and the three share the rig through a shared_ptr. The atlas
 * and page writers each run pack again rather than passing its result along, so pack must give the
 * same positions for the same regions. The JSON writer needs no positions; it refers to pictures
 * by region name and size. Each writer fills the caller's buffer and returns a bool for success.
 */
#include "assets/generator/Rig.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/generator/Draw.h"

namespace assets {

namespace {

constexpr int kPad = 2;
constexpr int kMaxPageWidth = 1024;

struct Placed {
    int x, y;
};

// Shelf packing in the order the regions are listed.
std::vector<Placed> pack(const Rig& rig, int* pageW, int* pageH) {
    // Entry i holds the top left corner of region i; both callers index the two lists together.
    std::vector<Placed> at;
    int x = kPad, y = kPad, shelf = 0, widest = 0;
    for (const RigRegion& r : rig.regions) {
        // Starts a new shelf when the region and its right padding would pass the limit. After a
        // 900 wide background x is 904, and a 120 wide region needs 904 + 120 + 2 = 1026, so it
        // moves to x 2 on the next shelf. The test on x lets a region wider than the page stand
        // alone on a shelf instead of leaving an empty one above it.
        if (x + r.width + kPad > kMaxPageWidth && x > kPad) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at.push_back({x, y});
        x += r.width + kPad;
        shelf = std::max(shelf, r.height);
        // x already includes the padding after the region, so the widest shelf gives the page
        // width directly.
        widest = std::max(widest, x);
    }
    *pageW = widest;
    *pageH = y + shelf + kPad;
    return at;
}

using rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// Copies the characters into the document's allocator, so the value does not depend on the rig's
// string staying alive.
Value str(const std::string& s, Alloc& a) {
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

// Rounded so the text stays short and identical on every machine.
double tidy(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Adds the same easing to a key: slow at both ends, symmetric about the middle. writeRigJson calls
// it for bone keys; attachment keys switch at once and get none.
void addCurve(Value& key, Alloc& a) {
    Value curve(rapidjson::kArrayType);
    for (double c : {0.25, 0.0, 0.75, 1.0})
        curve.PushBack(c, a);
    key.AddMember("curve", curve, a);
}

}  // namespace

// Builds the whole document in memory and assigns out near the end, so a false return leaves out
// as it was. AddMember and PushBack move their value and leave the source null, so each object is
// filled before it is attached.
bool writeRigJson(const Rig& rig, Bytes& out) {
    rapidjson::Document doc(rapidjson::kObjectType);
    Alloc& a = doc.GetAllocator();
    Value skeleton(rapidjson::kObjectType);
    skeleton.AddMember("width", tidy(rig.width), a);
    skeleton.AddMember("height", tidy(rig.height), a);
    doc.AddMember("skeleton", skeleton, a);

    Value bones(rapidjson::kArrayType);
    for (const RigBone& b : rig.bones) {
        Value v(rapidjson::kObjectType);
        v.AddMember("name", str(b.name, a), a);
        // Empty and zero fields are left out, so a root at the origin is written with its name
        // alone.
        if (!b.parent.empty()) v.AddMember("parent", str(b.parent, a), a);
        if (b.length) v.AddMember("length", tidy(b.length), a);
        if (b.x) v.AddMember("x", tidy(b.x), a);
        if (b.y) v.AddMember("y", tidy(b.y), a);
        if (b.rotation) v.AddMember("rotation", tidy(b.rotation), a);
        bones.PushBack(v, a);
    }
    doc.AddMember("bones", bones, a);

    Value slots(rapidjson::kArrayType);
    for (const RigSlot& s : rig.slots) {
        Value v(rapidjson::kObjectType);
        v.AddMember("name", str(s.name, a), a);
        v.AddMember("bone", str(s.bone, a), a);
        if (!s.attachment.empty()) v.AddMember("attachment", str(s.attachment, a), a);
        slots.PushBack(v, a);
    }
    doc.AddMember("slots", slots, a);

    Value skin(rapidjson::kObjectType);
    // Groups the attachments by slot, since the skin is nested as slot, then attachment name. An
    // attachment whose slot is not in the list is not written.
    for (const RigSlot& s : rig.slots) {
        Value perSlot(rapidjson::kObjectType);
        for (const RigAttachment& at : rig.attachments) {
            if (at.slot != s.name) continue;
            const auto region = std::find_if(rig.regions.begin(), rig.regions.end(),
                                             [&](const RigRegion& r) { return r.name == at.region; });
            // The size written below comes from the region, so an unknown region name fails the
            // whole file.
            if (region == rig.regions.end()) return false;
            Value v(rapidjson::kObjectType);
            // Without a path the attachment's own name serves as the region name.
            if (at.region != at.name) v.AddMember("path", str(at.region, a), a);
            v.AddMember("x", tidy(at.x), a);
            v.AddMember("y", tidy(at.y), a);
            if (at.rotation) v.AddMember("rotation", tidy(at.rotation), a);
            v.AddMember("width", region->width, a);
            v.AddMember("height", region->height, a);
            perSlot.AddMember(str(at.name, a), v, a);
        }
        if (perSlot.MemberCount()) skin.AddMember(str(s.name, a), perSlot, a);
    }
    Value skins(rapidjson::kObjectType);
    skins.AddMember("default", skin, a);
    doc.AddMember("skins", skins, a);

    Value animations(rapidjson::kObjectType);
    for (const RigAnimation& an : rig.animations) {
        Value anim(rapidjson::kObjectType);
        Value boneTimelines(rapidjson::kObjectType);
        for (const RigBoneTimeline& t : an.bones) {
            // A bone may have several timelines in one animation, such as scale and translate in a
            // bounce. They must share one object, because AddMember does not check for duplicate
            // names.
            if (!boneTimelines.HasMember(t.bone.c_str())) {
                boneTimelines.AddMember(str(t.bone, a), Value(rapidjson::kObjectType), a);
            }
            Value keys(rapidjson::kArrayType);
            for (const RigKey& k : t.keys) {
                Value key(rapidjson::kObjectType);
                key.AddMember("time", tidy(k.time), a);
                // Any type other than "rotate" is written with x and y.
                if (t.type == "rotate") {
                    key.AddMember("angle", tidy(k.a), a);
                } else {
                    key.AddMember("x", tidy(k.a), a);
                    key.AddMember("y", tidy(k.b), a);
                }
                addCurve(key, a);
                keys.PushBack(key, a);
            }
            boneTimelines[t.bone.c_str()].AddMember(str(t.type, a), keys, a);
        }
        if (boneTimelines.MemberCount()) anim.AddMember("bones", boneTimelines, a);
        Value slotTimelines(rapidjson::kObjectType);
        for (const RigSlotTimeline& t : an.slots) {
            Value keys(rapidjson::kArrayType);
            for (const RigAttachmentKey& k : t.keys) {
                Value key(rapidjson::kObjectType);
                key.AddMember("time", tidy(k.time), a);
                if (k.name.empty()) {
                    key.AddMember("name", Value(rapidjson::kNullType), a);
                } else {
                    key.AddMember("name", str(k.name, a), a);
                }
                keys.PushBack(key, a);
            }
            Value perSlot(rapidjson::kObjectType);
            perSlot.AddMember("attachment", keys, a);
            // Slot timelines are not merged as the bone ones are, so an animation should list a
            // slot once.
            slotTimelines.AddMember(str(t.slot, a), perSlot, a);
        }
        if (slotTimelines.MemberCount()) anim.AddMember("slots", slotTimelines, a);
        animations.AddMember(str(an.name, a), anim, a);
    }
    doc.AddMember("animations", animations, a);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    // The writer refuses numbers that JSON cannot hold, such as NaN or infinity, and that ends up
    // here as false.
    if (!doc.Accept(writer)) return false;
    out.assign(buffer.GetString(), buffer.GetString() + buffer.GetSize());
    out.push_back('\n');
    return true;
}

bool writeRigAtlas(const Rig& rig, Bytes& out) {
    int w = 0, h = 0;
    const std::vector<Placed> at = pack(rig, &w, &h);
    std::string text = "\n" + rig.pageName + "\n";
    text += "size: " + std::to_string(w) + "," + std::to_string(h) + "\n";
    text += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < rig.regions.size(); ++i) {
        const RigRegion& r = rig.regions[i];
        // Used for both size and orig: pictures are packed untrimmed, so the two are equal and the
        // offset is zero.
        const std::string size = std::to_string(r.width) + ", " + std::to_string(r.height);
        text += r.name + "\n";
        text += "  rotate: false\n";
        text += "  xy: " + std::to_string(at[i].x) + ", " + std::to_string(at[i].y) + "\n";
        text += "  size: " + size + "\n";
        text += "  orig: " + size + "\n";
        text += "  offset: 0, 0\n";
        text += "  index: -1\n";
    }
    out.assign(text.begin(), text.end());
    return true;
}

bool writeRigPage(const Rig& rig, Bytes& out) {
    int w = 0, h = 0;
    const std::vector<Placed> at = pack(rig, &w, &h);
    Picture page(w, h);
    cairo_t* cr = page.cr();
    for (std::size_t i = 0; i < rig.regions.size(); ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, at[i].x, at[i].y, rig.regions[i].width, rig.regions[i].height);
        // The clip stops a drawing from spilling over the narrow padding into its neighbour. It is
        // set in page coordinates, so it comes before the translate, and it also clears the
        // rectangle from the current path.
        cairo_clip(cr);
        cairo_translate(cr, at[i].x, at[i].y);
        rig.regions[i].draw(cr);
        cairo_restore(cr);
    }
    return page.toPng(out);
}

void addRig(Pack& pack, const std::string& jsonPath, const std::string& atlasPath,
            std::shared_ptr<const Rig> rig) {
    const std::size_t slash = atlasPath.rfind('/');
    // Keeps the slash: "show/001/skeleton.atlas" gives "show/001/", and a path without a slash
    // gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : atlasPath.substr(0, slash + 1);
    // Each callback holds its own shared_ptr, so the rig lives as long as any of them.
    pack.add(jsonPath, [rig](Bytes& out) { return writeRigJson(*rig, out); });
    pack.add(atlasPath, [rig](Bytes& out) { return writeRigAtlas(*rig, out); });
    pack.add(folder + rig->pageName, [rig](Bytes& out) { return writeRigPage(*rig, out); });
}

}  // namespace assets
