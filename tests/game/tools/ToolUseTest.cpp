// Every tool used on the pet: what it changed on the tufts, which sound it started and
// how the pet reacted, then the edge cases of combing, the scissors line, the sound
// gaps and the tinted dye.
#include "ToolsFixture.h"

#include <functional>

#include "game/Hair.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "paint/QZCanvas.h"
#include "platform/base/Clock.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Touch.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace toolstest {
namespace {

// Adds the strokes the table needs. selectTool is protected in the fixture, and the table's
// lambdas reach it through a ToolUseTest reference, so it has to be made public here along with
// the helpers.
class ToolUseTest : public ToolsFixture {
public:
    using ToolsFixture::selectTool;
    // The stroke of a tool: across the hair, or held on it for a while.
    void use(int tool) {
        // The drier is held in place, then moved 40 points. The pet's animation is stored while
        // the finger is down because it is back to idle by the time the caller can look.
        if (tool == Haircut::kToolDrier) {
            const Point p = acrossHair(1000)[0];
            Touch* t = touches_.down(nextTouchId_++, p.x, p.y);
            run(0.2f);
            heldAnimation_ = animation();
            touches_.move(t, p.x + 40, p.y);
            run(0.2f);
            touches_.up(t);
            step(1.0f / 60);
            return;
        }
        // The comb ignores moves of less than 20 points, so it gets a spacing of 25 that makes
        // every move count; the towel shares it. The other tools are drawn at 6.
        const float spacing = tool == Haircut::kToolComb || tool == Haircut::kToolTowel ? 25 : 6;
        stroke(acrossHair(spacing, 0.45f));
    }
    std::string heldAnimation_;  // the pet's animation while the drier blew
    // Four passes at 30% to 75% of the hair's height, 5 points apart. The restorer's case needs
    // this, as it can only show growth on hair that was cut first.
    void cutAll(int blade) {
        selectTool(blade);
        for (float y : {0.3f, 0.45f, 0.6f, 0.75f})
            stroke(acrossHair(5, y));
    }
};

// One tool's case: how to prepare the hair, what counts as a change on a single tuft, and the
// sound and reaction that should follow.
struct Use {
    int tool;
    std::function<void(ToolUseTest&)> before;
    // Called with the same tuft before and after the stroke. One tuft that satisfies it is enough
    // for the case.
    std::function<bool(const TuftState& was, const TuftState& now)> change;
    const char* sound;
    bool loops;
    const char* reaction;  // null: the tool makes the pet react in no way of its own
};

TEST_F(ToolUseTest, EachToolChangesTheTuftsSoundsAndMakesThePetReact) {
    const auto none = [](ToolUseTest&) {};
    const Use uses[] = {
        {1, none, [](auto& a, auto& b) { return a.rotation != b.rotation; }, "comb", false, "Smill"},
        {2,
         [](ToolUseTest& t) {
             // Washes first, so the hair carries bubbles for the drier to blow away.
             t.selectTool(30);
             t.use(30);
         },
         [](auto& a, auto& b) { return b.bubbles < a.bubbles || a.rotation != b.rotation; }, "dryer", true,
         "Hair drier"},
        {3, none, [](auto& a, auto& b) { return b.scaleX < a.scaleX || b.status != a.status; }, "forfex",
         false, nullptr},
        {4, none, [](auto& a, auto& b) { return b.scaleX < a.scaleX || b.status != a.status; }, "clipper",
         false, nullptr},
        {5, none, [](auto& a, auto& b) { return b.scaleX < a.scaleX || b.status != a.status; }, "razor",
         false, "Surprise"},
        {6, [](ToolUseTest& t) { t.cutAll(4); },
         [](auto& a, auto& b) { return b.status == 0 && (a.status != 0 || b.scaleX > a.scaleX); },
         "hair_restorer", false, "Smill"},
        {7, none, [](auto&, auto& b) { return b.curl == 1; }, "perm", false, "Very Happy"},
        {8, none, [](auto&, auto& b) { return b.curl == 2; }, "curlers", false, "Very Happy"},
        {9,
         [](ToolUseTest& t) {
             // Curls the hair first; the predicate wants a tuft that goes from some curl to none.
             t.selectTool(7);
             t.use(7);
         },
         [](auto& a, auto& b) { return a.curl != 0 && b.curl == 0; }, "hair_straightener", false, "Smill"},
        {13, none, [](auto&, auto& b) { return b.colorNo == 4; }, "hair_dye", true, "Surprise"},
        {30, none, [](auto& a, auto& b) { return b.bubbles > a.bubbles; }, "shampoo", false, "Well"},
        {32,
         [](ToolUseTest& t) {
             // The towel is judged by bubbles lost, so shampoo has to put some there.
             t.selectTool(30);
             t.use(30);
         },
         [](auto& a, auto& b) { return b.bubbles < a.bubbles; }, "towel", false, "Well"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(::testing::Message() << "tool " << u.tool);
        // A new salon for each case, so that a cut, curl or dye from the previous tool is not
        // taken for the starting state.
        openSalon(1);
        u.before(*this);
        run(6.0f);  // past the last reaction's rest
        selectTool(u.tool);
        // Cleared after the selection, because choosing the scissors plays "forfex" too and would
        // satisfy the check on the cutting sound by itself.
        audio_.clear();
        const auto before = tufts();
        use(u.tool);
        const auto after = tufts();
        int changes = 0;
        for (size_t i = 0; i < before.size(); ++i)
            if (u.change(before[i], after[i])) ++changes;
        EXPECT_GT(changes, 0);
        EXPECT_GE(plays(u.sound), 1u);
        EXPECT_EQ(looped(u.sound), u.loops);
        if (u.loops) {
            EXPECT_GT(audio_.count("stopEffect"), 0u);  // lifting the finger stops it
        }
        if (!u.reaction) continue;
        if (u.tool == Haircut::kToolDrier) {  // held while it blows, idle again once lifted
            EXPECT_EQ(heldAnimation_, u.reaction);
            EXPECT_EQ(animation(), "Idle");
            continue;
        }
        // A reaction comes on an even chance at most once per 5 s: try a few strokes.
        bool reacted = false;
        // The first round judges the stroke already made above; later rounds stroke again once the
        // clock is 5100 ms on, past the 5 s gap. With one even chance per stroke, ten misses in a
        // row would come about once in 1024 runs.
        for (int attempt = 0; attempt < 10 && !reacted; ++attempt) {
            Clock::advanceMillis(5100);
            if (attempt > 0) use(u.tool);
            reacted = salon_->getAnimationState() == Haircut::kAnimReaction && animation() == u.reaction;
            // A reaction under another name is recorded as a failure at once, while the loop goes
            // on looking for the expected one.
            if (!reacted && salon_->getAnimationState() == Haircut::kAnimReaction)
                ADD_FAILURE() << "reacted with " << animation();
        }
        EXPECT_TRUE(reacted) << u.reaction;
    }
}

TEST_F(ToolUseTest, TwoCombMovesLessThan20PointsApartActOnce) {
    selectTool(Haircut::kToolComb);
    const std::vector<Point> across = acrossHair(25);
    // The third point lies 25 to the right of the second, which keeps the first move below over
    // the hair.
    ASSERT_GE(across.size(), 3u);
    const Point a = across[1];
    Touch* t = touches_.down(nextTouchId_++, a.x, a.y);
    step(1.0f / 60);
    touches_.move(t, a.x + 25, a.y);
    step(1.0f / 60);
    const Point combAt = salon_->getCombPoint();
    const auto once = tufts();
    // Distance counts from the last point where the comb acted, not from the last move. The comb
    // acted at 25, so 44 is 19 away and ignored; 46 is 21 away and acts, though the finger itself
    // moved just 2.
    touches_.move(t, a.x + 44, a.y);  // 19 points on
    step(1.0f / 60);
    EXPECT_FLOAT_EQ(salon_->getCombPoint().x, combAt.x);
    EXPECT_EQ(changed(once, tufts()), 0);
    touches_.move(t, a.x + 46, a.y);  // 21 points from the comb point
    step(1.0f / 60);
    EXPECT_GT(salon_->getCombPoint().x, combAt.x);
    touches_.up(t);
    step(1.0f / 60);
}

TEST_F(ToolUseTest, TheScissorsLineKeepsTheLast15PointsAndGoesWhenTheFingerRests) {
    // The entrance has chosen the scissors already, so no selection is needed before the stroke.
    ASSERT_EQ(salon_->getSelectedTool(), Haircut::kToolScissors);
    EXPECT_FALSE(salon_->getCutLineCanvas()->isVisible());
    stroke(acrossHair(4, 0.5f), false);
    EXPECT_TRUE(salon_->isCutLineShown());
    EXPECT_TRUE(salon_->getCutLineCanvas()->isVisible());
    EXPECT_LE(salon_->getCutTrail().size(), 15u);
    EXPECT_GE(salon_->getCutTrail().size(), 2u);
    // The stroke ended with one frame of its own, about 17 ms after the last move, and the line
    // was still there. This second frame brings the rest to about 33 ms, past the limit.
    step(1.0f / 60);  // the finger rests for a frame: more than 20 ms
    EXPECT_FALSE(salon_->isCutLineShown());
    EXPECT_FALSE(salon_->getCutLineCanvas()->isVisible());
    EXPECT_TRUE(salon_->getCutTrail().empty());
    // The earlier stroke left its finger down; it has to go up before the next stroke puts down
    // another.
    touches_.up(held_);
    step(1.0f / 60);

    stroke(acrossHair(4, 0.6f));  // lifting clears it too
    EXPECT_FALSE(salon_->isCutLineShown());
    EXPECT_TRUE(salon_->getCutTrail().empty());
}

TEST_F(ToolUseTest, AToolSoundsAtMostOncePerItsGapAndAtOnceInANewStroke) {
    selectTool(Haircut::kToolPerm);
    stroke(acrossHair(6, 0.4f));
    EXPECT_EQ(plays("perm"), 1u);  // the stroke lasts far less than 4200 ms
    // Starts well within 4200 ms of the first sound, so a second play shows that a new touch does
    // not wait for the gap to run out.
    stroke(acrossHair(6, 0.5f));
    EXPECT_EQ(plays("perm"), 2u);  // a new stroke sounds at once
}

TEST_F(ToolUseTest, TheTwelfthDyeTintsTheSprayWithTheTwelfthColour) {
    selectTool(21);
    ASSERT_EQ(salon_->getDyeColorNo(), 12);
    // Dye numbers start at 1 and the list at 0, hence index 11 for dye 12. The particle colours
    // run from 0 to 1, so a channel of 51 is expected as 0.2.
    const Color3B twelfth = QZUtils::parseColorString(&salon_->getDyeColors()[11]);
    // The finger stays down so that the spray is still attached to the model layer when it is
    // inspected.
    stroke(acrossHair(10, 0.4f), false);
    ParticleSystem* paint = salon_->getPaintParticles();
    ASSERT_NE(paint, nullptr);
    EXPECT_NEAR(paint->getStartColor().r, twelfth.r / 255.0f, 1e-4);
    EXPECT_NEAR(paint->getStartColor().g, twelfth.g / 255.0f, 1e-4);
    EXPECT_NEAR(paint->getEndColor().b, twelfth.b / 255.0f, 1e-4);
    Node* modelLayer = salon_->getModelLayer();
    EXPECT_EQ(paint->getParent(), modelLayer);
    // Holds the node past its removal from the layer; otherwise the parent check after the run
    // could read a freed object.
    paint->retain();
    touches_.up(held_);
    run(0.6f);  // the spray lingers 0.5 s, then goes
    EXPECT_EQ(paint->getParent(), nullptr);
    paint->release();
    EXPECT_EQ(salon_->getPaintParticles(), nullptr);
}

TEST_F(ToolUseTest, TheDrierAimsAtTheHairFromOutsideAndBlowsEveryWayInsideIt) {
    selectTool(Haircut::kToolDrier);
    const std::vector<Point> across = acrossHair(1000);
    const Point inside = across[0];
    Touch* t = touches_.down(nextTouchId_++, inside.x, inside.y);
    step(1.0f / 60);
    // Over the hair there is no side to aim at, so the spread covers the full circle; outside it
    // narrows to 30.
    EXPECT_FLOAT_EQ(salon_->getDrierParticles()->getAngleVar(), 360);
    touches_.move(t, inside.x - 300, inside.y);  // left of the hair: blow to the right
    step(1.0f / 60);
    EXPECT_FLOAT_EQ(salon_->getDrierParticles()->getAngleVar(), 30);
    const float angle = salon_->getDrierParticles()->getAngle();
    // Right is angle 0, where the circle wraps, so both 10 and 350 pass while 180 fails.
    EXPECT_TRUE(angle < 45 || angle > 315) << angle;
    touches_.up(t);
    step(1.0f / 60);
}

TEST_F(ToolUseTest, ChoosingAnotherToolStopsTheDrier) {
    selectTool(Haircut::kToolDrier);
    showPage(0);
    QZSprite* drier = item(0, "tool_002");
    Touch* t = dragFromItem(drier, 0, 60);
    ASSERT_TRUE(salon_->isDrierOn());
    // Called directly because the finger is still down on the drier. The drier must stop through
    // the change of tool, before any lift could stop it.
    salon_->toolClicked(item(0, "tool_001"));
    EXPECT_FALSE(salon_->isDrierOn());
    EXPECT_EQ(salon_->getSelectedTool(), Haircut::kToolComb);
    touches_.up(t);
    step(1.0f / 60);
}

}  // namespace
}  // namespace toolstest
