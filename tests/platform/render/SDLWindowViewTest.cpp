// The SDL window view on SDL's off-screen video driver (EGL on llvmpipe, no
// display needed): an ES 2.0 context that draws and reads back, and window input
// turned into the director's touches, keys and tilt.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/SDLWindowView.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/AppLifecycle.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;

namespace {

// Counts key callbacks. The dispatcher is given a plain pointer to it, so a test removes it before
// it goes out of scope.
struct Keys : KeypadDelegate {
    int back = 0, menu = 0;
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

struct Tilt : AccelerometerDelegate {
    std::vector<Acceleration> readings;
    void didAccelerate(const Acceleration& a) override { readings.push_back(a); }
};

// Gives each test a fresh window view installed in the director. The pool is a member, so it
// exists before SetUp runs and is drained after TearDown.
class SDLWindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = SDLWindowView::create("velmora test", 64, 48, false);
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // which is why it checks the view for null.
        if (!view_) GTEST_SKIP() << "no SDL video here";
        view_->retain();
        Director::getInstance()->setOpenGLView(view_);
    }
    void TearDown() override {
        // The director was handed the view, so it is reset while the view is still alive.
        Director::resetForTests();
        if (view_) view_->release();
    }
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their coordinates in different members of the SDL_Event
        // union, so the type decides which one is filled. A device number of 0 keeps the event
        // distinct from SDL_TOUCH_MOUSEID.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = 0;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = 0;
        }
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    AutoreleasePool pool_;
    SDLWindowView* view_ = nullptr;
};

}  // namespace

TEST_F(SDLWindowViewTest, DrawsWithAnES2ContextAndReadsTheFrameBack) {
    EXPECT_TRUE(view_->isOpenGLReady());
    EXPECT_EQ(view_->getFrameSize(), Size(64, 48));
    GLRenderer renderer(view_);
    renderer.setClearColor(Color4F(1, 0, 0, 1));
    renderer.beginFrame();
    renderer.endFrame();
    // Nothing is drawn between beginFrame and endFrame, so the red comes from the clear alone. The
    // frame is read before the swap because a back buffer's content is undefined after it.
    Image* frame = view_->readFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 64);
    EXPECT_EQ(frame->getPixel(5, 5), Color4B(255, 0, 0, 255));
    view_->swapBuffers();
}

TEST_F(SDLWindowViewTest, TheMouseIsOneFingerAndCtrlAddsAMirroredOne) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    view_->handleEvent(&down);
    EXPECT_EQ(touches->activeTouchCount(), 1u);
    SDL_Event move = mouse(SDL_MOUSEMOTION, 20, 12);
    view_->handleEvent(&move);
    SDL_Event up = mouse(SDL_MOUSEBUTTONUP, 20, 12);
    view_->handleEvent(&up);
    EXPECT_EQ(touches->activeTouchCount(), 0u);

    // A mouse button event carries no modifiers, so Ctrl is set in SDL's global state. Setting it
    // back to none below also keeps it from leaking into later tests.
    SDL_SetModState(KMOD_LCTRL);
    view_->handleEvent(&down);
    EXPECT_EQ(touches->activeTouchCount(), 2u);
    SDL_SetModState(KMOD_NONE);  // letting go of Ctrl mid-drag keeps the pair
    view_->handleEvent(&up);
    EXPECT_EQ(touches->activeTouchCount(), 0u);

    SDL_Event touchMouse = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    touchMouse.button.which = SDL_TOUCH_MOUSEID;  // a touch screen's echo: not a second finger
    view_->handleEvent(&touchMouse);
    EXPECT_EQ(touches->activeTouchCount(), 0u);
}

TEST_F(SDLWindowViewTest, KeysBecomeBackMenuAndTilt) {
    Keys keys;
    Tilt tilt;
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&keys);
    Director::getInstance()->getAccelerometer()->addDelegate(&tilt);
    Director::getInstance()->getAccelerometer()->setAccelerometerInterval(0);
    // Escape and Backspace both count as back, F1 as menu: two and one.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_F1}) {
        SDL_Event e = key(SDL_KEYDOWN, k);
        view_->handleEvent(&e);
    }
    EXPECT_EQ(keys.back, 2);
    EXPECT_EQ(keys.menu, 1);
    SDL_Event left = key(SDL_KEYDOWN, SDLK_LEFT);
    view_->handleEvent(&left);
    view_->handleEvent(&left);  // held: no new reading
    SDL_Event leftUp = key(SDL_KEYUP, SDLK_LEFT);
    view_->handleEvent(&leftUp);
    // One reading for the press, with x below 0, and one for the release, with x back at 0; the
    // repeated press adds none.
    ASSERT_EQ(tilt.readings.size(), 2u);
    EXPECT_LT(tilt.readings[0].x, 0);
    EXPECT_EQ(tilt.readings[1].x, 0);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keys);
    Director::getInstance()->getAccelerometer()->removeDelegate(&tilt);
}

TEST_F(SDLWindowViewTest, ClosingTheWindowEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's own queue, so this also covers pollEvents, where the other tests call
    // handleEvent directly.
    SDL_PushEvent(&quit);
    view_->pollEvents();
    EXPECT_TRUE(view_->isCloseRequested());
    // The view only records the request; the director ends the run when it next steps a frame.
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

namespace {
int s_toBackground = 0, s_toForeground = 0;
}  // namespace

TEST_F(SDLWindowViewTest, MinimisedOrUnfocusedIsOneAbsence) {
    // The counters live at namespace scope because the handlers capture nothing, so they keep
    // their values if the test is repeated in one process.
    s_toBackground = s_toForeground = 0;
    AppLifecycle::setHandlers([] { ++s_toBackground; }, [] { ++s_toForeground; });
    auto window = [this](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = view_->getWindowId();
        e.window.event = event;
        view_->handleEvent(&e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    // Losing focus and then being minimised must count once. On the way back the total after both
    // events is checked, not which of the two brings the app to the foreground.
    EXPECT_EQ(s_toBackground, 1);
    EXPECT_TRUE(AppLifecycle::isInBackground());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(s_toForeground, 1);
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // a second absence
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(s_toBackground, 2);
    EXPECT_EQ(s_toForeground, 2);
    // The handlers are shared by the whole process and would otherwise still be called in later
    // tests.
    AppLifecycle::resetForTests();
}
