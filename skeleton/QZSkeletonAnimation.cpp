/*
 * A scene node that plays skeletal animations and adds what the game needs around them: callbacks,
 * slot and bone placement, picture replacement, fades, touch and copying. A replacement picture
 * travels from setSlotTexture through a small generated atlas to a region attachment that
 * replaceSlotPicture hangs on the slot. The node owns those atlases and attachments in two lists
 * that share one index, while slots hold plain pointers, so a slot must let go before its picture
 * is destroyed. Track events arrive in onAnimationStateEvent, which records the started names and
 * forwards completions and keyed events. How the node was created decides who owns the skeleton
 * data and whether clone can rebuild it.
 */
#include "skeleton/QZSkeletonAnimation.h"

#include <cmath>
#include <utility>

#include "platform/action/ActionColor.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/AnimationStateData.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AttachmentLoader.h"
#include "platform/skeletal/Bone.h"
#include "platform/skeletal/Event.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/Slot.h"
#include "platform/skeletal/SlotTextureRegistry.h"
#include "skeleton/QZSkeletonData.h"
#include "toolkit/QZUtils.h"

using namespace platform;

// The page name under which a caller's own texture is lent to the registry. It is taken out again
// after the replacement, because the registry refuses a second texture under a name in use.
const char* const QZSkeletonAnimation::kSlotTextureKey = "_slotTextureKey_";

namespace {

// Written into the atlas text and then asked of the loader, so both uses must match. It need not
// be unique, since each replacement has an atlas to itself.
const char* const kRegionName = "qzattachment";

// The creation pattern of every form: a failed init deletes the node at once.
template <class Init>
QZSkeletonAnimation* makeNode(QZSkeletonAnimation* node, Init init) {
    // On success the new node's first reference goes to the autorelease pool, so the caller must
    // retain it or add it to a parent to keep it. On failure that reference is dropped here and
    // null comes back.
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

RegionAttachment* asRegion(Attachment* attachment) {
    // The type check is what makes the static_cast valid. A missing attachment and one of another
    // kind both come back as null, so callers need a single test.
    if (!attachment || attachment->getType() != AttachmentType::Region) return nullptr;
    return static_cast<RegionAttachment*>(attachment);
}

// A page name or format goes into a line of the atlas text: it must stay one line
// and read back as written (the parser trims blanks at both ends).
bool fitsOneAtlasLine(const std::string& text) {
    // The empty test comes first because front and back below need at least one character. A blank
    // inside the text passes: \"a b\" is accepted, \" ab\" is not.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(text.front()) && !blank(text.back());
}

void runSteps(Node* node, const std::vector<FiniteTimeAction*>& steps) {
    if (Sequence* sequence = Sequence::create(steps)) node->runAction(sequence);
}

}  // namespace

// ---- creation

QZSkeletonAnimation* QZSkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale) {
    QZSkeletonAnimation* node = makeNode(new QZSkeletonAnimation(), [&](QZSkeletonAnimation* n) {
        return n->initWithFile(jsonFile, atlasFile, scale);
    });
    if (!node) {
        qzLog("QZSkeletonAnimation::createWithFile",
              ("cannot load " + jsonFile + " with " + atlasFile).c_str());
        return nullptr;
    }
    // Kept so that clone can load the same pair of files again. The overload that takes an Atlas
    // stores neither name, so a node made that way has nothing for clone to reload.
    node->skeletonDataFile_ = jsonFile;
    node->atlasFile_ = atlasFile;
    return node;
}

QZSkeletonAnimation* QZSkeletonAnimation::createWithFile(const std::string& jsonFile, Atlas* atlas,
                                                         float scale) {
    QZSkeletonAnimation* node = makeNode(new QZSkeletonAnimation(), [&](QZSkeletonAnimation* n) {
        return n->initWithFile(jsonFile, atlas, scale);
    });
    if (!node) qzLog("QZSkeletonAnimation::createWithFile", ("cannot load " + jsonFile).c_str());
    return node;
}

QZSkeletonAnimation* QZSkeletonAnimation::createWithData(QZSkeletonData* holder) {
    if (!holder) {
        qzLog("QZSkeletonAnimation::createWithData", "no skeleton data holder");
        return nullptr;
    }
    QZSkeletonAnimation* node = makeNode(new QZSkeletonAnimation(), [&](QZSkeletonAnimation* n) {
        return n->initWithData(holder->getSkeletonData());
    });
    if (!node) return nullptr;
    // The data belongs to the holder, so the node disclaims it and retains the holder instead,
    // which keeps the holder there for as long as the node uses its data.
    node->ownsSkeletonData_ = false;
    assignRetained(node->skeletonDataHolder_, holder);
    return node;
}

QZSkeletonAnimation* QZSkeletonAnimation::createWithData(SkeletonData* skeletonData) {
    QZSkeletonAnimation* node = makeNode(
        new QZSkeletonAnimation(), [&](QZSkeletonAnimation* n) { return n->initWithData(skeletonData); });
    if (!node) {
        qzLog("QZSkeletonAnimation::createWithData", "no skeleton data");
        return nullptr;
    }
    // No holder is retained on this path, so the caller must keep the data alive for the whole
    // life of the node.
    node->ownsSkeletonData_ = false;
    return node;
}

QZSkeletonAnimation::~QZSkeletonAnimation() {
    // Nothing more reaches this node from its tracks while it is taken apart.
    if (getState()) getState()->setListener(nullptr);
    // No slot may keep pointing at a picture about to go.
    if (Skeleton* skeleton = getSkeleton()) {
        for (const auto& slot : skeleton->getSlots())
            if (isReplacementAttachment(slot->getAttachment())) slot->setAttachment(nullptr);
    }
    // Pictures go before the atlases they were cut from, and both go after the loop above has
    // detached them from the slots.
    slotAttachments_.clear();
    slotAtlases_.clear();
    // The runtime's skeleton and tracks only refer to the data, and their
    // destructors do not read it, so the holder may go before them.
    releaseAndNull(skeletonDataHolder_);
    trackAnimationNames_.clear();
}

// ---- animation

TrackEntry* QZSkeletonAnimation::playAnimation(const std::string& name, bool loop, int track) {
    return setAnimation(track, name, loop);
}

TrackEntry* QZSkeletonAnimation::addAnimation(const std::string& name, bool loop, int track, float delay) {
    return SkeletonAnimation::addAnimation(track, name, loop, delay);
}

void QZSkeletonAnimation::stopAnimation(int track) {
    clearTrack(track);
}

void QZSkeletonAnimation::clearAllAnimation() {
    clearTracks();
}

AnimationClip* QZSkeletonAnimation::getAnimation(const std::string& name) const {
    return findAnimation(name);
}

bool QZSkeletonAnimation::setAnimationMix(const std::string& from, const std::string& to, float duration) {
    return setMix(from, to, duration);
}

void QZSkeletonAnimation::setAnimationMix(const char* const* names, int count, float duration) {
    if (!names || count < 2) return;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // Mixes are directed, so each pair is set both ways: three names give six calls.
            // Positions are compared, not text, and a null name is skipped without ending the
            // loop.
            if (i == j || !names[i] || !names[j]) continue;
            setMix(names[i], names[j], duration);
        }
    }
}

void QZSkeletonAnimation::setAnimationMix(const std::vector<std::string>& names, float duration) {
    std::vector<const char*> pointers;
    pointers.reserve(names.size());
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    // The pointers borrow from the strings in names, which outlive this call. An empty or
    // single-entry list returns early in the overload.
    setAnimationMix(pointers.data(), static_cast<int>(pointers.size()), duration);
}

bool QZSkeletonAnimation::isSkeletonAniCompleted(int track) const {
    if (track < 0 || track >= getTrackCount()) return true;
    TrackEntry* entry = getCurrent(track);
    if (!entry || !entry->getAnimation()) return true;
    // A track out of range or without an animation has already been counted as completed. Here a
    // clip of 2 seconds completes once the entry's time reaches 2, and the loop flag plays no
    // part.
    return entry->getAnimation()->getDuration() <= entry->getTime();
}

bool QZSkeletonAnimation::isAnimationLoop(int track) const {
    if (track < 0 || track >= getTrackCount()) return false;
    TrackEntry* entry = getCurrent(track);
    return entry && entry->getLoop();
}

std::string QZSkeletonAnimation::getPlayingAnimationName(int track) const {
    // A looping clip stays \"playing\" even when its time has passed its duration, while a
    // one-shot of 2 seconds at time 2.5 gives an empty name. An index out of range also leaves
    // here, being completed and not looping, so getCurrent below is asked about existing tracks
    // only.
    if (isSkeletonAniCompleted(track) && !isAnimationLoop(track)) return "";
    TrackEntry* entry = getCurrent(track);
    if (!entry || !entry->getAnimation()) return "";
    return entry->getAnimation()->getName();
}

std::string QZSkeletonAnimation::getAnimationName(int track) const {
    // The name recorded at the last Start event on the track. Unlike getPlayingAnimationName it
    // still answers after a one-shot has finished, and is empty for a track that has not started
    // anything.
    auto it = trackAnimationNames_.find(track);
    return it == trackAnimationNames_.end() ? std::string() : it->second;
}

// ---- listeners and track events

void QZSkeletonAnimation::setOnSkeletonCompleted(Ref* target, SEL_SkeletonCompleted handler) {
    // Passing null for the target or the handler turns the callback off, since both are checked
    // before it is called.
    completedTarget_ = target;
    completedHandler_ = handler;
}

void QZSkeletonAnimation::setOnSkeletonEventsTrigger(Ref* target, SEL_SkeletonEvent handler) {
    eventTarget_ = target;
    eventHandler_ = handler;
}

void QZSkeletonAnimation::onAnimationStateEvent(int trackIndex, AnimationEventType type,
                                                const TrackEntry& entry, const Event* event, int loopCount) {
    // The base class handles the event before the game's callbacks run, whatever the type.
    SkeletonAnimation::onAnimationStateEvent(trackIndex, type, entry, event, loopCount);
    switch (type) {
        case AnimationEventType::Start:
            // The entry that starts, which is the track's current one when it does.
            trackAnimationNames_[trackIndex] = entry.getAnimationName();
            break;
        case AnimationEventType::Complete:
            if (completedTarget_ && completedHandler_)
                (completedTarget_->*completedHandler_)(this, trackIndex);
            break;
        case AnimationEventType::Event:
            // The payload is optional for the listener interface, so an event without its data is
            // dropped instead of being reported without a name.
            if (event && event->data)
                doEventNotify(event->data->name, event->floatValue, event->intValue, event->stringValue,
                              trackIndex);
            break;
        case AnimationEventType::End:
            break;
    }
}

void QZSkeletonAnimation::doEventNotify(const std::string& eventName, float floatValue, int intValue,
                                        const std::string& stringValue, int track) {
    if (eventTarget_ && eventHandler_)
        (eventTarget_->*eventHandler_)(this, eventName, floatValue, intValue, stringValue, track);
}

void QZSkeletonAnimation::update(float dt) {
    SkeletonAnimation::update(dt);
}

// ---- geometry

Point QZSkeletonAnimation::getBoneWorldPosition(Bone* bone) {
    // A null bone falls back to the node's own position. The slot and name overloads rely on this,
    // as they pass null on when a look-up fails.
    if (!bone) return getPosition();
    // Measured from the root's world position as every placement in the game is.
    Bone* root = getSkeleton()->findBone("root");
    // A skeleton without a bone called \"root\" simply adds no root offset. With the node at (100,
    // 50), the root at (0, 10) and the bone at (20, 30), the result is (120, 90). The sum reads
    // neither the node's scale nor its rotation.
    float rootX = root ? root->getWorldX() : 0;
    float rootY = root ? root->getWorldY() : 0;
    return Point(getPositionX() + rootX + bone->getWorldX(), getPositionY() + rootY + bone->getWorldY());
}

Point QZSkeletonAnimation::getBoneWorldPosition(const std::string& boneName) {
    Bone* bone = findBone(boneName);
    if (!bone) qzLog("QZSkeletonAnimation::getBoneWorldPosition", ("no bone " + boneName).c_str());
    return getBoneWorldPosition(bone);
}

Point QZSkeletonAnimation::getSlotWorldPosition(Slot* slot) {
    return getBoneWorldPosition(slot ? &slot->getBone() : nullptr);
}

Point QZSkeletonAnimation::getSlotWorldPosition(const std::string& slotName) {
    return getSlotWorldPosition(findSlotLogged(slotName, "QZSkeletonAnimation::getSlotWorldPosition"));
}

Point QZSkeletonAnimation::getSlotAnchorPoint(Slot* slot) {
    RegionAttachment* region = slot ? asRegion(slot->getAttachment()) : nullptr;
    if (!region) {
        qzLog("QZSkeletonAnimation::getSlotAnchorPoint", "the slot shows no picture");
        return Point(0, 0);
    }
    // The bone's origin turned into the picture's frame. The angle is kept in
    // single precision, the turn itself in double, as placements were tuned with.
    float a = static_cast<float>(region->rotation * 0.017453292222222222);
    // The vector runs from the picture's centre to the bone, and is then turned back by the
    // picture's rotation. For a picture at (10, 0) rotated 90 degrees it is (-10, 0), which
    // becomes (0, 10). At a height of 40 and unit scale the anchor is then (0.5, 0.75).
    double dx = -region->x;
    double dy = -region->y;
    float px =
        static_cast<float>(dx * std::cos(static_cast<double>(a)) + dy * std::sin(static_cast<double>(a)));
    float py =
        static_cast<float>(dy * std::cos(static_cast<double>(a)) - dx * std::sin(static_cast<double>(a)));
    float w = region->width * region->scaleX;
    float h = region->height * region->scaleY;
    // An axis without size answers 0.5, its middle, rather than dividing by zero, and the other
    // axis is still computed normally.
    if (w == 0 || h == 0) {
        qzLog("QZSkeletonAnimation::getSlotAnchorPoint", "the slot's picture has no size");
        return Point(w == 0 ? 0.5f : px / w + 0.5f, h == 0 ? 0.5f : py / h + 0.5f);
    }
    return Point(px / w + 0.5f, py / h + 0.5f);
}

Point QZSkeletonAnimation::getSlotAnchorPoint(const std::string& slotName) {
    return getSlotAnchorPoint(findSlotLogged(slotName, "QZSkeletonAnimation::getSlotAnchorPoint"));
}

bool QZSkeletonAnimation::getSlotInfo(Slot* slot, Point* anchorOut, Point* positionOut, Size* sizeOut,
                                      float* rotationOut) {
    RegionAttachment* region = slot ? asRegion(slot->getAttachment()) : nullptr;
    if (!region) {
        qzLog("QZSkeletonAnimation::getSlotInfo", "the slot shows no picture");
        return false;
    }
    // Each output is optional, and none is written when the call returns false. The size is the
    // region's own, before its scaleX and scaleY, and the rotation is the bone's local one without
    // the picture's own turn.
    if (anchorOut) *anchorOut = getSlotAnchorPoint(slot);
    if (positionOut) *positionOut = getSlotWorldPosition(slot);
    if (sizeOut) *sizeOut = Size(region->width, region->height);
    if (rotationOut) *rotationOut = slot->getBone().rotation;
    return true;
}

bool QZSkeletonAnimation::getSlotInfo(const std::string& slotName, Point* anchorOut, Point* positionOut,
                                      Size* sizeOut, float* rotationOut) {
    return getSlotInfo(findSlotLogged(slotName, "QZSkeletonAnimation::getSlotInfo"), anchorOut, positionOut,
                       sizeOut, rotationOut);
}

void QZSkeletonAnimation::setTouchAbleSize(const Size& size) {
    // The rectangle is placed around the anchor as it is now: a size of 100 by 80 with anchor
    // (0.5, 0.5) gives a rectangle from (-50, -40). After a change of anchor this must be called
    // again.
    const Point& anchor = getAnchorPoint();
    setCustomizeTouchRect(Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height),
                          true);
}

Slot* QZSkeletonAnimation::findSlotLogged(const std::string& name, const char* who) const {
    Slot* slot = findSlot(name);
    if (!slot) qzLog(who, ("no slot " + name).c_str());
    return slot;
}

// ---- slot pictures

std::string QZSkeletonAnimation::makeSlotAtlasText(const std::string& textureName, const std::string& format,
                                                   float width, float height) {
    // std::to_string of a double prints as "%f" does; the text grows as it needs.
    const std::string w = std::to_string(static_cast<double>(width));
    const std::string h = std::to_string(static_cast<double>(height));
    // Describes one page with one region that starts at 0, 0 and covers the whole picture. Size
    // and orig are equal and the offset is zero, so nothing counts as trimmed. A 64 by 32 picture
    // is written as \"64.000000, 32.000000\".
    std::string text;
    text += "\n";
    text += textureName + "\n";
    text += "format: " + format + "\n";
    text += "filter: Nearest,Nearest\n";
    text += "repeat: none\n";
    text += std::string(kRegionName) + "\n";
    text += "  rotate: false\n";
    text += "  xy: 0, 0\n";
    text += "  size: " + w + ", " + h + "\n";
    text += "  orig: " + w + ", " + h + "\n";
    text += "  offset: 0, 0\n";
    text += "  index: -1\n";
    return text;
}

bool QZSkeletonAnimation::isReplacementAttachment(const Attachment* attachment) const {
    // Ownership is decided by address, so an attachment that came with the skeleton data does not
    // match, even if it shows the same picture.
    if (!attachment) return false;
    for (const auto& own : slotAttachments_)
        if (own.get() == attachment) return true;
    return false;
}

void QZSkeletonAnimation::disposeSlotAttachment(Slot* slot) {
    if (!slot) return;
    for (size_t i = 0; i < slotAttachments_.size(); ++i) {
        // Only a replacement made by this node and now shown on the slot is disposed of. The lists
        // hold no null, so an empty slot matches nothing.
        if (slotAttachments_[i].get() != slot->getAttachment()) continue;
        slot->setAttachment(nullptr);  // never left pointing at a disposed picture
        slotAttachments_.erase(slotAttachments_.begin() + static_cast<std::ptrdiff_t>(i));
        // Both lists must lose the same index, or later entries would pair a picture with another
        // picture's atlas.
        slotAtlases_.erase(slotAtlases_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool QZSkeletonAnimation::setSlotTexture(const std::string& slotName, const std::string& textureName,
                                         const std::string& format) {
    Slot* slot = findSlotLogged(slotName, "QZSkeletonAnimation::setSlotTexture");
    if (!slot) return false;
    // Both strings are pasted unescaped into the atlas text, so a line break in them would add a
    // line to it. Checking first also avoids loading a picture that cannot be used.
    if (!fitsOneAtlasLine(textureName) || !fitsOneAtlasLine(format)) {
        qzLog("QZSkeletonAnimation::setSlotTexture",
              "a picture name or format must be one line without outer blanks");
        return false;
    }
    // The registry is asked before the cache, in the same order as an atlas page does, so the size
    // measured here belongs to the texture the page will find.
    Texture2D* texture = _getSlotAttachmentTexture(textureName);
    if (!texture) texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        qzLog("QZSkeletonAnimation::setSlotTexture", ("cannot load picture " + textureName).c_str());
        return false;
    }
    return replaceSlotPicture(slot, textureName, format, texture);
}

bool QZSkeletonAnimation::setSlotTexture(const std::string& slotName, Texture2D* texture) {
    if (!texture) {
        qzLog("QZSkeletonAnimation::setSlotTexture", "no texture");
        return false;
    }
    Slot* slot = findSlotLogged(slotName, "QZSkeletonAnimation::setSlotTexture");
    if (!slot) return false;
    // The page finds the texture under the key; it retains it, so the key can go after.
    _addSlotAttachmentTexture(kSlotTextureKey, texture);
    // The add above leaves an existing entry alone, so reading the key back tells whose texture is
    // there. The same texture under the key is accepted, a different one ends the call with the
    // slot unchanged.
    if (_getSlotAttachmentTexture(kSlotTextureKey) != texture) {
        qzLog("QZSkeletonAnimation::setSlotTexture", "the texture key is taken by another texture");
        return false;
    }
    bool replaced = replaceSlotPicture(slot, kSlotTextureKey, "RGBA8888", texture);
    // Runs whether or not the replacement worked, so a failed attempt does not leave the key
    // occupied for the next one.
    _removeSlotAttachmentTexture(kSlotTextureKey);
    return replaced;
}

bool QZSkeletonAnimation::replaceSlotPicture(Slot* slot, const std::string& textureName,
                                             const std::string& format, Texture2D* texture) {
    const char* who = "QZSkeletonAnimation::setSlotTexture";
    Size size = texture->getContentSize();
    std::unique_ptr<Atlas> atlas =
        Atlas::createFromText(makeSlotAtlasText(textureName, format, size.width, size.height), "");
    if (!atlas) {
        qzLog(who, ("cannot make an atlas for " + textureName).c_str());
        return false;
    }
    std::unique_ptr<RegionAttachment> attachment;
    {
        AtlasAttachmentLoader loader(*atlas);
        // The region is found by the name written into the atlas text. The loader ends with this
        // block, while the atlas is kept beside the attachment for as long as the picture is in
        // use.
        attachment = loader.newRegionAttachment(nullptr, kRegionName, kRegionName);
    }
    if (!attachment) {
        qzLog(who, ("cannot cut a picture from " + textureName).c_str());
        return false;
    }

    // Stretched over exactly the place and size of the slot's setup picture.
    const std::string& setupName = slot->getSetupAttachmentName();
    // A setup attachment that is not a region also gives null here, so such a slot takes the
    // branch that keeps the picture's own size.
    RegionAttachment* setup = setupName.empty()
                                  ? nullptr
                                  : asRegion(getSkeleton()->getAttachment(slot->getData().index, setupName));
    if (setup) {
        // The new picture takes over the placement and the size alike: a 200 by 200 texture on a
        // slot whose setup picture is 80 by 40 is drawn at 80 by 40, before scale.
        attachment->x = setup->x;
        attachment->y = setup->y;
        attachment->scaleX = setup->scaleX;
        attachment->scaleY = setup->scaleY;
        attachment->rotation = setup->rotation;
        attachment->width = setup->width;
        attachment->height = setup->height;
    } else {
        // Nothing to copy: the picture keeps its own size, centred on the bone.
        qzLog(who, ("no setup picture on the slot, keeping the picture's own size: " + slot->getData().name)
                       .c_str());
        attachment->width = size.width;
        attachment->height = size.height;
    }
    // Must follow the assignments above, because the corner offsets are worked out from position,
    // size, scale and rotation.
    attachment->updateOffset();

    // Only now that the new picture exists does the old replacement go, so a
    // failed load leaves the slot as it was.
    disposeSlotAttachment(slot);
    // The slot gets a plain pointer. Moving the unique_ptr into the list afterwards does not move
    // the attachment itself, so the pointer stays valid until the entry is erased.
    slot->setAttachment(attachment.get());
    slotAtlases_.push_back(std::move(atlas));
    slotAttachments_.push_back(std::move(attachment));
    return true;
}

void QZSkeletonAnimation::clearSlotTexture(const std::string& slotName) {
    Slot* slot = findSlotLogged(slotName, "QZSkeletonAnimation::clearSlotTexture");
    if (!slot) return;
    disposeSlotAttachment(slot);
    // Disposal touches replacements only, so this line also empties a slot that shows a picture of
    // the skeleton data. The setup picture is not put back.
    slot->setAttachment(nullptr);
}

// ---- appearance

void QZSkeletonAnimation::setColor2(const Color3B& color) {
    // Remembered separately because copyLookTo hands this value, not the node's current colour, to
    // a copy.
    color2_ = color;
    setColor(color);
}

void QZSkeletonAnimation::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) {
    // Without stop, the new sequence runs beside the actions already on the node, so an earlier
    // fade can still be changing the opacity.
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    runSteps(this, {DelayTime::create(delay), FadeTo::create(duration, opacity)});
}

void QZSkeletonAnimation::runActionFadeIn(float duration, float delay, bool show, int, bool stop) {
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
    // Show sits between the delay and the fade, so a hidden node stays hidden while it waits and
    // appears only as the fade begins.
    if (show) steps.push_back(Show::create());
    steps.push_back(FadeIn::create(duration));
    runSteps(this, steps);
}

void QZSkeletonAnimation::runActionFadeOut(float duration, float delay, bool hide, int, bool stop) {
    if (stop) {
        stopAllActions();
        unscheduleAllSelectors();
    }
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), FadeOut::create(duration)};
    // Hide comes last, once the opacity has reached zero; placed earlier, it would cut the fade
    // off from view.
    if (hide) steps.push_back(Hide::create());
    runSteps(this, steps);
}

// ---- rectangles and touch

Size QZSkeletonAnimation::getContentScaleSize() {
    return boundingBox().size;
}

Rect QZSkeletonAnimation::getContentRectInWorld() {
    Rect box = boundingBox();
    // boundingBox is expressed in the parent's space, so the parent's transform takes it to the
    // world. Without a parent the box is returned as it is.
    return getParent() ? getParent()->nodeToWorldTransform().applyToRect(box) : box;
}

Rect QZSkeletonAnimation::getContentRectNotTransform() {
    // Goes out to the world and back through the node's own inverse transform, which leaves the
    // rectangle in the node's local space.
    return worldToNodeTransform().applyToRect(getContentRectInWorld());
}

bool QZSkeletonAnimation::containsTouchLocation(Touch* touch) {
    if (!touch) return false;
    // A custom rectangle takes precedence and is tested by the base class. Otherwise the touch is
    // brought into the parent's space, the one boundingBox uses.
    if (customizeTouchRectEnabled) return QZBase::containsTouchLocation(touch);
    Point inParent = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
    return boundingBox().containsPoint(inParent);
}

void QZSkeletonAnimation::addTouchDelegate() {
    // A node that can be neither clicked nor moved is not registered, and the flag below stays
    // unset, so onExit does not try to remove it. Set clickAble or moveAble before the node enters
    // the scene for automatic registration to work.
    if (!(clickAble || moveAble)) return;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, swallowsTouches);
    touchDelegateRegistered_ = true;
}

bool QZSkeletonAnimation::onTouchBegan(Touch* touch) {
    return touchBegan(touch);
}
void QZSkeletonAnimation::onTouchMoved(Touch* touch) {
    touchMoved(touch);
}
void QZSkeletonAnimation::onTouchEnded(Touch* touch) {
    touchEnded(touch);
}
void QZSkeletonAnimation::onTouchCancelled(Touch* touch) {
    touchCancelled(touch);
}

void QZSkeletonAnimation::onEnter() {
    doOnEnter();
    if (autoRegisterTouchDelegate) addTouchDelegate();
    SkeletonAnimation::onEnter();
}

void QZSkeletonAnimation::onEnterTransitionDidFinish() {
    SkeletonAnimation::onEnterTransitionDidFinish();
}

void QZSkeletonAnimation::onExit() {
    doOnExit();
    if (autoRegisterTouchDelegate && touchDelegateRegistered_) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        // Cleared so that the next onEnter and onExit pair starts from an unregistered state.
        touchDelegateRegistered_ = false;
    }
    SkeletonAnimation::onExit();
}

// ---- copies

void QZSkeletonAnimation::copyLookTo(QZSkeletonAnimation* copy) {
    copy->setOpacity(getOpacity());
    copy->setColor2(color2_);
}

QZBase* QZSkeletonAnimation::clone(bool withEvents, bool) {
    QZSkeletonAnimation* copy = nullptr;
    // Sharing the holder's data comes first, as it needs no loading. Reloading from files is the
    // second choice, and it always uses scale 1. A node with neither source cannot be cloned this
    // way.
    if (skeletonDataHolder_) {
        copy = createWithData(skeletonDataHolder_);
    } else if (!skeletonDataFile_.empty() && !atlasFile_.empty()) {
        copy = createWithFile(skeletonDataFile_, atlasFile_, 1.0f);
    } else {
        qzLog("QZSkeletonAnimation::clone", "no shared data and no files to reload from");
        return nullptr;
    }
    if (!copy) return nullptr;
    copyProperties(this, copy, withEvents);
    // Runs after copyProperties, so the opacity and colour set here are the ones the copy ends up
    // with.
    copyLookTo(copy);
    return copy;
}

QZSkeletonAnimation* QZSkeletonAnimation::cloneWithSkeletonData(bool copyProperties, bool withEvents) {
    // The copy borrows this node's data without owning it or retaining a holder, so whoever owns
    // the data must outlive the copy.
    QZSkeletonAnimation* copy = createWithData(getSkeletonData());
    if (!copy) return nullptr;
    // With the file names passed on, a later clone of the copy can load data of its own instead of
    // borrowing.
    copy->skeletonDataFile_ = skeletonDataFile_;
    copy->atlasFile_ = atlasFile_;
    if (copyProperties) {
        // The class name is needed because the bool parameter hides the method of the same name.
        QZBase::copyProperties(this, copy, withEvents);
        copyLookTo(copy);
    }
    return copy;
}

std::string QZSkeletonAnimation::describe() const {
    // Prints \"(shared)\" whenever no file name was stored, which includes nodes created from a
    // caller's Atlas.
    return "<QZSkeletonAnimation " +
           (skeletonDataFile_.empty() ? std::string("(shared)") : skeletonDataFile_) + ">";
}
