#include "layout/QZJsonAnimation.h"

#include "platform/action/Action.h"
#include "platform/scene/Node.h"

QZJsonAnimation::~QZJsonAnimation() {
    for (platform::Action* action : actions_)
        action->release();
    for (platform::Node* node : nodes_)
        node->release();
}

void QZJsonAnimation::addNodeAction(platform::Node* node, platform::Action* action) {
    if (!node || !action) return;
    node->retain();
    action->retain();
    nodes_.push_back(node);
    actions_.push_back(action);
}

void QZJsonAnimation::play(bool stopAll) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        platform::Node* node = nodes_[i];
        platform::Action* action = actions_[i];
        if (stopAll)
            node->stopAllActions();
        else
            node->stopActionByTag(action->getTag());
        // A copy each time: the stored action stays unstarted, so playing again
        // (or on a node whose previous run is still being torn down) starts clean.
        platform::Action* run = action->clone();
        if (!run) continue;
        run->setTag(action->getTag());
        node->runAction(run);
    }
}

void QZJsonAnimation::stop() {
    for (size_t i = 0; i < nodes_.size(); ++i)
        nodes_[i]->stopActionByTag(actions_[i]->getTag());
}

bool QZJsonAnimation::isPlaying() const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->getActionByTag(actions_[i]->getTag())) return true;
    }
    return false;
}
