// Hands the fingers on the screen to the objects that asked for them. Targeted
// handlers see one touch at a time and claim it in onTouchBegan; a swallowing
// claimant hides it from every handler after it. Standard handlers then get the
// touches nobody swallowed, as sets. Lower priority numbers are served first.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/runtime/Touch.h"

namespace platform {

using TouchSet = std::vector<Touch*>;

// A plain interface: registering retains nothing unless the object is also a Ref,
// in which case the dispatcher keeps it alive while it is registered.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // Targeted (one touch at a time). Answer true to claim the touch: only then
    // do its moves, end or cancellation arrive.
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }

    // Standard (every touch of a frame's event at once).
    virtual void onTouchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void onTouchesCancelled(const TouchSet& touches) { (void)touches; }
};

using TargetedTouchDelegate = TouchDelegate;
using StandardTouchDelegate = TouchDelegate;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Among equal priorities the handler registered last is served first (it is
    // usually drawn on top). Registering a delegate twice in one list is ignored.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);  // from both lists
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);  // in both lists
    bool isRegistered(const TouchDelegate* delegate) const;   // in either list, changes pending included
    int getPriority(const TouchDelegate* delegate) const;     // 0 when not registered
    // The targeted handlers now in service, in the order a touch meets them (tools
    // that look at the live scene, such as the headless monkey).
    std::vector<TouchDelegate*> getTargetedDelegates() const;

    // While off (during a scene transition), touches are dropped.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Delivers one event for a set of touches (locations in design points).
    void dispatch(TouchPhase phase, const TouchSet& touches);

    // Host entry points: `count` fingers with their ids and window pixel locations
    // (origin top left), converted to design points through the director's GL view.
    void handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesMove(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys);
    size_t activeTouchCount() const { return active_.size(); }
    // Ends every finger still down with a cancellation (the host lost focus).
    void cancelAllTouches();

private:
    struct Handler;
    struct PendingChange;
    void addHandler(std::vector<std::unique_ptr<Handler>>& list, TouchDelegate* delegate, int priority,
                    bool swallows);
    void removeNow(TouchDelegate* delegate);
    void removeAllNow();
    void setPriorityNow(int priority, TouchDelegate* delegate);
    void applyPending();
    void handleHostTouches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys);
    Point toDesign(float x, float y) const;

    std::vector<std::unique_ptr<Handler>> targeted_;
    std::vector<std::unique_ptr<Handler>> standard_;
    std::vector<PendingChange> pending_;
    std::map<int, Touch*> active_;  // retained while the finger is down
    unsigned nextSequence_ = 0;
    int dispatchDepth_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace platform
