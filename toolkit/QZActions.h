// The toolkit's own small actions, so a scene can write "fade, then remove" or
// "wait a random while, then change a tag" as one sequence: remove the target,
// show or hide a given node, set a touch-behaviour tag, z-order or enabled state,
// stop a sound effect, and wait a random time drawn anew at every start.
#pragma once

#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"

namespace platform {
class Node;
}

// Removes its target from its parent with clean-up.
class QZActionRemove : public platform::ActionInstant {
public:
    static QZActionRemove* create();
    QZActionRemove* clone() const override;  // another remove action
    void update(float progress) override;

private:
    QZActionRemove() = default;
};

// Shows the node given at creation (retained until the action goes), not the target.
class QZActionShow : public platform::ActionInstant {
public:
    static QZActionShow* create(platform::Node* node);  // null for a null node
    ~QZActionShow() override;
    QZActionShow* clone() const override;
    void update(float progress) override;

private:
    explicit QZActionShow(platform::Node* node);
    platform::Node* node_;
};

// Hides the node given at creation (retained until the action goes), not the target.
class QZActionHide : public platform::ActionInstant {
public:
    static QZActionHide* create(platform::Node* node);  // null for a null node
    ~QZActionHide() override;
    QZActionHide* clone() const override;
    void update(float progress) override;

private:
    explicit QZActionHide(platform::Node* node);
    platform::Node* node_;
};

// setUserTag on the target's touch behaviour (a QZSprite or QZLayer).
class QZActionSetUserTag : public platform::ActionInstant {
public:
    static QZActionSetUserTag* create(float tag);
    QZActionSetUserTag* clone() const override;
    void update(float progress) override;
    float getUserTagValue() const { return tag_; }

private:
    explicit QZActionSetUserTag(float tag) : tag_(tag) {}
    float tag_;
};

// Sets the target's z-order.
class QZActionSetZOrder : public platform::ActionInstant {
public:
    static QZActionSetZOrder* create(int z);
    QZActionSetZOrder* clone() const override;
    void update(float progress) override;

private:
    explicit QZActionSetZOrder(int z) : z_(z) {}
    int z_;
};

// setEnabled(enabled, recursive) on the target's touch behaviour (a QZSprite or QZLayer).
class QZActionSetEnabled : public platform::ActionInstant {
public:
    static QZActionSetEnabled* create(bool enabled, bool recursive);
    QZActionSetEnabled* clone() const override;
    void update(float progress) override;

private:
    QZActionSetEnabled(bool enabled, bool recursive) : enabled_(enabled), recursive_(recursive) {}
    bool enabled_;
    bool recursive_;
};

// Stops a playing sound effect by the id its play call answered.
class QZActionStopEffect : public platform::ActionInstant {
public:
    static QZActionStopEffect* create(unsigned effectId);
    QZActionStopEffect* clone() const override;
    void update(float progress) override;

private:
    explicit QZActionStopEffect(unsigned effectId) : effectId_(effectId) {}
    unsigned effectId_;
};

// Waits minimum + r / 10000 s, r drawn from 0 … (maximum − minimum) × 10000 − 1,
// at creation and again at every start (so each repetition waits its own time).
class QZActionDelayTimeRandom : public platform::ActionInterval {
public:
    static QZActionDelayTimeRandom* create(float minimum, float maximum);  // null for non-finite bounds
    QZActionDelayTimeRandom* clone() const override;                       // same bounds, its own draw
    void startWithTarget(platform::Node* target) override;
    void update(float progress) override;
    float getMinimum() const { return minimum_; }
    float getMaximum() const { return maximum_; }

private:
    QZActionDelayTimeRandom(float minimum, float maximum);
    void drawDuration();
    float minimum_;
    float maximum_;
};
