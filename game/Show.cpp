// The show scene's life: taking the pet over from the salon, the backdrops and their
// tap animations, and the salon's frame kept running while the pet is here.
#include "game/Show.h"

#include <string>

#include "game/Common.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZUtils.h"

using platform::Point;

// The layer comes first, so a missing salon costs no scene. If the scene then fails, the
// autoreleased layer is freed by the pool.
platform::Scene* Show::scene(Haircut* salon) {
    Show* layer = create(salon);
    if (!layer) return nullptr;
    platform::Scene* scene = platform::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

// A failed init() is followed by delete, whose destructor gives back the salon if it had been
// retained already.
Show* Show::create(Haircut* salon) {
    auto* layer = new Show();
    if (layer->init(salon)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The base class would drop the children only after this body, when the salon has been released,
// so they are removed by hand first.
Show::~Show() {
    // A pet still here (start over from the show) goes before the salon whose hair
    // record its tufts share.
    removeAllChildrenWithCleanup(true);
    if (salon_) salon_->release();
}

bool Show::init(Haircut* salon) {
    if (!salon) {
        qzLog("Show::init", "no salon to show the pet of");
        return false;
    }
    // Stored and retained before anything else can fail: from here on each early return leaves
    // exactly one reference for the destructor to release. A null salon is refused above, with
    // salon_ still null.
    salon_ = salon;
    salon_->retain();
    if (!platform::Layer::init()) return false;

    backdropSkeleton_ = nullptr;
    // Any number below 1 makes changeBg() draw the first backdrop at random.
    backdropNo_ = -1;
    backdropLayer_ = platform::Layer::create();
    if (!backdropLayer_) return false;
    backdropLayer_->setContentSize(platform::Size(768, 1024));
    addChild(backdropLayer_, kBackdropZOrder);
    // Needs backdropLayer_ in place, since changeBg() adds to it without a check.
    changeBg();
    initPopMenu();

    petLayer_ = salon_->getModelPlistLayer();
    if (petLayer_) {
        // The extra reference keeps the pet alive between leaving the salon and joining this
        // layer; addChild() then holds its own and the extra one is given back. Removing without
        // cleanup moves the pet as it is.
        petLayer_->retain();
        petLayer_->removeFromParentAndCleanup(false);
        petLayer_->multiTouchScale = true;
        addChild(petLayer_, kPetZOrder);
        petLayer_->release();
    } else {
        // Not a failure: the scene still opens, with backdrop and menu but no pet.
        qzLog("Show::init", "the salon has no pet layer");
    }
    scheduleUpdate();
    return true;
}

void Show::changeBg() {
    // The first time, a draw of 0 to 2 becomes 1 to 3. After that the number goes round: 1 % 3 + 1
    // = 2, then 3, then 3 % 3 + 1 = 1.
    backdropNo_ = backdropNo_ < 1 ? QZUtils::randomInt(kBackdropCount) + 1 : backdropNo_ % kBackdropCount + 1;
    const std::string json = QZUtils::createFileName("show/", backdropNo_, 3, "/skeleton.json");
    const std::string atlas = QZUtils::createFileName("show/", backdropNo_, 3, "/skeleton.atlas");
    const std::string rects = QZUtils::createFileName("show/", backdropNo_, 3, "/rects.plist");

    // The old pair goes before the new one loads, and both pointers are cleared, so a file that
    // fails to load leaves null, which onSkeletonClick() tests for, instead of a pointer to a
    // removed node.
    if (backdropSkeleton_) backdropSkeleton_->removeFromParentAndCleanup(true);
    if (rectsLayer_) rectsLayer_->removeFromParentAndCleanup(true);
    backdropSkeleton_ = nullptr;
    rectsLayer_ = nullptr;

    const platform::Size window = platform::Director::getInstance()->getWinSize();
    backdropSkeleton_ = QZSkeletonAnimation::createWithFile(json, atlas, 1);
    if (backdropSkeleton_) {
        backdropSkeleton_->setPosition(Point(window.width / 2, window.height / 2));
        backdropLayer_->addChild(backdropSkeleton_, kBackdropZOrder);
        // The cloud loops on a track of its own, so a tap animation on kTapTrack does not replace
        // it.
        if (backdropNo_ == 2) backdropSkeleton_->playAnimation("cloud", true, kCloudTrack);
    } else {
        qzLog("Show::changeBg", json.c_str());
    }
    rectsLayer_ = QZLayerPList::create(rects, false);
    if (rectsLayer_) {
        rectsLayer_->setOnClick(this, callfuncND_selector(Show::onSkeletonClick));
        backdropLayer_->addChild(rectsLayer_);
    } else {
        qzLog("Show::changeBg", rects.c_str());
    }
    Common::playBgMusic(backdropNo_ + kMusicOffset);
    // Run last, when the old backdrop has let go of its textures; earlier they would still count
    // as used.
    platform::TextureCache::getInstance()->removeUnusedTextures();
}

// The index is the rectangle's place in the backdrop's rects.plist, so the table must follow that
// file's order. For example, tapSound(2, 4) gives "monkey_hi".
const char* Show::tapSound(int backdrop, int index) {
    static const char* const sounds[kBackdropCount][6] = {
        {"spring", "car", "bg1_picture", "bg1_flower", "bg1_bird", ""},
        {"spring", "bg2_hobbyhorse", "bg_guidepost", "bg2_radish", "monkey_hi", "bg2_grass"},
        {"bg3_brush", "bg3_pallet", "", "", "", ""},
    };
    // A backdrop with more rectangles than the table names plays nothing for the rest.
    if (backdrop < 1 || backdrop > kBackdropCount || index < 0 || index >= 6) return "";
    return sounds[backdrop - 1][index];
}

void Show::onSkeletonClick(platform::Node*, void* data) {
    auto* touch = static_cast<platform::Touch*>(data);
    if (!touch || !rectsLayer_) return;
    // The rectangles are in the layer's own coordinates, so the touch must be converted before the
    // comparison.
    const Point point = rectsLayer_->convertToNodeSpace(touch->getLocation());
    // The first rectangle holding the point wins; where two overlap, the later one is never
    // reached.
    for (int i = 0; i < rectsLayer_->getRectsCount(); ++i) {
        const platform::Rect* area = rectsLayer_->getRectByIndex(i);
        if (!area || !area->containsPoint(point)) continue;
        // The key's first six characters name the animation, so keys that differ only after them
        // share one, and a shorter key is used whole. The sound goes by index instead, so
        // reordering rectangles changes the sounds but not the animations.
        const std::string animation = rectsLayer_->getRectKeyByIndex(i).substr(0, kTapNameLength);
        if (backdropSkeleton_) backdropSkeleton_->playAnimation(animation, false, kTapTrack);
        QZUtils::playEffect(tapSound(backdropNo_, i));
        return;
    }
}

// The salon is kept alive but is not part of this scene, so its frames are passed on from here,
// with the time step unchanged.
void Show::update(float dt) {
    if (salon_) salon_->update(dt);
}

// Waits for the transition's end, when textures only the outgoing scene was using can be dropped.
void Show::onEnterTransitionDidFinish() {
    platform::Layer::onEnterTransitionDidFinish();
    if (salon_) salon_->waitPlayModelAnimation();
    platform::TextureCache::getInstance()->removeUnusedTextures();
}
