/*
 * Turns a skeleton's JSON text into SkeletonData, or into an error that says where the document
 * went wrong. SkeletonJson checks its loader and scale, parses the text and has a
 * SkeletonJsonReader fill a new SkeletonData, which is handed out only if the whole walk succeeds.
 * Bones are read first, then slots, skins, events and animations, because later parts look up
 * names in earlier ones. Small typed readers check single members, the forEach helpers build the
 * path shown in messages, and a false return climbs through the callers to end the walk.
 */
#include "platform/skeletal/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AttachmentLoader.h"
#include "platform/skeletal/SkeletalFiles.h"

namespace platform {

namespace {
using Json = rapidjson::Value;
// Limits a value to what a float can hold, since the readers narrow it to float right afterwards.
// 1e300 is a valid double but lies far past the float maximum of about 3.4e38, so it is refused
// instead of being cast.
bool finite(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}
}  // namespace

// Walks one document; the first failure is kept with where it happened and every
// later step answers false at once.
class SkeletonJsonReader {
public:
    // Keeps references to the data and the loader, so both must outlive the reader. The scale must
    // be positive, because readAttachment() divides by it.
    SkeletonJsonReader(SkeletonData& data, AttachmentLoader& loader, float scale)
        : data_(data), loader_(loader), scale_(scale) {}

    bool read(const Json& root);
    const std::string& error() const { return error_; }

private:
    // Returns false so that a check can record its message and leave in one statement. Callers
    // pass that false up without adding a message of their own, and the empty test keeps the
    // first, most exact one in any case.
    bool fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }

    // Typed members: absent ones answer the fallback, present ones of another type fail.
    bool number(const Json& object, const char* key, float fallback, float* out, const std::string& where);
    bool integer(const Json& object, const char* key, int fallback, int* out, const std::string& where);
    // nullIsEmpty lets a JSON null stand for the empty string. It is set for attachment names,
    // where null means no attachment; for other members a null is a type error.
    bool text(const Json& object, const char* key, const std::string& fallback, std::string* out,
              const std::string& where, bool nullIsEmpty = false);
    bool color(const Json& object, const char* key, float* rgba, const std::string& where);
    bool curve(const Json& key, Curve* out, const std::string& where);
    bool keyTime(const Json& key, std::vector<float>& times, const std::string& where);

    // Each member of an object with its name and where it stands ("where.name").
    template <class Read>
    bool forEachMember(const Json& object, const std::string& where, Read read);
    // An object keyed by bone or slot names: each name must be one of the skeleton's and
    // hold an object, which `read` gets with the bone's or slot's index.
    template <class Read>
    bool forEachNamed(const Json& object, const std::string& where, const char* what,
                      int (SkeletonData::*findIndex)(const std::string&) const, Read read);
    // A "bones" or "slots" section of an animation: each bone's or slot's timelines of the
    // `kinds` read here are made by `read` (null when it failed) and added; others are skipped.
    template <class Read>
    bool readTimelines(AnimationClip& animation, const Json& owners, const std::string& where,
                       const char* what, int (SkeletonData::*findIndex)(const std::string&) const,
                       std::initializer_list<const char*> kinds, Read read);
    // Each key of a timeline: its ascending time goes to `times`, then `read` takes the rest.
    template <class Read>
    bool forEachKey(const Json& keys, const std::string& where, std::vector<float>& times, Read read);
    // Translate and scale keys alike: x and y (translations scaled), each with its curve.
    template <class XYTimeline>
    std::unique_ptr<Timeline> readXYKeys(int boneIndex, const Json& keys, const std::string& where,
                                         float fallback, float valueScale);

    bool readBones(const Json& bones);
    bool readSlots(const Json& slots);
    bool readSkins(const Json& skins);
    bool readSkin(const std::string& name, const Json& slots, const std::string& where);
    bool readAttachment(Skin& skin, int slotIndex, const std::string& name, const Json& map,
                        const std::string& where);
    bool readEvents(const Json& events);
    bool readAnimation(const std::string& name, const Json& map, const std::string& where);
    bool readBoneTimelines(AnimationClip& animation, const Json& bones, const std::string& where);
    bool readSlotTimelines(AnimationClip& animation, const Json& slots, const std::string& where);
    std::unique_ptr<Timeline> readRotateKeys(int boneIndex, const Json& keys, const std::string& where);
    std::unique_ptr<Timeline> readAttachmentKeys(int slotIndex, const Json& keys, const std::string& where);
    std::unique_ptr<Timeline> readColorKeys(int slotIndex, const Json& keys, const std::string& where);
    bool readDrawOrder(AnimationClip& animation, const Json& keys, const std::string& where);
    bool readEventKeys(AnimationClip& animation, const Json& keys, const std::string& where);

    SkeletonData& data_;
    AttachmentLoader& loader_;
    // Multiplies lengths only: positions, sizes and translation keys. Angles, scale factors and
    // colours are not touched by it.
    float scale_;
    std::string error_;
};

bool SkeletonJsonReader::number(const Json& object, const char* key, float fallback, float* out,
                                const std::string& where) {
    // FindMember() needs a JSON object, so callers of the typed readers test IsObject() first. On
    // failure *out keeps its old value.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        *out = fallback;
        return true;
    }
    if (!it->value.IsNumber() || !finite(it->value.GetDouble()))
        return fail(where + "." + key, "expected a number");
    *out = static_cast<float>(it->value.GetDouble());
    return true;
}

bool SkeletonJsonReader::integer(const Json& object, const char* key, int fallback, int* out,
                                 const std::string& where) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        *out = fallback;
        return true;
    }
    // IsInt() goes by how the number is written and by its range: 2 passes, while 2.0, 1.5 and
    // values beyond 32 bits fail.
    if (!it->value.IsInt()) return fail(where + "." + key, "expected an integer");
    *out = it->value.GetInt();
    return true;
}

bool SkeletonJsonReader::text(const Json& object, const char* key, const std::string& fallback,
                              std::string* out, const std::string& where, bool nullIsEmpty) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        *out = fallback;
        return true;
    }
    if (nullIsEmpty && it->value.IsNull()) {
        out->clear();
        return true;
    }
    if (!it->value.IsString()) return fail(where + "." + key, "expected a string");
    // The length is passed along so that a string with an escaped zero character in it is copied
    // whole and not cut there.
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Writes to rgba only when the key is present, so the caller fills in its default first. "ff8000"
// gives 1, 128 / 255 = 0.502, 0 and an alpha of 1. A bad digit can leave some channels already
// written, so the array must not be used after a failure.
bool SkeletonJsonReader::color(const Json& object, const char* key, float* rgba, const std::string& where) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    const Json& value = it->value;
    if (!value.IsString() || (value.GetStringLength() != 8 && value.GetStringLength() != 6))
        return fail(where + "." + key, "expected a colour RRGGBBAA");
    const char* s = value.GetString();
    for (unsigned i = 0; i < value.GetStringLength() / 2; ++i) {
        int channel = 0;
        for (int j = 0; j < 2; ++j) {
            char c = s[i * 2 + j];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return fail(where + "." + key, "expected a colour RRGGBBAA");
            // The first digit ends up in the high four bits: for "c8" the channel is 12 after one
            // turn and 12 * 16 + 8 = 200 after the second.
            channel = channel * 16 + digit;
        }
        rgba[i] = channel / 255.0f;
    }
    // Six digits fill three channels only, so alpha is set to opaque here and does not depend on
    // the caller's default.
    if (value.GetStringLength() == 6) rgba[3] = 1;
    return true;
}

// Accepts a curve in three forms: a name, an array of four control values, or a number with c2 to
// c4 beside it. *out is set to linear before anything is checked, so that is what a key without a
// curve gets, and what remains after a failure.
bool SkeletonJsonReader::curve(const Json& key, Curve* out, const std::string& where) {
    *out = Curve::linear();
    auto it = key.FindMember("curve");
    if (it == key.MemberEnd()) return true;
    const Json& value = it->value;
    if (value.IsString()) {
        std::string kind(value.GetString(), value.GetStringLength());
        if (kind == "stepped") {
            *out = Curve::stepped();
        } else if (kind != "linear") {
            return fail(where + ".curve", "unknown curve \"" + kind + "\"");
        }
        return true;
    }
    float c[4] = {0, 0, 1, 1};
    if (value.IsArray()) {
        if (value.Size() != 4) return fail(where + ".curve", "expected four control values");
        for (unsigned i = 0; i < 4; ++i) {
            if (!value[i].IsNumber() || !finite(value[i].GetDouble()))
                return fail(where + ".curve", "expected four control values");
            c[i] = static_cast<float>(value[i].GetDouble());
        }
    } else if (value.IsNumber()) {
        // The later layout: the first control value in "curve", the rest beside it.
        if (!finite(value.GetDouble())) return fail(where + ".curve", "expected a number");
        c[0] = static_cast<float>(value.GetDouble());
        // Values left out fall back to c2 = 0, c3 = 1 and c4 = 1, so a key with nothing but
        // "curve": 0.25 becomes bezier(0.25, 0, 1, 1).
        if (!number(key, "c2", 0, &c[1], where) || !number(key, "c3", 1, &c[2], where) ||
            !number(key, "c4", 1, &c[3], where))
            return false;
    } else {
        return fail(where + ".curve", "expected \"stepped\", four numbers or a number");
    }
    *out = Curve::bezier(c[0], c[1], c[2], c[3]);
    return true;
}

// Checks one key's time and appends it to `times` before the rest of the key is read. A missing
// time counts as 0, so it passes only while the keys before it are at 0 too. Equal times are
// allowed: 0, 0.5, 0.5 passes, whereas 0, 0.5, 0.4 fails at the third key.
bool SkeletonJsonReader::keyTime(const Json& key, std::vector<float>& times, const std::string& where) {
    if (!key.IsObject()) return fail(where, "expected an object");
    float time = 0;
    if (!number(key, "time", 0, &time, where)) return false;
    if (time < 0) return fail(where + ".time", "negative time");
    if (!times.empty() && time < times.back()) return fail(where + ".time", "keys out of time order");
    times.push_back(time);
    return true;
}

// Goes through the members in document order and stops at the first false. Since each level adds
// its name to `where`, a message deep in the document carries the full path, such as
// animations.walk.bones.arm.rotate[3].angle, with the index added by forEachKey(). The value
// passed as `object` must already be known to be a JSON object.
template <class Read>
bool SkeletonJsonReader::forEachMember(const Json& object, const std::string& where, Read read) {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (!read(name, it->value, where + "." + name)) return false;
    }
    return true;
}

template <class Read>
bool SkeletonJsonReader::forEachNamed(const Json& object, const std::string& where, const char* what,
                                      int (SkeletonData::*findIndex)(const std::string&) const, Read read) {
    auto readNamed = [&](const std::string& name, const Json& value, const std::string& at) {
        // findIndex is a pointer to a SkeletonData method, so one helper serves bones and slots.
        // It searches the lists as they stand now, which is why readBones() and readSlots() must
        // have finished before a section that uses names is read.
        int index = (data_.*findIndex)(name);
        if (index < 0) return fail(at, std::string("no ") + what + " \"" + name + "\"");
        if (!value.IsObject()) return fail(at, "expected an object");
        return read(index, value, at);
    };
    return forEachMember(object, where, readNamed);
}

template <class Read>
bool SkeletonJsonReader::readTimelines(AnimationClip& animation, const Json& owners, const std::string& where,
                                       const char* what,
                                       int (SkeletonData::*findIndex)(const std::string&) const,
                                       std::initializer_list<const char*> kinds, Read read) {
    if (!owners.IsObject()) return fail(where, "expected an object");
    return forEachNamed(
        owners, where, what, findIndex, [&](int index, const Json& timelines, const std::string& at) {
            auto readTimeline = [&](const std::string& kind, const Json& keys, const std::string& kindWhere) {
                // The comparison is by text, because `kind` is a std::string; the addresses of the
                // literals play no part. A skipped kind answers true, so a document with timelines
                // that are not read here still loads.
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                    PLATFORM_LOG_DEBUG("SkeletonJson: %s: timeline skipped", kindWhere.c_str());
                    return true;
                }
                if (!keys.IsArray()) return fail(kindWhere, "expected an array");
                // An empty key array adds nothing, so a timeline that reaches the clip from here
                // has at least one key.
                if (keys.Empty()) return true;
                std::unique_ptr<Timeline> timeline = read(index, kind, keys, kindWhere);
                // A null timeline means that `read` has already recorded the reason through
                // fail(), so only the false has to be passed on.
                if (!timeline) return false;
                animation.addTimeline(std::move(timeline));
                return true;
            };
            return forEachMember(timelines, at, readTimeline);
        });
}

template <class Read>
bool SkeletonJsonReader::forEachKey(const Json& keys, const std::string& where, std::vector<float>& times,
                                    Read read) {
    for (unsigned i = 0; i < keys.Size(); ++i) {
        std::string keyWhere = where + "[" + std::to_string(i) + "]";
        // keyTime() goes first: after it `read` may treat the key as an object and find its time
        // in times.back(). If `read` then fails, `times` is one entry longer than the timeline's
        // other lists, so the caller must discard the timeline.
        if (!keyTime(keys[i], times, keyWhere) || !read(keys[i], keyWhere)) return false;
    }
    return true;
}

// Builds parallel lists: entry i of times, xs, ys and curves belongs to key i, so a key that
// succeeds must add to all of them. `fallback` is what an absent x or y means, 0 for a translation
// and 1 for a scale. With a valueScale of 0.5, a translate key with x 20 and no y is stored as 10
// and 0.
template <class XYTimeline>
std::unique_ptr<Timeline> SkeletonJsonReader::readXYKeys(int boneIndex, const Json& keys,
                                                         const std::string& where, float fallback,
                                                         float valueScale) {
    auto timeline = std::make_unique<XYTimeline>();
    timeline->boneIndex = boneIndex;
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& at) {
        float x = 0, y = 0;
        Curve c;
        if (!number(key, "x", fallback, &x, at) || !number(key, "y", fallback, &y, at) || !curve(key, &c, at))
            return false;
        timeline->xs.push_back(x * valueScale);
        timeline->ys.push_back(y * valueScale);
        timeline->curves.push_back(c);
        return true;
    });
    if (!ok) return nullptr;
    return timeline;
}

bool SkeletonJsonReader::readBones(const Json& bones) {
    if (!bones.IsArray() || bones.Empty()) return fail("bones", "expected a non-empty array");
    for (unsigned i = 0; i < bones.Size(); ++i) {
        std::string where = "bones[" + std::to_string(i) + "]";
        const Json& map = bones[i];
        if (!map.IsObject()) return fail(where, "expected an object");
        auto bone = std::make_unique<BoneData>();
        // The index is the array position, and each turn that succeeds adds exactly one bone, so
        // bones_[i]->index is i and a result of findBoneIndex() can be used as a subscript.
        bone->index = static_cast<int>(i);
        std::string parentName;
        if (!text(map, "name", "", &bone->name, where) || !text(map, "parent", "", &parentName, where))
            return false;
        if (bone->name.empty()) return fail(where + ".name", "missing");
        // The bone itself is not in the list yet, so a match can only be an earlier one. Names
        // must be unique because parents, slots and timelines refer to bones by name.
        if (data_.findBone(bone->name)) return fail(where + ".name", "duplicate bone \"" + bone->name + "\"");
        if (!parentName.empty()) {
            // Parents come before their children, so a later or missing one is an error.
            int parent = data_.findBoneIndex(parentName);
            // A bone that names itself as its parent fails here too, since it joins the list only
            // at the end of its turn.
            if (parent < 0) return fail(where + ".parent", "no bone \"" + parentName + "\" before it");
            // This raw pointer stays valid while bones_ grows: the vector moves its unique_ptrs,
            // not the bones they own.
            bone->parent = data_.bones_[parent].get();
        }
        if (!number(map, "length", 0, &bone->length, where) || !number(map, "x", 0, &bone->x, where) ||
            !number(map, "y", 0, &bone->y, where) || !number(map, "rotation", 0, &bone->rotation, where) ||
            !number(map, "scaleX", 1, &bone->scaleX, where) ||
            !number(map, "scaleY", 1, &bone->scaleY, where))
            return false;
        // At scale 0.5, a bone of length 100 at x 40 is kept with length 50 at x 20.
        bone->length *= scale_;
        bone->x *= scale_;
        bone->y *= scale_;
        data_.bones_.push_back(std::move(bone));
    }
    return true;
}

bool SkeletonJsonReader::readSlots(const Json& slots) {
    if (!slots.IsArray()) return fail("slots", "expected an array");
    for (unsigned i = 0; i < slots.Size(); ++i) {
        std::string where = "slots[" + std::to_string(i) + "]";
        const Json& map = slots[i];
        if (!map.IsObject()) return fail(where, "expected an object");
        auto slot = std::make_unique<SlotData>();
        // This is also the slot's place in the setup drawing order, from which readDrawOrder()
        // counts its offsets.
        slot->index = static_cast<int>(i);
        std::string boneName;
        if (!text(map, "name", "", &slot->name, where) || !text(map, "bone", "", &boneName, where) ||
            !text(map, "attachment", "", &slot->attachmentName, where, true))
            return false;
        if (slot->name.empty()) return fail(where + ".name", "missing");
        if (data_.findSlot(slot->name)) return fail(where + ".name", "duplicate slot \"" + slot->name + "\"");
        // A slot without a "bone" member looks up the empty name. readBones() refuses empty names,
        // so that lookup fails and the slot is reported like one with an unknown bone.
        int bone = data_.findBoneIndex(boneName);
        if (bone < 0) return fail(where + ".bone", "no bone \"" + boneName + "\"");
        slot->boneData = data_.bones_[bone].get();
        float rgba[4] = {1, 1, 1, 1};
        if (!color(map, "color", rgba, where)) return false;
        slot->r = rgba[0];
        slot->g = rgba[1];
        slot->b = rgba[2];
        slot->a = rgba[3];
        data_.slots_.push_back(std::move(slot));
    }
    return true;
}

// Reads one attachment and files it in the skin under its slot and name. A kind that is skipped
// answers true and leaves only a gap in the skin, whereas a region the loader cannot supply fails
// the whole document.
bool SkeletonJsonReader::readAttachment(Skin& skin, int slotIndex, const std::string& name, const Json& map,
                                        const std::string& where) {
    if (!map.IsObject()) return fail(where, "expected an object");
    std::string type, path;
    if (!text(map, "type", "region", &type, where)) return false;
    if (type != "region") {
        // Meshes, bounding boxes and the other kinds are not drawn here.
        PLATFORM_LOG_DEBUG("SkeletonJson: %s: %s attachment skipped", where.c_str(), type.c_str());
        return true;
    }
    // The region's path is the first of these that is present: "path", then "name", then the
    // attachment's own key. For the key "hand" with "name": "hand-open" and no "path", it is
    // "hand-open". `path` is both fallback and target in the second call, so an absent "path"
    // leaves it as it was.
    if (!text(map, "name", name, &path, where) || !text(map, "path", path, &path, where)) return false;
    std::unique_ptr<RegionAttachment> region = loader_.newRegionAttachment(&skin, name, path);
    if (!region) return fail(where, "no region \"" + path + "\" for the attachment");
    float rgba[4] = {1, 1, 1, 1};
    // An absent width or height keeps the size the loader gave. That size is already final, so the
    // fallback is divided by the scale to cancel the multiplication below: at scale 0.5 a loaded
    // width of 64 becomes 128 here and 64 again after it. A width of 100 in the document becomes
    // 50.
    if (!number(map, "x", 0, &region->x, where) || !number(map, "y", 0, &region->y, where) ||
        !number(map, "scaleX", 1, &region->scaleX, where) ||
        !number(map, "scaleY", 1, &region->scaleY, where) ||
        !number(map, "rotation", 0, &region->rotation, where) ||
        !number(map, "width", region->width / scale_, &region->width, where) ||
        !number(map, "height", region->height / scale_, &region->height, where) ||
        !color(map, "color", rgba, where))
        return false;
    region->x *= scale_;
    region->y *= scale_;
    region->width *= scale_;
    region->height *= scale_;
    region->r = rgba[0];
    region->g = rgba[1];
    region->b = rgba[2];
    region->a = rgba[3];
    // Comes after the position, size, rotation and scale have their final values, and before the
    // move below leaves `region` empty.
    region->updateOffset();
    skin.addAttachment(slotIndex, name, std::move(region));
    return true;
}

bool SkeletonJsonReader::readSkin(const std::string& name, const Json& slots, const std::string& where) {
    if (!slots.IsObject()) return fail(where, "expected an object");
    if (data_.findSkin(name)) return fail(where, "duplicate skin \"" + name + "\"");
    // The skin joins the data before its attachments are read. If one of them fails, the
    // half-filled skin goes away with the whole SkeletonData in SkeletonJson::read().
    data_.skins_.push_back(std::make_unique<Skin>(name));
    // The reference, and defaultSkin_ with it, points at the skin object itself. That object stays
    // in place when skins_ grows, as only its owning pointer is moved.
    Skin& skin = *data_.skins_.back();
    // Only a skin with exactly this name becomes the default; without one, defaultSkin_ stays
    // null.
    if (name == "default") data_.defaultSkin_ = &skin;
    // Two levels are left to walk: slot names, then the attachment names inside each slot. The
    // slot name is turned into its index on the way, because a skin stores its attachments by slot
    // index.
    return forEachNamed(slots, where, "slot", &SkeletonData::findSlotIndex,
                        [&](int slotIndex, const Json& attachments, const std::string& slotWhere) {
                            auto readOne = [&](const std::string& attachmentName, const Json& map,
                                               const std::string& at) {
                                return readAttachment(skin, slotIndex, attachmentName, map, at);
                            };
                            return forEachMember(attachments, slotWhere, readOne);
                        });
}

bool SkeletonJsonReader::readSkins(const Json& skins) {
    // In this layout the skin names are the keys, as in {"default": {"arm": {...}}}, so the names
    // come from the object's members.
    if (skins.IsObject()) {
        return forEachMember(skins, "skins",
                             [&](const std::string& name, const Json& map, const std::string& where) {
                                 return readSkin(name, map, where);
                             });
    }
    if (skins.IsArray()) {
        // The later layout: [{"name": ..., "attachments": {slot: {...}}}].
        for (unsigned i = 0; i < skins.Size(); ++i) {
            std::string where = "skins[" + std::to_string(i) + "]";
            const Json& map = skins[i];
            if (!map.IsObject()) return fail(where, "expected an object");
            std::string name;
            if (!text(map, "name", "", &name, where)) return false;
            if (name.empty()) return fail(where + ".name", "missing");
            auto attachments = map.FindMember("attachments");
            if (attachments == map.MemberEnd()) {
                // A skin without attachments is still added, so it can be found by name. The
                // temporary empty object lives until readSkin() has returned.
                if (!readSkin(name, Json(rapidjson::kObjectType), where)) return false;
            } else if (!readSkin(name, attachments->value, where + ".attachments")) {
                return false;
            }
        }
        return true;
    }
    return fail("skins", "expected an object");
}

bool SkeletonJsonReader::readEvents(const Json& events) {
    if (!events.IsObject()) return fail("events", "expected an object");
    // The three values are the defaults of an event kind. readEventKeys() falls back to them for
    // whatever a single key leaves out.
    auto readEvent = [&](const std::string& name, const Json& map, const std::string& where) {
        if (!map.IsObject()) return fail(where, "expected an object");
        auto event = std::make_unique<EventData>();
        event->name = name;
        if (!integer(map, "int", 0, &event->intValue, where) ||
            !number(map, "float", 0, &event->floatValue, where) ||
            !text(map, "string", "", &event->stringValue, where))
            return false;
        data_.events_.push_back(std::move(event));
        return true;
    };
    return forEachMember(events, "events", readEvent);
}

bool SkeletonJsonReader::readBoneTimelines(AnimationClip& animation, const Json& bones,
                                           const std::string& where) {
    // The lambda is called only for the kinds in this list, so its last return can take what
    // remains to be "scale". A kind added to the list needs a branch of its own. The three calls
    // share the return type unique_ptr<Timeline>, which the lambda's deduced return type depends
    // on.
    return readTimelines(animation, bones, where, "bone", &SkeletonData::findBoneIndex,
                         {"rotate", "translate", "scale"},
                         [&](int bone, const std::string& kind, const Json& keys, const std::string& at) {
                             if (kind == "rotate") return readRotateKeys(bone, keys, at);
                             if (kind == "translate")
                                 return readXYKeys<TranslateTimeline>(bone, keys, at, 0, scale_);
                             return readXYKeys<ScaleTimeline>(bone, keys, at, 1, 1);
                         });
}

bool SkeletonJsonReader::readSlotTimelines(AnimationClip& animation, const Json& slots,
                                           const std::string& where) {
    return readTimelines(animation, slots, where, "slot", &SkeletonData::findSlotIndex,
                         {"attachment", "color"},
                         [&](int slot, const std::string& kind, const Json& keys, const std::string& at) {
                             // As with the bones, the list above lets only "attachment" and
                             // "color" through, so the return after this one is left with "color".
                             if (kind == "attachment") return readAttachmentKeys(slot, keys, at);
                             return readColorKeys(slot, keys, at);
                         });
}

std::unique_ptr<Timeline> SkeletonJsonReader::readRotateKeys(int boneIndex, const Json& keys,
                                                             const std::string& where) {
    auto timeline = std::make_unique<RotateTimeline>();
    timeline->boneIndex = boneIndex;
    // Each key adds one angle and one curve beside the time that forEachKey() stores. Both values
    // are read before either is added, so a bad curve does not leave an angle without a partner.
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& at) {
        float angle = 0;
        Curve c;
        if (!number(key, "angle", 0, &angle, at) || !curve(key, &c, at)) return false;
        timeline->angles.push_back(angle);
        timeline->curves.push_back(c);
        return true;
    });
    if (!ok) return nullptr;
    return timeline;
}

std::unique_ptr<Timeline> SkeletonJsonReader::readAttachmentKeys(int slotIndex, const Json& keys,
                                                                 const std::string& where) {
    auto timeline = std::make_unique<AttachmentTimeline>();
    timeline->slotIndex = slotIndex;
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& at) {
        std::string name;
        // A null or absent name becomes the empty string, the same form SlotData uses for no
        // attachment. Names are not looked up in the skins here, so a key may name an attachment
        // whose kind was skipped. No curve is read, since there is nothing to blend between two
        // names.
        if (!text(key, "name", "", &name, at, true)) return false;
        timeline->names.push_back(name);
        return true;
    });
    if (!ok) return nullptr;
    return timeline;
}

std::unique_ptr<Timeline> SkeletonJsonReader::readColorKeys(int slotIndex, const Json& keys,
                                                            const std::string& where) {
    auto timeline = std::make_unique<ColorTimeline>();
    timeline->slotIndex = slotIndex;
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& at) {
        float rgba[4] = {1, 1, 1, 1};
        Curve c;
        if (!color(key, "color", rgba, at) || !curve(key, &c, at)) return false;
        // Colours lie in one flat list, four floats to a key: key i starts at i * 4, so the second
        // key has its red at 4 and its alpha at 7. A key without a colour is stored as opaque
        // white.
        timeline->rgba.insert(timeline->rgba.end(), rgba, rgba + 4);
        timeline->curves.push_back(c);
        return true;
    });
    if (!ok) return nullptr;
    return timeline;
}

// Turns the offsets of each key into a full order, in which order[place] is the index of the slot
// drawn at that place. With four slots and slot 0 moved by 2, order[2] becomes 0, slots 1, 2 and 3
// fill the places 0, 1 and 3, and the result is 1, 2, 0, 3.
bool SkeletonJsonReader::readDrawOrder(AnimationClip& animation, const Json& keys, const std::string& where) {
    if (!keys.IsArray()) return fail(where, "expected an array");
    if (keys.Empty()) return true;
    const int slotCount = static_cast<int>(data_.slots_.size());
    auto timeline = std::make_unique<DrawOrderTimeline>();
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& keyWhere) {
        auto offsets = key.FindMember("offsets");
        // Such a key still adds an entry, an empty one, because orders must stay as long as times.
        // An empty offsets array takes the path below instead and yields the setup order written
        // out in full.
        if (offsets == key.MemberEnd() || offsets->value.IsNull()) {
            timeline->orders.emplace_back();  // back to the setup order
            return true;
        }
        if (!offsets->value.IsArray()) return fail(keyWhere + ".offsets", "expected an array");
        // Each listed slot moves `offset` places from its setup position; the others
        // keep their relative order and fill the places left over.
        std::vector<int> order(slotCount, -1);
        std::vector<int> unchanged;
        // The first slot not yet dealt with; slots below it already have a place or wait in
        // `unchanged`.
        int original = 0;
        for (unsigned j = 0; j < offsets->value.Size(); ++j) {
            std::string offsetWhere = keyWhere + ".offsets[" + std::to_string(j) + "]";
            const Json& entry = offsets->value[j];
            if (!entry.IsObject()) return fail(offsetWhere, "expected an object");
            std::string slotName;
            int offset = 0;
            if (!text(entry, "slot", "", &slotName, offsetWhere) ||
                !integer(entry, "offset", 0, &offset, offsetWhere))
                return false;
            int slotIndex = data_.findSlotIndex(slotName);
            if (slotIndex < 0) return fail(offsetWhere, "no slot \"" + slotName + "\"");
            // Entries must come in rising slot order, because `original` only moves forward. A
            // slot listed twice fails here as well, since its first entry has moved `original`
            // past it.
            if (slotIndex < original) return fail(offsetWhere, "offsets out of slot order");
            while (original < slotIndex)
                unchanged.push_back(original++);
            long target = static_cast<long>(original) + offset;
            // The place must exist and still be free. With four slots, moving slot 3 by 1 aims at
            // place 4 and fails, and so does sending a second slot to a place already taken.
            if (target < 0 || target >= slotCount || order[target] != -1)
                return fail(offsetWhere, "offset moves the slot off the drawing order");
            order[target] = original++;
        }
        while (original < slotCount)
            unchanged.push_back(original++);
        size_t next = 0;
        // Each listed slot took one place and each other slot is in `unchanged`, so there are as
        // many free places as waiting slots and `next` cannot run past the end.
        for (int& place : order) {
            if (place == -1) place = unchanged[next++];
        }
        timeline->orders.push_back(std::move(order));
        return true;
    });
    if (!ok) return false;
    animation.addTimeline(std::move(timeline));
    return true;
}

bool SkeletonJsonReader::readEventKeys(AnimationClip& animation, const Json& keys, const std::string& where) {
    if (!keys.IsArray()) return fail(where, "expected an array");
    if (keys.Empty()) return true;
    auto timeline = std::make_unique<EventTimeline>();
    bool ok = forEachKey(keys, where, timeline->times, [&](const Json& key, const std::string& keyWhere) {
        std::string name;
        if (!text(key, "name", "", &name, keyWhere)) return false;
        const EventData* eventData = data_.findEvent(name);
        if (!eventData) return fail(keyWhere + ".name", "no event \"" + name + "\"");
        Event event;
        // Points at the EventData owned by the skeleton data, so the event must not be used after
        // that data is gone.
        event.data = eventData;
        // forEachKey() stored this key's time just before calling here, so the last entry is its
        // own.
        event.time = timeline->times.back();
        // Each value falls back separately: for an event kind with int 5 and float 1, a key that
        // gives only "float": 2 yields int 5 and float 2.
        if (!integer(key, "int", eventData->intValue, &event.intValue, keyWhere) ||
            !number(key, "float", eventData->floatValue, &event.floatValue, keyWhere) ||
            !text(key, "string", eventData->stringValue, &event.stringValue, keyWhere))
            return false;
        timeline->events.push_back(std::move(event));
        return true;
    });
    if (!ok) return false;
    animation.setEventTimeline(std::move(timeline));
    return true;
}

// Builds the clip on its own and adds it to the data only after all its sections have been read.
// The sections are taken in document order, which works because they look up names in the skeleton
// data and not in one another.
bool SkeletonJsonReader::readAnimation(const std::string& name, const Json& map, const std::string& where) {
    if (!map.IsObject()) return fail(where, "expected an object");
    if (data_.findAnimation(name)) return fail(where, "duplicate animation \"" + name + "\"");
    auto animation = std::make_unique<AnimationClip>(name);
    bool ok =
        forEachMember(map, where, [&](const std::string& section, const Json& value, const std::string& at) {
            if (section == "bones") return readBoneTimelines(*animation, value, at);
            if (section == "slots") return readSlotTimelines(*animation, value, at);
            if (section == "drawOrder" || section == "draworder") return readDrawOrder(*animation, value, at);
            if (section == "events") return readEventKeys(*animation, value, at);
            // An unknown section is logged and passed over, so it does not keep the rest of the
            // animation from loading.
            PLATFORM_LOG_DEBUG("SkeletonJson: %s: section skipped", at.c_str());
            return true;
        });
    if (!ok) return false;
    data_.animations_.push_back(std::move(animation));
    return true;
}

// Members are fetched by name, so their order in the document does not matter, but the order of
// the steps here does: slots look up bones, skins look up slots, and animations look up bones,
// slots and events. Only "bones" is required.
bool SkeletonJsonReader::read(const Json& root) {
    if (!root.IsObject()) return fail("(top)", "expected an object");
    auto skeleton = root.FindMember("skeleton");
    if (skeleton != root.MemberEnd()) {
        if (!skeleton->value.IsObject()) return fail("skeleton", "expected an object");
        if (!number(skeleton->value, "width", 0, &data_.width_, "skeleton") ||
            !number(skeleton->value, "height", 0, &data_.height_, "skeleton"))
            return false;
        data_.width_ *= scale_;
        data_.height_ *= scale_;
    }
    auto bones = root.FindMember("bones");
    if (bones == root.MemberEnd()) return fail("bones", "missing");
    if (!readBones(bones->value)) return false;
    auto slots = root.FindMember("slots");
    if (slots != root.MemberEnd() && !readSlots(slots->value)) return false;
    auto skins = root.FindMember("skins");
    if (skins != root.MemberEnd() && !readSkins(skins->value)) return false;
    auto events = root.FindMember("events");
    if (events != root.MemberEnd() && !readEvents(events->value)) return false;
    // A slot's setup attachment must be one the skins hold.
    for (const auto& slot : data_.slots_) {
        if (slot->attachmentName.empty()) continue;
        bool found = false;
        // One skin that holds the attachment is enough, and it need not be the default one. The
        // outcome decides only whether a line is logged; the slot keeps its attachment name either
        // way.
        for (const auto& skin : data_.skins_)
            found = found || skin->getAttachment(slot->index, slot->attachmentName);
        if (!found) {
            // Skipped kinds (meshes and the like) also land here: the slot starts empty.
            PLATFORM_LOG_DEBUG("SkeletonJson: slot \"%s\" names attachment \"%s\" that no skin holds",
                               slot->name.c_str(), slot->attachmentName.c_str());
        }
    }
    auto animations = root.FindMember("animations");
    if (animations != root.MemberEnd()) {
        if (!animations->value.IsObject()) return fail("animations", "expected an object");
        return forEachMember(animations->value, "animations",
                             [&](const std::string& name, const Json& map, const std::string& where) {
                                 return readAnimation(name, map, where);
                             });
    }
    return true;
}

// Makes a loader of its own over the atlas. loader_ points at it, so read() works the same way
// whichever constructor was used.
SkeletonJson::SkeletonJson(const Atlas& atlas)
    : ownedLoader_(std::make_unique<AtlasAttachmentLoader>(atlas)), loader_(ownedLoader_.get()) {}

// Uses a loader that belongs to the caller, who must keep it alive for as long as skeletons are
// read with it. A null loader is accepted here and reported by read().
SkeletonJson::SkeletonJson(AttachmentLoader* loader) : loader_(loader) {}

SkeletonJson::~SkeletonJson() = default;

// The path doubles as the source name in the log lines of read(). When the file cannot be read,
// error_ is set directly, replacing the message of any earlier call.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
    std::string json;
    if (!readSkeletalFile(path, &json, "SkeletonJson")) {
        error_ = "cannot read " + path;
        return nullptr;
    }
    return read(json, path);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json) {
    return read(json, "(text)");
}

std::unique_ptr<SkeletonData> SkeletonJson::read(const std::string& json, const std::string& source) {
    // An old message must go first, because the checks below take a non-empty error_ as the sign
    // that a setting is wrong.
    error_.clear();
    // The negated comparison refuses NaN along with zero and negative scales, and isfinite() adds
    // infinity. Zero must not get through, since readAttachment() divides by the scale.
    if (!loader_) {
        error_ = "no attachment loader";
    } else if (!(scale_ > 0) || !std::isfinite(scale_)) {
        error_ = "scale must be positive";
    }
    if (!error_.empty()) {
        PLATFORM_LOG_ERROR("SkeletonJson: %s: %s", source.c_str(), error_.c_str());
        return nullptr;
    }
    rapidjson::Document document;
    // Iterative parsing: deeply nested input cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        // The offset counts from the start of the text and not by line, so it points straight into
        // `json`.
        error_ = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
                 std::to_string(document.GetErrorOffset());
        PLATFORM_LOG_ERROR("SkeletonJson: %s: %s", source.c_str(), error_.c_str());
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    // The reader fills *data in place and copies names and strings out of the document, so the
    // data does not depend on `document`, which goes away at the end of this function.
    SkeletonJsonReader reader(*data, *loader_, scale_);
    // The message is copied because the reader goes away on return, and the partly filled data
    // goes with it, so a caller gets either a complete skeleton or null.
    if (!reader.read(document)) {
        error_ = reader.error();
        PLATFORM_LOG_ERROR("SkeletonJson: %s: %s", source.c_str(), error_.c_str());
        return nullptr;
    }
    return data;
}

}  // namespace platform
