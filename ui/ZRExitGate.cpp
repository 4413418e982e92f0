/*
 * Sorts requests by kind and either runs them at once or hands them to the parental gate as a
 * callback. request() is the way in: needsGate() joins the kind's policy from the list with the
 * on/off setting, and a gated request is kept in a closure that ZRForParent calls after a pass.
 * One flag carries a passed contest question over to the mail that follows it.
 */
#include "ui/ZRExitGate.h"

#include "platform/data/UserDefault.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRForParent.h"

namespace {

struct Entry {
    ZRExit kind;
    ZRExitGate::Policy policy;
};

using Policy = ZRExitGate::Policy;

// The list: every kind with what it needs.
constexpr Entry kEntries[] = {
    {ZRExit::AwardPage, Policy::Gated},
    {ZRExit::SocialPage, Policy::Gated},
    {ZRExit::FeedbackMail, Policy::Gated},
    {ZRExit::RatingPrompt, Policy::Gated},
    {ZRExit::MoreGamesDialog, Policy::Gated},
    {ZRExit::ShareMail, Policy::Gated},
    {ZRExit::SocialUpload, Policy::Gated},
    {ZRExit::ContestDialog, Policy::Gated},
    {ZRExit::ContestMail, Policy::Gated},
    {ZRExit::StoreLink, Policy::Gated},
    {ZRExit::MoreGamesButton, Policy::HostShown},
    {ZRExit::RatingCheck, Policy::HostShown},
    {ZRExit::AlbumSave, Policy::Open},
    {ZRExit::MusicSwitch, Policy::Open},
    {ZRExit::StartOver, Policy::Open},
    {ZRExit::CameraOverlay, Policy::Open},
};

// A request covered by a gate passed for another, once.
bool s_followerArmed = false;

}  // namespace

ZRExitGate::Policy ZRExitGate::policyOf(ZRExit kind) {
    for (const Entry& entry : kEntries)
        if (entry.kind == kind) return entry.policy;
    return Policy::Gated;  // a kind left out of the list is treated as a way out
}

namespace {
// None is kept apart from Off so that isOn() can tell when to fall back on the stored setting.
enum class RunChoice { None, On, Off };
RunChoice s_runChoice = RunChoice::None;
}  // namespace

bool ZRExitGate::isOn() {
    if (s_runChoice != RunChoice::None) return s_runChoice == RunChoice::On;
    return platform::UserDefault::getInstance()->getBoolForKey(kSettingKey, true);
}

void ZRExitGate::setOnForThisRun(bool on) {
    s_runChoice = on ? RunChoice::On : RunChoice::Off;
}

// A choice made for this run still wins in isOn(), so storing a value here changes nothing visible
// until that choice is gone.
void ZRExitGate::setOn(bool on) {
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    settings->setBoolForKey(kSettingKey, on);
    settings->flush();
}

// The setting bears on gated kinds only: AlbumSave or RatingCheck gives false even while it is on.
bool ZRExitGate::needsGate(ZRExit kind) {
    return policyOf(kind) == Policy::Gated && isOn();
}

bool ZRExitGate::followsFrom(ZRExit follower, ZRExit kind) {
    return follower == ZRExit::ContestMail && kind == ZRExit::ContestDialog;
}

void ZRExitGate::resetForTests() {
    s_followerArmed = false;
    s_runChoice = RunChoice::None;
}

bool ZRExitGate::request(ZRExit kind, std::function<void()> run) {
    if (!run) return false;
    if (!needsGate(kind)) {
        run();
        return true;
    }
    if (followsFrom(kind, ZRExit::ContestDialog) && s_followerArmed) {
        // Cleared before the run, so one passed question covers a single mail; the next
        // ContestMail opens a gate of its own.
        s_followerArmed = false;
        run();
        return true;
    }
    platform::Scene* scene = platform::Director::getInstance()->getRunningScene();
    if (!scene) {
        qzLog("ZRExitGate::request", "no scene to show the parental gate on: nothing is sent");
        return false;
    }
    auto passed = [kind, run = std::move(run)](int, const char*) {
        // Set before run(), because the request may ask for the mail straight away. A pass for
        // another kind, such as StoreLink, disarms it.
        s_followerArmed = followsFrom(ZRExit::ContestMail, kind);
        run();
    };
    // A gate already open keeps the screen: this tap asks for nothing.
    ZRForParent::showWithHandler(scene, kZOrder, passed, static_cast<int>(kind), nullptr, kTouchPriority);
    // False means only that nothing has run yet: the closure may still run the request later.
    return false;
}
