/*
 * Builds and tears down the world a snapshot test runs in, and drives it by hand. SetUp() opens a
 * default 768 × 1024 window; a test wanting another shape calls useWindow() before gameLayer(),
 * because each call replaces the scene the layer is added to. Time moves only when run() or tap()
 * advances the manual clock, and clicks come back through the recorder.
 */
#include "SnapshotFixture.h"

#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/render/GLView.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Scene.h"
#include "tests/support/ResourcePack.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZSprite.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace snapshottest {

void ClickRecorder::clicked(Ref* sender) {
    senders.push_back(sender);
    // A sender that is null or no Node is recorded as tag -1, so both lists stay the same length
    // and index i means the same click in each.
    Node* node = dynamic_cast<Node*>(sender);
    tags.push_back(node ? node->getTag() : -1);
}

Texture2D* sizedTexture(int w, int h) {
    Texture2D* texture = new Texture2D();
    texture->initWithData(nullptr, w, h);
    // The pool takes over the reference from new, so a test must retain the texture or give it to
    // an owner to keep it.
    texture->autorelease();
    return texture;
}

void SnapshotFixture::SetUp() {
    pool_ = std::make_unique<AutoreleasePool>();
    Clock::useManual(1000000);
    ASSERT_TRUE(testsupport::useResourcePack()) << "VELMORA_ASSETS_DIR names no resource pack";
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    recorder_ = new ClickRecorder();
    useWindow(768, 1024, 768, 1024);
}

void SnapshotFixture::TearDown() {
    Director::resetForTests();
    TextureCache::getInstance()->waitForAsyncDecoding();
    TextureCache::destroyInstance();
    // Still null when SetUp() stopped at the resource pack assertion, since TearDown() runs even
    // then.
    if (recorder_) recorder_->release();
    Clock::useWall();
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    // Goes last, so objects still waiting in the pool outlive the steps above.
    pool_.reset();
}

void SnapshotFixture::useWindow(float w, float h, float dw, float dh) {
    Director::resetForTests();
    GLView* view = GLView::createWithoutSurface(w, h);
    view->setDesignResolutionSize(dw, dh, ResolutionPolicy::NoBorder);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    scene_ = Scene::create();
    director->runWithScene(scene_);
    director->stepFrame(0);
}

ZRSnapshotLayer* SnapshotFixture::gameLayer() {
    ZRSnapshotLayer* layer = ZRSnapshotLayer::create();
    if (!layer) return nullptr;
    layer->setOnButtonClick(recorder_, menu_selector(ClickRecorder::clicked));
    layer->addButton("button/snapshot/close.png", ZRSnapshotLayer::kCloseButtonTag, 1.0f, 0, 0, nullptr,
                     nullptr, -200);
    const struct {
        const char* file;
        int tag;
    } sharing[] = {{"button/snapshot/facebook.png", 104},
                   {"button/snapshot/contest.png", 115},
                   {"button/snapshot/email.png", 102},
                   {"button/snapshot/photos.png", 110}};
    for (const auto& b : sharing)
        layer->addButton(b.file, b.tag, 0.65f, 0, 0, "_", "selected", -200);
    scene_->addChild(layer, 10000);
    return layer;
}

void SnapshotFixture::run(float seconds) {
    const float frame = 1.0f / 60;
    for (float t = 0; t < seconds; t += frame) {
        // Truncated to 16666 microseconds, so the clock runs a fraction behind the frame time
        // passed to stepFrame().
        Clock::advanceMicros(static_cast<int64_t>(frame * 1e6f));
        Director::getInstance()->stepFrame(frame);
    }
}

void SnapshotFixture::tap(float x, float y) {
    Touch* touch = Touch::create(nextTouchId_++, Point(x, y));
    // Holds the touch across both dispatches, which must see the same object.
    touch->retain();
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    dispatcher->dispatch(TouchPhase::Began, {touch});
    Clock::advanceMicros(50000);
    dispatcher->dispatch(TouchPhase::Ended, {touch});
    touch->release();
}

void SnapshotFixture::tapNode(Node* node) {
    ASSERT_NE(node, nullptr);
    Rect box = node->getBoundingBox();
    Point centre(box.getMidX(), box.getMidY());
    // The bounding box is in the parent's coordinates, while tap() takes world ones.
    if (Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    tap(centre.x, centre.y);
}

}  // namespace snapshottest
