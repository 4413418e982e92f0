// The groomed pet on real GL: cut short at the sides, curled and dyed; and the pet
// wet under the shower, the water still running.
#include "ToolsFixture.h"

#include "RenderTestSupport.h"
#include "game/Haircut.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace toolstest {
namespace {

using ToolGoldenTest = ToolsFixture;

TEST_F(ToolGoldenTest, AGroomedPet) {
    selectTool(Haircut::kToolScissors);
    for (float y : {0.3f, 0.7f})
        stroke(acrossHair(5, y));
    selectTool(Haircut::kToolPerm);
    stroke(acrossHair(6, 0.5f));
    selectTool(17);  // the eighth dye
    for (float y : {0.35f, 0.5f, 0.65f})
        stroke(acrossHair(6, y));
    run(3.0f);  // pieces and powder have fallen away, the dye spray is gone
    Image* shot = shotOfPet();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "tools/groomed", 8));
}

TEST_F(ToolGoldenTest, AWetPetUnderTheShower) {
    showPage(0);
    Touch* t = dragFromItem(item(0, "shower_001"), 0, 60);
    for (int pass = 0; pass < 4; ++pass)
        for (const Point& p : acrossHair(10, 0.5f)) {
            touches_.move(t, p.x + 50, p.y + 100);
            step(1.0f / 60);
        }
    const std::vector<Point> across = acrossHair(10, 0.5f);
    const Point middle = across[across.size() / 2];
    touches_.move(t, middle.x + 23, middle.y + 60);  // the water falls on the crown
    run(0.5f);
    EXPECT_GT(salon_->getShowerParticles()->getParticleCount(), 20u);
    Image* shot = shotOfPet();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(rendertest::matchesGolden(shot, "tools/shower", 8));
    touches_.up(t);
    step(1.0f / 60);
}

}  // namespace
}  // namespace toolstest
