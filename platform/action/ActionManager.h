// Keeps the running actions of every target and steps them once a frame.
// Targets and actions are retained while an action runs. Adding or removing
// actions from inside an action's step is safe: what is removed is stopped at
// once and released when the step is over; what is added first runs next frame.
#pragma once

#include <memory>

namespace platform {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. `paused` applies to a target that has no
    // running actions yet; one that has keeps its state. An action already running
    // somewhere is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first with that tag
    // Removing stops the action (Action::stop); a target whose last action is gone
    // is released and forgets its paused state.
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    unsigned numberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // One frame: steps every action of every unpaused target, in the order added.
    void update(float dt);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
