/*
 * Builds the title screen's node tree and answers two questions about it: which pictures it opens
 * with and where a cabin can be tapped. init() runs the builders in drawing order, and each part
 * is kept in a member that stays null when it could not be made, so one missing picture does not
 * stop the scene. The scenery layer starts shifted by the visible origin and with its touches off,
 * and the play button starts hidden; the event handlers undo this once the scene is on screen and
 * play is pressed.
 */
#include "game/Welcome.h"

#include "app/ScreenScale.h"
#include "layout/QZSpritePList.h"
#include "platform/data/FileUtils.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRFitToVisible.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRToolbar.h"

using platform::Director;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {
// The touch priority of the corner buttons: ahead of the scenery, behind dialogs.
constexpr int kCornerButtonPriority = -128;
// Drawn over everything else of the scene, the corner buttons and the grass included:
// a modal dialog dims all it keeps from taps.
constexpr int kDialogZOrder = 10;
// Keys of the buttons in the dialog's layout. They serve only to attach the handler, which tells
// the buttons apart by tag, so their order here has no meaning.
const char* const kDialogButtons[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
}  // namespace

Welcome* Welcome::create() {
    Welcome* layer = new Welcome();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

platform::Scene* Welcome::scene() {
    platform::Scene* scene = platform::Scene::create();
    Welcome* layer = Welcome::create();
    // Either half alone is useless, so both must exist; a layer left over here is autoreleased.
    if (!scene || !layer) {
        qzLog("Welcome::scene", "the welcome scene could not be built");
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

bool Welcome::init() {
    // −1 equals no pet index, so the first greeting accepts whichever pet is drawn.
    lastGreetedPet_ = -1;
    greetingSoundId_ = 0;
    if (!platform::Layer::init()) return false;
    // The scenery and the play button share the default z-order, so the scenery has to be added
    // first to lie beneath the button.
    initSkeleton();
    initPlayButton();
    // The grass and fence along the visible bottom edge, over the scenery.
    Size win = Director::getInstance()->getWinSize();
    Point origin = Director::getInstance()->getVisibleOrigin();
    if (QZSprite* bottom = QZSprite::create("welcome/bottom.png")) {
        // With the anchor at the bottom middle, scaling grows the picture upwards and sideways
        // from the visible edge.
        bottom->setAnchorPoint(Point(0.5f, 0));
        bottom->setPosition(Point(win.width * 0.5f, origin.y));
        bottom->setScale(TO_SCALE_WIDTH);
        addChild(bottom, 1);
    }
    initButtonBar();
    initInfoDialog();
    return true;
}

namespace {
// The same names initSkeleton() gives to addScenery(); a new piece needs an entry here too, or its
// pages are not read ahead.
const char* const kSceneryNames[] = {"house", "sun", "cloud", "skywheel"};
const char* const kOpeningSprites[] = {"welcome/bottom.png", "welcome/play.png",     "welcome/playTop.png",
                                       "welcome/info.png",   "welcome/award.png",    "welcome/music_on.png",
                                       "welcome/music_off.png"};

// The page pictures an atlas names: every line that ends in a picture name, next to the atlas.
void addAtlasPages(const std::string& atlasPath, std::vector<std::string>& out) {
    std::vector<uint8_t> bytes;
    // An atlas that cannot be read adds nothing, and the caller goes on with the next one.
    if (!platform::FileUtils::getInstance()->getFileData(atlasPath, bytes)) return;
    // "welcome/skeleton/sun.atlas" gives "welcome/skeleton/". A path without a slash gives an
    // empty folder, because npos + 1 wraps round to 0.
    const std::string folder = atlasPath.substr(0, atlasPath.find_last_of('/') + 1);
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line break: it then runs to the end of the text, and the next
        // start lies past the end and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The length test drops a bare ".png", and the colon test drops "key: value" lines that
        // happen to end in a picture name. A line "sun.png" becomes "welcome/skeleton/sun.png".
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0 && line.find(':') == std::string::npos)
            out.push_back(folder + line);
        start = end + 1;
    }
}
}  // namespace

std::vector<std::string> Welcome::openingPictures() {
    std::vector<std::string> pictures(std::begin(kOpeningSprites), std::end(kOpeningSprites));
    for (const char* name : kSceneryNames)
        addAtlasPages(std::string("welcome/skeleton/") + name + ".atlas", pictures);
    return pictures;
}

// Needs skeletonLayer_ to exist, as the piece becomes its child; x and y are in that layer's
// space.
QZSkeletonAnimation* Welcome::addScenery(const char* name, float x, float y) {
    std::string base = std::string("welcome/skeleton/") + name;
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
    if (!node) {
        // The fairground goes on without the piece; the log says which one.
        qzLog("Welcome::initSkeleton", ("no skeleton " + base).c_str());
        return nullptr;
    }
    node->setPosition(Point(x, y));
    node->playAnimation("standby", true, 0);
    skeletonLayer_->addChild(node);
    return node;
}

void Welcome::initSkeleton() {
    Size win = Director::getInstance()->getWinSize();
    Point origin = Director::getInstance()->getVisibleOrigin();
    skeletonLayer_ = QZLayer::create();
    // Without the layer no piece is made, and the four scenery pointers stay null for the handlers
    // to test.
    if (!skeletonLayer_) return;
    skeletonLayer_->swallowsTouches = true;
    skeletonLayer_->setOnClick(this, callfuncND_selector(Welcome::onSkeletonOwnerLayerClick));
    // With a visible origin of 64 the layer starts at −64; pressing play slides it to 0.
    skeletonLayer_->setPositionX(-origin.x);
    // Cabins cannot be chosen before play: onButtonClick() turns the layer's touches on.
    skeletonLayer_->setEnabled(false, true);
    skeletonLayer_->noClickMoveEffect();
    skeletonLayer_->setCustomizeTouchRect(Rect(0, 0, 768, 1024), false);
    addChild(skeletonLayer_);

    float cx = win.width * 0.5f;
    float cy = win.height * 0.5f;
    house_ = addScenery("house", cx, cy);
    // The layer itself sits one origin to the left, so two origins to the right of the centre here
    // come out as one on screen.
    sun_ = addScenery("sun", cx + 2 * origin.x, cy);
    cloud_ = addScenery("cloud", cx, cy);
    skywheel_ = addScenery("skywheel", cx, cy);
}

void Welcome::initPlayButton() {
    playButton_ = QZSprite::create("welcome/play.png");
    if (!playButton_) return;
    playButton_->setPosition(Point(384, 467));
    playButton_->setTag(kPlayTag);
    // Stays hidden until the entry animation in onEnterTransitionDidFinish() has shrunk it and
    // shows it.
    playButton_->setVisible(false);
    playButton_->setOnClick(this, callfuncND_selector(Welcome::onButtonClick));
    addChild(playButton_);
    playTop_ = QZSprite::create("welcome/playTop.png");
    // Without the top the button still works, through its own click set above.
    if (!playTop_) return;
    playTop_->setPosition(Point(117, 95));
    // The top takes the touches over the whole button, so its click is play too.
    playTop_->setTag(kPlayTag);
    playTop_->setOnClick(this, callfuncND_selector(Welcome::onButtonClick));
    playTop_->setCustomizeTouchRect(Rect(-84, -65, 222, 197), true);
    // As a child of the button, the top is placed in the button's space and is hidden and scaled
    // along with it.
    playButton_->addChild(playTop_);
}

void Welcome::initButtonBar() {
    Size win = Director::getInstance()->getWinSize();
    Point origin = Director::getInstance()->getVisibleOrigin();
    float s = TO_SCALE_WIDTH;
    buttonBar_ = ZRToolbar::toolbar(this, menu_selector(Welcome::onToolbarClick));
    if (!buttonBar_) return;
    if (QZSprite* back = buttonBar_->addSpriteMenuItem("base/none.png", 0, 0, kBackTag, 1, nullptr, nullptr,
                                                       0, kCornerButtonPriority))
        back->setVisible(false);
    if (QZSprite* info = buttonBar_->addSpriteMenuItem("welcome/info.png", origin.x + 20, 5, kInfoTag, s,
                                                       nullptr, nullptr, 0, kCornerButtonPriority))
        info->setAnchorPoint(Point(0, 0));
    if (QZSprite* award = buttonBar_->addSpriteMenuItem("welcome/award.png", origin.x + 90 * s, 5, kAwardTag,
                                                        s, nullptr, nullptr, 0, kCornerButtonPriority))
        award->setAnchorPoint(Point(0, 0));
    // Small screens keep more room between the music button and the more-games corner.
    float fromRight = (QZUtils::isSmallScreen() ? 160 : 115) * s;
    // The anchor set below makes x the button's right edge. With a width of 768, an origin of 0
    // and a scale of 1, that is 653, or 608 on a small screen.
    if (QZSprite* music =
            buttonBar_->addSpriteMenuItem("base/none.png", win.width - origin.x - fromRight, 20 * s,
                                          kMusicTag, s, nullptr, nullptr, 0, kCornerButtonPriority))
        music->setAnchorPoint(Point(1, 0));
    buttonBar_->setMusicButtonFile("welcome/music_on.png", "welcome/music_off.png");
    addChild(buttonBar_, 1);
}

void Welcome::initInfoDialog() {
    QZSpritePList* layout = QZSpritePList::create("infoDialog/dialog.plist", false);
    // The scene goes on without the dialog; the information button then only makes its click
    // sound.
    if (!layout) {
        qzLog("Welcome::initInfoDialog", "no information dialog");
        return;
    }
    // The buttons answer ahead of the dialog body, which takes every other touch on it.
    for (const char* key : kDialogButtons)
        layout->setSubSpriteOnClick(key, this, callfuncND_selector(Welcome::onInfoDialogClick),
                                    kCornerButtonPriority, nullptr, nullptr);
    // Drawn large where it fits; a narrow phone shrinks it so its close button stays on screen.
    ZRFitToVisible::fitCentred(layout, kInfoDialogScale);
    infoDialog_ = ZRModalDialog::create(layout);
    if (infoDialog_) addChild(infoDialog_, kDialogZOrder);
}

// On false, `out` is left as the caller passed it.
bool Welcome::getCabinRect(int cabin, Rect& out) const {
    if (!skywheel_ || cabin < 1 || cabin > 4) return false;
    // Cabin 1 is bone "box1", and so on up to "box4".
    std::string bone = "box" + std::to_string(cabin);
    if (!skywheel_->findBone(bone)) return false;
    // The bone's place already counts the wheel's own position (the design centre).
    Point centre = skywheel_->getBoneWorldPosition(bone);
    // A bone at (400, 600) gives the square from (280, 480) to (520, 720).
    out = Rect(centre.x - kCabinSize / 2, centre.y - kCabinSize / 2, kCabinSize, kCabinSize);
    return true;
}
