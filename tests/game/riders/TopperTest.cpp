// The accessory: its touch set-up, lifting above the finger, re-binding to its tuft
// while dragged, its pose entry; and what happens without the pictures.
#include "RidersFixture.h"
#include "game/Bubble.h"
#include "game/Topper.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"

using namespace platform;

namespace riderstest {
namespace {

// Covers the accessory on its own and on a tuft. While a finger holds it, the binding is worked
// out from where it shows; once released, its place is worked out from the binding again. The drag
// and twist tests check both directions.
class TopperTest : public RidersFixture {};

TEST_F(TopperTest, AnAccessoryIsDraggedPinchedAndTwistedAboveTheSalonsOtherTouches) {
    // A picture loaded sharp elsewhere still ends up smoothly sampled.
    Texture2D* texture = TextureCache::getInstance()->addImage("acc/bow.png");
    // The cache hands out one shared texture per picture, so the sharp setting made here is what
    // the accessory meets, and its change to linear can be read back from this same pointer.
    ASSERT_NE(texture, nullptr);
    TexParams sharp;
    sharp.minFilter = sharp.magFilter = kTexFilterNearest;
    texture->setTexParameters(sharp);

    Topper* topper = Topper::create("acc/bow.png", nullptr);
    ASSERT_NE(topper, nullptr);
    EXPECT_FALSE(topper->isOnlyBindHead());
    EXPECT_TRUE(topper->moveAble);
    EXPECT_TRUE(topper->multiTouchScale);
    EXPECT_FLOAT_EQ(topper->pinchMinScale, 0.5f);
    EXPECT_FLOAT_EQ(topper->pinchMaxScale, 1.5f);
    EXPECT_TRUE(topper->multiTouchRotate);
    EXPECT_TRUE(topper->relativeMove);
    EXPECT_EQ(topper->touchPriority, -125);
    EXPECT_TRUE(topper->swallowsTouches);
    EXPECT_TRUE(topper->invisibleTouchAble);
    EXPECT_FALSE(topper->clickEffect);
    EXPECT_FALSE(topper->moveEffect);
    EXPECT_EQ(texture->getTexParameters().minFilter, unsigned(kTexFilterLinear));
    EXPECT_EQ(topper->getSpriteFileName(), "acc/bow.png");
    EXPECT_FALSE(topper->isBubble());

    topper->setIsOnlyBindHead(true);
    EXPECT_TRUE(topper->isOnlyBindHead());
    // Calling init again on a live accessory must clear the flag set just above.
    EXPECT_TRUE(topper->initWithFile("acc/bow.png"));  // a fresh start forgets it
    EXPECT_FALSE(topper->isOnlyBindHead());
}

TEST_F(TopperTest, WithoutItsPictureAnAccessoryIsNotMadeButABubbleStillIs) {
    EXPECT_EQ(Topper::create("acc/missing.png", nullptr), nullptr);
    // The failure names the file in the log, so a missing picture can be traced although create()
    // returns only null.
    EXPECT_TRUE(log_->contains("acc/missing.png"));
    EXPECT_EQ(Topper::create("", nullptr), nullptr);

    Hair* hair = makeTuft(90);
    // The tuft has to be made before this line, because its picture is out of reach once the
    // search is narrowed to acc/.
    FileUtils::getInstance()->setSearchPaths({pictureFolder() + "acc/"});  // no bubble picture
    Bubble* bubble = Bubble::create(hair);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isBubble());
    EXPECT_TRUE(log_->contains("haircut/bubble.png"));
    front_->addChild(bubble);
    bubble->setPositionInHair(Point(60, 20));
    hair->setRotation(135);
    step(1.0f / 60);
    EXPECT_TRUE(near(bubble->getPosition(), inLayer(hair, Point(60, 20))));
    bubble->retain();
    // A bubble without a picture must still follow its tuft and pop in its usual 0.2 s, or it
    // would stay in the layer for good.
    bubble->removeMe(true, -1, 0);
    run(0.25f);
    EXPECT_EQ(bubble->getParent(), nullptr);
    bubble->release();
}

TEST_F(TopperTest, TheFingerLiftsTheAccessoryAndItsBindingFollowsTheDrag) {
    Hair* hair = makeTuft(90);
    Topper* topper = Topper::create("acc/bow.png", nullptr);
    ASSERT_NE(topper, nullptr);
    // The accessory starts in the scene itself, and a successful checkTopperInHair moves it into
    // front_, which the check on its parent confirms.
    scene_->addChild(topper);
    const Point drop = hair->convertToWorldSpace(Point(100, 20));
    topper->setPosition(drop);
    ASSERT_TRUE(hair->checkTopperInHair(topper, drop));
    ASSERT_EQ(topper->getParent(), front_);
    // One frame settles the accessory on its bound place before it is measured. The point (100,
    // 20) is at (384, 412) in the scene and so at (688, 884) in the layer.
    step(1.0f / 60);
    const Point sitting = topper->getPosition();

    Touch* finger = touches_.down(1, drop.x, drop.y);
    ASSERT_TRUE(topper->getIsTouching());
    // Long enough for the lift to finish: from (688, 884) to (688, 934) in the layer, which is 25
    // points on the scene because of the scale of 0.5.
    run(0.15f);
    // Lifted 50 points in its layer, and bound where it now shows.
    EXPECT_TRUE(near(topper->getPosition(), sitting + Point(0, 50), 0.01f));
    // Carrying the stored point back to the layer must give the shown place, which proves that the
    // binding took the lift in.
    EXPECT_TRUE(near(inLayer(hair, topper->getPositionInHair()), topper->getPosition(), 0.01f));

    for (int i = 1; i <= 6; ++i) {
        // Each move is counted from the drop point, not from the last one, so the finger ends 30
        // to the left and 12 up.
        touches_.move(finger, drop.x - 5 * i, drop.y + 2 * i);
        step(1.0f / 60);
    }
    const Point last = topper->getPosition();
    // Copied before the finger goes up, to show below that neither the release nor the tuft's turn
    // changes the binding.
    const Point lastInHair = topper->getPositionInHair();
    EXPECT_TRUE(near(inLayer(hair, lastInHair), last, 0.01f));
    touches_.up(finger);
    EXPECT_FALSE(topper->getIsTouching());

    // Released: the tuft turns and the accessory keeps the last binding of the drag.
    hair->setRotation(60);
    run(0.1f);
    EXPECT_TRUE(near(topper->getPositionInHair(), lastInHair));
    // The tuft has turned from 90 to 60, so the place on screen changes while the stored point
    // does not.
    EXPECT_TRUE(near(topper->getPosition(), inLayer(hair, lastInHair), 0.01f));
    EXPECT_FLOAT_EQ(topper->getRotation(), topper->getRotationInHair() + 60);
}

TEST_F(TopperTest, TwistingAHeldAccessoryRebindsItsRotation) {
    Hair* hair = makeTuft(90);
    Topper* topper = Topper::create("acc/bow.png", hair);
    front_->addChild(topper);
    topper->setPositionInHair(Point(100, 20));
    topper->setRotationInHair(5);
    step(1.0f / 60);
    // Touches are given in world space, while the accessory's position is in front_'s space.
    const Point at = front_->convertToWorldSpace(topper->getPosition());
    Touch* finger = touches_.down(1, at.x, at.y);
    ASSERT_TRUE(topper->getIsTouching());
    topper->setRotation(140);  // as a second finger would twist it
    step(1.0f / 60);
    // The held accessory shows 140 on a tuft at 90, so its own angle becomes 140 - 90 = 50,
    // replacing the 5 set before.
    EXPECT_FLOAT_EQ(topper->getRotationInHair(), 50);
    touches_.up(finger);
    hair->setRotation(100);
    step(1.0f / 60);
    // After the release the sum runs the other way: 50 + 100 = 150.
    EXPECT_FLOAT_EQ(topper->getRotation(), 150);
}

TEST_F(TopperTest, ThePoseEntryHoldsTheAccessoryAsText) {
    Topper* topper = Topper::create("acc/bow.png", nullptr);
    front_->addChild(topper);
    topper->setPosition(Point(12.5f, -3));
    topper->setScale(1.25f);
    topper->setRotation(-30);
    const struct {
        bool onlyHead;
        const char* expected;
    } cases[] = {{false, "0"}, {true, "1"}};
    for (const auto& c : cases) {
        topper->setIsOnlyBindHead(c.onlyHead);
        // A fresh dictionary for each case, so no entry from the one before can satisfy a check.
        ValueDict dict;
        topper->debug_saveToDict(dict);
        EXPECT_EQ(dict.getString("onlyHead"), c.expected);
        // The position is written as the node holds it, in its parent's space, with six decimals.
        EXPECT_EQ(dict.getString("position"), "{12.500000,-3.000000}");
        EXPECT_EQ(dict.getString("scale"), "1.250000");
        EXPECT_EQ(dict.getString("rotation"), "-30.000000");
        EXPECT_EQ(dict.getString("file"), "acc/bow.png");
    }
    // Extreme numbers still fit whole.
    topper->setPosition(Point(-3.4e38f, 3.4e38f));
    ValueDict dict;
    topper->debug_saveToDict(dict);
    // Each number has 39 digits before the point and six after it, so the whole text is 96
    // characters long. A buffer sized for ordinary positions would cut it, and the closing brace
    // would be lost.
    const std::string position = dict.getString("position");
    EXPECT_EQ(position.front(), '{');
    EXPECT_EQ(position.back(), '}');
}

TEST_F(TopperTest, AToolbarItemHandsItsLookToTheAccessory) {
    Sprite* item = Sprite::create("acc/bow.png");
    ASSERT_NE(item, nullptr);
    // The values set here differ from a new node's usual ones and from each other, so a property
    // that is not copied shows up.
    item->setScale(0.75f);
    item->setRotation(33);
    item->setAnchorPoint(Point(0.2f, 0.9f));
    item->setPosition(Point(300, 40));
    item->setColor(Color3B(10, 200, 30));
    Topper* topper = Topper::create("acc/bow.png", nullptr);
    topper->copyProperties(item);
    EXPECT_FLOAT_EQ(topper->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(topper->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(topper->getRotation(), 33);
    EXPECT_TRUE(near(topper->getAnchorPoint(), Point(0.2f, 0.9f)));
    // The numbers are taken over as they are: neither node has a parent here, and no conversion
    // between spaces is expected.
    EXPECT_TRUE(near(topper->getPosition(), Point(300, 40)));
    EXPECT_EQ(topper->getColor(), Color3B(10, 200, 30));
    // A null source must leave the accessory as it was, so the rotation copied before is still 33.
    topper->copyProperties(nullptr);  // nothing to take
    EXPECT_FLOAT_EQ(topper->getRotation(), 33);
}

}  // namespace
}  // namespace riderstest
