// The bridge's receiving side: the single pending answer, its delivery on the next
// frame, and the order in which the host's answers and events are handled.
#include <string>

#include "platform/base/Log.h"
#include "platform/base/StringObject.h"
#include "platform/host/HostChannel.h"
#include "platform/host/HostReceiver.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/Scheduler.h"
#include "toolkit/QZUtils.h"
#include "toolkit/QZUtilsBridgeState.h"
#include "toolkit/QZUtilsTimer.h"

namespace {

// One slot, not a queue: a newer answer overwrites one that has not been delivered.
struct PendingCallback {
    platform::Ref* target = nullptr;  // not retained
    SEL_QZHostCallback callback = nullptr;
    int tag = 0;
    int action = 0;
    std::string value;
    unsigned answers = 0;  // counts arrivals, so a delivery can tell a newer answer came in
};

PendingCallback& pending() {
    static PendingCallback slot;
    return slot;
}

QZUtilsTimer* s_deliveryTimer = nullptr;  // made on first need, kept for the whole run

// A waiting object that dies must not be called: it leaves the slot as it goes.
void forgetDeadTarget(platform::Ref* dying) {
    if (pending().target == dying) {
        pending().target = nullptr;
        pending().callback = nullptr;
    }
}

void watchTargets() {
    static bool watching = false;
    if (!watching) {
        platform::Ref::addDeathHook(forgetDeadTarget);
        watching = true;
    }
}

void receiveFromHost(int tag, const std::string& value, int action) {
    QZUtils::cppcallback(tag, value.c_str(), action);
}

std::string answerHost(int action) {
    return QZUtils::javaActionRetString(action);
}

}  // namespace

void QZUtils::callaction_void_callback(int action, int tag, const char* argument, platform::Ref* target,
                                       SEL_QZHostCallback callback) {
    qzLog("callaction_void_callback", "actiontype", action);
    watchTargets();
    // Even a null target replaces the waiting object: its answers are no longer wanted.
    pending().target = target;
    pending().callback = callback;
    platform::HostChannel::sendVoidCallback(action, tag, argument ? argument : "");
}

void QZUtils::cppcallback(int tag, const char* value, int action) {
    const std::string text = value ? value : "";
    // Tag 15 asks the game to give back memory: textures no node uses go.
    if (tag == 15) {
        platform::TextureCache::getInstance()->removeUnusedTextures();
        return;
    }
    // Action 56 is a notification 'name,text' for whoever observes the name.
    if (action == 56) {
        size_t comma = text.find(',');
        if (comma != std::string::npos && comma >= 1) {
            platform::NotificationCenter::getInstance()->postNotification(
                text.substr(0, comma), platform::StringObject::create(text.substr(comma + 1)));
        }
        return;
    }
    PendingCallback& slot = pending();
    slot.tag = tag;
    slot.action = action;
    slot.value = text;
    ++slot.answers;
    // The host's sound events are handled here and never delivered.
    switch (action) {
        case 54:
            onHostPauseSound();
            slot.value.clear();
            return;
        case 55:
            onHostResumeSound();
            slot.value.clear();
            return;
        case 76:
            onHostRestoreVolume();
            slot.value.clear();
            return;
        default:
            break;
    }
    if (!slot.target || !slot.callback) return;
    if (!s_deliveryTimer) {
        s_deliveryTimer = QZUtilsTimer::create();
        s_deliveryTimer->retain();
    }
    s_deliveryTimer->start();
}

std::string QZUtils::javaActionRetString(int action) {
    (void)action;
    return std::string();
}

void QZUtils::installHostReceiver() {
    platform::HostReceiver::install(receiveFromHost, answerHost);
}

QZUtilsTimer* QZUtilsTimer::create() {
    auto* timer = new QZUtilsTimer();
    timer->autorelease();
    return timer;
}

void QZUtilsTimer::start() {
    platform::Director::getInstance()->getScheduler()->scheduleSelector(
        schedule_selector(QZUtilsTimer::onTimer), this, 0, false);
}

void QZUtilsTimer::onTimer(float) {
    platform::Director::getInstance()->getScheduler()->unscheduleSelector(
        schedule_selector(QZUtilsTimer::onTimer), this);
    PendingCallback& slot = pending();
    if (!slot.target || !slot.callback) return;
    // The handler gets its own copy: it may well ask the host again, and an answer that
    // arrives during the call is kept for its own delivery instead of being discarded.
    const std::string value = slot.value;
    const unsigned answersBefore = slot.answers;
    (slot.target->*slot.callback)(slot.tag, value.c_str());
    if (slot.answers == answersBefore) slot.value.clear();
}

void qzResetBridgeState() {
    // As in a new process: no receiver until start(), nothing handed over yet.
    platform::HostReceiver::install(nullptr, nullptr);
    platform::HostReceiver::discardPostedForTests();
    pending() = PendingCallback();
    if (s_deliveryTimer) {
        platform::Director::getInstance()->getScheduler()->unscheduleAllForTarget(s_deliveryTimer);
        s_deliveryTimer->release();
        s_deliveryTimer = nullptr;
    }
}

bool qzHasPendingTarget() {
    return pending().target != nullptr;
}
