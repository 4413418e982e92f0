/*
 * Samples animation clips straight on a skeleton, with no playback state in between, and checks
 * easing curves by themselves. The fixture loads shared skeleton data; each sample resets the
 * skeleton, applies one clip at one time and reads bones, slots or drawing order back. Expected
 * values are worked out by hand from the keys of the "wave" and "jump" clips. The curve test needs
 * no skeleton and calls the curve functions directly.
 */
#include <gtest/gtest.h>

#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/Curve.h"
#include "platform/skeletal/Skeleton.h"
#include "tests/platform/skeletal/SkeletalFixture.h"

using namespace platform;
using skeletal_test::LoadedFixture;

namespace {

class AnimationSampleTest : public ::testing::Test {
protected:
    // Resetting first makes each sample independent: without it, a slot or bone the clip leaves
    // alone at this time would still show the previous sample. The clip must exist, as the lookup
    // result is used unchecked.
    void pose(const char* animation, float time) {
        skeleton->setToSetupPose();
        fixture.data->findAnimation(animation)->apply(*skeleton, time, false, 1, MixBlend::FromSetup);
    }
    // Declared before the skeleton, which is built from its data; members are initialised in this
    // order and destroyed in reverse.
    LoadedFixture fixture;
    // Null when the data failed to load, so tests assert on it before calling pose().
    std::unique_ptr<Skeleton> skeleton = fixture.data ? std::make_unique<Skeleton>(*fixture.data) : nullptr;
};

struct RotateSample {
    float time;
    float rotation;  // the arm's setup 30 plus the keyed angle
};

TEST_F(AnimationSampleTest, RotateKeysAreLinearThenStepped) {
    ASSERT_TRUE(skeleton);
    // At 0.25 the angle is halfway from 0 to 90, so 30 + 45 = 75.
    const RotateSample samples[] = {
        {0, 30},     {0.25f, 75},  {0.5f, 120},  // linear 0 → 90 over the first half
        {0.6f, 120}, {0.99f, 120},               // stepped: held until the next key
        {1, 30},     {5, 30},                    // the last key holds past the end
    };
    for (const auto& s : samples) {
        pose("wave", s.time);
        EXPECT_NEAR(skeleton->findBone("arm")->rotation, s.rotation, 1e-3) << "t = " << s.time;
    }
}

TEST_F(AnimationSampleTest, TranslateFollowsItsBezierCurve) {
    ASSERT_TRUE(skeleton);
    // One eased fraction drives both axes: 0.18236 of the way to (10, 20) gives about (1.82,
    // 3.65).
    struct {
        float time, x, y;
    } samples[] = {
        {0, 0, 0},
        {0.25f, 1.8235614f, 3.6471227f},  // x(s) = 0.25 at s = 0.27255; y(s) = 0.18236
        {0.5f, 5, 10},                    // a symmetric curve passes the middle
        {1, 10, 20},
    };
    for (const auto& s : samples) {
        pose("wave", s.time);
        EXPECT_NEAR(skeleton->findBone("root")->x, s.x, 1e-4) << "t = " << s.time;
        EXPECT_NEAR(skeleton->findBone("root")->y, s.y, 1e-4) << "t = " << s.time;
    }
}

TEST_F(AnimationSampleTest, ScaleMultipliesTheSetupScaleAlongTheNumberFormCurve) {
    ASSERT_TRUE(skeleton);
    pose("jump", 0.25f);  // halfway in time, and halfway on the symmetric curve
    // Halfway from scale (1, 1) to (2, 0.5).
    EXPECT_NEAR(skeleton->findBone("root")->scaleX, 1.5f, 1e-4);
    EXPECT_NEAR(skeleton->findBone("root")->scaleY, 0.75f, 1e-4);
    EXPECT_NEAR(skeleton->findBone("root")->y, 5, 1e-4);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, -60, 1e-4);  // a single key: 30 - 90
}

TEST_F(AnimationSampleTest, SlotTimelinesSwitchAttachmentsAndFadeColours) {
    ASSERT_TRUE(skeleton);
    Slot* hand = skeleton->findSlot("hand");
    struct {
        float time;
        const char* attachment;  // null: none
    } samples[] = {{0.4f, "hand"}, {0.5f, "hand-open"}, {0.7f, "hand-open"}, {0.8f, nullptr}};
    for (const auto& s : samples) {
        pose("wave", s.time);
        if (s.attachment) {
            // Must stop the test on null, because the next line dereferences the attachment.
            ASSERT_NE(hand->getAttachment(), nullptr) << "t = " << s.time;
            EXPECT_EQ(hand->getAttachment()->getName(), s.attachment) << "t = " << s.time;
        } else {
            EXPECT_EQ(hand->getAttachment(), nullptr) << "t = " << s.time;
        }
    }
    pose("wave", 0.5f);
    Slot* body = skeleton->findSlot("body");
    EXPECT_NEAR(body->r, 0.5f, 1e-5);
    EXPECT_NEAR(body->a, 0.5f, 1e-5);
}

TEST_F(AnimationSampleTest, DrawOrderKeysReorderSlots) {
    ASSERT_TRUE(skeleton);
    // Adds a space after each name, so the expected strings end in one too.
    auto names = [&]() {
        std::string s;
        for (Slot* slot : skeleton->getDrawOrder())
            s += slot->getData().name + " ";
        return s;
    };
    pose("jump", 0.2f);
    EXPECT_EQ(names(), "body arm hand ");
    pose("jump", 0.3f);
    EXPECT_EQ(names(), "arm hand body ");
}

TEST_F(AnimationSampleTest, LoopingWrapsTimeIntoTheDuration) {
    ASSERT_TRUE(skeleton);
    skeleton->setToSetupPose();
    // Calls apply() directly because pose() never loops. Wave lasts 1, so 2.25 wraps to 0.25 and
    // gives 75 again; unlooped, the last key would hold at 30.
    fixture.data->findAnimation("wave")->apply(*skeleton, 2.25f, true, 1, MixBlend::FromSetup);
    EXPECT_NEAR(skeleton->findBone("arm")->rotation, 75, 1e-3);
}

TEST(CurveTest, EasesAsKeyFilesDescribe) {
    EXPECT_FLOAT_EQ(Curve::linear().apply(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Curve::stepped().apply(0.99f), 0);
    EXPECT_FLOAT_EQ(Curve::stepped().apply(1), 1);
    // With control points at thirds of the diagonal, x(s) and y(s) both reduce to s.
    Curve straight = Curve::bezier(1 / 3.f, 1 / 3.f, 2 / 3.f, 2 / 3.f);  // the straight line as a Bézier
    for (float p : {0.1f, 0.5f, 0.9f})
        EXPECT_NEAR(straight.apply(p), p, 1e-5);
    // This curve runs below the diagonal: s = 0.5 gives x = 0.6875 but y = 0.5.
    Curve easeIn = Curve::bezier(0.5f, 0, 1, 1);
    EXPECT_LT(easeIn.apply(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(easeIn.apply(0), 0);
    EXPECT_NEAR(easeIn.apply(1), 1, 1e-6);
    // Control x outside [0, 1] would fold time back; it is clamped, so the curve stays monotonic.
    Curve wild = Curve::bezier(-3, 0, 4, 1);
    // Starts below the curve's range so that the first sample passes; equal neighbours are
    // allowed, a drop is not.
    float previous = -1;
    for (int i = 0; i <= 20; ++i) {
        float v = wild.apply(i / 20.f);
        EXPECT_GE(v, previous);
        previous = v;
    }
}

}  // namespace
