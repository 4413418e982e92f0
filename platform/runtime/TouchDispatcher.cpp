/*
 * Turns the host's finger arrays into Touch objects and offers each event first to targeted
 * handlers, one touch at a time, then to standard handlers as a set. handleHostTouches looks
 * fingers up by id in active_, so a finger keeps one Touch object from its beginning to its end,
 * and claims can match it by address. Both handler lists stay sorted by priority. A change asked
 * for while dispatchDepth_ is above zero goes to pending_, and applyPending replays it when the
 * outermost dispatch ends. References to delegates are given up only after the lists are settled,
 * because a release may destroy an object that calls back in.
 */
#include "platform/runtime/TouchDispatcher.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"

namespace platform {

// One registration in one list; a delegate in both lists has two of these, each with its own
// reference and claims. Destroying a Handler releases its claimed touches but not ref: whoever
// takes it out of the list must release that afterwards.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    Ref* ref = nullptr;  // the delegate as a Ref, retained; null for plain delegates
    int priority = 0;
    bool swallows = false;
    // Breaks ties between equal priorities and stays the same when the priority changes.
    unsigned sequence = 0;
    bool removed = false;         // taken out during a dispatch; never called again
    std::vector<Touch*> claimed;  // retained, so a stale address can never match a new finger

    ~Handler() {
        for (Touch* t : claimed)
            t->release();
    }
    bool hasClaimed(const Touch* t) const {
        return std::find(claimed.begin(), claimed.end(), t) != claimed.end();
    }
    // Appends without looking for a duplicate, and forget takes out only one entry, so the caller
    // checks hasClaimed first.
    void claim(Touch* t) {
        t->retain();
        claimed.push_back(t);
    }
    // Does nothing for a touch that was not claimed, so dispatch can call it on every targeted
    // handler when a finger leaves.
    void forget(Touch* t) {
        auto it = std::find(claimed.begin(), claimed.end(), t);
        if (it == claimed.end()) return;
        claimed.erase(it);
        t->release();
    }
};

// A call made during a dispatch, stored with its arguments for applyPending. The delegate is null
// for RemoveAll, and keepAlive is set only for an add whose delegate is a Ref.
struct TouchDispatcher::PendingChange {
    enum Kind { AddTargeted, AddStandard, Remove, RemoveAll, SetPriority } kind;
    TouchDelegate* delegate;
    int priority;
    bool swallows;
    Ref* keepAlive;  // an added Ref delegate stays alive until it is really added
};

namespace {
// A cross-cast between unrelated bases: it gives null unless the object derives from Ref as well.
// It needs a living object, since the cast reads its runtime type.
Ref* asRef(TouchDelegate* delegate) {
    return dynamic_cast<Ref*>(delegate);
}

// Lower priority first; among equals the later registration first.
bool servedBefore(int priority, unsigned sequence, int otherPriority, unsigned otherSequence) {
    if (priority != otherPriority) return priority < otherPriority;
    // addHandler hands out rising numbers, so the greater one is the later registration: with
    // equal priorities, sequence 7 is served before sequence 3.
    return sequence > otherSequence;
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}
}  // namespace

TouchDispatcher::TouchDispatcher() = default;

// The depth is set to zero first, so a delegate destroyed by the releases below that calls
// removeDelegate is handled at once and not queued. Replaying the queue also gives back the
// keepAlive references it holds.
TouchDispatcher::~TouchDispatcher() {
    dispatchDepth_ = 0;
    applyPending();
    removeAllNow();
    for (auto& entry : active_)
        entry.second->release();
    active_.clear();
}

// A delegate added during a dispatch does not see the event being delivered; it enters the list
// when the outermost dispatch ends.
void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    assert(delegate && "addTargetedDelegate: null delegate");
    if (!delegate) return;
    if (dispatchDepth_ > 0) {
        Ref* ref = asRef(delegate);
        if (ref) ref->retain();
        pending_.push_back({PendingChange::AddTargeted, delegate, priority, swallowsTouches, ref});
        return;
    }
    addHandler(targeted_, delegate, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    assert(delegate && "addStandardDelegate: null delegate");
    if (!delegate) return;
    if (dispatchDepth_ > 0) {
        Ref* ref = asRef(delegate);
        if (ref) ref->retain();
        // The swallow flag is false because the standard pass never reads it: each standard
        // handler gets the same set.
        pending_.push_back({PendingChange::AddStandard, delegate, priority, false, ref});
        return;
    }
    addHandler(standard_, delegate, priority, false);
}

// Inserts in serving order. A delegate already in the list keeps its old priority and swallow
// flag; setPriority is the way to change the priority.
void TouchDispatcher::addHandler(std::vector<std::unique_ptr<Handler>>& list, TouchDelegate* delegate,
                                 int priority, bool swallows) {
    for (const auto& h : list) {
        if (h->delegate == delegate && !h->removed) {
            PLATFORM_LOG_DEBUG("TouchDispatcher: delegate %p is already registered",
                               static_cast<void*>(delegate));
            return;
        }
    }
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->ref = asRef(delegate);
    if (handler->ref) handler->ref->retain();
    handler->priority = priority;
    handler->swallows = swallows;
    handler->sequence = nextSequence_++;
    // Finds the first handler the new one goes ahead of. Its sequence is the highest so far, so it
    // lands before its equals: adding priority 0 to -1, 0, 0, 5 inserts at index 1. The search
    // reads handler, so it must come before the move.
    auto pos = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Handler>& h) {
        return servedBefore(priority, handler->sequence, h->priority, h->sequence);
    });
    list.insert(pos, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatchDepth_ > 0) {
        // Stop calling it at once (it may be about to die); drop it after the dispatch.
        for (auto* list : {&targeted_, &standard_})
            for (auto& h : *list)
                if (h->delegate == delegate) h->removed = true;
        // The removed flag only silences the handler. This entry makes removeNow erase it later
        // and release its reference, so a registered Ref delegate outlives the callback it is
        // removed from.
        pending_.push_back({PendingChange::Remove, delegate, 0, false, nullptr});
        return;
    }
    removeNow(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatchDepth_ > 0) {
        for (auto* list : {&targeted_, &standard_})
            for (auto& h : *list)
                h->removed = true;
        // Delegates added later in the same dispatch are queued behind this entry and so stay
        // registered.
        pending_.push_back({PendingChange::RemoveAll, nullptr, 0, false, nullptr});
        return;
    }
    removeAllNow();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatchDepth_ > 0) {
        // Sorting now would shift the indexes dispatch is walking: with A, B, C and A being served
        // at index 0, moving C to the front would put A at index 1 and serve it twice.
        pending_.push_back({PendingChange::SetPriority, delegate, priority, false, nullptr});
        return;
    }
    setPriorityNow(priority, delegate);
}

// Collects the references and releases them after both lists are done. A release may destroy the
// delegate, and a destructor that calls removeDelegate would otherwise change a list in the middle
// of the erase.
void TouchDispatcher::removeNow(TouchDelegate* delegate) {
    std::vector<Ref*> toRelease;
    for (auto* list : {&targeted_, &standard_}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const std::unique_ptr<Handler>& h) {
                                       if (h->delegate != delegate) return false;
                                       if (h->ref) toRelease.push_back(h->ref);
                                       return true;
                                   }),
                    list->end());
    }
    for (Ref* r : toRelease)
        r->release();
}

void TouchDispatcher::removeAllNow() {
    std::vector<Ref*> toRelease;
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& h : *list)
            if (h->ref) toRelease.push_back(h->ref);
        // Destroys the handlers and with them their claims on touches; the delegates themselves
        // live on until the loop below.
        list->clear();
    }
    for (Ref* r : toRelease)
        r->release();
}

void TouchDispatcher::setPriorityNow(int priority, TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_}) {
        bool changed = false;
        for (auto& h : *list) {
            if (h->delegate == delegate && h->priority != priority) {
                h->priority = priority;
                changed = true;
            }
        }
        if (changed) {
            // Ties are settled by the original sequence, not by when the priority changed. If A
            // (sequence 0) has priority 0 and B (sequence 1) moves from 5 to 0, B is served before
            // A.
            std::stable_sort(list->begin(), list->end(),
                             [](const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b) {
                                 return servedBefore(a->priority, a->sequence, b->priority, b->sequence);
                             });
        }
    }
}

void TouchDispatcher::applyPending() {
    // Replayed in the order asked, so "remove then add again" ends registered.
    while (!pending_.empty()) {
        // The batch is swapped out so that a change queued during the replay goes to a fresh
        // vector and cannot invalidate this loop; the outer loop picks up what is left.
        std::vector<PendingChange> changes;
        changes.swap(pending_);
        for (const PendingChange& c : changes) {
            switch (c.kind) {
                case PendingChange::AddTargeted:
                    addHandler(targeted_, c.delegate, c.priority, c.swallows);
                    break;
                case PendingChange::AddStandard:
                    addHandler(standard_, c.delegate, c.priority, false);
                    break;
                case PendingChange::Remove:
                    removeNow(c.delegate);
                    break;
                case PendingChange::RemoveAll:
                    removeAllNow();
                    break;
                case PendingChange::SetPriority:
                    setPriorityNow(c.priority, c.delegate);
                    break;
            }
        }
        // Released only after the whole batch: when a Ref delegate is added and then removed in
        // it, removeNow drops the handler's reference, and this one keeps the object valid for
        // later entries that name it.
        for (const PendingChange& c : changes)
            if (c.keepAlive) c.keepAlive->release();
    }
}

// Additions still waiting in pending_ are not listed, while handlers marked removed are already
// left out.
std::vector<TouchDelegate*> TouchDispatcher::getTargetedDelegates() const {
    std::vector<TouchDelegate*> out;
    for (const auto& h : targeted_)
        if (!h->removed) out.push_back(h->delegate);
    return out;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    bool registered = false;
    for (const auto* list : {&targeted_, &standard_})
        for (const auto& h : *list)
            if (h->delegate == delegate && !h->removed) registered = true;
    // Plays the queued changes over the current state without applying them, so the last one that
    // concerns the delegate decides: a Remove followed by an add gives true. RemoveAll carries a
    // null delegate and must be tested before the filter on the delegate.
    for (const PendingChange& c : pending_) {
        if (c.kind == PendingChange::RemoveAll) registered = false;
        if (c.delegate != delegate) continue;
        if (c.kind == PendingChange::AddTargeted || c.kind == PendingChange::AddStandard) registered = true;
        if (c.kind == PendingChange::Remove) registered = false;
    }
    return registered;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    int priority = 0;
    // The targeted list is read second, so its priority wins when the delegate is in both.
    for (const auto* list : {&standard_, &targeted_})
        for (const auto& h : *list)
            if (h->delegate == delegate && !h->removed) priority = h->priority;
    for (const PendingChange& c : pending_)
        if (c.delegate == delegate && c.kind != PendingChange::Remove) priority = c.priority;
    return priority;
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    // While off, no new touch is offered, but a finger already claimed still ends
    // where it began, so no handler is left waiting for it.
    if (!dispatchEvents_ && (phase == TouchPhase::Began || phase == TouchPhase::Moved)) return;
    // From here until the matching decrement, changes to the lists are queued. Handlers may
    // dispatch again from a callback, so this is a count and not a flag.
    ++dispatchDepth_;
    // Keep the fingers alive even if a handler drops the last other reference.
    for (Touch* t : touches)
        t->retain();

    // Starts with every touch and loses the swallowed ones. If touch 1 of touches 1 and 2 is
    // swallowed, the standard handlers get only touch 2.
    TouchSet remaining(touches);
    // Handlers are only added or removed after the dispatch, so the indexes hold.
    for (Touch* touch : touches) {
        for (size_t i = 0; i < targeted_.size(); ++i) {
            Handler* h = targeted_[i].get();
            if (h->removed) continue;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = h->delegate->onTouchBegan(touch);
                // The callback may have removed its own delegate, so the flag is read again: such
                // a handler gets no claim, though its true answer still counts for swallowing
                // below.
                if (claimed && !h->removed && !h->hasClaimed(touch)) h->claim(touch);
            } else if (h->hasClaimed(touch)) {
                claimed = true;
                // The claim goes before the callback, so a nested dispatch from inside it cannot
                // deliver the end of this touch to the handler again. The touch stays alive
                // through the reference taken at the top.
                if (phase != TouchPhase::Moved) h->forget(touch);
                switch (phase) {
                    case TouchPhase::Moved:
                        h->delegate->onTouchMoved(touch);
                        break;
                    case TouchPhase::Ended:
                        h->delegate->onTouchEnded(touch);
                        break;
                    case TouchPhase::Cancelled:
                        h->delegate->onTouchCancelled(touch);
                        break;
                    // Never reached, as Began is handled in the branch above; it is listed to
                    // cover the whole enum.
                    case TouchPhase::Began:
                        break;
                }
            }
            // Applies to later phases too: the moves and the end of a swallowed touch stop at its
            // claimant as well. A claimant that does not swallow leaves the touch to the handlers
            // after it.
            if (claimed && h->swallows) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                break;
            }
        }
    }

    if (!remaining.empty()) {
        for (size_t i = 0; i < standard_.size(); ++i) {
            Handler* h = standard_[i].get();
            if (h->removed) continue;
            switch (phase) {
                case TouchPhase::Began:
                    h->delegate->onTouchesBegan(remaining);
                    break;
                case TouchPhase::Moved:
                    h->delegate->onTouchesMoved(remaining);
                    break;
                case TouchPhase::Ended:
                    h->delegate->onTouchesEnded(remaining);
                    break;
                case TouchPhase::Cancelled:
                    h->delegate->onTouchesCancelled(remaining);
                    break;
            }
        }
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // A handler added while the finger was down never claimed it; drop any stale claim.
        for (auto& h : targeted_)
            for (Touch* t : touches)
                h->forget(t);
    }
    for (Touch* t : touches)
        t->release();
    // Only the outermost dispatch applies the queue; doing it in a nested one would change the
    // lists under the loops still running outside.
    if (--dispatchDepth_ == 0) applyPending();
}

Point TouchDispatcher::toDesign(float x, float y) const {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Without a view there is no window to convert from: take the numbers as points.
    return view ? view->windowToDesign(x, y) : Point(x, y);
}

// Began creates the Touch and stores it in active_; the other phases update the stored one. A
// skipped entry does not stop the rest, and if no entry is left, dispatch returns at once.
void TouchDispatcher::handleHostTouches(TouchPhase phase, int count, const int* ids, const float* xs,
                                        const float* ys) {
    if (count <= 0) return;
    if (!ids || !xs || !ys) {
        PLATFORM_LOG_ERROR("TouchDispatcher: touches %s with missing arrays", phaseName(phase));
        return;
    }
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            PLATFORM_LOG_WARN("TouchDispatcher: touch %d %s at a non-finite location; dropped", ids[i],
                              phaseName(phase));
            continue;
        }
        Point location = toDesign(xs[i], ys[i]);
        if (!std::isfinite(location.x) || !std::isfinite(location.y)) {
            // A view with a zero frame has no scale to convert with.
            PLATFORM_LOG_WARN("TouchDispatcher: touch %d %s does not map to a design point; dropped", ids[i],
                              phaseName(phase));
            continue;
        }
        auto it = active_.find(ids[i]);
        if (phase == TouchPhase::Began) {
            // Also catches an id repeated within one call, because its first entry is already in
            // active_ by then.
            if (it != active_.end()) {
                PLATFORM_LOG_DEBUG("TouchDispatcher: touch %d began twice; ignored", ids[i]);
                continue;
            }
            Touch* touch = Touch::create(ids[i], location);
            // This reference belongs to active_; the one from create is given up by the
            // autorelease pool.
            touch->retain();
            active_[ids[i]] = touch;
            set.push_back(touch);
        } else {
            if (it == active_.end()) {
                PLATFORM_LOG_DEBUG("TouchDispatcher: touch %d %s without having begun; ignored", ids[i],
                                   phaseName(phase));
                continue;
            }
            // For an id repeated in one call the first entry wins. Going from 10 to 12 and then 15
            // would leave 12 as the previous location and put the touch in the set twice.
            if (std::find(set.begin(), set.end(), it->second) != set.end()) continue;
            it->second->moveTo(location);
            set.push_back(it->second);
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Forget the fingers before dispatching, so a handler that starts a new
        // touch with the same id gets a fresh one; the set keeps these alive.
        for (Touch* t : set) {
            active_.erase(t->getID());
        }
        dispatch(phase, set);
        // Gives back the reference taken when the finger began; erasing the map entry passed it on
        // to the set.
        for (Touch* t : set)
            t->release();
        return;
    }
    // Nothing is released here, since active_ still owns these fingers.
    dispatch(phase, set);
}

void TouchDispatcher::handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys) {
    handleHostTouches(TouchPhase::Began, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesMove(int count, const int* ids, const float* xs, const float* ys) {
    handleHostTouches(TouchPhase::Moved, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys) {
    handleHostTouches(TouchPhase::Ended, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys) {
    handleHostTouches(TouchPhase::Cancelled, count, ids, xs, ys);
}

// The map is emptied first and its references pass to the set, so a handler sees no active fingers
// during the cancellation. It gets through even while dispatching is off, because dispatch then
// holds back only Began and Moved.
void TouchDispatcher::cancelAllTouches() {
    TouchSet set;
    for (auto& entry : active_)
        set.push_back(entry.second);
    active_.clear();
    dispatch(TouchPhase::Cancelled, set);
    for (Touch* t : set)
        t->release();
}

}  // namespace platform
