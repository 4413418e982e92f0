// The touch behaviour every interactive node of the toolkit carries beside its
// engine base class: it turns the raw touch stream into click, double click,
// move and selection events for one listener, drags the node (per axis, inside
// an optional rectangle), pinches and twists it with a second finger, shows the
// pressed look, keeps the program-wide toggle selection, and saves and restores
// position, scale, rotation, z-order and the enabled state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"
#include "platform/runtime/TouchDispatcher.h"
#include "toolkit/QZMoveEvent.h"

namespace platform {
class Action;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace platform

// The two events whose answer can veto a move (BeforeMoving, WillMoveTo) take a
// handler of this shape; the others take platform::SEL_CallFuncND (node, data),
// and Selected takes platform::SEL_CallFuncN (node).
using SEL_CallFuncNDBool = bool (platform::Ref::*)(platform::Node*, void*);
#define callfuncNDBool_selector(SELECTOR) static_cast<SEL_CallFuncNDBool>(&SELECTOR)

class QZBase {
public:
    QZBase();
    QZBase(const QZBase&) = delete;
    QZBase& operator=(const QZBase&) = delete;

    // ---- event dispatchers: call the listener's handler with (nodeInstance(), data);
    // nothing without a listener or handler (the two bool ones then answer true).
    virtual void doEventTouchAble(platform::Touch* touch);
    virtual void doEventClick(platform::Touch* touch);
    virtual void doEventDblClick(platform::Touch* touch);
    virtual bool doEventBeforeMoving(platform::Touch* touch);
    virtual bool doEventWillMoveTo(QZMoveEvent* event);
    virtual void doEventMoving(QZMoveEvent* event);
    virtual void doEventMoveEnded(QZMoveEvent* event);
    virtual void doEventSelected();
    virtual void doEventTouchEnded(QZMoveEvent* event);
    virtual void doEventTouchCancelled(QZMoveEvent* event);

    // ---- called by the node class when the node enters / leaves the running scene.
    // doOnExit resets the touch state (freeing the program-wide claim) when
    // autoRegisterTouchDelegate is set.
    virtual void doOnEnter();
    virtual void doOnExit();

    // Clears toggleSelectedObj when it is this node, and frees the program-wide
    // touch claim when this node still holds it.
    virtual ~QZBase();

    // Registers with the director's touch dispatcher: a targeted handler at
    // (touchPriority, swallowsTouches) when clickAble or moveAble, a standard
    // (multi-touch) one when multiTouchScale or multiTouchRotate.
    virtual void addTouchDelegate() = 0;

    // ---- one finger. The node class forwards the dispatcher's targeted
    // notifications here; touchBegan's answer claims the touch.
    virtual bool containsTouchLocation(platform::Touch* touch);
    virtual bool touchBegan(platform::Touch* touch);
    virtual void touchMoved(platform::Touch* touch);
    virtual void touchEnded(platform::Touch* touch);
    virtual void touchCancelled(platform::Touch* touch);
    // Fills `event` (zeroed first) for `touch`; raises maxLocationOffset on the way.
    virtual void newTouchEndedEvent(platform::Touch* touch, QZMoveEvent& event);

    // ---- two fingers: the standard notifications are forwarded here.
    virtual void touchesBegan(const platform::TouchSet& touches);
    virtual void touchesMoved(const platform::TouchSet& touches);
    virtual void touchesEnded(const platform::TouchSet& touches);
    virtual void touchesCancelled(const platform::TouchSet& touches);

    // ---- supplied by each node class
    virtual platform::Node* nodeInstance() = 0;  // the engine node this object is
    virtual void loadSpriteTexture(bool async) = 0;
    virtual void unloadSpriteTexture() = 0;
    virtual platform::Size getContentScaleSize() = 0;
    virtual platform::Rect getContentRectInWorld() = 0;
    // The untransformed hit rectangle in the node's own space.
    virtual platform::Rect getContentRectNotTransform() = 0;
    // Opacity and tint that survive lazy picture loading.
    virtual void setOpacity2(uint8_t opacity) = 0;
    virtual void setColor2(const platform::Color3B& color) = 0;
    virtual platform::Color3B getColor2() = 0;
    virtual void runActionFadeIn(float duration, float delay, bool show, int depth, bool stop) = 0;
    virtual void runActionFadeOut(float duration, float delay, bool hide, int depth, bool stop) = 0;
    virtual void runActionFadeTo(float duration, uint8_t opacity, float delay, bool stop) = 0;
    virtual QZBase* clone(bool withEvents, bool cloneSprites) = 0;  // autoreleased, or null

    // Here it only stores `enabled`; node classes add picture swaps and recursion.
    virtual void setEnabled(bool enabled, bool recursive);
    virtual bool isEnabled();

    // A suffix of exactly "|" means whole-name mode (fileName / normalFileName);
    // any other suffix is inserted before (or removed from) the picture's extension.
    virtual void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) = 0;
    virtual void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) = 0;

    // ---- listener setters. A non-null target replaces the listener of all ten
    // events; a null target stores the handler only (and leaves clickAble/moveAble).
    void setOnTouchAble(platform::Ref* target, platform::SEL_CallFuncND handler);       // data: the touch
    void setOnClick(platform::Ref* target, platform::SEL_CallFuncND handler);           // data: the touch
    void setOnDblClick(platform::Ref* target, platform::SEL_CallFuncND handler);        // data: the touch
    void setOnBeforeMoving(platform::Ref* target, SEL_CallFuncNDBool handler);          // data: the touch
    void setOnWillMoveTo(platform::Ref* target, SEL_CallFuncNDBool handler);            // data: QZMoveEvent
    void setOnMoving(platform::Ref* target, platform::SEL_CallFuncND handler);          // data: QZMoveEvent
    void setOnMoveEnded(platform::Ref* target, platform::SEL_CallFuncND handler);       // data: QZMoveEvent
    void setOnSelected(platform::Ref* target, platform::SEL_CallFuncN handler);         // no data
    void setOnTouchEnded(platform::Ref* target, platform::SEL_CallFuncND handler);      // data: QZMoveEvent
    void setOnTouchCancelled(platform::Ref* target, platform::SEL_CallFuncND handler);  // data: QZMoveEvent
    platform::Ref* getEventTarget() const { return eventTarget; }                       // not retained

    // ---- selection and the pressed look
    void setIsSelected(bool selected);
    bool getIsSelected() const { return isSelected; }
    static QZBase* getToggleSelectedObj() { return toggleSelectedObj; }
    void setEffect(bool on);
    void showSelectedFrame(bool show);  // the four corner sprites of "base/frameleft.png"
    void resetSelectedFramePos();
    void noClickMoveEffect();
    void defaultClickMoveEffect();
    // The suffix text is copied; fileName is copied only when given.
    void setSelectedSpriteSuffix(const char* suffix, const char* fileName, bool async);
    void setSelectedFileName(const char* name);  // = setSelectedSpriteSuffix("|", name, false)
    void setNormalFileName(const char* name);
    void setDisabledSpriteSuffix(const char* suffix, const char* fileName);
    void setDisabledFileName(const char* name);  // = setDisabledSpriteSuffix("|", name)

    // ---- hit area
    void setCustomizeTouchRect(const platform::Rect& rect, bool inNodeSpace);
    const platform::Rect& getCustomizeTouchRect() const { return customizeTouchRect; }
    void cancelCustomizeTouchRect();

    // ---- registration and touch state
    void setNewTouchPriority(int priority);  // also moves an existing registration
    void setAutoRegisterTouchDelegate(bool value, bool recursive);
    void resetVariable();  // frees the claim and forgets any touch in progress
    bool isMaybeClick() const { return maybeClick; }
    bool getIsTouching() const { return isTouching; }
    bool isMultiTouching() const { return multiTouching; }
    bool isMultiTouchHappened() const { return multiTouchHappened; }
    int getTouchId() const { return touchId; }
    int getMovingTouchId() const { return movingTouchId; }
    int64_t getTouchBeganTime() const { return touchBeganTime; }
    const platform::Point& getTouchBeganNodePosition() const { return touchBeganNodePosition; }
    const platform::Point& getTouchBeganLocation() const { return touchBeganLocation; }
    const platform::Point& getLastLocation() const { return lastLocation; }

    // ---- saved values; the restores animate when duration > 0
    void saveCurrentPosition();
    const platform::Point& getSavedPosition() const { return savedPosition; }
    void setSavedPosition(const platform::Point& position) { savedPosition = position; }
    void restoreSavedPosition(float duration);
    void saveCurrentScale();
    float getSavedScale() const { return savedScaleX; }
    float getSavedScaleX() const { return savedScaleX; }
    float getSavedScaleY() const { return savedScaleY; }
    void restoreSavedScale(float duration);
    void saveCurrentRotate();
    float getSavedRotate() const { return savedRotate; }
    void restoreSavedRotate(float duration);
    void saveCurrentZOrder();
    int getSavedZOrder() const { return savedZOrder; }
    void restoreSavedZOrder();
    void saveCurrentEnabled(bool recursive);   // recursive: every QZ child, depth first
    void restoreSavedEnabled(bool recursive);  // straight into `enabled`, no picture swap
    bool getSavedEnabled() const { return savedEnabled; }

    // ---- canned actions on nodeInstance(); each answers the action it ran (or null)
    platform::Action* runActionMoveTo(float duration, const platform::Point& position, float delay);
    platform::Action* runActionMoveTo(float duration, float x, float y, float delay);
    platform::Action* runActionScaleTo(float duration, float scale);
    platform::Action* runActionScaleTo(float duration, float scaleX, float scaleY);
    platform::Action* runActionRotateForever(float duration);  // 360° every `duration` s
    // Hidden at position + offset, then after `delay` shown and moved back.
    platform::Action* runActionMoveIn(float duration, const platform::Point& offset, float delay);
    // After `delay` moved to position + offset, hidden, and put back in place.
    platform::Action* runActionMoveOut(float duration, const platform::Point& offset, float delay);
    platform::Action* runActionDelayRemove(float delay);  // removed from its parent with clean-up

    // ---- type queries: a QZSprite (1) or a QZLayer (2), their subclasses included
    static QZBase* convertToQZBase(platform::Node* node);  // null for any other node
    static int nodeQZInstanceType(platform::Node* node);   // -1 for any other node or null
    int getQZInstanceType();

    // Copies behaviour and geometry for clones; withEvents adds the listener, the
    // handlers and the touch settings.
    static void copyProperties(QZBase* source, QZBase* destination, bool withEvents);

    // ---- small accessors
    void setUserTag(float tag) { userTag = tag; }
    float getUserTag() const { return userTag; }
    void setUserData2(void* data) { userData2 = data; }
    void* getUserData2() const { return userData2; }
    void setInvisibleTouchAble(bool value) { invisibleTouchAble = value; }
    void setRelativeMove(bool value) { relativeMove = value; }
    void setCustomizeMoveAbleRect(const platform::Rect& rect) { customizeMoveAbleRect = rect; }
    const platform::Rect& getCustomizeMoveAbleRect() const { return customizeMoveAbleRect; }

    // ---- program-wide state
    static int globalMovingTouchId;    // the touch the latest claim took; -1 when free
    static QZBase* toggleSelectedObj;  // the selected node of the single toggle group

    // ---- configuration, read and written directly by the owner
    bool clickAble = false;
    bool moveAble = false;
    bool moveAbleX = true;
    bool moveAbleY = true;
    bool relativeMove = false;
    platform::Rect customizeMoveAbleRect;  // used when its width or height is non-zero
    platform::Rect customizeTouchRect;
    bool customizeTouchRectEnabled = false;
    bool customizeTouchRectInNodeSpace = false;
    bool enabled = true;
    bool invisibleTouchAble = false;
    bool exclusiveTouch = true;
    int touchPriority = 0;
    bool swallowsTouches = false;
    bool autoRegisterTouchDelegate = true;
    int64_t doubleClickInterval = 250;  // ms
    bool clickEffect = true;
    bool moveEffect = true;
    bool effectColorEnabled = true;
    platform::Color3B effectColor{166, 166, 166};
    bool effectOpacityEnabled = true;
    uint8_t effectOpacity = 200;
    bool selectedFrameEffect = false;
    // Set through the setters, which keep their own copy of the text; null when none.
    const char* selectedSpriteSuffix = nullptr;
    std::string selectedFileName;
    bool selectedSpriteAsync = false;
    std::string normalFileName;
    const char* disabledSpriteSuffix = nullptr;
    std::string disabledFileName;
    bool toggleSelect = false;
    bool singleToggleSelection = true;
    bool multiTouchScale = false;
    float pinchMinScale = 0.5f;
    float pinchMaxScale = 2.0f;
    bool multiTouchRotate = false;
    float userTag = -1.0f;
    void* userData2 = nullptr;

protected:
    bool hasSelectedSuffix() const;  // a non-empty selected suffix is set
    bool wantsPressEffect() const;   // the condition for the pressed look on touch-began and release

    // ---- listener
    platform::Ref* eventTarget = nullptr;
    platform::SEL_CallFuncND onTouchAbleHandler = nullptr;
    platform::SEL_CallFuncND onClickHandler = nullptr;
    platform::SEL_CallFuncND onDblClickHandler = nullptr;
    SEL_CallFuncNDBool onBeforeMovingHandler = nullptr;
    SEL_CallFuncNDBool onWillMoveToHandler = nullptr;
    platform::SEL_CallFuncND onMovingHandler = nullptr;
    platform::SEL_CallFuncND onMoveEndedHandler = nullptr;
    platform::SEL_CallFuncN onSelectedHandler = nullptr;
    platform::SEL_CallFuncND onTouchEndedHandler = nullptr;
    platform::SEL_CallFuncND onTouchCancelledHandler = nullptr;

    // ---- saved values
    platform::Point savedPosition;
    float savedScaleX = 1.0f;
    float savedScaleY = 1.0f;
    int savedZOrder = 0;
    float savedRotate = 0;
    bool savedEnabled = true;

    // ---- touch state
    bool isTouching = false;
    int touchId = -1;
    int movingTouchId = -1;
    bool maybeClick = false;
    bool multiTouching = false;
    bool multiTouchHappened = false;
    bool isSelected = false;
    int64_t touchBeganTime = 0;
    int64_t lastClickTime = 0;
    bool hasClicked = false;  // lastClickTime holds a real click (the clock may start at 0)
    platform::Point touchBeganNodePosition;
    platform::Point touchBeganPointInParent;
    platform::Point lastPointInParent;
    platform::Point touchBeganLocation;
    platform::Point lastLocation;
    platform::Point turnLocation;
    bool lastDirectionX = false;
    bool lastDirectionY = false;
    bool firstMove = true;
    platform::Point maxLocationOffset;
    double multiTouchLastDistance = 0;
    double multiTouchLastAngle = 0;
    // Children of the node, also retained here so a removeAllChildren cannot leave them dangling.
    platform::Sprite* selectedFrameSprites[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    std::string selectedSuffixText_;
    std::string disabledSuffixText_;
};
