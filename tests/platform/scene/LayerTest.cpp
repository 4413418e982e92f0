// Layers sign up with the director's dispatchers only while they are on stage
// and with their switches on: touch (either mode, at a priority), keypad and
// accelerometer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/KeypadDispatcher.h"
#include "platform/runtime/TouchDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "tests/support/DesignView.h"

using namespace platform;

namespace {

std::vector<std::string> g_log;

// Logs what reaches the layer from the three dispatchers. There is no override for the end of a
// touch set, so in the all-at-once mode a tap leaves a single entry.
class RecordingLayer : public Layer {
public:
    // The reference from new passes to the pool, so a layer that is not on stage has a count of 1.
    static RecordingLayer* create(const std::string& name) {
        RecordingLayer* l = new RecordingLayer(name);
        l->init();
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch* t) override {
        g_log.push_back(name_ + ".began" + std::to_string(t->getID()));
        // Claiming is what brings onTouchEnded later in the one-by-one mode.
        return true;
    }
    void onTouchEnded(Touch* t) override { g_log.push_back(name_ + ".ended" + std::to_string(t->getID())); }
    void onTouchesBegan(const TouchSet& s) override {
        // The number here is the size of the set, not a touch id: "touchesBegan1" means one touch.
        g_log.push_back(name_ + ".touchesBegan" + std::to_string(s.size()));
    }
    void keyBackClicked() override { g_log.push_back(name_ + ".back"); }
    void didAccelerate(const Acceleration&) override { g_log.push_back(name_ + ".tilt"); }

private:
    explicit RecordingLayer(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

using Log = std::vector<std::string>;

class LayerTest : public ::testing::Test {
protected:
    // The design view is set before the scene is made, and one frame is stepped after
    // runWithScene, so the scene is on stage when a test adds its layers.
    void SetUp() override {
        g_log.clear();
        testsupport::useDesignView();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->stepFrame(1.0f / 60);
        // Borrowed from the director, the same dispatcher the layers register with; the fixture
        // does not own it.
        touch_ = Director::getInstance()->getTouchDispatcher();
    }
    void TearDown() override {
        pool_.drain();
        Director::resetForTests();
    }
    // One Touch object serves both phases, so the end belongs to the touch whose beginning was
    // claimed.
    void tap(int id) {
        Touch* t = Touch::create(id, Point(100, 100));
        touch_->dispatch(TouchPhase::Began, {t});
        touch_->dispatch(TouchPhase::Ended, {t});
    }
    AutoreleasePool pool_;
    Scene* scene_ = nullptr;
    TouchDispatcher* touch_ = nullptr;
};

TEST_F(LayerTest, GeometryIsTheDesignArea) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    // With the anchor ignored, the position names the layer's bottom-left corner, so the local
    // origin lands exactly on (10, 20).
    EXPECT_EQ(layer->convertToWorldSpace(Point()), Point(10, 20));
}

// Switching touch on while off stage only records the wish; addChild does the registering. Removal
// undoes it, and the count falls from 3 to 1 as the parent and the dispatcher let go.
TEST_F(LayerTest, TouchRegistrationFollowsTheStageAndTheSwitch) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touch_->isRegistered(layer));  // not on stage yet
    scene_->addChild(layer);
    EXPECT_TRUE(touch_->isRegistered(layer));
    EXPECT_EQ(layer->getReferenceCount(), 3u);  // pool, parent, dispatcher
    tap(1);
    EXPECT_EQ(g_log, (Log{"layer.touchesBegan1"}));  // all at once by default

    layer->removeFromParent();
    EXPECT_FALSE(touch_->isRegistered(layer));
    EXPECT_EQ(layer->getReferenceCount(), 1u);
}

TEST_F(LayerTest, OneByOneLayersSwallowAndFollowTheirPriority) {
    RecordingLayer* back = RecordingLayer::create("back");
    RecordingLayer* front = RecordingLayer::create("front");
    for (RecordingLayer* l : {back, front}) {
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchEnabled(true);
    }
    // A lower number is asked first, so back gets the touch before front although it was added to
    // the scene earlier. Its claim hides the touch from front.
    back->setTouchPriority(-10);
    scene_->addChild(back);
    scene_->addChild(front);
    tap(1);
    EXPECT_EQ(g_log, (Log{"back.began1", "back.ended1"}));  // it swallows

    // A priority change while registered applies at once.
    front->setTouchPriority(-20);
    EXPECT_EQ(touch_->getPriority(front), -20);
    g_log.clear();
    tap(2);
    EXPECT_EQ(g_log, (Log{"front.began2", "front.ended2"}));

    // Switching the mode re-registers in the other list.
    front->setTouchMode(TouchMode::AllAtOnce);
    g_log.clear();
    tap(3);
    EXPECT_EQ(g_log, (Log{"back.began3", "back.ended3"}));
}

// The switches are set before the layer is on stage, and the first key and tilt reach nobody. Each
// service is then stopped in its own way: the keypad by its switch, the accelerometer by leaving
// the stage.
TEST_F(LayerTest, KeypadAndAccelerometerOnlyOnStage) {
    RecordingLayer* layer = RecordingLayer::create("layer");
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    Director* d = Director::getInstance();
    d->getKeypadDispatcher()->dispatchKey(KeypadKey::Back);
    d->getAccelerometer()->update(0, 0, -1, 0);
    EXPECT_TRUE(g_log.empty());
    scene_->addChild(layer);
    d->getKeypadDispatcher()->dispatchKey(KeypadKey::Back);
    d->getAccelerometer()->update(0, 0, -1, 0);
    EXPECT_EQ(g_log, (Log{"layer.back", "layer.tilt"}));
    layer->setKeypadEnabled(false);
    g_log.clear();
    d->getKeypadDispatcher()->dispatchKey(KeypadKey::Back);
    EXPECT_TRUE(g_log.empty());
    layer->removeFromParent();
    d->getAccelerometer()->update(0, 0, -1, 0);
    EXPECT_TRUE(g_log.empty());
    // Only the pool's reference is left, so neither the dispatchers nor the parent still hold the
    // layer.
    EXPECT_EQ(layer->getReferenceCount(), 1u);
}

}  // namespace
