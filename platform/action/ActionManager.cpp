#include "platform/action/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/action/Action.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace platform {

// Targets are kept in the order their first action arrived, each with its actions
// in the order added. While a frame is being stepped nothing is erased: a removed
// action leaves a hole and a removed target is marked dead. Nothing is released
// and no entry is deleted until the outermost manager call returns, because a
// stopped action may run code (a callback, a destructor) that calls the manager
// again while the outer call still holds its entry or its action. That is what
// makes it safe for an action to stop itself, its siblings or its target's whole
// list, and for its target to lose its last other owner, in its own step.
struct ActionManager::State {
    struct Entry {
        Node* target = nullptr;        // retained
        std::vector<Action*> actions;  // retained; null = removed during a step
        unsigned live = 0;
        bool paused = false;
        bool dead = false;
        bool holes = false;
    };

    std::vector<Entry*> entries;
    std::unordered_map<const Node*, Entry*> byTarget;
    std::vector<Ref*> pendingRelease;
    size_t deadEntries = 0;
    unsigned runningActions = 0;
    unsigned depth = 0;  // manager calls in progress, nested ones included
    bool updating = false;
    bool anyHoles = false;
    bool flushing = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes the action out of the entry's list (or leaves a hole mid-step), tells
    // it to stop and queues its release.
    void removeAt(Entry* e, size_t index) {
        Action* action = e->actions[index];
        if (updating) {
            e->actions[index] = nullptr;
            e->holes = true;
            anyHoles = true;
        } else {
            e->actions.erase(e->actions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        --e->live;
        --runningActions;
        pendingRelease.push_back(action);
        if (action->getTarget()) action->stop();
    }

    void markDead(Entry* e) {
        if (e->dead) return;
        e->dead = true;
        ++deadEntries;
        byTarget.erase(e->target);
        pendingRelease.push_back(e->target);
    }

    void removeAllFrom(Entry* e) {
        // Stopping an action may run code that adds to or removes from this list;
        // go from the back and re-check the size each time.
        for (size_t i = e->actions.size(); i-- > 0;) {
            if (i >= e->actions.size()) continue;
            if (e->actions[i]) removeAt(e, i);
        }
        if (e->live == 0) markDead(e);
    }

    void dropIfEmpty(Entry* e) {
        if (!e->dead && e->live == 0) markDead(e);
    }

    // Only when no manager call is in progress: fills the holes and deletes dead
    // entries (all of them when `always`, else only once they are many, so that
    // removing many targets one by one stays linear), then releases what was queued.
    void settle(bool always) {
        if (depth != 0 || updating) return;
        if (anyHoles) {
            for (Entry* e : entries) {
                if (!e->holes) continue;
                e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr),
                                 e->actions.end());
                e->holes = false;
            }
            anyHoles = false;
        }
        if (deadEntries > 0 && (always || (deadEntries > 16 && deadEntries * 2 > entries.size()))) {
            size_t kept = 0;
            for (Entry* e : entries) {
                if (e->dead)
                    delete e;
                else
                    entries[kept++] = e;
            }
            entries.resize(kept);
            deadEntries = 0;
        }
        flush();
    }

    // Releasing may run destructors that call back into the manager; those calls
    // queue more and this loop releases that too.
    void flush() {
        if (flushing) return;
        flushing = true;
        while (!pendingRelease.empty()) {
            std::vector<Ref*> batch;
            batch.swap(pendingRelease);
            for (Ref* object : batch)
                object->release();
        }
        flushing = false;
    }

    // Marks a manager call in progress; the outermost one settles the state on return.
    class Busy {
    public:
        explicit Busy(State& s, bool always = false) : s_(s), always_(always) { ++s_.depth; }
        ~Busy() {
            --s_.depth;
            s_.settle(always_);
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        State& s_;
        bool always_;
    };
};

ActionManager::ActionManager() : state_(std::make_unique<State>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
    state_->settle(true);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        PLATFORM_LOG_ERROR("ActionManager::addAction: %s", action ? "no target given" : "no action given");
        return;
    }
    if (action->getTarget()) {
        PLATFORM_LOG_ERROR("ActionManager::addAction: the action is already running on a target");
        return;
    }
    State& s = *state_;
    State::Busy busy(s);
    State::Entry* e = s.find(target);
    if (!e) {
        e = new State::Entry();
        e->target = target;
        e->paused = paused;
        target->retain();
        s.entries.push_back(e);
        s.byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    ++e->live;
    ++s.runningActions;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    State& s = *state_;
    State::Busy busy(s, true);
    // A copy: stopping actions may add targets. Entries are not deleted meanwhile.
    std::vector<State::Entry*> entries = s.entries;
    for (State::Entry* e : entries)
        if (!e->dead) s.removeAllFrom(e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    State& s = *state_;
    State::Busy busy(s);
    if (State::Entry* e = s.find(target)) s.removeAllFrom(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    State& s = *state_;
    State::Busy busy(s);
    State::Entry* e = s.find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    s.removeAt(e, static_cast<size_t>(it - e->actions.begin()));
    s.dropIfEmpty(e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == kActionTagInvalid) {
        PLATFORM_LOG_WARN("ActionManager::removeActionByTag: the invalid tag matches nothing");
        return;
    }
    State& s = *state_;
    State::Busy busy(s);
    State::Entry* e = s.find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag) {
            s.removeAt(e, i);
            break;
        }
    }
    s.dropIfEmpty(e);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (tag == kActionTagInvalid) return nullptr;
    const State::Entry* e = state_->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const State::Entry* e = state_->find(target);
    return e ? e->live : 0;
}

unsigned ActionManager::numberOfRunningActions() const {
    return state_->runningActions;
}

void ActionManager::pauseTarget(Node* target) {
    if (State::Entry* e = state_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (State::Entry* e = state_->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    const State::Entry* e = state_->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    State& s = *state_;
    if (s.updating) {
        PLATFORM_LOG_ERROR("ActionManager::update: called from inside its own step; ignored");
        return;
    }
    if (!(dt >= 0)) dt = 0;  // a clock going backwards or a NaN must not run time backwards
    State::Busy busy(s, true);
    s.updating = true;
    // Targets and actions added during the step first run on the next one.
    const size_t targetCount = s.entries.size();
    for (size_t i = 0; i < targetCount; ++i) {
        State::Entry* e = s.entries[i];
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            if (e->dead || e->paused) break;
            Action* action = e->actions[j];
            if (!action) continue;
            action->step(dt);
            // Still ours and finished (it may have been removed, or restarted, meanwhile).
            if (e->actions[j] == action && action->isDone()) s.removeAt(e, j);
        }
        s.dropIfEmpty(e);
    }
    s.updating = false;
}

}  // namespace platform
