// The velmora page. It plays the host's part as the desktop program does: it takes
// the page's canvas as the surface, hands it to the game library, answers the
// library's requests as a browser can, and runs a frame each time the browser asks
// for one, on the wall clock.
// With "?steps=manual" in the address the page runs no frames of its own: it waits
// for the page's script to call velmora_web_step(n), which advances exactly n fixed
// 1/60 s steps on the manual clock, as `velmora --headless` does. Tests drive it so
// to compare its frames with the desktop build's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "app/AppEntry.h"
#include "host/web/WebHost.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostChannel.h"
#include "platform/render/GLView.h"
#include "platform/render/RenderHost.h"
#include "platform/runtime/Director.h"

namespace {
using namespace platform;

constexpr int64_t kStepMicros = 16667;  // as the headless program's steps
constexpr const char* kResourceRoot = "/assets";    // the preloaded pack
constexpr const char* kWritable = "/velmora-data";  // kept in the browser's storage by the page

struct Page {
    std::unique_ptr<web::WebHost> host;
    std::unique_ptr<ScopedHostChannel> channel;
    std::unique_ptr<RenderHost> render;
    bool manual = false;
    bool firstFrameReported = false;
};
Page page;

// clang-format off
EM_JS(int, velmora_web_manual_steps, (), {
    return new URLSearchParams(window.location.search).get('steps') === 'manual' ? 1 : 0;
});

// The page's script hears of the first frame (and how long after the page began it came).
EM_JS(void, velmora_web_first_frame, (), {
    Module.velmoraFirstFrame = performance.now();
    if (Module.onVelmoraFirstFrame) Module.onVelmoraFirstFrame(Module.velmoraFirstFrame);
});
// clang-format on

void afterFrame() {
    if (page.firstFrameReported) return;
    page.firstFrameReported = true;
    velmora_web_first_frame();
}

void frame() {
    page.render->pollEvents();
    page.host->deliverAnswers();
    Director::getInstance()->mainLoop();
    page.render->present();
    afterFrame();
}
}  // namespace

extern "C" {
// Advances `count` fixed steps (manual stepping only); answers the frames run in all.
EMSCRIPTEN_KEEPALIVE double velmora_web_step(int count) {
    Director* director = Director::getInstance();
    if (!page.manual || !page.render) return -1;
    const float dt = static_cast<float>(kStepMicros / 1e6);
    for (int i = 0; i < count && !director->isEnded(); ++i) {
        page.render->pollEvents();
        page.host->deliverAnswers();
        Clock::advanceMicros(kStepMicros);
        if (director->isAnimating()) director->stepFrame(dt);
        afterFrame();
    }
    return static_cast<double>(director->getTotalFrames());
}
}

int main() {
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(kResourceRoot);
    files->setWritablePath(kWritable);
    page.manual = velmora_web_manual_steps() != 0;
    if (page.manual) Clock::useManual(0);

    page.render = RenderHost::createWindow("Velmora", 0, 0);
    if (!page.render) {
        logPrintf(LogPriority::Error, "velmora", "this browser gives the page no WebGL: the game cannot start");
        return 1;
    }
    page.host.reset(new web::WebHost());
    page.channel.reset(new ScopedHostChannel(page.host.get()));

    // The library takes the view itself when it sees its first surface.
    GLView* view = page.render->getView();
    Director::getInstance()->setOpenGLView(nullptr);
    setHostGLView(view);
    const Size size = view->getFrameSize();
    velmoraRenderSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));

    if (!page.manual) emscripten_set_main_loop(frame, 0, 0);  // at the browser's refresh rate
    return 0;
}
