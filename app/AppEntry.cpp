/*
 * Tells a first launch from a lost surface by whether the director already has a GL view. The
 * host's view and restorer sit in two file-level variables, so a setter matters only if it runs
 * before the surface call that reads them. Warm-up installs the opening scene first, because the
 * prefetch does nothing while no scene factory is set.
 */
#include "app/AppEntry.h"

#include "app/GameApplication.h"
#include "app/Splash.h"
#include "platform/base/Ref.h"
#include "platform/render/GLContextRestore.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/NotificationCenter.h"
#include "toolkit/QZUtils.h"

namespace {
platform::GLView* s_hostView = nullptr;  // retained
SurfaceRestorer s_restorer = nullptr;
}  // namespace

void setHostGLView(platform::GLView* view) {
    platform::assignRetained(s_hostView, view);
}

void setSurfaceRestorer(SurfaceRestorer restorer) {
    s_restorer = restorer;
}

void resetAppEntryForTests() {
    platform::releaseAndNull(s_hostView);
    s_restorer = nullptr;
}

extern "C" void velmoraWarmUp() {
    GameApplication::installOpeningScene();
    Splash::prefetchNextScenePictures();
}

extern "C" void velmoraRenderSurfaceCreated(int widthPixels, int heightPixels) {
    // Returns before anything is made or restored, and without action 14: a 0 × 800 surface ends
    // here.
    if (widthPixels <= 0 || heightPixels <= 0) {
        qzLog("velmoraRenderSurfaceCreated", "surface without pixels, ignored; width", widthPixels);
        return;
    }
    platform::Director* director = platform::Director::getInstance();
    if (!director->getOpenGLView()) {
        platform::GLView* view = s_hostView;
        if (!view) {
            view = platform::GLView::createWithoutSurface(static_cast<float>(widthPixels),
                                                          static_cast<float>(heightPixels));
            // Kept like a view from the host, so resetAppEntryForTests releases it too.
            setHostGLView(view);
        }
        view->setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
        // The first run puts the view into the director, which sends the next surface call down
        // the restore branch.
        GameApplication::create(view)->run();
    } else {
        // A lost surface: the GL objects of the old context are rebuilt before anyone hears of it.
        if (s_restorer)
            s_restorer();
        else
            platform::restoreGLResources();
        platform::NotificationCenter::getInstance()->postNotification(kComeToForegroundNotification);
    }
    QZUtils::callaction_void(14, "");
}
