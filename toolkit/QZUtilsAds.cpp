// Advertising and more-games requests: banner placement in screen pixels, the
// interstitial counter and the play-button rule.
#include <cstdio>

#include "platform/base/Geometry.h"
#include "platform/data/UserDefault.h"
#include "toolkit/QZUtilsSafeNames.h"
#include "toolkit/QZUtils.h"
#include "toolkit/QZUtilsBridgeState.h"
#include "toolkit/QZUtilsFormat.h"

namespace {
// Turns ad and more-games calls into numbered host actions with comma-separated text arguments,
// and reads the host's text answers back as flags and a size. Positions and sizes are converted
// from design to runtime units on the way out, and getAdsSize converts the other way. The startup,
// resume and play-button entry points all end in showChartboost, where force2 decides whether a
// request goes out. The two variables here last as long as the process, while the first-play mark
// is kept in UserDefault.
int s_interstitialCounter = 0;
bool s_playButtonFlag = true;
}  // namespace

void QZUtils::showAds(const char* adUnit, char type, int x, int y, int width, int height,
                      QZAlignment alignment, const platform::Point& offset) {
    if (qzRefusedBeforeStart("showAds")) return;
    if (s_adsDisabled) return;
    // Negative and zero values are codes for the host and go unchanged.
    if (x >= 0) x = design2RuntimeX(x, alignment);
    if (y >= 0) y = design2RuntimeY(y, alignment);
    if (width > 0) width = design2RuntimeW(width);
    if (height > 0) height = design2RuntimeH(height);
    // The offset is cut to whole design units before scaling, so 2.9 counts as 2.
    int offsetX = design2RuntimeW(static_cast<int>(offset.x));
    int offsetY = design2RuntimeH(static_cast<int>(offset.y));
    // Formatted to fit, where a fixed buffer would cut a long ad unit short.
    std::string argument = qzFormat("%c,%d,%d,%d,%d,%s,%d,%d", type, x, y, width, height,
                                    adUnit ? adUnit : "", offsetX, offsetY);
    // The host gets eight fields. A null ad unit leaves its field empty, as in
    // "b,10,20,320,50,,0,0", so the two offsets keep their places.
    callaction_void(12, argument.c_str());
}

// Sent without looking at s_adsDisabled, so a banner shown before ads were turned off can still be
// taken down.
void QZUtils::hideAds() {
    callaction_void(13, "");
}

bool QZUtils::isAdsVisible() {
    return callaction_retstr(36, "") == "Y";
}

bool QZUtils::isAdsReallyVisible() {
    return callaction_retstr(57, "") == "Y";
}

namespace {
void skipSpaces(const std::string& text, size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// "{w,h}", spaces allowed before each number; text after the '}' is ignored.
bool readAdsSize(const std::string& text, int& w, int& h) {
    // at moves forward through the text: "{320, 50}" gives w = 320 and h = 50. A failure after the
    // first number leaves w already written, so the pair counts only when the result is true.
    size_t at = 0;
    if (text.empty() || text[at++] != '{') return false;
    skipSpaces(text, at);
    if (!qzReadInt(text, at, w) || at >= text.size() || text[at++] != ',') return false;
    skipSpaces(text, at);
    return qzReadInt(text, at, h) && at < text.size() && text[at] == '}';
}
}  // namespace

platform::Size QZUtils::getAdsSize(char type) {
    // The host takes text, so the type letter travels as a one-character string.
    const char argument[2] = {type, '\0'};
    std::string answer = callaction_retstr(102, argument);
    int w = 0, h = 0;
    // '{w,h}' in screen pixels; anything else (a number past int included) answers a zero size.
    if (!readAdsSize(answer, w, h)) {
        // An empty answer gives the zero size silently; only text that does not parse is logged.
        if (!answer.empty()) qzLog("getAdsSize", "not a size in pixels");
        return platform::Size();
    }
    return platform::Size(runtime2DesignW(w), runtime2DesignH(h));
}

void QZUtils::showAdsFullScreen() {
    if (s_adsDisabled) return;
    callaction_void(42, "");
}

void QZUtils::showChartboost(QZChartboostLocation location) {
    callaction_void(31, stringAddInt("", location, 1).c_str());
}

// With force2 false nothing is sent, whatever every and force hold.
void QZUtils::showChartboost(int every, bool force, bool force2, QZChartboostLocation location) {
    (void)every, (void)force;
    if (!force2) return;
    ++s_interstitialCounter;
    showChartboost(location);
    s_interstitialCounter = 0;
}

void QZUtils::showChartboostOnAppStartup(bool skip, bool force, bool force2, int every) {
    if (!skip) showChartboost(every, force, force2, 1);
}

void QZUtils::showChartboostOnAppResume(bool force, bool force2, int every) {
    showChartboost(every, force, force2, 2);
}

void QZUtils::showChartboostOnPlayButton(bool first, bool force, bool force2, int every) {
    (void)first;
    // A refused click returns before the launch flag or the stored first-play mark can change.
    if (!canClick("playClick", 3000)) return;
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    // At most once a launch, and never on the very first play.
    if (!settings->getBoolForKey("isFirstPlay", true) && s_playButtonFlag) {
        // Lowered before the call, so a press with force2 false also uses up this launch's one
        // chance.
        s_playButtonFlag = false;
        showChartboost(every, force, force2, 1);
    }
    // Runs after the check above, so the first play still sees the mark as true and shows nothing;
    // the next accepted press may show one.
    if (settings->getBoolForKey("isFirstPlay", true)) {
        settings->setBoolForKey("isFirstPlay", false);
        settings->flush();
    }
}

void QZUtils::showMoreGameButton(int x, int y, int width, int height, const char* account,
                                 const char* storeAddress, QZAlignment alignment, char type) {
    if (x >= 0) x = design2RuntimeX(x, alignment);
    if (y >= 0) y = design2RuntimeY(y, alignment);
    width = design2RuntimeW(width);
    height = design2RuntimeH(height);
    std::string argument = qzFormat("%d,%d,%d,%d,%c", x, y, width, height, type) + "," + qzOrEmpty(account) +
                           "," + qzOrEmpty(storeAddress);
    callaction_void(19, argument.c_str());
}

void QZUtils::hideMoreGameButton() {
    callaction_void(20, "");
}

void QZUtils::setMoreGameFolder(const char* path) {
    callaction_void(24, path ? path : "");
}

void QZUtils::showMoreGameDialog(const char* account, const char* storeAddress) {
    callaction_void(25, (qzOrEmpty(account) + "," + qzOrEmpty(storeAddress)).c_str());
}

// Anything but "0" counts as enabled, an empty answer included.
bool QZUtils::isMoreGameEnabled() {
    return callaction_retstr(79, "") != "0";
}

// Resets only the process variables; the stored isFirstPlay mark stays as it is.
void qzResetAdsState() {
    s_interstitialCounter = 0;
    s_playButtonFlag = true;
}
