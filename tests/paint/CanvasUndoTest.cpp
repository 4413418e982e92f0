// The undo history: a snapshot at every touch that starts a stroke, bounded by the
// depth (the oldest goes first), restored in place by undo, and the changes told
// to the scene as kinds 0 (cleared), 1 (pushed), 2 (undone) and 3 (pushed, oldest dropped).
#include <vector>

#include "PaintFixture.h"
#include "platform/base/Log.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"

using namespace platform;
using namespace painttest;

namespace {

class UndoListener : public Ref {
public:
    std::vector<int> kinds;
    void changed(Node*, int kind) { kinds.push_back(kind); }
};

class CanvasUndoTest : public PaintTest {
protected:
    QZCanvas* undoCanvas(unsigned depth) {
        QZPen* pen = QZPen::create(kDot);
        pen->setPenColor(Color3B(0, 200, 0), 0);
        QZCanvas* c = canvas(32, 32, pen);
        c->setTouchDrawEnabled(true, false, false, false);
        c->enableUndo(true, depth);
        c->setOnUndoChanged(&listener_, qzcanvasundo_selector(UndoListener::changed));
        c->onEnter();
        entered_ = c;
        return c;
    }
    void TearDown() override {
        if (entered_) entered_->onExit();
        PaintTest::TearDown();
    }
    void tap(float x, float y) {
        TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
        Touch* t = Touch::create(1, Point(x, y));
        d->dispatch(TouchPhase::Began, {t});
        d->dispatch(TouchPhase::Ended, {t});
    }
    UndoListener listener_;
    QZCanvas* entered_ = nullptr;
};

TEST_F(CanvasUndoTest, TheDepthBoundsTheHistoryAndTheOldestGoesFirst) {
    ScopedLogCapture log;
    QZCanvas* c = undoCanvas(3);
    EXPECT_TRUE(c->isEnableUndo());
    EXPECT_FALSE(c->isUndoAble());
    for (int i = 0; i < 4; ++i)
        tap(4.0f + 6 * i, 4);
    EXPECT_EQ(c->getUndoCount(), 3u);
    EXPECT_EQ(listener_.kinds, (std::vector<int>{1, 1, 1, 3}));
    EXPECT_TRUE(log->contains("pushUndo: pop first: 2"));
    EXPECT_TRUE(log->contains("pushUndo: push undo: 3"));
}

TEST_F(CanvasUndoTest, UndoRestoresThePictureStrokeByStrokeUntilTheHistoryIsEmpty) {
    QZCanvas* c = undoCanvas(5);
    tap(5, 5);
    tap(15, 5);
    tap(25, 5);
    EXPECT_EQ(paintedPixels(picture(c)), 12);
    EXPECT_TRUE(c->undo());
    Image* image = picture(c);
    EXPECT_EQ(paintedPixels(image), 8);
    EXPECT_EQ(at(image, 25, 5).a, 0) << "the last dab is gone";
    EXPECT_EQ(at(image, 15, 5), Color4B(0, 200, 0, 255));
    // The restored picture is drawn into again as usual (the framebuffer follows the new texture).
    tap(30, 30);
    EXPECT_EQ(at(picture(c), 30, 30), Color4B(0, 200, 0, 255));
    EXPECT_TRUE(c->undo());
    EXPECT_TRUE(c->undo());
    EXPECT_TRUE(c->undo());
    EXPECT_EQ(paintedPixels(picture(c)), 0);
    EXPECT_FALSE(c->undo()) << "an empty history";
    EXPECT_FALSE(c->isUndoAble());
    EXPECT_EQ(listener_.kinds, (std::vector<int>{1, 1, 1, 2, 1, 2, 2, 2}));
}

TEST_F(CanvasUndoTest, ClearingDisablingAndAdoptingAHistory) {
    QZCanvas* c = undoCanvas(4);
    tap(5, 5);
    tap(9, 9);
    c->clearUndo(true);
    EXPECT_FALSE(c->isUndoAble());
    EXPECT_EQ(listener_.kinds.back(), 0);
    tap(5, 5);
    c->enableUndo(true, 2);  // again without a history of its own: cleared silently
    EXPECT_EQ(c->getUndoCount(), 0u);
    EXPECT_EQ(c->getUndoDepth(), 2u);
    EXPECT_EQ(listener_.kinds.back(), 1);

    QZCanvasUndoImages* shared = QZCanvasUndoImages::create();
    c->enableUndo(true, 2, shared);
    tap(5, 5);
    EXPECT_EQ(shared->count(), 1u) << "the adopted history is used";
    c->enableUndo(false, 0);
    EXPECT_FALSE(c->isEnableUndo());
    EXPECT_FALSE(c->undo());
    EXPECT_EQ(shared->count(), 0u);
    tap(9, 9);  // no history: nothing pushed
    EXPECT_FALSE(c->isUndoAble());
}

TEST_F(CanvasUndoTest, ADepthOfZeroKeepsNothing) {
    QZCanvas* c = undoCanvas(0);
    tap(5, 5);
    tap(9, 9);
    EXPECT_EQ(c->getUndoCount(), 0u);
    EXPECT_TRUE(listener_.kinds.empty());
    EXPECT_FALSE(c->undo());
}

TEST_F(CanvasUndoTest, ASnapshotFromBeforeAResizeComesBackCentred) {
    QZCanvas* c = undoCanvas(3);
    tap(5, 5);    // snapshot of the empty picture, then a dab
    tap(20, 20);  // snapshot with the dab at (5, 5)
    c->setCanvasSize(40, 40);
    EXPECT_EQ(at(picture(c), 9, 9), Color4B(0, 200, 0, 255)) << "copied 4 points in";
    EXPECT_TRUE(c->undo());
    Image* image = picture(c);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(at(image, 9, 9), Color4B(0, 200, 0, 255));
    EXPECT_EQ(at(image, 24, 24).a, 0) << "the second dab is undone";
    EXPECT_EQ(paintedPixels(image), 4);
}

}  // namespace
