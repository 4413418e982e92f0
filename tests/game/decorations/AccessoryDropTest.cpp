// Accessories dragged out of the toolbar and dropped on the pet: onto a front tuft
// (it rides the tuft), the head (free on the head), the body (it goes into the body
// layer) or beside the pet (it falls away). Accessories of the hat page may only sit
// on the head: they never ride a tuft nor the body.
#include <algorithm>
#include <functional>
#include <optional>

#include "DecorationsFixture.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "layout/QZLayerPList.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"

using namespace platform;

namespace decotest {
namespace {

constexpr int kBowPage = 4;  // bows and flowers
constexpr int kHatPage = 8;  // crowns and hats: head only
const char* const kBow = "topper_001";
const char* const kCrown = "topper_019";

class AccessoryDropTest : public DecorationsFixture {
protected:
    QZLayer* front() const { return haircut_->getFrontRiderLayer(); }
    Rect hairRect() const { return *haircut_->getHairInfo()->hairRect; }
    Rect upperHalf() const {
        Rect r = hairRect();
        r.size.height /= 2;
        r.origin.y += r.size.height;
        return r;
    }
    // A box of `size` (and `margin` more on every side) centred on a world point, in `space`.
    Rect boxAround(const Point& world, const Size& size, Node* space, float margin = 0) const {
        const Point c = space->convertToNodeSpace(world);
        return Rect(c.x - size.width / 2 - margin, c.y - size.height / 2 - margin, size.width + 2 * margin,
                    size.height + 2 * margin);
    }
    bool onBody(const Point& world, const Size& size) const {
        QZLayerPList* layout = haircut_->getBodyLayout();
        const Rect box = boxAround(world, size, haircut_->getBodyLayer());
        for (int i = 0; i < layout->getRectsCount(); ++i)
            if (layout->getRectByIndex(i)->intersectsRect(box)) return true;
        return false;
    }
    // The first point of a grid over `area` (in `space`) that passes the test, in world space.
    std::optional<Point> findPoint(Node* space, const Rect& area,
                                   const std::function<bool(const Point&)>& ok) {
        for (float fy = 0.05f; fy < 1; fy += 0.05f)
            for (float fx = 0.05f; fx < 1; fx += 0.05f) {
                Point world = space->convertToWorldSpace(
                    Point(area.getMinX() + area.size.width * fx, area.getMinY() + area.size.height * fy));
                if (ok(world)) return world;
            }
        return std::nullopt;
    }
    // The first point of a grid over the body rectangles that passes the test, in world space.
    std::optional<Point> findOnBody(const std::function<bool(const Point&)>& ok) {
        QZLayerPList* layout = haircut_->getBodyLayout();
        std::optional<Point> found;
        for (int i = 0; i < layout->getRectsCount() && !found; ++i)
            found = findPoint(haircut_->getBodyLayer(), *layout->getRectByIndex(i), ok);
        return found;
    }
    Topper* drop(int page, const char* key, const Point& world) {
        QZSprite* item = toolbarItem(page, key);
        EXPECT_NE(item, nullptr) << key;
        if (!item) return nullptr;
        size_ = item->getContentSize();
        const std::vector<Topper*> before = accessories();
        dragItemTo(item, world);
        return newAccessory(before);
    }
    bool listedBy(Topper* accessory, Hair* hair) const {
        const auto& riders = hair->getRiders();
        return std::find(riders.begin(), riders.end(), accessory) != riders.end();
    }
    int tuftsListing(Topper* accessory) const {
        int n = 0;
        for (Hair* h : haircut_->getHairs())
            n += listedBy(accessory, h) ? 1 : 0;
        return n;
    }
    Size size_;
};

TEST_F(AccessoryDropTest, OnAFrontTuftItRidesThatTuftAndFollowsIt) {
    Hair* first = nullptr;
    for (Hair* h : haircut_->getHairs())
        if (h->isTopHair()) {
            first = h;
            break;
        }
    ASSERT_NE(first, nullptr);
    const Size tuft = first->getContentSize();
    const Point target = first->convertToWorldSpace(Point(tuft.width * 0.7f, tuft.height * 0.5f));
    Hair* expected = tuftAt(target, true);  // the first front tuft under the point takes it

    Topper* bow = drop(kBowPage, kBow, target);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->getOwnerHair(), expected);
    EXPECT_EQ(bow->getParent(), front());
    EXPECT_TRUE(listedBy(bow, expected));
    EXPECT_EQ(tuftsListing(bow), 1);
    EXPECT_FALSE(bow->isOnlyBindHead());
    // On top of everything placed before, and reacting first.
    EXPECT_EQ(bow->getZOrder(), haircut_->getTopperZOrder());
    EXPECT_EQ(bow->touchPriority, -haircut_->getTopperZOrder());
    EXPECT_EQ(plays("decorate_drag"), 1u);
    EXPECT_EQ(plays("decorate_on"), 1u);
    EXPECT_EQ(plays("decorate_trash"), 0u);

    // It rides the tuft: turning the tuft carries it along.
    const Point inHair = bow->getPositionInHair();
    expected->setRotation(expected->getRotation() + 40);
    step(1.0f / 60);
    const Point shown = front()->convertToNodeSpace(expected->convertToWorldSpace(inHair));
    EXPECT_NEAR(bow->getPositionX(), shown.x, 0.01f);
    EXPECT_NEAR(bow->getPositionY(), shown.y, 0.01f);
}

TEST_F(AccessoryDropTest, OnTheHeadAwayFromTheTuftsItStaysFreeOnTheHead) {
    QZSprite* item = toolbarItem(kBowPage, kBow);
    ASSERT_NE(item, nullptr);
    const Size size = item->getContentSize();
    auto target = findPoint(front(), hairRect(), [&](const Point& w) { return !tuftAt(w, true); });
    ASSERT_TRUE(target) << "every point of the hair rectangle lies on a front tuft";

    Topper* bow = drop(kBowPage, kBow, *target);
    ASSERT_NE(bow, nullptr);
    (void)size;
    EXPECT_EQ(bow->getParent(), front());
    EXPECT_EQ(bow->getOwnerHair(), nullptr);
    EXPECT_EQ(tuftsListing(bow), 0);
    const Point at = front()->convertToNodeSpace(*target);
    EXPECT_NEAR(bow->getPositionX(), at.x, 0.5f);
    EXPECT_NEAR(bow->getPositionY(), at.y, 0.5f);
    EXPECT_EQ(plays("decorate_on"), 1u);
    EXPECT_EQ(plays("decorate_trash"), 0u);
}

TEST_F(AccessoryDropTest, OnTheBodyItMovesIntoTheBodyLayer) {
    QZSprite* item = toolbarItem(kBowPage, kBow);
    ASSERT_NE(item, nullptr);
    const Size size = item->getContentSize();
    auto target = findOnBody([&](const Point& w) {
        return !tuftAt(w, true) && !hairRect().intersectsRect(boxAround(w, size, front(), 5));
    });
    ASSERT_TRUE(target) << "no body point clear of the head";

    Topper* bow = drop(kBowPage, kBow, *target);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->getParent(), haircut_->getBodyLayer());
    EXPECT_EQ(bow->getOwnerHair(), nullptr);
    EXPECT_EQ(bow->getZOrder(), haircut_->getTopperZOrder());
    const Point at = haircut_->getBodyLayer()->convertToNodeSpace(*target);
    EXPECT_NEAR(bow->getPositionX(), at.x, 0.5f);
    EXPECT_NEAR(bow->getPositionY(), at.y, 0.5f);

    // It goes where the body goes.
    Node* body = haircut_->getBodyLayer();
    body->setPosition(body->getPosition() + Point(0, 30));
    EXPECT_NEAR(worldOf(bow).y, target->y + 30, 0.5f);
}

TEST_F(AccessoryDropTest, WhereTheHairAndABodyRectangleMeetTheHeadComesFirst) {
    // The pet's own body sits below its hair, so the body layer is brought up under the
    // head by hand: a body rectangle then covers a place of the hair away from the tufts.
    auto place = findPoint(front(), hairRect(), [&](const Point& w) { return !tuftAt(w, true); });
    ASSERT_TRUE(place);
    Node* body = haircut_->getBodyLayer();
    const Rect* belly = haircut_->getBodyLayout()->getRectByIndex(0);
    ASSERT_NE(belly, nullptr);
    const Point bellyCentre = body->convertToWorldSpace(Point(belly->getMidX(), belly->getMidY()));
    const Point shift =
        body->getParent()->convertToNodeSpace(*place) - body->getParent()->convertToNodeSpace(bellyCentre);
    body->setPosition(body->getPosition() + shift);

    Topper* bow = Topper::create("haircut/toolbar/page5/bowPink.png", nullptr);
    ASSERT_NE(bow, nullptr);
    front()->addChild(bow);
    bow->setPosition(front()->convertToNodeSpace(*place));
    ASSERT_TRUE(onBody(*place, bow->getContentSize()));
    EXPECT_TRUE(haircut_->checkTopper(front(), bow, true));
    EXPECT_EQ(bow->getParent(), front());
    EXPECT_EQ(bow->getOwnerHair(), nullptr);
}

TEST_F(AccessoryDropTest, BesideThePetItFallsAwayWithTheTrashSound) {
    QZSprite* item = toolbarItem(kBowPage, kBow);
    ASSERT_NE(item, nullptr);
    const Size size = item->getContentSize();
    const Point floor(70, 420);
    ASSERT_FALSE(tuftAt(floor, true));
    ASSERT_FALSE(tuftAt(floor, false));
    ASSERT_FALSE(hairRect().intersectsRect(boxAround(floor, size, front())));
    ASSERT_FALSE(onBody(floor, size));

    Topper* bow = drop(kBowPage, kBow, floor);
    ASSERT_NE(bow, nullptr);
    bow->retain();
    EXPECT_EQ(bow->getOwnerHair(), nullptr);
    EXPECT_FALSE(bow->isEnabled());  // it cannot be caught while it falls
    EXPECT_EQ(plays("decorate_on"), 1u);
    EXPECT_EQ(plays("decorate_trash"), 1u);
    const float y = bow->getPositionY();
    run(0.45f);
    EXPECT_LT(bow->getPositionY(), y - 600);
    run(0.1f);
    EXPECT_EQ(bow->getParent(), nullptr);  // gone after its fall
    bow->release();
}

TEST_F(AccessoryDropTest, AHatOnTheUpperHalfOfTheHairStaysOnTheHeadAndItsShadowComesBack) {
    QZSprite* crown = toolbarItem(kHatPage, kCrown);
    ASSERT_NE(crown, nullptr);
    auto* page = dynamic_cast<QZLayerPList*>(crown->getParent());
    ASSERT_NE(page, nullptr);
    QZSprite* shadow = page->getSubSpriteByKey(std::string(kCrown) + "_shadow");
    ASSERT_NE(shadow, nullptr);
    // Even over a tuft: a hat does not ride it.
    auto target = findPoint(front(), upperHalf(), [&](const Point& w) { return tuftAt(w, true) != nullptr; });
    if (!target) target = front()->convertToWorldSpace(Point(upperHalf().getMidX(), upperHalf().getMidY()));

    const std::vector<Topper*> before = accessories();
    const Point start = worldOf(crown);
    Touch* finger = down(nextTouchId_++, start.x, start.y);
    touches_.move(finger, start.x, start.y + 40);
    run(0.3f);
    EXPECT_FALSE(shadow->isVisible());  // faded out while the hat is carried
    const Point lift = worldOf(crown) - Point(start.x, start.y + 40);
    touches_.move(finger, target->x - lift.x, target->y - lift.y);
    up(finger);
    step(1.0f / 60);
    run(0.3f);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(shadow->getOpacity(), 255);

    Topper* hat = newAccessory(before);
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->isOnlyBindHead());
    EXPECT_EQ(hat->getParent(), front());
    EXPECT_EQ(hat->getOwnerHair(), nullptr);
    EXPECT_EQ(tuftsListing(hat), 0);
    EXPECT_EQ(plays("decorate_trash"), 0u);
}

TEST_F(AccessoryDropTest, AHatNeverRidesATuftOutsideTheUpperHalfNorTheBody) {
    QZSprite* crown = toolbarItem(kHatPage, kCrown);
    ASSERT_NE(crown, nullptr);
    const Size size = crown->getContentSize();
    struct Case {
        const char* where;
        std::optional<Point> target;
    };
    std::vector<Case> cases;
    // A tuft point whose hat box misses the upper half of the hair rectangle.
    std::optional<Point> onTuft;
    for (Hair* h : haircut_->getHairs()) {
        const Size s = h->getContentSize();
        for (float f = 0.1f; f <= 1 && !onTuft; f += 0.1f) {
            Point w = h->convertToWorldSpace(Point(s.width * f, s.height * 0.5f));
            if (tuftAt(w, h->isTopHair()) && !upperHalf().intersectsRect(boxAround(w, size, front(), 5)) &&
                !onBody(w, size))
                onTuft = w;
        }
    }
    cases.push_back({"a tuft", onTuft});
    cases.push_back({"the body", findOnBody([&](const Point& w) {
                         return !upperHalf().intersectsRect(boxAround(w, size, front(), 5));
                     })});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (!c.target) {
            ADD_FAILURE() << "no place on " << c.where << " clear of the upper half of the hair";
            continue;
        }
        audio_.clear();
        Topper* hat = drop(kHatPage, kCrown, *c.target);
        ASSERT_NE(hat, nullptr);
        EXPECT_TRUE(hat->isOnlyBindHead());
        EXPECT_EQ(hat->getOwnerHair(), nullptr);
        EXPECT_EQ(tuftsListing(hat), 0);
        EXPECT_NE(hat->getParent(), haircut_->getBodyLayer());
        EXPECT_FALSE(hat->isEnabled());
        EXPECT_EQ(plays("decorate_trash"), 1u);
        run(0.6f);  // gone before the next one
    }
}

TEST_F(AccessoryDropTest, MovedFromOneTuftToAnotherOnlyTheNewTuftKeepsIt) {
    std::vector<Hair*> front_tufts;
    for (Hair* h : haircut_->getHairs())
        if (h->isTopHair()) front_tufts.push_back(h);
    ASSERT_GE(front_tufts.size(), 2u);
    // The tip of the last front tuft, then the tip of the first: a cut of the old tuft
    // must no longer throw the accessory away.
    auto tip = [&](Hair* h) {
        const Size s = h->getContentSize();
        return h->convertToWorldSpace(Point(s.width * 0.85f, s.height * 0.5f));
    };
    Topper* bow = drop(kBowPage, kBow, tip(front_tufts.back()));
    ASSERT_NE(bow, nullptr);
    Hair* firstOwner = bow->getOwnerHair();
    ASSERT_NE(firstOwner, nullptr);
    Hair* other = nullptr;
    for (Hair* h : front_tufts)
        if (h != firstOwner && tuftAt(tip(h), true) == h) {
            other = h;
            break;
        }
    ASSERT_NE(other, nullptr);

    // Picked up and carried over to the other tuft.
    const Point from = worldOf(bow);
    Touch* finger = down(nextTouchId_++, from.x, from.y);
    run(0.2f);  // lifted above the finger
    const Point lift = worldOf(bow) - from;
    carry(finger, from, tip(other) - lift);
    up(finger);
    step(1.0f / 60);
    ASSERT_EQ(bow->getOwnerHair(), other);
    EXPECT_EQ(tuftsListing(bow), 1);
    EXPECT_FALSE(listedBy(bow, firstOwner));

    firstOwner->gotoHairNoneMode();  // shaving the old tuft leaves it alone
    EXPECT_TRUE(bow->isEnabled());
    EXPECT_EQ(bow->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace decotest
