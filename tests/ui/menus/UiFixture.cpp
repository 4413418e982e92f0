/*
 * Gives each UI test a fresh world and clears it away again. SetUp resets shared singletons, swaps
 * in the manual clock, the recorders and a private settings file, and starts a scene. TearDown
 * undoes this step by step, with the autorelease pool last so that the steps before it can still
 * use one. Input helpers send touches through the touch driver and keys through the director's
 * dispatcher, and the callbacks they cause are collected by Presses.
 */
#include "UiFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/data/UserDefault.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"
#include "tests/support/DesignView.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace uitest {

void Presses::onPress(Ref* sender) {
    Node* node = dynamic_cast<Node*>(sender);
    tags.push_back(node ? node->getTag() : -1);
    senders.push_back(node);
    if (watched) openedAtPress.push_back(watched->isOpened());
}

void Presses::onNodeEvent(Node* node, void*) {
    onPress(node);
}

void UiFixture::SetUp() {
    const char* pack = std::getenv("VELMORA_ASSETS_DIR");
    // Skipping returns before pool_ is made, and TearDown, which runs all the same, sees from this
    // that there is nothing to undo.
    if (!pack || !std::filesystem::is_directory(pack)) GTEST_SKIP() << "no resource pack";
    pool_ = std::make_unique<AutoreleasePool>();
    Director::resetForTests();
    Clock::useManual(1000000);
    // The static adds the search path once per process, however many tests run; the comma
    // expression only turns the call into a value to store.
    static const bool searched = (FileUtils::getInstance()->addSearchPath(pack, true), true);
    (void)searched;
    testsupport::useDesignView();
    scene_ = Scene::create();
    director()->runWithScene(scene_);
    director()->stepFrame(0);
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;

    // The process id keeps test processes running side by side from sharing one settings file.
    settings_ =
        (std::filesystem::temp_directory_path() / ("velmora-ui-" + std::to_string(::getpid()) + ".plist"))
            .string();
    UserDefault::resetForTests();
    UserDefault::getInstance()->setFilePathForTests(settings_);
    AudioEngine::setShared(&audio_);
    QZUtils::resetSoundState();
    hostScope_ = std::make_unique<ScopedHostChannel>(&host_);
    ZRToolbar::s_keyMenuClickedTime = 0;
    presses_ = new Presses();
}

void UiFixture::TearDown() {
    if (!pool_) return;  // skipped
    touches_.releaseTouches();
    Director::resetForTests();
    TextureCache::getInstance()->waitForAsyncDecoding();
    TextureCache::destroyInstance();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    presses_->release();
    hostScope_.reset();
    QZUtils::resetSoundState();
    // The engine is a member of the fixture, so it must be unhooked before the fixture is
    // destroyed.
    AudioEngine::setShared(nullptr);
    UserDefault::resetForTests();
    std::filesystem::remove(settings_);
    Clock::useWall();
    ZRToolbar::s_keyMenuClickedTime = 0;
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    pool_.reset();
}

size_t UiFixture::plays(const std::string& key) const {
    size_t n = 0;
    for (const AudioCall& call : audio_.calls())
        if (call.name == "playEffect" && !call.args.empty() &&
            QZUtils::effectKeyOfFile(call.args[0].c_str()) == key)
            ++n;
    return n;
}

void UiFixture::step(float seconds) {
    touchtest::TouchDriver::step(seconds);
}

void UiFixture::run(float seconds) {
    touchtest::TouchDriver::run(seconds);
}

Touch* UiFixture::down(int id, float x, float y) {
    return touches_.down(id, x, y);
}

void UiFixture::up(Touch* touch) {
    touches_.up(touch);
}

void UiFixture::tap(float x, float y) {
    up(down(nextTouchId_++, x, y));
    step(1.0f / 60);
}

void UiFixture::tapNode(Node* node) {
    ASSERT_NE(node, nullptr);
    // The box is in the parent's space, so its centre is converted through the parent; a node
    // without one is taken to be in world space already.
    Rect box = node->boundingBox();
    Point centre(box.getMidX(), box.getMidY());
    if (Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    tap(centre.x, centre.y);
}

bool UiFixture::key(KeypadKey which) {
    return director()->getKeypadDispatcher()->dispatchKey(which);
}

}  // namespace uitest
