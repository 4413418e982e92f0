/*
 * Puts a delay between a session event and the requests to the host. sessionStart and
 * sessionResume only register a callback with the director's scheduler, and the requests go out
 * when it fires. Both callbacks share askHostServices. The scheduler is given a pointer to this
 * object, so the owner must unschedule it before it dies, as GameApplication's destructor does.
 */
#include "app/SessionTimer.h"

#include "app/ServiceSettings.h"
#include "platform/data/UserDefault.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRExitGate.h"

namespace {

void scheduleOnce(platform::SEL_SCHEDULE selector, SessionTimer* timer) {
    platform::Director::getInstance()->getScheduler()->scheduleSelector(selector, timer, 0, 0,
                                                                        SessionTimer::kDelaySeconds, false);
}

// The host refreshes its offers and decides itself whether to ask for a rating.
void askHostServices() {
    QZUtils::updateMoreGameData("", true, ServiceSettings::kMoreGamesAccount);
    // The host decides itself whether to prompt: it must guard that prompt itself.
    ZRExitGate::request(ZRExit::RatingCheck, [] {
        QZUtils::checkRatingOnStartup(nullptr, ServiceSettings::kRatingMessage,
                                      ServiceSettings::kStorePageAddress, false);
    });
}

}  // namespace

SessionTimer::~SessionTimer() = default;

void SessionTimer::sessionStart() {
    scheduleOnce(schedule_selector(SessionTimer::onSessionStartTimer), this);
}

void SessionTimer::sessionResume() {
    scheduleOnce(schedule_selector(SessionTimer::onSessionResumeTimer), this);
}

void SessionTimer::onSessionStartTimer(float) {
    askHostServices();
    QZUtils::prepareAdsFullScreen(ServiceSettings::kFullScreenAdUnit);
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    // A missing key reads as true, so the first start stores false and flushes; later starts skip
    // both.
    if (settings->getBoolForKey("isFirstRunAfterInstall", true)) {
        settings->setBoolForKey("isFirstRunAfterInstall", false);
        settings->flush();
    }
}

void SessionTimer::onSessionResumeTimer(float) {
    askHostServices();
}
