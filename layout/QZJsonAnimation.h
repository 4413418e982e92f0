// One named timeline of a JSON UI layout: for each animated node the sequence of
// its key frames as one action, tagged with the node's action tag. Playing runs a
// fresh copy of each action from the start; the animation counts as playing while
// any of its nodes still runs an action with that tag.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {
class Action;
class Node;
}  // namespace platform

class QZJsonAnimation {
public:
    QZJsonAnimation() = default;
    QZJsonAnimation(const QZJsonAnimation&) = delete;
    QZJsonAnimation& operator=(const QZJsonAnimation&) = delete;
    ~QZJsonAnimation();  // releases its nodes and actions

    // Both are retained; the action's tag is the one play and stop go by.
    void addNodeAction(platform::Node* node, platform::Action* action);

    // stopAll stops every action of each node first, else only the tagged one.
    void play(bool stopAll);
    void stop();
    bool isPlaying() const;

    float duration = 0;  // seconds
    bool loop = false;
    size_t getNodeCount() const { return nodes_.size(); }
    platform::Node* getNode(size_t index) const { return index < nodes_.size() ? nodes_[index] : nullptr; }
    platform::Action* getAction(size_t index) const {
        return index < actions_.size() ? actions_[index] : nullptr;
    }

private:
    std::vector<platform::Node*> nodes_;
    std::vector<platform::Action*> actions_;
};
