// The file's timelines: key frames become timed steps (frame differences ×
// unit time), positions about the parent's anchor point, tween easing, looping,
// tags, and playing, stopping and querying by name.
#include <gtest/gtest.h>

#include <string>

#include "JsonLayoutFixture.h"
#include "layout/QZLayerJson.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"

using jsontest::layoutFile;
using jsontest::widget;
using platform::Node;

namespace {

// Builds layouts with an action list and drives the resulting animations through time, checking
// where the nodes stand after each step. The helpers nest: frame makes a key frame, animation
// wraps frames for one node, and loadWith puts animations beside a fixed panel. A test then plays
// by name, advances the clock with step and reads the nodes, so each expected value depends on the
// steps taken before it.
class JsonTimeline : public jsontest::JsonLayoutTest {
protected:
    // A 100 × 100 panel anchored at its centre holding "a" and "b", with the animations given.
    QZLayerJson* loadWith(const std::string& actionList) {
        // The action list is given without its square brackets, as animation objects joined by
        // commas, so a test can also slip in entries that are not animations.
        return load(
            layoutFile(widget("Panel", R"("width": 100, "height": 100)",
                              {widget("ImageView", R"("name": "a")"), widget("ImageView", R"("name": "b")")}),
                       "{\"actionlist\": [" + actionList + "]}"));
    }
};

// Positions are offsets from the panel's centre, not final coordinates. Further members, such as a
// rotation or a tween, come in extra without a leading comma.
std::string frame(int id, float x, float y, const std::string& extra = "") {
    std::string out = "{\"frameid\": " + std::to_string(id) + ", \"positionx\": " + std::to_string(x) +
                      ", \"positiony\": " + std::to_string(y);
    if (!extra.empty()) out += ", " + extra;
    return out + "}";
}

// Makes an animation of a single node, with the tag 12 that its action is later expected to carry.
// When extra gives no "unittime", the tests count on 0.1 seconds a frame, so frames 0 to 40 last 4
// seconds.
std::string animation(const std::string& name, const std::string& node, const std::string& frames,
                      const std::string& extra = "") {
    std::string out = "{\"name\": \"" + name + "\", " + (extra.empty() ? "" : extra + ", ") +
                      "\"actionnodelist\": [{\"name\": \"" + node +
                      "\", \"ActionTag\": 12, \"actionframelist\": [" + frames + "]}]}";
    return out;
}

TEST_F(JsonTimeline, KeyFramesBecomeStepsOfFrameDifferencesTimesUnitTime) {
    QZLayerJson* layer = loadWith(
        animation("walk", "a",
                  frame(0, 0, 0) + "," +
                      frame(10, 10, 0, R"("rotation": 90, "scalex": 2, "scaley": 3, "opacity": 55)") + "," +
                      frame(30, 10, 20),
                  R"("unittime": 0.1)"));
    ASSERT_NE(layer, nullptr);
    // (10 - 0) × 0.1 + (30 - 10) × 0.1 = 1 + 2 = 3 seconds.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("walk"), 3.0f);
    EXPECT_FALSE(layer->isAnimationLoop("walk"));
    QZJsonAnimation* walk = layer->getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->getNodeCount(), 1u);
    auto* sequence = dynamic_cast<platform::FiniteTimeAction*>(walk->getAction(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_NEAR(sequence->getDuration(), 3.0f, 1e-4);  // steps of 0, 1 and 2 seconds
    EXPECT_EQ(walk->getAction(0)->getTag(), 12);

    Node* a = layer->getSubNodeByKey("a");
    EXPECT_FALSE(layer->isAnimationPlaying("walk"));
    layer->playAnimation("walk", true);
    EXPECT_TRUE(layer->isAnimationPlaying("walk"));
    step(1.0f);  // the end of frame 10; positions sit about the panel's centre
    EXPECT_NEAR(a->getPosition().x, 60, 0.01);
    EXPECT_NEAR(a->getPosition().y, 50, 0.01);
    EXPECT_NEAR(a->getRotation(), 90, 0.01);
    EXPECT_NEAR(a->getScaleX(), 2, 0.01);
    EXPECT_NEAR(a->getScaleY(), 3, 0.01);
    EXPECT_EQ(a->getOpacity(), 55);
    // Frame 30 moves y from 0 to 20, so half of its two seconds gives 50 + 10 = 60.
    step(1.0f);  // half way to frame 30
    EXPECT_NEAR(a->getPosition().y, 60, 0.01);
    // This brings the total to 3.1 seconds, a little past the end, so that the run is over and the
    // node rests on the last frame.
    step(1.1f);
    EXPECT_NEAR(a->getPosition().y, 70, 0.01);
    EXPECT_FALSE(layer->isAnimationPlaying("walk"));

    // Playing again starts from the beginning.
    layer->playAnimation("walk", false);
    // The first key frame puts x back to 50, and half of the one-second step adds 5. A run that
    // started from where the node was left would show 60 here.
    step(0.5f);
    EXPECT_NEAR(a->getPosition().x, 55, 0.01);
}

TEST_F(JsonTimeline, TweenTypesBendTheStep) {
    // Power curves give 0.5 to the power at half time, so quintic in is 0.03125. For type -1, the
    // inner four numbers 0, 0, 0, 1 act as the values of a cubic Bezier curve, which at one half
    // is 0.5 cubed, or 0.125; the outer nines must have no effect. An unknown type, or a parameter
    // list of the wrong length, leaves the step linear.
    const struct {
        std::string tween;
        float halfWay;  // progress at half the step's time
    } cases[] = {
        {"", 0.5f},
        {R"("tweenType": 0)", 0.5f},
        {R"("tweenType": 99)", 0.5f},
        {R"("tweenType": 4)", 0.25f},                                                // quadratic in
        {R"("tweenType": 5)", 0.75f},                                                // quadratic out
        {R"("tweenType": 7)", 0.125f},                                               // cubic in
        {R"("tweenType": 10)", 0.0625f},                                             // quartic in
        {R"("tweenType": 13)", 0.03125f},                                            // quintic in
        {R"("tweenType": 2)", 0.70711f},                                             // sine out
        {R"("tweenType": -1, "tweenParameter": [9, 9, 0, 0, 0, 1, 9, 9])", 0.125f},  // the inner four
        {R"("tweenType": -1, "tweenParameter": [0, 0, 0, 1, 1, 1, 1])", 0.5f},       // not eight: none
        {R"("tweenType": -1)", 0.5f},
    };
    for (const auto& c : cases) {
        // The tween of a key frame shapes the step that reaches it.
        QZLayerJson* layer = loadWith(animation("m", "a", frame(0, 0, 0) + "," + frame(10, 100, 0, c.tween)));
        ASSERT_NE(layer, nullptr) << c.tween;
        layer->playAnimation("m", true);
        step(0.5f);
        // The centre's 50 is taken off first, so what remains of the 100-point move is the
        // progress itself: quadratic in stands at x = 75 and leaves 25.
        EXPECT_NEAR(layer->getSubNodeByKey("a")->getPosition().x - 50, 100 * c.halfWay, 0.05) << c.tween;
    }
}

TEST_F(JsonTimeline, LoopingRepeatsForeverAndStopEndsIt) {
    QZLayerJson* layer = loadWith(
        animation("spin", "a", frame(0, 0, 0) + "," + frame(5, 10, 0), R"("loop": true, "unittime": 0.2)"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isAnimationLoop("spin"));
    // The duration is that of one pass, 5 × 0.2 = 1 second, even though the animation loops.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("spin"), 1.0f);
    layer->playAnimation("spin", true);
    step(5.5f);
    EXPECT_TRUE(layer->isAnimationPlaying("spin"));
    // Five whole passes and a half have run, so the node is half way along its 10 points: 50 + 5.
    EXPECT_NEAR(layer->getSubNodeByKey("a")->getPosition().x, 55, 0.01);
    layer->stopAnimation("spin");
    EXPECT_FALSE(layer->isAnimationPlaying("spin"));
}

TEST_F(JsonTimeline, PlayStopsEveryActionOrOnlyItsTaggedOne) {
    QZLayerJson* layer = loadWith(animation("m", "a", frame(0, 0, 0) + "," + frame(10, 10, 0)));
    ASSERT_NE(layer, nullptr);
    Node* a = layer->getSubNodeByKey("a");
    // Starts a ten-second action with a tag different from the animation's 12. No time passes in
    // this test, so a change in the count comes from playAnimation and not from an action ending.
    auto runOther = [a] {
        platform::Action* other = platform::RotateBy::create(10, 360);
        other->setTag(99);
        a->runAction(other);
    };
    runOther();
    layer->playAnimation("m", false);
    EXPECT_NE(a->getActionByTag(99), nullptr);
    EXPECT_EQ(a->numberOfRunningActions(), 2u);
    // Were the earlier run not stopped, the count would be 3: two runs of the animation and the
    // other action.
    layer->playAnimation("m", false);  // replaces its own run, keeps the other
    EXPECT_EQ(a->numberOfRunningActions(), 2u);
    // With true, every action on the node is stopped first, so the one tagged 99 goes too.
    layer->playAnimation("m", true);
    EXPECT_EQ(a->getActionByTag(99), nullptr);
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
}

TEST_F(JsonTimeline, AnimationsByNameAllFormsAndWhatTheFileLeavesOut) {
    const std::string list = animation("one", "a", frame(0, 0, 0) + "," + frame(10, 1, 0)) + "," +
                             animation("two", "b", frame(0, 0, 0) + "," + frame(20, 1, 0)) + "," +
                             animation("two", "b", frame(0, 0, 0) + "," + frame(40, 1, 0)) +
                             "," +  // a later one of the name wins
                             animation("ghost", "nobody", frame(0, 0, 0)) + "," +  // no such node: skipped
                             R"({"name": "noList"}, {"actionnodelist": []}, 7)";
    QZLayerJson* layer = loadWith(list);
    ASSERT_NE(layer, nullptr);
    // These are "one", "two" and "ghost". The second "two" takes the place of the first, and the
    // entry without a node list, the one without a name and the bare 7 are dropped.
    EXPECT_EQ(layer->getAnimationCount(), 3u);
    // The later "two" ends at frame 40, which makes 4 seconds; the earlier one would give 2.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("two"), 4.0f);
    ASSERT_NE(layer->getAnimation("ghost"), nullptr);
    // An animation whose node is not found is still there by name, but holds nothing to run.
    EXPECT_EQ(layer->getAnimation("ghost")->getNodeCount(), 0u);
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("ghost"), 0);
    EXPECT_EQ(layer->getAnimation("noList"), nullptr);

    layer->playAllAnimation(true);
    EXPECT_TRUE(layer->isAnimationPlaying("one"));
    EXPECT_TRUE(layer->isAnimationPlaying("two"));
    // By now "one", of 1 second, has ended while "two", of 4 seconds, is still running.
    step(1.5f);
    EXPECT_FALSE(layer->isAnimationPlaying("one"));
    EXPECT_TRUE(layer->isAnimationPlaying("two"));
    layer->stopAllAnimation();
    EXPECT_FALSE(layer->isAnimationPlaying("two"));

    // Names the file does not define do nothing.
    layer->playAnimation("undefined", true);
    layer->stopAnimation("undefined");
    EXPECT_FALSE(layer->isAnimationPlaying("undefined"));
    EXPECT_FALSE(layer->isAnimationLoop("undefined"));
    EXPECT_FLOAT_EQ(layer->getAnimationDuration(nullptr), 0);
    EXPECT_TRUE(log_->contains("no animation undefined"));
}

TEST_F(JsonTimeline, RemovedNodesStayValidInTheirAnimations) {
    QZLayerJson* layer = loadWith(animation("m", "a", frame(0, 0, 0) + "," + frame(10, 10, 0)));
    ASSERT_NE(layer, nullptr);
    layer->removeSubNode("a", true);
    // Once the layer and the pool have let go of the node, the reference held by the animation is
    // what keeps it alive.
    pool_.drain();
    layer->playAnimation("m", true);  // the animation still holds its node
    step(0.2f);
    layer->stopAllAnimation();
}

}  // namespace
