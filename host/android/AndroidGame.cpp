// The native side of velmora.android.VelmoraGame: what an Android activity calls to
// run the game on its GL surface. The calls only translate JNI types and hand over to
// the start-up, the director and its dispatchers; every call but setFolders must come
// from the GL thread (the thread of the last surface creation) and is refused with a
// log line otherwise, so a host that slips cannot race the game.
#include <jni.h>

#include <memory>
#include <thread>
#include <vector>

#include "app/AppEntry.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/HostSurfaceView.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"

namespace {
using platform::Director;

constexpr double kStandardGravity = 9.80665;  // m/s² in one g
// A call with more fingers than this is dropped whole rather than cut down to the first ten.
constexpr jsize kMostFingers = 10;

// Null until the first valid surface, so it also marks whether the game has started: setFolders is
// accepted only while it is null, and the calls that go through onGlThread only once it is set.
// Nothing here gives it up again, and later surfaces reuse the same view.
platform::HostSurfaceView* s_view = nullptr;  // retained
// Owns the renderer, while the director is handed only the raw pointer. It must therefore stay
// alive as long as the director may draw, which is why it is kept at file level and never replaced
// once made.
std::unique_ptr<platform::GLRenderer> s_renderer;
// Written on each surface creation with a valid size, so when the host starts a new GL thread the
// right to call moves to that thread and the old one is refused.
std::thread::id s_glThread;

// Gate for the entry points that touch the running game. A true answer also promises that s_view
// is not null, which onSurfaceChanged relies on when it uses the view without a test of its own.
// The entry name serves only the log line.
bool onGlThread(const char* entry) {
    if (!s_view) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora", "%s before the first surface; ignored", entry);
        return false;
    }
    if (std::this_thread::get_id() != s_glThread) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora", "%s off the GL thread; ignored", entry);
        return false;
    }
    return true;
}

std::string text(JNIEnv* env, jstring value) { return platform::JniHelper::jstringToString(env, value); }

// Java arrays of equal length, at most kMostFingers, to plain vectors.
bool readFingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<int>& outIds,
                 std::vector<float>& outXs, std::vector<float>& outYs) {
    // A missing array drops the touch without a log line, and it has to be caught before
    // GetArrayLength, which must not be given null.
    if (!ids || !xs || !ys) return false;
    jsize n = env->GetArrayLength(ids);
    // Everything is checked before anything is copied: once the three lengths agree, the region
    // copies below cannot run past the end of a shorter array. Two ids with three x positions are
    // refused, and so are eleven fingers or none.
    if (n <= 0 || n > kMostFingers || env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora", "touches with %d ids and unequal or too many "
                            "positions; ignored", static_cast<int>(n));
        return false;
    }
    // The ids go through a jint buffer because jint need not be the same type as int on each
    // platform; the positions can be copied straight into the caller's vectors.
    std::vector<jint> rawIds(static_cast<size_t>(n));
    outXs.resize(static_cast<size_t>(n));
    outYs.resize(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, rawIds.data());
    env->GetFloatArrayRegion(xs, 0, n, outXs.data());
    env->GetFloatArrayRegion(ys, 0, n, outYs.data());
    // A Java exception left pending would spoil the JNI calls that follow, so it is cleared here
    // and the touch given up. The position vectors may already be resized by then, so the caller
    // must use the outputs only after a true result.
    if (platform::JniHelper::clearException(env, "touch arrays")) return false;
    outIds.assign(rawIds.begin(), rawIds.end());
    return true;
}

// Shared body of the four touch entries, which differ only in the phase and the name they pass.
// The thread is checked before the arrays are read, so a refused call costs no copying. The
// dispatcher gets pointers into vectors local to this call, which are gone once it returns.
void touches(JNIEnv* env, const char* entry, platform::TouchPhase phase, jintArray ids, jfloatArray xs,
             jfloatArray ys) {
    if (!onGlThread(entry)) return;
    std::vector<int> fingerIds;
    std::vector<float> fingerXs, fingerYs;
    if (!readFingers(env, ids, xs, ys, fingerIds, fingerXs, fingerYs)) return;
    platform::TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    const int n = static_cast<int>(fingerIds.size());
    switch (phase) {
        case platform::TouchPhase::Began:
            dispatcher->handleTouchesBegin(n, fingerIds.data(), fingerXs.data(), fingerYs.data());
            break;
        case platform::TouchPhase::Moved:
            dispatcher->handleTouchesMove(n, fingerIds.data(), fingerXs.data(), fingerYs.data());
            break;
        case platform::TouchPhase::Ended:
            dispatcher->handleTouchesEnd(n, fingerIds.data(), fingerXs.data(), fingerYs.data());
            break;
        case platform::TouchPhase::Cancelled:
            dispatcher->handleTouchesCancel(n, fingerIds.data(), fingerXs.data(), fingerYs.data());
            break;
    }
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_setFolders(JNIEnv* env, jclass, jstring resources,
                                                                   jstring writable) {
    // There is no GL thread to compare with this early, so the view alone decides: folders can be
    // set, and set again, until the first surface has been created.
    if (s_view) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora", "setFolders after the first surface; ignored");
        return;
    }
    platform::FileUtils* files = platform::FileUtils::getInstance();
    files->setResourceRoot(text(env, resources));
    files->setWritablePath(text(env, writable));
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onSurfaceCreated(JNIEnv*, jclass, jint width,
                                                                         jint height) {
    // Returns before s_glThread and the view are touched, so a creation with an empty size leaves
    // a running game and its thread as they were.
    if (width <= 0 || height <= 0) {
        velmoraRenderSurfaceCreated(width, height);  // says why it is ignored
        return;
    }
    // The thread that creates the surface is the GL thread from now on.
    s_glThread = std::this_thread::get_id();
    // First surface only. The order matters: the view learns of its context before the renderer is
    // built on it, and the director has its renderer and the host its view before the start-up
    // call at the end.
    if (!s_view) {
        platform::assignRetained(s_view, platform::HostSurfaceView::create(static_cast<float>(width),
                                                                           static_cast<float>(height)));
        s_view->contextReady();
        s_renderer = std::make_unique<platform::GLRenderer>(s_view);
        Director::getInstance()->setRenderer(s_renderer.get());
        setHostGLView(s_view);
    } else {
        // A later surface may come with a new GL context, since Android can drop the old one along
        // with its surface. View, renderer and director links are kept; the view is told about the
        // context first and then about the size, which may differ after a rotation.
        s_view->contextReady();
        s_view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }
    // Runs for the first surface and for later ones alike, after the view is ready in both cases.
    velmoraRenderSurfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                         jint height) {
    if (!onGlThread("onSurfaceChanged")) return;
    // An empty size is skipped and the last good one stays: after 1080 by 1920, a change to 0 by 0
    // leaves the frame at 1080 by 1920.
    if (width <= 0 || height <= 0) return;
    s_view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onDrawFrame(JNIEnv*, jclass) {
    if (!onGlThread("onDrawFrame")) return;
    // Each call runs the director's loop once, so the pace of the game is set by how often the
    // host asks for a frame.
    Director::getInstance()->mainLoop();
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onTouchesBegin(JNIEnv* env, jclass, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys) {
    touches(env, "onTouchesBegin", platform::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                      jfloatArray xs, jfloatArray ys) {
    touches(env, "onTouchesMove", platform::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onTouchesEnd(JNIEnv* env, jclass, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    touches(env, "onTouchesEnd", platform::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                        jfloatArray xs, jfloatArray ys) {
    touches(env, "onTouchesCancel", platform::TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT jboolean JNICALL Java_velmora_android_VelmoraGame_onBackPressed(JNIEnv*, jclass) {
    // JNI_FALSE has two meanings for the Java side: the call was refused here, or the dispatcher
    // did not report the key as handled.
    if (!onGlThread("onBackPressed")) return JNI_FALSE;
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(platform::KeypadKey::Back) ? JNI_TRUE
                                                                                                  : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onMenuPressed(JNIEnv*, jclass) {
    if (!onGlThread("onMenuPressed")) return;
    // Unlike the back key, the result is dropped, so the host does not learn whether the game used
    // the key.
    Director::getInstance()->getKeypadDispatcher()->dispatchKey(platform::KeypadKey::Menu);
}

// Each axis is negated and divided by one g: a reading of 4.903325 on x becomes -0.5. The time
// goes from nanoseconds to seconds, and dividing by a double keeps the fraction, so 2500000000
// becomes 2.5.
JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onAccelerometer(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                        jfloat z, jlong timestampNanos) {
    if (!onGlThread("onAccelerometer")) return;
    // The sensor reports which way is up in m/s²; the game wants the pull in g, as the
    // desktop's arrow keys give it (lying face up: z = -1).
    Director::getInstance()->getAccelerometer()->update(-x / kStandardGravity, -y / kStandardGravity,
                                                        -z / kStandardGravity, timestampNanos / 1e9);
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onPause(JNIEnv*, jclass) {
    if (!onGlThread("onPause")) return;
    platform::AppLifecycle::enterBackground();
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_onResume(JNIEnv*, jclass) {
    // A resume that comes before the first surface is dropped here, so the foreground notice only
    // reaches a game that has been started.
    if (!onGlThread("onResume")) return;
    platform::AppLifecycle::enterForeground();
}

// Needs no surface, so a host can fix the clock first and have the start-up itself run on the
// chosen time.
JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_useFixedClock(JNIEnv*, jclass, jlong startMillis) {
    platform::Clock::useManual(static_cast<int64_t>(startMillis));
}

JNIEXPORT void JNICALL Java_velmora_android_VelmoraGame_advanceClock(JNIEnv*, jclass, jlong micros) {
    // Time can only be pushed forward by hand after useFixedClock. Mind the units: the start is
    // given in milliseconds but the steps in microseconds, so one frame at 60 per second is about
    // 16667.
    if (!platform::Clock::isManual()) {
        platform::logPrintf(platform::LogPriority::Warn, "velmora", "advanceClock without a fixed clock; ignored");
        return;
    }
    platform::Clock::advanceMicros(static_cast<int64_t>(micros));
}

}  // extern "C"
