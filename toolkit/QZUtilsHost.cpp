// The host requests the start-up, sound and helpers make, through the host channel.
#include "platform/data/UserDefault.h"
#include "platform/host/HostChannel.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"
#include "toolkit/QZUtilsBridgeState.h"
#include "toolkit/QZUtilsFormat.h"

namespace {
bool s_started = false;

const char* flagText(bool flag) {
    return flag ? "1" : "0";
}
}  // namespace

// Programming error: a service call before start() stops the game, loudly.
bool qzRefusedBeforeStart(const char* function) {
    // True tells the caller to return at once, without sending its request.
    if (s_started) return false;
    qzLog(function, "please call QZUtils::start(xxx, xxx).");
    platform::Director::getInstance()->end();
    return true;
}

bool QZUtils::s_adsDisabled = false;

void QZUtils::callaction_void(int action, const char* argument) {
    // With ads disabled, action 31 is dropped here for every caller, before it is logged or sent;
    // other actions still go out.
    if (s_adsDisabled && action == 31) return;
    qzLog("callaction_void", "actiontype", action);
    platform::HostChannel::sendVoid(action, qzOrEmpty(argument));
}

// No answer is kept at this level, so each call asks the host; getDeviceType and
// getPlatformStoreName keep their own copies.
std::string QZUtils::callaction_retstr(int action, const char* argument) {
    return platform::HostChannel::sendReturnString(action, qzOrEmpty(argument));
}

void QZUtils::start() {
    s_started = true;
    // From now on the host's answers and events reach the bridge.
    installHostReceiver();
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    // Two flags make "first run" last for the whole first session. The first start() only clears
    // "_firstRun2", so "_firstRun" still reads as its default, true; the start() of the next
    // session finds "_firstRun2" false and clears "_firstRun". A second start() within the first
    // session would therefore end the first run early.
    if (settings->getBoolForKey("_firstRun2", true))
        settings->setBoolForKey("_firstRun2", false);
    else
        settings->setBoolForKey("_firstRun", false);
    settings->flush();
}

bool QZUtils::isStarted() {
    return s_started;
}

// The default of true matters: the flag is not stored until a later start() clears it.
bool QZUtils::isFirstRunAfterInstall() {
    return platform::UserDefault::getInstance()->getBoolForKey("_firstRun", true);
}

void QZUtils::setAdsDisabled(bool disabled) {
    s_adsDisabled = disabled;
}

bool QZUtils::isAdsDisabled() {
    return s_adsDisabled;
}

void QZUtils::updateMoreGameData(const char* text, bool flag, const char* account) {
    if (qzRefusedBeforeStart("updateMoreGameData")) return;
    callaction_void(21, (qzOrEmpty(text) + "," + flagText(flag) + "," + qzOrEmpty(account)).c_str());
}

void QZUtils::callRating(bool prompt, const char* title, const char* message, const char* storeAddress,
                         bool flag) {
    std::string argument =
        qzOrEmpty(title) + "," + qzOrEmpty(message) + "," + qzOrEmpty(storeAddress) + "," + flagText(flag);
    // The same four fields serve both actions: promptForRating arrives here with true and sends
    // 23, checkRatingOnStartup with false and sends 22.
    callaction_void(prompt ? 23 : 22, argument.c_str());
}

void QZUtils::checkRatingOnStartup(const char* title, const char* message, const char* storeAddress,
                                   bool flag) {
    callRating(false, title, message, storeAddress, flag);
}

void QZUtils::prepareAdsFullScreen(const char* adUnit) {
    // Needed here as well, since callaction_void holds back action 31 only and this is 41.
    if (s_adsDisabled) return;
    callaction_void(41, adUnit ? adUnit : "");
}

// Returns to the state before start() and forgets cached host answers such as the device type and
// store name, so they are asked for again. The stored first-run flags are not touched.
void QZUtils::resetHostState() {
    s_started = false;
    s_adsDisabled = false;
    resetDeviceFacts();
    qzResetBridgeState();
    qzResetServiceState();
}
