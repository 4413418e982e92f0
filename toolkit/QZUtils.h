// The toolkit's static service class: scene switching, clock and random numbers,
// numbered file names, string and path helpers, geometry and design/screen units,
// point and colour arrays, the click guard, bezier paths, device facts, the sound
// registry and music, and the few host requests the start-up makes. No instances;
// everything runs on the rendering thread and takes no locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

namespace platform {
class Ref;
class Node;
class Scene;
class TransitionScene;
class FiniteTimeAction;
class Value;
class ValueDict;
class Image;
class Texture2D;
class RenderTexture;
}  // namespace platform

// 0 centred (the letterbox margin once), 1 pinned to the start edge (no margin),
// 2 pinned to the end edge (the margin twice).
enum QZAlignment { QZAlignmentCenter = 0, QZAlignmentStart = 1, QZAlignmentEnd = 2 };

// Where an advertisement interstitial is shown: 1 app start-up (and the play button), 2 app resume.
using QZChartboostLocation = int;

// A member function of the object that waits for a host answer: (tag, value).
using SEL_QZHostCallback = void (platform::Ref::*)(int tag, const char* value);
#define qzhostcallback_selector(SELECTOR) static_cast<SEL_QZHostCallback>(&SELECTOR)

// A vector of separately allocated points; whoever owns the vector owns the points.
using QZPointList = std::vector<platform::Point*>;
// One curve of a bezier path: a place action, then one bezier segment per later index.
// The actions are autoreleased: chain them into a sequence (or retain them) this frame.
using QZBezierCurve = std::vector<platform::FiniteTimeAction*>;

class QZUtils {
public:
    QZUtils() = delete;

    // ---- scene switching
    // A fade through black of `duration` seconds; 0 replaces the running scene directly.
    static void showScene(platform::Scene* scene, float duration);
    static void showScene(platform::TransitionScene* transition);

    // ---- clock, calendar, random numbers
    static int64_t millisecond();          // the platform clock, in ms since the epoch
    static std::string getSystemYMDHMS();  // local "%Y%m%d%H%M%S"
    static std::string getSystemYMD();     // local "%Y%m%d"
    static void randomize();               // seeds the 48-bit generator with the time in seconds
    static int randomInt(int n);           // 0 … n−1; 0 when n is 0

    // ---- numbered file names; widths 1–9 pad with zeros, 0 not at all, ≥ 10 with spaces
    // `count` names prefix + (start + i) + ".png" in 100-byte buffers; free with deleteFileList.
    static char** createFileList(const char* prefix, int count, int start, int width);
    static void deleteFileList(char** list, int count);
    static std::string createFileName(const char* prefix, int number, int width,
                                      const char* extension = nullptr);  // null = ".png"
    static std::string createFileNameSuffix(const char* prefix, int first, int second, int width);
    static std::string& stringAddInt(std::string& text, int number, int width);  // in place
    static std::string stringAddInt(const char* text, int number, int width);
    // Removes the last `marker`…(last ".") of the file name: ('a/b_on.png', '_') → 'a/b.png'.
    static std::string removeFileSuffix(const char* file, const char* marker);
    // ('a/b_off.png', '_', 'on') → 'a/b_on.png'.
    static std::string addFileSuffix(const char* file, const char* marker, const char* value);
    static std::string addFileSuffix(const char* file, const char* marker, int value);
    static std::string getFilePath(const char* file);  // up to and including the last "/"
    static std::string getFileName(const char* file);  // after the last "/"
    static int getFileNameNo(const char* file);        // 'a/b/012.png' → 12; −1 without "/" or "."

    // ---- strings
    static bool replace(std::string& text, const char* from, const char* to);  // the first occurrence
    static std::string replace(const char* text, const char* from, const char* to);
    static bool replaceAll(std::string& text, const char* from, const char* to);
    static bool startWith(const std::string& text, const char* prefix);
    static bool startWith(const char* text, const char* prefix);
    // True when the FIRST occurrence of suffix ends the text ('a.png.png' does not end with ".png").
    static bool endWith(const std::string& text, const char* suffix);
    static bool endWith(const char* text, const char* suffix);
    static bool equals(const std::string& a, const char* b);
    static bool equals(const char* a, const char* b);
    // Any character of `separators` separates; runs count as one; a leading separator
    // gives one empty first token, trailing ones give none.
    static void split(const std::string& text, const char* separators, std::vector<std::string>& out);
    static void split(const char* text, const char* separators, std::vector<std::string>& out);
    // '{x,y}'; without a comma x and y stay as they are.
    static void parsePositionCString(const char* text, float& x, float& y);
    static void parsePositionString(const platform::Value* text, float& x, float& y);
    // 'r|g|b', each kept in its low 8 bits; black with fewer than two "|".
    static platform::Color3B parseColorString(const platform::Value* text);
    static platform::Color3B parseColorString(const char* text);
    static void parseIntString(const char* text, std::vector<int>& out);        // '3,14,7'
    static void vectorToArray(std::vector<std::string>& in, const char** out);  // out holds in.size()
    static void arrayToVector(const char** in, int n, std::vector<std::string>& out);
    // append: src after dst's elements; otherwise src in front of them, in order.
    static void vectorCopy(const std::vector<std::string>& src, std::vector<std::string>& dst, bool append);

    // ---- files and folders
    static bool fileExists(const char* path);  // resource search paths included
    // The writable folder followed by `sub`; a missing sub-folder is created (0755).
    static std::string getWritableFolderPath(const char* sub = nullptr);
    static std::string getCachesFolderPath(const char* sub = nullptr);
    static std::string getTemporaryFolderPath();  // the host's, ending with a separator
    static bool deleteFile(const char* path);
    static bool copyFile(const char* from, const char* to);
    // Appends folder + "/" + name for each file whose name ends with suffix.
    // sortMode 1 sorts all of out, 2 reverses all of out.
    static void getFolderFiles(const char* folder, std::vector<std::string>& out, const char* suffix,
                               int sortMode);
    // Folders under this prefix (the app's private storage) are listed here; others by the host.
    static void setPrivateFolderPrefix(const char* prefix);
    static const std::string& getPrivateFolderPrefix();

    // ---- geometry
    static float radianToDegree(float radian);
    static float degreeToRadian(float degree);
    static float twoPointRadian(const platform::Point* a, const platform::Point* b);
    static float twoPointRadianNormal(const platform::Point* a, const platform::Point* b);  // [0, 2π)
    static float subDegree(float a, float b);  // absolute angular difference, |a − b| < 540
    static void ccpAdd(platform::Point& a, const platform::Point& b);  // a += b
    static void zoomRect(platform::Rect& rect, float factor);          // about its centre
    static platform::Rect calculateAABBInWorld(platform::Node* node);
    static platform::Rect combineAABBInWorld(platform::Rect& rect, platform::Node* node);
    static platform::Rect combineAABBInWorld(platform::Node* first, ...);  // null-terminated
    // Moves the anchor without moving the node on screen (rotation not considered).
    static void setNodeAnchorPoint(platform::Node* node, const platform::Point& anchor);
    static bool isVisibleInParent(platform::Node* node);

    // ---- design points ↔ screen pixels, from the GL view's scale and viewport origin
    static int design2RuntimeX(int x, QZAlignment alignment);
    static int design2RuntimeY(int y, QZAlignment alignment);
    static int design2RuntimeW(int w);
    static int design2RuntimeH(int h);
    static float runtime2DesignW(int w);
    static float runtime2DesignH(int h);

    // ---- point lists and colour arrays
    static QZPointList* cloneCcpArray(const QZPointList* list);
    static void clearCcpArray(QZPointList* list);
    static void releaseCcpArray(QZPointList* list);  // clears and deletes; null is ignored
    static platform::Color3B** cloneColorArray(const platform::Color3B* colours, int n);
    static void deleteColorArray(platform::Color3B** array, int n);

    // ---- click guard: true when more than `interval` ms passed since the last click let through
    static bool canClick(const char* key, long interval);
    static bool canClick(long interval);  // key "_default_"

    // ---- bezier paths: one curve per entry of "curves"; empty (and a log line) on bad files
    static std::vector<QZBezierCurve> readBezierActionPlist(const char* file, float segmentDuration,
                                                            bool closed);
    static std::vector<QZBezierCurve> readBezierActionDict(const platform::ValueDict& dict,
                                                           float segmentDuration, bool closed);

    // ---- device facts, from the device type the host reports
    static std::string getDeviceType();
    static bool isIPhone5();
    static bool isSmallScreen();
    static bool isLowPerformanceDevice();
    static bool isIosLowPerformanceDevice();
    static bool isIosRetina() { return true; }
    static void resetDeviceFacts();  // forgets what the host said (tests)
    static int getDeviceOSVersion() { return 0; }

    // ---- sound effects: played by key (the file's base name)
    static void addEffect(const char* key, const char* file);
    static void addEffect(const char* file);
    static void addEffectOnce(const char* file);
    static int getEffectIndexByKey(const char* key);  // the first match; −1 when none
    static void releaseEffect(const char* file);
    static void clearEffect();
    static std::string effectKeyOfFile(const char* file);  // 'sound/camera.wav' → 'camera'
    static unsigned playEffect(const char* key, bool loop = false);
    static unsigned playEffectByIndex(int index, bool loop = false);
    static unsigned playEffectForce(const char* key, bool loop = false);
    static unsigned playEffectForceByIndex(int index, bool loop = false);
    static void stopEffect(unsigned id);
    static void stopAllEffect();
    static bool getIsEffectMute();
    static void setIsEffectMute(bool mute);

    // ---- background music: one looping track
    static void playBackgroundMusic(const char* file);
    static void stopBackgroundMusic();
    static void setIsBGMusicMute(bool mute);
    static bool getIsBGMusicMute();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static void pauseMusic();   // the app goes to the background
    static void resumeMusic();  // the app is back
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // On (the default): muting sets the volume to 0 and the sound runs on silently.
    static void setVolume0ToMute(bool on);
    static bool isVolume0ToMute();
    // The host's sound events: 54 pauses everything, 55 resumes, 76 restores the volumes.
    static void onHostPauseSound();
    static void onHostResumeSound();
    static void onHostRestoreVolume();
    // Back to the state at load (tests): empty registry, unread mutes, no music.
    static void resetSoundState();

    // ---- host requests
    static void callaction_void(int action, const char* argument);
    static std::string callaction_retstr(int action, const char* argument);
    static void start();
    static bool isStarted();
    static bool isFirstRunAfterInstall();
    static void setAdsDisabled(bool disabled);
    static bool isAdsDisabled();
    static void updateMoreGameData(const char* text, bool flag, const char* account);
    static void callRating(bool prompt, const char* title, const char* message, const char* storeAddress,
                           bool flag);
    static void checkRatingOnStartup(const char* title, const char* message, const char* storeAddress,
                                     bool flag);
    static void prepareAdsFullScreen(const char* adUnit);
    // Back to the state at load (tests): not started, empty device caches.
    static void resetHostState();

    // ---- the bridge: a request whose answer comes back later through the pending callback
    // Installs (target, callback) as the waiting object, even a null one, then asks the host.
    static void callaction_void_callback(int action, int tag, const char* argument, platform::Ref* target,
                                         SEL_QZHostCallback callback);
    // The host's answers and events enter here (the native callback entry and the desktop
    // host both lead here): texture purge, notifications, sound events, then delivery.
    static void cppcallback(int tag, const char* value, int action);
    static std::string javaActionRetString(int action);  // the library has no strings to give: ""
    // Makes the two functions above the program's host receiver (start() does it too).
    static void installHostReceiver();

    // ---- advertising
    static void showAds(const char* adUnit, char type, int x, int y, int width, int height, QZAlignment alignment,
                        const platform::Point& offset);
    static void hideAds();
    static bool isAdsVisible();
    static bool isAdsReallyVisible();
    static platform::Size getAdsSize(char type);  // in design points; zero when the answer is not '{w,h}'
    static void showAdsFullScreen();
    static void showChartboost(QZChartboostLocation location);
    static void showChartboost(int every, bool force, bool force2, QZChartboostLocation location);
    static void showChartboostOnAppStartup(bool skip, bool force, bool force2, int every);
    static void showChartboostOnAppResume(bool force, bool force2, int every);
    static void showChartboostOnPlayButton(bool first, bool force, bool force2, int every);

    // ---- more games
    static void showMoreGameButton(int x, int y, int width, int height, const char* account,
                                   const char* storeAddress, QZAlignment alignment, char type);
    static void hideMoreGameButton();
    static void setMoreGameFolder(const char* path);
    static void showMoreGameDialog(const char* account, const char* storeAddress);
    static bool isMoreGameEnabled();

    // ---- rating, messages and dialogs
    static void promptForRating(const char* title, const char* message, const char* storeAddress, bool flag);
    static void showMessage(const char* text);  // also removes any waiting object
    static void showMessageYesNo(const char* text, int tag, platform::Ref* target, SEL_QZHostCallback callback);
    static void showAwardDialog(const char* first, const char* second);
    static void showForParentDialog(const char* first, const char* second);
    static void showARCamera(int tag, const char* picture, bool f1, bool f2, bool f3, bool f4, platform::Ref* target,
                             SEL_QZHostCallback callback, bool f5, const char* extra);

    // ---- sharing and web
    static void openURL(const char* address);
    static void sendEMail(const char* to, const char* subject, const char* body, const char* attachment);
    static void facebookUploadPhoto(const char* picture, const char* message, const char* appId);
    static void _facebookUploadPhoto(const char* picture, const char* message, const char* appId);

    // ---- voice recording
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, platform::Ref* target,
                                   SEL_QZHostCallback callback);
    static void talkingStopRecord();
    static void talkingStartPlayLast(float a, int tag, platform::Ref* target, SEL_QZHostCallback callback);
    static void talkingStopPlaying(bool flag);

    // ---- local notifications and analytics
    static void addLocalNotification(const char* text, float seconds, bool flag, const char* extra);
    static void clearAllLocalNotifications();
    static void umengEvent(const char* event, ...);  // attribute strings, then nullptr
    static void umengEvent0(const char* event);
    static void umengEvent1(const char* event, const char* attribute);

    // ---- host facts
    static bool backPressed();  // true when the host consumed the back key
    static bool isNetworkAvailable();
    static std::string getPlatformStoreName();  // cached once the host names one

    // ---- screen capture and photo saving
    // One last capture for the whole process: an image in memory (its texture cached under
    // "_K_QZ_SC") or a file name (its texture cached under the file's full path).
    // Draws node and its children into a new image; a zero-width area means the visible
    // rectangle. toScreenPixels scales by the GL view's factors. Null on failure, and then no
    // capture is held (an older picture is never left to be saved in its place).
    static platform::Texture2D* captureScreen(platform::Node* node, const platform::Rect& area,
                                              bool toScreenPixels);
    static platform::Texture2D* captureScreen(platform::Node* node, bool toScreenPixels);
    // The render texture's content, top row first; the render texture stays the caller's.
    static platform::Texture2D* captureScreenFromRender(platform::RenderTexture* render);
    static platform::Texture2D* captureScreenFromFile(const char* file);
    static void releaseLastScreenShot();
    static platform::Texture2D* getLastScreenShotTexture();
    static platform::Image* getLastScreenShotImage();
    // Writes the last capture to path (".png" or ".jpg" by its extension); false when there is
    // none or the picture could not be written. The file is replaced whole or not at all.
    static bool saveLastScreenShot(const char* path, bool jpeg, bool unblend);
    // Into the host's temporary folder as "screenshot.jpg"/".png"; the path, or "" on failure.
    static std::string saveLastScreenShot(bool jpeg, bool unblend);
    // Into the folder the host names for the album (action 5), as album + local time stamp;
    // then the host registers it (action 17) and the child is told. False, and neither, when
    // nothing was saved.
    static bool saveLastScreenShotToSystemAlbum(const char* album, bool jpeg, bool unblend);
    static bool s_isCaptureScreen;  // true only while a node is drawn for a capture

    static std::vector<std::string> s_effectKeyVector;
    static std::vector<std::string> s_effectVector;
    static std::string s_currentBGMusic;
    static bool s_bgMusicChanged;
    static bool s_bgMusicIsPlaying;
    static float s_bgMusicVolume;
    static bool s_volume0Mute;
    static int s_bgMusicMute;  // −1 not read yet, 0 sound on, 1 muted
    static int s_effectMute;
    static bool s_adsDisabled;
};

// The toolkit's log lines: debug priority, tag "QZUtils", "function: message"
// or "function: label number".
void qzLog(const char* function, const char* message);
void qzLog(const char* function, const char* label, int number);
// A resource that is missing or broken (a layout): "function: resource: problem"
// under the tag "QZUtils", a warning the first time for each resource so a
// developer sees it, a debug line after that so the log does not fill up.
void qzWarnResourceOnce(const char* function, const std::string& resource, const std::string& problem);
void qzForgetResourceWarningsForTests();
