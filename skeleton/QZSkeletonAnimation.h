// The game's skeleton node: the runtime's animated skeleton with the toolkit's
// touch behaviour (one finger only, hit test by bounding box or a set touch size),
// tracks addressed by animation name, completion and user events for member
// callbacks, world positions of slots and bones, the anchor that puts a sprite on
// a slot's bone, and replacement of a slot's picture by any picture at run time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "toolkit/QZBase.h"

namespace platform {
class AnimationClip;
class Atlas;
class Bone;
class RegionAttachment;
class SkeletonData;
class Slot;
class Texture2D;
}  // namespace platform

class QZSkeletonData;

// Completion: (node, track). User events: (node, name, float, int, string, track).
using SEL_SkeletonCompleted = void (platform::Ref::*)(platform::Node*, int track);
using SEL_SkeletonEvent = void (platform::Ref::*)(platform::Node*, const std::string& eventName,
                                                  float floatValue, int intValue,
                                                  const std::string& stringValue, int track);
#define skeletoncompleted_selector(SELECTOR) static_cast<SEL_SkeletonCompleted>(&SELECTOR)
#define skeletonevent_selector(SELECTOR) static_cast<SEL_SkeletonEvent>(&SELECTOR)

class QZSkeletonAnimation : public platform::SkeletonAnimation,
                            public QZBase,
                            public platform::TouchDelegate {
public:
    // Texture registry key and format used when a texture object is given directly.
    static const char* const kSlotTextureKey;  // "_slotTextureKey_"

    // ---- creation; each answers an autoreleased node, or null with a log line
    // Loads and owns its data; remembers both file names (clone reloads them).
    static QZSkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale = 1);
    // Reads the JSON on an atlas the caller keeps alive; no file names are kept.
    static QZSkeletonAnimation* createWithFile(const std::string& jsonFile, platform::Atlas* atlas,
                                               float scale = 1);
    // Shared: the holder is retained until the node is destroyed.
    static QZSkeletonAnimation* createWithData(QZSkeletonData* holder);
    // Shared without a holder: whoever owns the data keeps it alive longer than the node.
    static QZSkeletonAnimation* createWithData(platform::SkeletonData* skeletonData);

    const std::string& getSkeletonDataFile() const { return skeletonDataFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    bool isOwnsSkeletonData() const { return ownsSkeletonData_; }
    QZSkeletonData* getSkeletonDataHolder() const { return skeletonDataHolder_; }

    // ---- animation, by name and track
    platform::TrackEntry* playAnimation(const std::string& name, bool loop, int track = 0);  // replaces
    platform::TrackEntry* addAnimation(const std::string& name, bool loop, int track = 0, float delay = 0);
    void stopAnimation(int track = 0);
    void clearAllAnimation();
    platform::AnimationClip* getAnimation(const std::string& name) const;  // null when absent
    bool setAnimationMix(const std::string& from, const std::string& to, float duration);
    // Every ordered pair of two entries of the list: count × (count − 1) mixes.
    void setAnimationMix(const char* const* names, int count, float duration);
    void setAnimationMix(const std::vector<std::string>& names, float duration);
    bool isSkeletonAniCompleted(int track = 0) const;  // true for an empty track
    bool isAnimationLoop(int track = 0) const;         // false for an empty track
    // "" when the track is empty or its animation finished without looping.
    std::string getPlayingAnimationName(int track = 0) const;
    // The animation that last started on the track (kept after it finished), or "".
    std::string getAnimationName(int track = 0) const;

    // ---- listeners (independent of the touch behaviour's listener; not retained)
    void setOnSkeletonCompleted(platform::Ref* target, SEL_SkeletonCompleted handler);
    void setOnSkeletonEventsTrigger(platform::Ref* target, SEL_SkeletonEvent handler);

    // ---- geometry, in the node's parent space without the node's scale or rotation
    platform::Point getSlotWorldPosition(platform::Slot* slot);
    platform::Point getSlotWorldPosition(const std::string& slotName);
    platform::Point getBoneWorldPosition(platform::Bone* bone);
    platform::Point getBoneWorldPosition(const std::string& boneName);
    // Where the slot's bone lies in its current picture, as an anchor point; (0, 0)
    // with a log line when the slot shows no picture.
    platform::Point getSlotAnchorPoint(platform::Slot* slot);
    platform::Point getSlotAnchorPoint(const std::string& slotName);
    // Anchor, world position, picture size and the bone's local rotation; any out
    // pointer may be null. False (outs untouched) for no slot or no picture.
    bool getSlotInfo(platform::Slot* slot, platform::Point* anchorOut, platform::Point* positionOut,
                     platform::Size* sizeOut, float* rotationOut);
    bool getSlotInfo(const std::string& slotName, platform::Point* anchorOut, platform::Point* positionOut,
                     platform::Size* sizeOut, float* rotationOut);
    // A touch rectangle of this size around the node's anchor, in its own space.
    void setTouchAbleSize(const platform::Size& size);

    // ---- slot pictures. The new picture is stretched over the place and size of
    // the slot's setup picture. False with a log line (and nothing changed) for an
    // unknown slot, a missing picture or a name that cannot name a page.
    bool setSlotTexture(const std::string& slotName, const std::string& textureName,
                        const std::string& format = "RGBA8888");
    bool setSlotTexture(const std::string& slotName, platform::Texture2D* texture);
    void clearSlotTexture(const std::string& slotName);  // the slot shows nothing
    // Disposes the slot's current picture when setSlotTexture made it; the slot then shows nothing.
    void disposeSlotAttachment(platform::Slot* slot);
    size_t getSlotAtlasCount() const { return slotAtlases_.size(); }
    size_t getSlotAttachmentCount() const { return slotAttachments_.size(); }
    bool isReplacementAttachment(const platform::Attachment* attachment) const;
    // The atlas text a replaced picture is cut from: one region "qzattachment"
    // covering the whole W × H picture.
    static std::string makeSlotAtlasText(const std::string& textureName, const std::string& format,
                                         float width, float height);

    // ---- the node's own tag, apart from the touch behaviour's
    void setUserTag(float tag) { skeletonUserTag_ = tag; }
    float getUserTag() const { return skeletonUserTag_; }

    // ---- what the touch behaviour asks of a node class
    platform::Node* nodeInstance() override { return this; }
    void loadSpriteTexture(bool) override {}  // a skeleton has no lazy picture
    void unloadSpriteTexture() override {}
    platform::Size getContentScaleSize() override;
    platform::Rect getContentRectInWorld() override;
    platform::Rect getContentRectNotTransform() override;
    void setOpacity2(uint8_t) override {}  // the pressed look of a skeleton is the tint alone
    void setColor2(const platform::Color3B& color) override;
    platform::Color3B getColor2() override { return color2_; }
    // `stop` first stops the node's actions and scheduled work; depth is unused.
    void runActionFadeIn(float duration, float delay, bool show, int depth, bool stop) override;
    void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stop) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) override;
    // From the holder, else reloaded from the file names at scale 1; null (with a
    // log line) for a node with neither, such as one made on a loaded atlas.
    QZBase* clone(bool withEvents, bool spare) override;
    // A node on the same runtime data without a holder: this node must outlive it.
    QZSkeletonAnimation* cloneWithSkeletonData(bool copyProperties, bool withEvents);
    void loadSpriteTextureAddSuffix(const char*, const char*, bool) override {}
    void loadSpriteTextureRemoveSuffix(const char*, bool) override {}

    // One finger only: no multi-touch handler is ever registered.
    void addTouchDelegate() override;
    bool isTouchDelegateRegistered() const { return touchDelegateRegistered_; }
    bool containsTouchLocation(platform::Touch* touch) override;
    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    void onTouchCancelled(platform::Touch* touch) override;

    // ---- engine node
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;  // advances the runtime only
    void onAnimationStateEvent(int trackIndex, platform::AnimationEventType type,
                               const platform::TrackEntry& entry, const platform::Event* event,
                               int loopCount) override;
    std::string describe() const override;

protected:
    QZSkeletonAnimation() = default;
    ~QZSkeletonAnimation() override;

    // Calls the user-event listener when one is set.
    virtual void doEventNotify(const std::string& eventName, float floatValue, int intValue,
                               const std::string& stringValue, int track);

private:
    // Cuts a fresh attachment from `texture` (the page named `textureName`) and shows
    // it in the slot; false, with the slot untouched, when the atlas cannot be made.
    bool replaceSlotPicture(platform::Slot* slot, const std::string& textureName, const std::string& format,
                            platform::Texture2D* texture);
    platform::Slot* findSlotLogged(const std::string& name, const char* who) const;
    void copyLookTo(QZSkeletonAnimation* copy);

    platform::Color3B color2_ = platform::Color3B::white();
    std::string skeletonDataFile_;
    std::string atlasFile_;
    bool ownsSkeletonData_ = true;
    QZSkeletonData* skeletonDataHolder_ = nullptr;  // retained
    bool touchDelegateRegistered_ = false;
    // Element i of one belongs to element i of the other; the attachment's region
    // lives in the atlas, so attachments always go first.
    std::vector<std::unique_ptr<platform::Atlas>> slotAtlases_;
    std::vector<std::unique_ptr<platform::RegionAttachment>> slotAttachments_;
    platform::Ref* completedTarget_ = nullptr;
    SEL_SkeletonCompleted completedHandler_ = nullptr;
    platform::Ref* eventTarget_ = nullptr;
    SEL_SkeletonEvent eventHandler_ = nullptr;
    float skeletonUserTag_ = -1.0f;
    std::map<int, std::string> trackAnimationNames_;
};
