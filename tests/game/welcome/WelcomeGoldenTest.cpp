// The title scene drawn on real GL: the fairground with its scenery, the popped-in
// play button and the corner buttons, before play, after the wheel has turned and
// with the information dialog open.
#include "WelcomeFixture.h"

#include "RenderTestSupport.h"
#include "game/Welcome.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace welcometest {
namespace {

class WelcomeGoldenTest : public WelcomeFixture {
protected:
    void SetUp() override {
        REQUIRE_GL();
        WelcomeFixture::SetUp();
    }
    Image* shot() {
        Scene* running = director()->getRunningScene();
        running->setScale(0.25f);
        running->setAnchorPoint(Point(0, 0));
        running->setPosition(0, 0);
        Image* image = rendertest::renderToImage(running, 192, 256, Color4F(0, 0, 0, 1));
        running->setScale(1.0f);
        return image;
    }
};

TEST_F(WelcomeGoldenTest, TheTitleScreenBeforeAndAfterPlay) {
    run(1.0f);  // the play button has popped in and its top is at full size
    Image* intro = shot();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(intro, "welcome/intro", 6));
    pressPlayAndWait();
    Image* turning = shot();
    ASSERT_NE(turning, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(turning, "welcome/turning", 6));
}

// The open information dialog dims the whole scene, the grass and the corner buttons too.
TEST_F(WelcomeGoldenTest, TheInformationDialogOverADimmedScene) {
    run(1.0f);
    tapNode(welcome_->getButtonBar()->getItemByTag(Welcome::kInfoTag));
    run(1.0f);  // popped in
    Image* dialog = shot();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(dialog, "welcome/dialog", 6));
}

}  // namespace
}  // namespace welcometest
