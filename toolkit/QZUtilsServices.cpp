// The host's services: messages and dialogs, sharing, voice recording, local
// notifications, analytics events and host facts, each one numbered action.
#include <cstdarg>

#include "toolkit/QZUtils.h"
#include "toolkit/QZUtilsBridgeState.h"
#include "toolkit/QZUtilsFormat.h"

namespace {
// Empty until the host has given a name.
std::string s_platformStoreName;

const char* flag(bool on) {
    return on ? "1" : "0";
}
}  // namespace

void QZUtils::promptForRating(const char* title, const char* message, const char* storeAddress, bool flag) {
    callRating(true, title, message, storeAddress, flag);
}

void QZUtils::showMessage(const char* text) {
    // No waiting object: this also drops whoever waited for an earlier answer.
    callaction_void_callback(7, -1, text ? text : "", nullptr, nullptr);
}

void QZUtils::showMessageYesNo(const char* text, int tag, platform::Ref* target,
                               SEL_QZHostCallback callback) {
    callaction_void_callback(3, tag, text ? text : "", target, callback);
}

void QZUtils::showAwardDialog(const char* first, const char* second) {
    callaction_void(29, (qzOrEmpty(first) + "|" + qzOrEmpty(second)).c_str());
}

void QZUtils::showForParentDialog(const char* first, const char* second) {
    callaction_void(63, (qzOrEmpty(first) + "|" + qzOrEmpty(second)).c_str());
}

// The fields go out in an order of their own: f5 follows f4 although it comes after the callback
// in the parameter list, and extra is last. Picture "a.png" with only f1 and f5 set and no extra
// gives "a.png|1|0|0|0|1|".
void QZUtils::showARCamera(int tag, const char* picture, bool f1, bool f2, bool f3, bool f4,
                           platform::Ref* target, SEL_QZHostCallback callback, bool f5, const char* extra) {
    std::string argument = qzOrEmpty(picture) + "|" + flag(f1) + "|" + flag(f2) + "|" + flag(f3) + "|" +
                           flag(f4) + "|" + flag(f5) + "|" + qzOrEmpty(extra);
    callaction_void_callback(30, tag, argument.c_str(), target, callback);
}

void QZUtils::openURL(const char* address) {
    callaction_void(1, address ? address : "");
}

void QZUtils::sendEMail(const char* to, const char* subject, const char* body, const char* attachment) {
    // Texts must not contain "|": the host splits on it.
    std::string argument =
        qzOrEmpty(to) + "|" + qzOrEmpty(subject) + "|" + qzOrEmpty(body) + "|" + qzOrEmpty(attachment);
    callaction_void(2, argument.c_str());
}

void QZUtils::facebookUploadPhoto(const char* picture, const char* message, const char* appId) {
    _facebookUploadPhoto(picture, message, appId);
}

void QZUtils::_facebookUploadPhoto(const char* picture, const char* message, const char* appId) {
    // The appId moves to the front here, while the parameters have it last.
    callaction_void(8, (qzOrEmpty(appId) + "|" + qzOrEmpty(picture) + "|" + qzOrEmpty(message)).c_str());
}

void QZUtils::talkingStartRecord(float a, float b, float c, bool on, float d, int tag, platform::Ref* target,
                                 SEL_QZHostCallback callback) {
    // "%f" prints six decimals and the flag is a single character: 0.5, 1, 2, true, 3 becomes
    // "0.500000,1.000000,2.000000,1,3.000000".
    std::string argument = qzFormat("%f,%f,%f,%c,%f", a, b, c, on ? '1' : '0', d);
    callaction_void_callback(45, tag, argument.c_str(), target, callback);
}

void QZUtils::talkingStopRecord() {
    callaction_void(46, "");
}

void QZUtils::talkingStartPlayLast(float a, int tag, platform::Ref* target, SEL_QZHostCallback callback) {
    callaction_void_callback(47, tag, qzFormat("%f", a).c_str(), target, callback);
}

void QZUtils::talkingStopPlaying(bool on) {
    callaction_void(48, flag(on));
}

void QZUtils::addLocalNotification(const char* text, float seconds, bool on, const char* extra) {
    // Null texts become empty fields, so the "|" separators stay in place and the number of
    // seconds remains the second field.
    std::string argument =
        qzOrEmpty(text) + "|" + qzFormat("%f", seconds) + "|" + flag(on) + "|" + qzOrEmpty(extra);
    callaction_void(50, argument.c_str());
}

void QZUtils::clearAllLocalNotifications() {
    callaction_void(49, "");
}

// The attributes must be C strings closed by a null pointer, which ends the loop. The event "buy"
// with the attribute "gold" is sent as "buy,gold".
void QZUtils::umengEvent(const char* event, ...) {
    std::string argument = qzOrEmpty(event);
    va_list attributes;
    va_start(attributes, event);
    while (const char* attribute = va_arg(attributes, const char*))
        argument += std::string(",") + attribute;
    va_end(attributes);
    callaction_void(43, argument.c_str());
}

void QZUtils::umengEvent0(const char* event) {
    // The cast gives the variable arguments a null of pointer type; a plain 0 would be passed as
    // an int and misread by va_arg.
    umengEvent(event, static_cast<const char*>(nullptr));
}

// A null attribute ends the list at once, so the event is then sent alone, as from umengEvent0.
void QZUtils::umengEvent1(const char* event, const char* attribute) {
    umengEvent(event, attribute, static_cast<const char*>(nullptr));
}

bool QZUtils::backPressed() {
    std::string answer = callaction_retstr(32, "");
    // Only the first character decides, so text after the "1" does no harm; an empty answer counts
    // as false.
    return !answer.empty() && answer[0] == '1';
}

bool QZUtils::isNetworkAvailable() {
    // Stricter than backPressed: the whole answer has to be "Y", and anything else, including an
    // empty answer, means no network.
    return callaction_retstr(64, "") == "Y";
}

std::string QZUtils::getPlatformStoreName() {
    // Only a name that is not empty is kept. After an empty answer the next call asks the host
    // again, so asking too early does not fix an empty name for the run.
    if (s_platformStoreName.empty()) s_platformStoreName = callaction_retstr(78, "");
    return s_platformStoreName;
}

// Called by resetHostState; clearing the name makes the next getPlatformStoreName ask the host
// afresh, and the ads state is reset along with it.
void qzResetServiceState() {
    s_platformStoreName.clear();
    qzResetAdsState();
}
