// The instant actions of the toolkit. Each does its one thing when the sequence
// reaches it; a missing target or a target without the touch behaviour is logged
// and skipped.
#include "toolkit/QZActions.h"

#include "platform/scene/Node.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"

using platform::Node;

namespace {

// Hands the reference from new to the autorelease pool, so a caller who wants to keep the action
// must retain it or give it to an owner that does.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Answers null after logging, so each caller tests the result before using it; the function name
// only labels the log line.
QZBase* behaviourOf(Node* target, const char* function) {
    QZBase* base = QZBase::convertToQZBase(target);
    if (!base) qzLog(function, "target has no touch behaviour");
    return base;
}

}  // namespace

// ---- remove

QZActionRemove* QZActionRemove::create() {
    return autoreleased(new QZActionRemove());
}

QZActionRemove* QZActionRemove::clone() const {
    return create();
}

void QZActionRemove::update(float) {
    // Removal may drop the last reference to the target, so nothing uses it after this call.
    if (target_) target_->removeFromParentAndCleanup(true);
}

// ---- show and hide a given node

QZActionShow::QZActionShow(Node* node) : node_(node) {
    // Needs no null check, since create, the only way in, refuses a null node. The destructor
    // gives this reference back.
    node_->retain();
}

QZActionShow::~QZActionShow() {
    node_->release();
}

QZActionShow* QZActionShow::create(Node* node) {
    if (!node) {
        qzLog("QZActionShow::create", "no node");
        return nullptr;
    }
    return autoreleased(new QZActionShow(node));
}

QZActionShow* QZActionShow::clone() const {
    // The copy works on the same node but holds a reference of its own, so either action may go
    // first.
    return create(node_);
}

void QZActionShow::update(float) {
    node_->setVisible(true);
}

QZActionHide::QZActionHide(Node* node) : node_(node) {
    node_->retain();
}

QZActionHide::~QZActionHide() {
    node_->release();
}

QZActionHide* QZActionHide::create(Node* node) {
    if (!node) {
        qzLog("QZActionHide::create", "no node");
        return nullptr;
    }
    return autoreleased(new QZActionHide(node));
}

QZActionHide* QZActionHide::clone() const {
    return create(node_);
}

void QZActionHide::update(float) {
    // Works on the given node and ignores target_, so the sequence may run on a different node.
    node_->setVisible(false);
}

// ---- touch behaviour settings

QZActionSetUserTag* QZActionSetUserTag::create(float tag) {
    return autoreleased(new QZActionSetUserTag(tag));
}

QZActionSetUserTag* QZActionSetUserTag::clone() const {
    return create(tag_);
}

void QZActionSetUserTag::update(float) {
    if (QZBase* base = behaviourOf(target_, "QZActionSetUserTag")) base->setUserTag(tag_);
}

QZActionSetZOrder* QZActionSetZOrder::create(int z) {
    return autoreleased(new QZActionSetZOrder(z));
}

// Copies the setting only; the copy gets its target when it is started.
QZActionSetZOrder* QZActionSetZOrder::clone() const {
    return create(z_);
}

void QZActionSetZOrder::update(float) {
    // Without a target this does nothing and logs nothing. Z-order belongs to every node, so no
    // touch behaviour is needed.
    if (target_) target_->setZOrder(z_);
}

QZActionSetEnabled* QZActionSetEnabled::create(bool enabled, bool recursive) {
    return autoreleased(new QZActionSetEnabled(enabled, recursive));
}

QZActionSetEnabled* QZActionSetEnabled::clone() const {
    return create(enabled_, recursive_);
}

void QZActionSetEnabled::update(float) {
    if (QZBase* base = behaviourOf(target_, "QZActionSetEnabled")) base->setEnabled(enabled_, recursive_);
}

// ---- sound

QZActionStopEffect* QZActionStopEffect::create(unsigned effectId) {
    return autoreleased(new QZActionStopEffect(effectId));
}

QZActionStopEffect* QZActionStopEffect::clone() const {
    return create(effectId_);
}

void QZActionStopEffect::update(float) {
    // Uses only the id, so it works whatever the target is.
    QZUtils::stopEffect(effectId_);
}
