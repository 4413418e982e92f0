// The scene-graph node: geometry (position, anchor, scale, rotation), colour and
// opacity, z-ordered children, coordinate conversions, lifecycle hooks, and the
// node's share of actions and scheduled work. Drawing goes through visit/draw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Selectors.h"

namespace platform {

class Action;
class ActionManager;
class Scheduler;
class Renderer;
class Touch;

constexpr int kNodeTagInvalid = -1;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- geometry
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& anchor);  // normalised, (0,0) bottom left
    const Point& getAnchorPoint() const { return anchorPoint_; }
    const Point& getAnchorPointInPoints() const { return anchorPointInPoints_; }

    // When set, the position names the node's bottom-left corner, not its anchor
    // (rotation and scale still pivot on the anchor). Layers and scenes set it.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);  // both axes
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // the x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);  // clockwise
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    virtual void setZOrder(int z);  // reorders within the parent
    int getZOrder() const { return zOrder_; }
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* object);  // retained
    Ref* getUserObject() const { return userObject_; }

    // ---- colour and opacity; displayed values include the parent's when cascading
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // ---- children, drawn in (z, order of arrival) order
    virtual void addChild(Node* child);  // z = child's z, tag kept
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    void sortAllChildren();

    // ---- lifecycle; each recurses into the children
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the node's actions and scheduled work, then its children's.
    virtual void cleanup();

    // ---- transforms and conversions
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // The AR forms measure from the anchor point instead of the bottom-left corner.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    virtual Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- scheduled work
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(SEL_SCHEDULE selector);  // every frame
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();

    // The managers default to the director's; tests may give a node its own.
    void setActionManager(ActionManager* manager);
    ActionManager* getActionManager() const;
    void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const;

    // ---- drawing
    // Draws the subtree: children with z < 0, then this node, then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld);

    // A short description for logs and test failures.
    virtual std::string describe() const;

protected:
    Node();
    void setParent(Node* parent) { parent_ = parent; }
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    Point position_;
    Point anchorPoint_;
    Point anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    int zOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = kNodeTagInvalid;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Color3B color_ = Color3B::white();
    Color3B displayedColor_ = Color3B::white();
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    bool reorderDirty_ = false;
    bool running_ = false;

    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    ActionManager* actionManager_ = nullptr;
    Scheduler* scheduler_ = nullptr;
};

}  // namespace platform
