// The title scene's way from the entrance through play to a chosen pet, driven by
// real touches on the manual clock.
#include "WelcomeFixture.h"

#include <algorithm>
#include <set>

#include "game/HairModel.h"
#include "game/Welcome.h"
#include "platform/base/Log.h"
#include "platform/data/UserDefault.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace welcometest {
namespace {

using WelcomeFlowTest = WelcomeFixture;

// Set-up has run just one frame since the scene was entered, which is why the button can still be
// caught below full size here.
TEST_F(WelcomeFlowTest, EntranceStartsTheFairgroundAndPopsThePlayButtonIn) {
    EXPECT_EQ(audio_.currentMusic(), "sound/background1.mp3");
    EXPECT_EQ(plays("children1"), 1u);
    EXPECT_EQ(plays("birds"), 1u);
    ASSERT_EQ(host_.callsOf(19).size(), 1u) << "the more-games button";
    EXPECT_NE(host_.callsOf(19)[0].argument.find(",74,74,1,"), std::string::npos)
        << host_.callsOf(19)[0].argument;
    for (QZSkeletonAnimation* node :
         {welcome_->getHouse(), welcome_->getSun(), welcome_->getCloud(), welcome_->getSkywheel()}) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPlayingAnimationName(0), "standby");
        EXPECT_TRUE(node->isAnimationLoop(0));
    }
    QZSprite* play = welcome_->getPlayButton();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isVisible());
    EXPECT_LT(play->getScale(), 1.0f) << "still popping in";
    run(0.6f);
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    // The top pulses for ever once the pop has ended: between 0.8 and 1.0 each second.
    QZSprite* top = welcome_->getPlayTop();
    ASSERT_NE(top, nullptr);
    // Sixty frames of 1/60 s make each pass one whole pulse, so both its ends are met. The start
    // values 2 and 0 lie outside the pulse, so the first frame replaces both, and the tolerance of
    // 0.01 allows for frames that fall just beside an extreme.
    for (int second = 0; second < 3; ++second) {
        float low = 2, high = 0;
        for (int frame = 0; frame < 60; ++frame) {
            step(1.0f / 60);
            low = std::min(low, top->getScale());
            high = std::max(high, top->getScale());
        }
        EXPECT_NEAR(low, 0.8f, 0.01f) << second;
        EXPECT_NEAR(high, 1.0f, 0.01f) << second;
    }
    EXPECT_FALSE(welcome_->getSkeletonLayer()->isEnabled());
}

TEST_F(WelcomeFlowTest, CabinsTakeNoTapBeforePlay) {
    run(0.6f);
    for (int cabin = 1; cabin <= 4; ++cabin)
        tapCabin(cabin);
    // Longer than the two seconds between a choice and the salon, so a tap wrongly taken would
    // show up in the request count. Cabin 1 would leave g_modelNo at its set-up value of 1, hence
    // the separate look at the chosen pet.
    run(2.5f);
    EXPECT_EQ(g_modelNo, 1);
    EXPECT_EQ(welcome_->getChosenPet(), 0);
    EXPECT_EQ(s_salonRequests, 0);
    for (const char* pet : {"dog_a", "cat_a", "rabbit_a", "monkey_a"})
        EXPECT_EQ(plays(pet), 0u) << pet;
}

TEST_F(WelcomeFlowTest, PlaySlidesTheViewAndTurnsTheWheel) {
    run(0.6f);
    tapNode(welcome_->getPlayButton());
    EXPECT_FALSE(welcome_->getPlayButton()->isVisible());
    // Sound ids count up from 1 in the order of starting, so the id stands for the sound here.
    EXPECT_TRUE(stopped(1)) << "children1 was the first sound started";
    EXPECT_EQ(plays("children2"), 1u);
    EXPECT_EQ(welcome_->getHouse()->getAnimationName(0), "click");
    EXPECT_FALSE(welcome_->getHouse()->isAnimationLoop(0));
    EXPECT_TRUE(welcome_->getSkeletonLayer()->isEnabled());
    EXPECT_EQ(plays("ferrisWheel"), 0u) << "not before the slide has ended";
    run(2.1f);
    EXPECT_NEAR(welcome_->getSkeletonLayer()->getPositionX(), 0, 1e-3);
    EXPECT_EQ(plays("ferrisWheel"), 1u);
}

TEST_F(WelcomeFlowTest, ThePulsingTopIsPartOfThePlayButton) {
    run(0.6f);
    QZSprite* top = welcome_->getPlayTop();
    ASSERT_NE(top, nullptr);
    // The top's own corner, inside its enlarged hit area but away from the button's centre.
    Point corner = top->convertToWorldSpace(Point(-60, -40));
    tap(corner.x, corner.y);
    EXPECT_FALSE(welcome_->getPlayButton()->isVisible()) << "the top starts the game too";
    EXPECT_EQ(plays("children2"), 1u);
    EXPECT_EQ(plays("button"), 0u);
    EXPECT_EQ(welcome_->getSkywheel()->getAnimationName(1), "click");
}

TEST_F(WelcomeFlowTest, APetChosenDuringTheSlideKeepsTheWheelQuiet) {
    run(0.6f);
    tapNode(welcome_->getPlayButton());
    run(0.5f);
    tapCabin(3);
    ASSERT_EQ(welcome_->getChosenPet(), 3);
    run(1.6f);  // the slide ends while the cabin animation plays
    EXPECT_EQ(plays("ferrisWheel"), 0u);
    // By now 1.6 + 4.0 = 5.6 s have passed since the tap, enough for a greeting to fall due if
    // choosing a pet had not called them off, and for a second salon request to show.
    run(4.0f);
    for (const char* pet : {"dog", "cat", "rabbit", "monkey"}) {
        EXPECT_EQ(plays(std::string(pet) + "_hello"), 0u) << pet;
        EXPECT_EQ(plays(std::string(pet) + "_hi"), 0u) << pet;
    }
    EXPECT_EQ(s_salonRequests, 1);
}

TEST_F(WelcomeFlowTest, GreetingsComeEveryThreeAndAHalfSecondsAndNeverRepeatAPet) {
    pressPlayAndWait();
    std::vector<std::string> greetings;
    // Rebuilds the list from the whole audio log at each call, so it returns a running total and
    // leaves the greetings in playing order for the checks further down.
    auto count = [&] {
        greetings.clear();
        for (const AudioCall& call : audio_.calls()) {
            if (call.name != "playEffect") continue;
            std::string key = QZUtils::effectKeyOfFile(call.args[0].c_str());
            if (key.find("_hello") != std::string::npos || key.find("_hi") != std::string::npos)
                greetings.push_back(key);
        }
        return greetings.size();
    };
    EXPECT_EQ(count(), 0u);
    run(3.6f);
    EXPECT_EQ(count(), 1u);
    // Forty more intervals on top of the first greeting give 41. The total of 3.6 + 140 = 143.6 s
    // lies just past 41 × 3.5 = 143.5 s, so the count is read shortly after a greeting and well
    // before the next.
    run(3.5f * 40);
    ASSERT_EQ(count(), 41u);
    std::set<std::string> pets;
    for (size_t i = 0; i < greetings.size(); ++i) {
        // Cuts the key at its first underscore, so dog_hello and dog_hi both give dog and count as
        // the same pet in a row.
        std::string pet = greetings[i].substr(0, greetings[i].find('_'));
        pets.insert(pet);
        if (i > 0) {
            EXPECT_NE(pet, greetings[i - 1].substr(0, greetings[i - 1].find('_'))) << "greeting " << i;
        }
    }
    EXPECT_EQ(pets.size(), 4u) << "every pet greets in time";
}

TEST_F(WelcomeFlowTest, TappingACabinChoosesItsPetAndOpensTheSalonTwoSecondsLater) {
    const char* const choices[] = {"dog_a", "cat_a", "rabbit_a", "monkey_a"};
    for (int cabin = 1; cabin <= 4; ++cabin) {
        SCOPED_TRACE(cabin);
        if (cabin > 1) {  // a fresh scene for each pet
            // The log would otherwise still hold the sounds of the earlier scenes, and the counts
            // of exactly one below would fail from the second cabin on.
            audio_.clear();
            freshWelcome();
            s_salonRequests = 0;
        }
        pressPlayAndWait();
        run(3.6f);  // a greeting is playing
        // Read before the tap, since the id is needed afterwards to find the matching stop call in
        // the log.
        unsigned greeting = welcome_->getGreetingSoundId();
        ASSERT_NE(greeting, 0u);
        tapCabin(cabin);
        EXPECT_EQ(g_modelNo, cabin);
        EXPECT_EQ(plays(choices[cabin - 1]), 1u);
        EXPECT_TRUE(stopped(greeting));
        EXPECT_EQ(welcome_->getSkywheel()->getAnimationName(2), "click" + std::to_string(cabin));
        EXPECT_FALSE(welcome_->getSkeletonLayer()->isEnabled());
        // 1.9 s and then 0.2 s more bracket the two-second delay: no request just before it, one
        // just after.
        run(1.9f);
        EXPECT_EQ(s_salonRequests, 0);
        run(0.2f);
        EXPECT_EQ(s_salonRequests, 1);
        // The host's call log is not cleared between the passes, so each trip adds one call: the
        // third cabin expects three.
        EXPECT_EQ(host_.callsOf(20).size(), static_cast<size_t>(cabin)) << "the more-games button goes";
        run(5.0f);
        EXPECT_EQ(s_salonRequests, 1) << "one trip only";
    }
}

TEST_F(WelcomeFlowTest, AChosenPetSilencesTheGreetings) {
    pressPlayAndWait();
    tapCabin(2);
    // Taken after the tap, so the chosen pet's own sound lies before this index and the loop sees
    // just what was started later.
    size_t before = audio_.calls().size();
    run(1.9f);
    for (size_t i = before; i < audio_.calls().size(); ++i)
        EXPECT_NE(audio_.calls()[i].name, "playEffect") << audio_.calls()[i].line();
}

TEST_F(WelcomeFlowTest, TapsBetweenTheCabinsDoNothing) {
    pressPlayAndWait();
    Rect cabins[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(welcome_->getCabinRect(i + 1, cabins[i]));
    // The wheel's hub and the screen's corners lie outside every cabin.
    Point hub = welcome_->getSkywheel()->getPosition();
    // The cabin rectangles and these points are compared in the skeleton layer's space; the
    // conversion to world space comes only for the tap. A point that does fall in a cabin is
    // skipped, because tapping it would rightly choose a pet.
    for (Point p : {hub, Point(5, 1019), Point(763, 5)}) {
        bool inside = false;
        for (const Rect& r : cabins)
            inside = inside || r.containsPoint(p);
        if (inside) continue;
        Point world = welcome_->getSkeletonLayer()->convertToWorldSpace(p);
        tap(world.x, world.y);
    }
    run(2.5f);
    EXPECT_EQ(welcome_->getChosenPet(), 0);
    EXPECT_EQ(s_salonRequests, 0);
}

TEST_F(WelcomeFlowTest, FirstTripToTheSalonClearsFirstPlayForGood) {
    UserDefault* settings = UserDefault::getInstance();
    // The default passed is true, so a missing key reads as true as well. A false later on can
    // therefore come only from a stored value.
    EXPECT_TRUE(settings->getBoolForKey("isFirstPlay", true));
    pressPlayAndWait();
    tapCabin(1);
    run(2.1f);
    EXPECT_FALSE(settings->getBoolForKey("isFirstPlay", true));
    // A later launch reads the flushed file.
    UserDefault::resetForTests();
    // The new instance is pointed at the same settings file, so the value has to come from disk
    // and not from memory. The old settings pointer is not used after the reset.
    UserDefault::getInstance()->setFilePathForTests(settings_);
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("isFirstPlay", true));
    // A second trip leaves it so.
    run(1.0f);  // the fade to the salon has ended
    freshWelcome();
    pressPlayAndWait();
    tapCabin(3);
    run(2.1f);
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("isFirstPlay", true));
}

// Covers both ways a trip can fail, one after the other in the same scene. That the second tap is
// taken at all shows that the first failure gave the cabins back to the player.
TEST_F(WelcomeFlowTest, WithoutASalonTheSceneSaysSoAndLetsThePlayerChooseAgain) {
    ScopedLogCapture log;
    Welcome::setSalonSceneFactory(nullptr);
    pressPlayAndWait();
    tapCabin(4);
    run(2.1f);
    EXPECT_TRUE(log->contains("no salon scene yet"));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("isFirstPlay", true)) << "the player never left";
    EXPECT_TRUE(welcome_->getSkeletonLayer()->isEnabled());
    EXPECT_EQ(host_.callsOf(20).size(), 0u);
    // A seam that fails is told apart from a missing one.
    s_salonBuilds = false;
    Welcome::setSalonSceneFactory(&WelcomeFixture::buildSalon);
    tapCabin(2);
    run(2.1f);
    // One and not two: the first trip had no factory to call, and buildSalon counts a request
    // before it answers null.
    EXPECT_EQ(s_salonRequests, 1);
    EXPECT_EQ(g_modelNo, 2);
    EXPECT_TRUE(log->contains("the salon scene could not be built"));
}

TEST_F(WelcomeFlowTest, LeavingTheStageStopsTheFairgroundLoops) {
    pressPlayAndWait();
    // children1 (1) stopped by play; birds (2); children2 (3); ferrisWheel (4).
    ASSERT_EQ(plays("ferrisWheel"), 1u);
    director()->replaceScene(Scene::create());
    // The step lets the director carry out the replacement, and with it the old scene's leaving,
    // before the log is read.
    step(1.0f / 60);
    EXPECT_TRUE(stopped(2)) << "birds";
    EXPECT_TRUE(stopped(4)) << "ferrisWheel";
}

}  // namespace
}  // namespace welcometest
