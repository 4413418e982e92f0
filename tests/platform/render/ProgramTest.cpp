// The drawing set-up of the program: the demo scene runs on headless GL for a
// number of fixed frames without a single warning, and the velmora program
// writes its last frame as a PNG of the frame size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/RenderHost.h"
#include "platform/render/nodes/DemoScene.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TransitionScene.h"
#include "platform/scene/Scene.h"

// POSIX leaves the declaration of this variable to the program; it is passed on so that the child
// inherits the test's environment.
extern char** environ;

using namespace platform;

namespace {

// Runs the program with these arguments (no shell) and answers its exit status.
int runProgram(const std::vector<std::string>& args) {
    // The answer -1 stands for no program path, a failed start or wait, and an end by signal. It
    // cannot be confused with a real exit status, which lies in 0..255.
    const char* program = std::getenv("VELMORA_PROGRAM");
    if (!program) return -1;
    // The pointers borrow the strings in args, which must stay unchanged until the spawn. The
    // program's path comes first as argv[0], and the list must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of -1, so anything but 0 is a failure. The path
    // is used as given, without a search through PATH.
    if (posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Samples every seventh pixel both ways, 14 * 19 = 266 for a 96 by 128 picture, so the count is a
// lower bound. Alpha is left out of the packed value: two samples differing only there count as
// one colour.
size_t distinctColours(Image* image) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < image->getHeight(); y += 7)
        for (int x = 0; x < image->getWidth(); x += 7) {
            Color4B c = image->getPixel(x, y);
            uint32_t v = c.r | (c.g << 8) | (c.b << 16);
            bool found = false;
            for (uint32_t s : seen)
                found = found || s == v;
            if (!found) seen.push_back(v);
        }
    return seen.size();
}

}  // namespace

TEST(DemoScene, RunsSixtyFramesWithoutAWarningAndDraws) {
    std::unique_ptr<RenderHost> host = RenderHost::createHeadless(96, 128);
    if (!host) GTEST_SKIP() << "no headless GL";
    // Capturing starts once the host exists and lasts beyond its end, so messages from tearing
    // down count too, but those from creating it do not.
    ScopedLogCapture log;
    {
        AutoreleasePool pool;
        // 768 by 1024 onto 96 by 128 is one eighth both ways, so filling the frame without borders
        // crops nothing.
        host->getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        Director* director = Director::getInstance();
        Scene* demo = createDemoScene(Size(768, 1024));
        ASSERT_NE(demo, nullptr);
        director->runWithScene(demo);
        for (int f = 0; f < 60; ++f) {
            director->stepFrame(1.0f / 60);
            host->present();
        }
        // The lower bound catches a scene that draws nothing at all, the upper one a batch that
        // has fallen apart into single draws.
        EXPECT_GT(host->getRenderer()->getDrawCallCount(), 0u);
        EXPECT_LE(host->getRenderer()->getDrawCallCount(), 12u) << "the bubbles go in one batch";
        std::string shot = testing::TempDir() + "velmora-demo.png";
        ASSERT_TRUE(host->saveScreenshot(shot));
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), 96);
        EXPECT_EQ(image->getHeight(), 128);
        // A blank or single-coloured frame would have the right size too; the colour count tells
        // them apart.
        EXPECT_GT(distinctColours(image), 20u);
        std::remove(shot.c_str());
    }
    // The pool has already drained at the brace above, then the director is reset, and the host
    // goes last, so GL is still there while scene objects are let go.
    Director::resetForTests();
    host.reset();
    for (const LogLine& line : log->lines())
        EXPECT_LT(line.priority, LogPriority::Warn) << line.tag << ": " << line.text;
}

// A fade between two scenes goes through black: dark at the midpoint, the new
// scene's colour at the end.
TEST(DemoScene, FadeTransitionDrawsThroughBlack) {
    std::unique_ptr<RenderHost> host = RenderHost::createHeadless(32, 32);
    if (!host) GTEST_SKIP() << "no headless GL";
    {
        AutoreleasePool pool;
        host->getView()->setDesignResolutionSize(32, 32, ResolutionPolicy::NoBorder);
        Director* director = Director::getInstance();
        Scene* white = Scene::create();
        white->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 32, 32));
        Scene* red = Scene::create();
        red->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 32));
        red->retain();  // each frame drains the pool it was made in
        director->runWithScene(white);
        director->stepFrame(1.0f / 60);
        director->replaceScene(TransitionFade::create(0.5f, red));
        // The extra reference is given back only after the transition has been created and handed
        // to the director, so the scene lives through the frames before that.
        red->release();
        // Reads the middle pixel by way of a screenshot file. Its own pool frees the image on each
        // call, and the colour is returned by value, so nothing refers to the image afterwards.
        auto centre = [&host]() {
            AutoreleasePool inner;
            std::string shot = testing::TempDir() + "velmora-fade.png";
            host->saveScreenshot(shot);
            Image* image = Image::create();
            image->initWithImageFile(shot);
            std::remove(shot.c_str());
            return image->getPixel(16, 16);
        };
        // Half a second is 30 frames; 16 frames are about 0.27 s, just past the midpoint at 0.25
        // s.
        for (int f = 0; f < 16; ++f)
            director->stepFrame(1.0f / 60);  // about the midpoint
        Color4B mid = centre();
        // Both scenes have red at 255, so a low red can only come from the fade; a low green also
        // rules out the white scene showing through.
        EXPECT_LT(mid.r, 60);
        EXPECT_LT(mid.g, 60);
        // That makes 46 frames, about 0.77 s, well after the fade has ended, so the colour can be
        // compared exactly.
        for (int f = 0; f < 30; ++f)
            director->stepFrame(1.0f / 60);
        EXPECT_EQ(centre(), Color4B(255, 0, 0, 255));
    }
    Director::resetForTests();
    host.reset();
}

TEST(Program, HeadlessRunWritesTheLastFrameAtTheFrameSize) {
    // Skipping here keeps a missing path from appearing as a failed run, since runProgram would
    // answer -1.
    if (!std::getenv("VELMORA_PROGRAM")) GTEST_SKIP() << "program path not given";
    struct Case {
        // The first case adds no options and so checks the default size; the second sets the size
        // and names the scene.
        std::vector<std::string> extra;
        int w, h;
    } cases[] = {{{}, 768, 1024}, {{"--size", "200x120", "--scene", "demo"}, 200, 120}};
    for (const Case& c : cases) {
        // Named by process: other builds on the machine run this test at the same time.
        std::string shot = testing::TempDir() + "velmora-program-" + std::to_string(getpid()) + ".png";
        // A file left by an earlier run must not pass for this run's output.
        std::remove(shot.c_str());
        std::vector<std::string> args = {"--headless", "--frames", "3", "--screenshot", shot};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(runProgram(args), 0);
        AutoreleasePool pool;
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), c.w);
        EXPECT_EQ(image->getHeight(), c.h);
        std::remove(shot.c_str());
    }
    // The exit statuses are told apart: 2 for a size that cannot be used, 1 when the run is
    // accepted but the screenshot cannot be written.
    EXPECT_EQ(runProgram({"--headless", "--size", "0x5"}), 2);
    EXPECT_EQ(runProgram({"--headless", "--frames", "1", "--screenshot", "/nonexistent/dir/x.png"}), 1);
}
