// Every request reaches the host as the action number and argument text it expects.
#include "BridgeFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"

namespace {
using Kind = platform::RecordingHostChannel::Kind;
using Call = platform::RecordingHostChannel::Call;

// A target for the requests that take a callback. The body is empty because these tests look only
// at what goes out; no answer is delivered here.
struct Listener : platform::Ref {
    void onAnswer(int, const char*) {}
};

// One row of the table: `send` makes a single request, and `kind` to `argument` are what the
// recording host must hold afterwards. `send` is a plain function pointer, so the lambdas cannot
// capture and get the listener as a parameter instead.
struct ActionCase {
    const char* name;
    void (*send)(Listener*);
    Kind kind;
    int action;
    int tag;
    const char* argument;
};

const SEL_QZHostCallback kAnswer = qzhostcallback_selector(Listener::onAnswer);

// The separator depends on the request: `sendEMail` joins with `|`, `promptForRating` with commas.
// A null text becomes an empty field, as in `Hi||/tmp/p.jpg`, but in `umengEvent` it adds nothing,
// not even a trailing comma. Booleans become 1 or 0, and the talking requests write floats with
// six decimals. `showMessage` takes no listener, yet goes out as a callback request with tag -1.
const ActionCase kActions[] = {
    {"openURL", [](Listener*) { QZUtils::openURL("https://example.org/p"); }, Kind::Void, 1, 0,
     "https://example.org/p"},
    {"sendEMail", [](Listener*) { QZUtils::sendEMail("a@b.org", "Hi", nullptr, "/tmp/p.jpg"); }, Kind::Void,
     2, 0, "a@b.org|Hi||/tmp/p.jpg"},
    {"showMessageYesNo", [](Listener* l) { QZUtils::showMessageYesNo("Home?", 11, l, kAnswer); },
     Kind::VoidCallback, 3, 11, "Home?"},
    {"showMessage", [](Listener*) { QZUtils::showMessage("Saved|Your photo is in the album"); },
     Kind::VoidCallback, 7, -1, "Saved|Your photo is in the album"},
    {"facebookUploadPhoto", [](Listener*) { QZUtils::facebookUploadPhoto("/tmp/p.jpg", "Look", "app42"); },
     Kind::Void, 8, 0, "app42|/tmp/p.jpg|Look"},
    {"showAds",
     [](Listener*) {
         // At scale 2 the lengths double: 100 becomes 200, 50 becomes 100 and {10, 4} becomes
         // 20,8. The -1 goes through unscaled; doubling it would give -2, which callers can also
         // pass.
         QZUtils::showAds("unit", 'b', 100, -1, 0, 50, QZAlignmentStart, {10, 4});
     },
     Kind::Void, 12, 0, "b,200,-1,0,100,unit,20,8"},
    {"hideAds", [](Listener*) { QZUtils::hideAds(); }, Kind::Void, 13, 0, ""},
    {"showMoreGameButton",
     [](Listener*) {
         // The x coordinate also loses the 40 pixels cropped at the left: 10 × 2 - 40 = -20.
         // Nothing is cropped vertically, so y is 20 × 2 = 40, and the size 30 by 40 becomes 60 by
         // 80.
         QZUtils::showMoreGameButton(10, 20, 30, 40, "ACC", "store://x", QZAlignmentCenter, 'm');
     },
     Kind::Void, 19, 0, "-20,40,60,80,m,ACC,store://x"},
    {"hideMoreGameButton", [](Listener*) { QZUtils::hideMoreGameButton(); }, Kind::Void, 20, 0, ""},
    {"updateMoreGameData", [](Listener*) { QZUtils::updateMoreGameData("", true, "ACC"); }, Kind::Void, 21, 0,
     ",1,ACC"},
    {"checkRatingOnStartup",
     [](Listener*) { QZUtils::checkRatingOnStartup(nullptr, "Rate?", "store://x", false); }, Kind::Void, 22,
     0, ",Rate?,store://x,0"},
    {"promptForRating", [](Listener*) { QZUtils::promptForRating("T", "M", "S", true); }, Kind::Void, 23, 0,
     "T,M,S,1"},
    {"setMoreGameFolder", [](Listener*) { QZUtils::setMoreGameFolder("/sd/more"); }, Kind::Void, 24, 0,
     "/sd/more"},
    {"showMoreGameDialog", [](Listener*) { QZUtils::showMoreGameDialog("ACC", "S"); }, Kind::Void, 25, 0,
     "ACC,S"},
    {"showAwardDialog", [](Listener*) { QZUtils::showAwardDialog("https://example.org", nullptr); },
     Kind::Void, 29, 0, "https://example.org|"},
    {"showARCamera",
     [](Listener* l) {
         // The leading 5 travels as the call's tag, not in the argument text. The five booleans
         // are joined in the order given, skipping the listener and selector between them.
         QZUtils::showARCamera(5, "pet.png", true, false, true, false, l, kAnswer, true, "x");
     },
     Kind::VoidCallback, 30, 5, "pet.png|1|0|1|0|1|x"},
    {"showChartboost", [](Listener*) { QZUtils::showChartboost(2); }, Kind::Void, 31, 0, "2"},
    {"prepareAdsFullScreen", [](Listener*) { QZUtils::prepareAdsFullScreen("0123456789abcde"); }, Kind::Void,
     41, 0, "0123456789abcde"},
    {"showAdsFullScreen", [](Listener*) { QZUtils::showAdsFullScreen(); }, Kind::Void, 42, 0, ""},
    {"umengEvent", [](Listener*) { QZUtils::umengEvent("survey", "girl", "5", nullptr); }, Kind::Void, 43, 0,
     "survey,girl,5"},
    {"umengEvent0", [](Listener*) { QZUtils::umengEvent0("gate"); }, Kind::Void, 43, 0, "gate"},
    {"umengEvent1", [](Listener*) { QZUtils::umengEvent1("gate", "passed"); }, Kind::Void, 43, 0,
     "gate,passed"},
    {"talkingStartRecord",
     [](Listener* l) { QZUtils::talkingStartRecord(1.5f, 2, 0.25f, true, 3, 9, l, kAnswer); },
     Kind::VoidCallback, 45, 9, "1.500000,2.000000,0.250000,1,3.000000"},
    {"talkingStopRecord", [](Listener*) { QZUtils::talkingStopRecord(); }, Kind::Void, 46, 0, ""},
    {"talkingStartPlayLast", [](Listener* l) { QZUtils::talkingStartPlayLast(0.5f, 4, l, kAnswer); },
     Kind::VoidCallback, 47, 4, "0.500000"},
    {"talkingStopPlaying", [](Listener*) { QZUtils::talkingStopPlaying(false); }, Kind::Void, 48, 0, "0"},
    {"clearAllLocalNotifications", [](Listener*) { QZUtils::clearAllLocalNotifications(); }, Kind::Void, 49,
     0, ""},
    {"addLocalNotification", [](Listener*) { QZUtils::addLocalNotification("Come back!", 3600, true, "x"); },
     Kind::Void, 50, 0, "Come back!|3600.000000|1|x"},
    {"showForParentDialog", [](Listener*) { QZUtils::showForParentDialog("a", "b"); }, Kind::Void, 63, 0,
     "a|b"},
};
}  // namespace

TEST_F(BridgeTest, EveryRequestHasItsActionAndArgumentFormat) {
    // Design points to pixels through a 2× view cropped by 40 pixels on each side.
    platform::Director* director = platform::Director::getInstance();
    // NoBorder takes the larger of 1456 / 768 ≈ 1.9 and 2048 / 1024 = 2. At scale 2 the design is
    // 1536 pixels wide, 80 more than the view, hence 40 on each side. Without a crop, a missing
    // offset in `showMoreGameButton` would go unnoticed.
    director->setOpenGLView(platform::GLView::createWithoutSurface(1456, 2048));
    director->getOpenGLView()->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
    ASSERT_FLOAT_EQ(director->getOpenGLView()->getScaleX(), 2.0f);
    Listener listener;
    for (const ActionCase& c : kActions) {
        // Calls recorded for the row before must go, since the checks below count calls and read
        // index 0.
        host_.clear();
        c.send(&listener);
        ASSERT_EQ(host_.count(), 1u) << c.name;
        Call call = host_.calls()[0];
        EXPECT_EQ(call.kind, c.kind) << c.name;
        EXPECT_EQ(call.action, c.action) << c.name;
        EXPECT_EQ(call.tag, c.tag) << c.name;
        EXPECT_EQ(call.argument, c.argument) << c.name;
    }
}

// Each query has its own reading of the host's text, so one shared parser would not do. The ad and
// network queries want a capital `Y`; `isMoreGameEnabled` is false for `0` but true for empty text
// and `00`; `backPressed` is true for `1` and `10`, and false for empty text and `0`.
TEST_F(BridgeTest, StringAnswersAreReadAsTheHostMeansThem) {
    struct Case {
        int action;
        const char* answer;
        bool (*read)();
        bool expected;
    } cases[] = {
        {36, "Y", QZUtils::isAdsVisible, true},       {36, "y", QZUtils::isAdsVisible, false},
        {57, "Y", QZUtils::isAdsReallyVisible, true}, {57, "YES", QZUtils::isAdsReallyVisible, false},
        {64, "Y", QZUtils::isNetworkAvailable, true}, {64, "", QZUtils::isNetworkAvailable, false},
        {79, "", QZUtils::isMoreGameEnabled, true},   {79, "0", QZUtils::isMoreGameEnabled, false},
        {79, "00", QZUtils::isMoreGameEnabled, true}, {32, "1", QZUtils::backPressed, true},
        {32, "10", QZUtils::backPressed, true},       {32, "", QZUtils::backPressed, false},
        {32, "0", QZUtils::backPressed, false},
    };
    for (const auto& c : cases) {
        host_.setAnswer(c.action, c.answer);
        EXPECT_EQ(c.read(), c.expected) << c.action << " '" << c.answer << "'";
    }
}

// This view has scale 2 and no crop, so `{640,100}` pixels become 320 by 50 design points. A
// missing brace, an empty number or one too large makes both values 0, not just its own.
// 4294967936 is 2^32 + 640, so a parser that wrapped to 32 bits would wrongly read 640.
TEST_F(BridgeTest, AdsSizeIsReadFromBracesInPixels) {
    platform::Director* director = platform::Director::getInstance();
    director->setOpenGLView(platform::GLView::createWithoutSurface(1536, 2048));
    director->getOpenGLView()->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
    struct Case {
        const char* answer;
        float w, h;
    } cases[] = {
        {"{640,100}", 320, 50}, {"{1,1}", 0.5f, 0.5f}, {"640,100", 0, 0}, {"{640,100", 0, 0}, {"", 0, 0},
        {"{ 640, 100}", 320, 50}, {"{640,99999999999}", 0, 0}, {"{4294967936,100}", 0, 0}, {"{,100}", 0, 0},
    };
    for (const auto& c : cases) {
        host_.setAnswer(102, c.answer);
        platform::Size size = QZUtils::getAdsSize('b');
        EXPECT_FLOAT_EQ(size.width, c.w) << c.answer;
        EXPECT_FLOAT_EQ(size.height, c.h) << c.answer;
    }
    EXPECT_EQ(host_.callsOf(102)[0].argument, "b");
}

TEST_F(BridgeTest, StoreNameIsCachedOnceTheHostNamesOne) {
    // Queued answers are used up first, in order, and the set answer serves after them, so an
    // uncached third read would return `Other`. The empty first answer must not be cached, or
    // `Play` would never be seen.
    host_.queueAnswer(78, "");
    host_.queueAnswer(78, "Play");
    host_.setAnswer(78, "Other");
    EXPECT_EQ(QZUtils::getPlatformStoreName(), "");
    EXPECT_EQ(QZUtils::getPlatformStoreName(), "Play");
    EXPECT_EQ(QZUtils::getPlatformStoreName(), "Play");
    EXPECT_EQ(host_.callsOf(78).size(), 2u);
}

TEST_F(BridgeTest, AdsDisabledBlocksInterstitialsWhoeverAsks) {
    QZUtils::setAdsDisabled(true);
    QZUtils::showChartboost(1);
    QZUtils::showChartboost(3, true, true, 2);
    // Sending action 31 directly must be blocked as well, so the check cannot live in
    // `showChartboost` alone.
    QZUtils::callaction_void(31, "1");
    QZUtils::showAds("unit", 'b', 0, 0, 0, 0, QZAlignmentCenter, {0, 0});
    QZUtils::prepareAdsFullScreen("u");
    QZUtils::showAdsFullScreen();
    EXPECT_EQ(host_.count(), 0u);
    // Action 13 is what `hideAds` sends, so ads already showing can still be taken down.
    QZUtils::callaction_void(13, "");
    EXPECT_EQ(host_.count(), 1u);  // other actions still go
}

TEST_F(BridgeTest, InterstitialsNeedForce2AndThePlayButtonShowsOneAtMostOncePerLaunch) {
    QZUtils::showChartboost(5, true, false, 1);
    QZUtils::showChartboostOnAppStartup(true, true, true, 1);
    EXPECT_EQ(host_.callsOf(31).size(), 0u);
    // The first call here to get through; the host receives `2` although the number passed is 1.
    QZUtils::showChartboostOnAppResume(false, true, 1);
    ASSERT_EQ(host_.callsOf(31).size(), 1u);
    EXPECT_EQ(host_.callsOf(31)[0].argument, "2");

    host_.clear();
    // The manual clock makes the waits exact and instant. It is set after the test's only ASSERT,
    // so no failed check can return early and leave it on for later tests.
    platform::Clock::useManual(1000000);
    QZUtils::showChartboostOnPlayButton(false, true, true, 1);  // the very first play: none
    EXPECT_EQ(host_.callsOf(31).size(), 0u);
    platform::Clock::advanceMillis(3001);
    QZUtils::showChartboostOnPlayButton(false, true, true, 1);
    EXPECT_EQ(host_.callsOf(31).size(), 1u);
    // The same wait as before, so the refusal that follows cannot come from too short a gap.
    platform::Clock::advanceMillis(3001);
    QZUtils::showChartboostOnPlayButton(false, true, true, 1);  // the flag is spent for this launch
    EXPECT_EQ(host_.callsOf(31).size(), 1u);
    platform::Clock::useWall();
}

TEST_F(BridgeTest, ShowAdsBeforeStartEndsTheGame) {
    // Undoes the fixture's `start()`, so `showAds` meets a bridge that has not been started.
    QZUtils::resetHostState();
    platform::ScopedLogCapture capture;
    QZUtils::showAds("unit", 'b', 0, 0, 0, 0, QZAlignmentCenter, {0, 0});
    EXPECT_EQ(host_.count(), 0u);
    EXPECT_TRUE(capture.sink().contains("showAds: please call QZUtils::start(xxx, xxx)."));
    frame();  // the end is asked for; the director ends at the next frame
    EXPECT_TRUE(platform::Director::getInstance()->isEnded());
}

TEST_F(BridgeTest, LongTextsAreSentWhole) {
    std::string unit(2000, 'u');
    QZUtils::showAds(unit.c_str(), 'b', -2, -2, 0, 0, QZAlignmentCenter, {0, 0});
    ASSERT_EQ(host_.count(), 1u);
    EXPECT_EQ(host_.calls()[0].argument, "b,-2,-2,0,0," + unit + ",0,0");
    host_.clear();
    // `S` is the last field, so finding it at the end shows that the text was not cut short.
    QZUtils::showMoreGameButton(2000000000, 2000000000, 1000000, 1000000, "A", "S", QZAlignmentEnd, 't');
    EXPECT_EQ(host_.calls()[0].argument.back(), 'S');  // a fixed 30-byte buffer would have overflowed here
}
