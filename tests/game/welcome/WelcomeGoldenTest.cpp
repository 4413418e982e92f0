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
    Image* shot() { return rendertest::quarterShot(director()->getRunningScene()); }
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
