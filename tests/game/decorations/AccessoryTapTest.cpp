// A placed accessory tapped quickly (under 300 ms, without moving) is thrown away with
// the trash sound; held longer it is put back where it is. The pose the pet starts
// with places its accessories silently.
#include <algorithm>
#include <cstdio>
#include <string>

#include "DecorationsFixture.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "platform/base/Clock.h"
#include "platform/base/Value.h"
#include "toolkit/QZLayer.h"

using namespace platform;

namespace decotest {
namespace {

class AccessoryTapTest : public DecorationsFixture {
protected:
    // The accessory the starting pose put on the pet.
    Topper* posed() {
        std::vector<Topper*> all = accessories();
        return all.empty() ? nullptr : all.front();
    }
    // A pose entry for an accessory at a place of the front rider layer.
    static ValueDict entry(const Point& at, bool onlyHead, const char* file) {
        ValueDict e;
        char text[64];
        std::snprintf(text, sizeof text, "{%f,%f}", at.x, at.y);
        e.set("onlyHead", onlyHead ? "1" : "0");
        e.set("position", text);
        e.set("scale", "1");
        e.set("rotation", "0");
        e.set("file", file);
        return e;
    }
    // Accessories put on through the pose restore, as the salon does at start.
    std::vector<Topper*> restore(const std::vector<ValueDict>& entries) {
        ValueDict toppers;
        for (size_t i = 0; i < entries.size(); ++i)
            toppers.set(std::to_string(i), entries[i]);
        ValueDict pose;
        pose.set("topper", toppers);
        const std::vector<Topper*> before = accessories();
        EXPECT_TRUE(haircut_->restoreHairPoseFromDict(pose));
        std::vector<Topper*> added;
        for (Topper* t : accessories())
            if (std::find(before.begin(), before.end(), t) == before.end()) added.push_back(t);
        return added;
    }
    Point headTop() const {
        const Rect hair = *haircut_->getHairInfo()->hairRect;
        return Point(hair.getMidX(), hair.getMaxY() - 5);
    }
    void tapFor(Node* node, int ms) {
        const Point at = worldOf(node);
        Touch* finger = down(nextTouchId_++, at.x, at.y);
        Clock::advanceMillis(ms);
        up(finger);
        step(1.0f / 60);
    }
};

TEST_F(AccessoryTapTest, AQuickTapThrowsItAwayALongerOneKeepsIt) {
    struct Case {
        int ms;
        bool thrownAway;
    };
    const Case cases[] = {{60, true}, {299, true}, {300, false}, {800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        std::vector<Topper*> added = restore({entry(headTop(), true, "haircut/toolbar/page9/crown.png")});
        ASSERT_EQ(added.size(), 1u);
        Topper* accessory = added[0];
        accessory->retain();
        Node* layer = accessory->getParent();
        const int z = haircut_->getTopperZOrder();
        audio_.clear();
        tapFor(accessory, c.ms);
        EXPECT_EQ(plays("decorate_trash"), c.thrownAway ? 1u : 0u);
        EXPECT_EQ(plays("decorate_on"), 1u);  // every check starts it; a throw-away stops it again
        EXPECT_EQ(accessory->isEnabled(), !c.thrownAway);
        EXPECT_GT(haircut_->getTopperZOrder(), z);  // picked up on top either way
        run(0.6f);
        if (c.thrownAway) {
            EXPECT_EQ(accessory->getParent(), nullptr);
            for (Hair* h : haircut_->getHairs()) {
                const auto& riders = h->getRiders();
                EXPECT_EQ(std::find(riders.begin(), riders.end(), accessory), riders.end());
            }
        } else {
            EXPECT_EQ(accessory->getParent(), layer);
            accessory->removeFromParent();  // out of the way of the next case
        }
        accessory->release();
    }
}

TEST_F(AccessoryTapTest, AQuickTapThrowsAwayAnAccessoryRidingATuft) {
    Topper* accessory = nullptr;
    for (Topper* t : accessories())
        if (t->getOwnerHair()) accessory = t;
    if (!accessory) {
        Hair* tuft = haircut_->getHairs().front();
        const Size s = tuft->getContentSize();
        const Point at = haircut_->getFrontRiderLayer()->convertToNodeSpace(
            tuft->convertToWorldSpace(Point(s.width * 0.8f, s.height * 0.5f)));
        std::vector<Topper*> added = restore({entry(at, false, "haircut/toolbar/page5/bowPink.png")});
        ASSERT_EQ(added.size(), 1u);
        accessory = added[0];
    }
    ASSERT_NE(accessory->getOwnerHair(), nullptr);
    Hair* tuft = accessory->getOwnerHair();
    tapFor(accessory, 100);
    EXPECT_EQ(accessory->getOwnerHair(), nullptr);
    const auto& riders = tuft->getRiders();
    EXPECT_EQ(std::find(riders.begin(), riders.end(), accessory), riders.end());
    EXPECT_EQ(plays("decorate_trash"), 1u);
}

TEST_F(AccessoryTapTest, AMovedTouchIsNoTapEvenWhenQuick) {
    Topper* accessory = posed();
    ASSERT_NE(accessory, nullptr);
    const Point at = worldOf(accessory);
    Touch* finger = down(nextTouchId_++, at.x, at.y);
    touches_.move(finger, at.x + 20, at.y);
    up(finger);
    step(1.0f / 60);
    EXPECT_EQ(plays("decorate_trash"), 0u);
    EXPECT_NE(accessory->getParent(), nullptr);
    EXPECT_TRUE(accessory->isEnabled());
}

TEST_F(AccessoryTapTest, ThePoseRestorePlacesAccessoriesSilently) {
    std::vector<Topper*> added =
        restore({entry(headTop(), true, "haircut/toolbar/page9/crown.png"),
                 entry(Point(-600, -600), false, "haircut/toolbar/page5/bowPink.png")});
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(plays("decorate_on"), 0u);
    EXPECT_EQ(plays("decorate_trash"), 0u);
    EXPECT_EQ(audio_.count("stopEffect"), 0u);
    // The crown stays on the head; the bow, put nowhere, falls without a sound.
    Topper* crown = added[0]->isOnlyBindHead() ? added[0] : added[1];
    Topper* lost = crown == added[0] ? added[1] : added[0];
    EXPECT_TRUE(crown->isEnabled());
    EXPECT_EQ(crown->getParent(), haircut_->getFrontRiderLayer());
    EXPECT_FALSE(lost->isEnabled());
    run(0.6f);
    EXPECT_EQ(plays("decorate_trash"), 0u);
}

TEST_F(AccessoryTapTest, TheStartingAccessoryIsPlacedOnThePet) {
    Topper* accessory = posed();
    ASSERT_NE(accessory, nullptr);
    EXPECT_TRUE(accessory->isEnabled());
    EXPECT_EQ(accessory->numberOfRunningActions(), 0u);  // not falling
}

}  // namespace
}  // namespace decotest
