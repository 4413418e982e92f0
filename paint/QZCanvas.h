// A layer holding a picture in an off-screen render texture that a pen paints
// into, from code (lines, points, curves, smooth polylines, sprites) or from the
// player's finger. The stroke in progress can go to its own layer first (for a
// preview or to be smoothed when the finger lifts), and a bounded history of
// snapshots lets the player undo strokes.
#pragma once

#include "paint/QZCanvasUndoImages.h"
#include "paint/QZPen.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"
#include "toolkit/QZUtils.h"

#include <vector>

namespace platform {
class Image;
class RenderTexture;
class Sprite;
class Texture2D;
class Touch;
}  // namespace platform

// (canvas, the touch as void*) and (canvas, kind of undo change).
using SEL_QZCanvasTouch = void (platform::Ref::*)(platform::Node* sender, void* touch);
using SEL_QZCanvasUndo = void (platform::Ref::*)(platform::Node* sender, int kind);
#define qzcanvastouch_selector(SELECTOR) static_cast<SEL_QZCanvasTouch>(&SELECTOR)
#define qzcanvasundo_selector(SELECTOR) static_cast<SEL_QZCanvasUndo>(&SELECTOR)

class QZCanvas : public platform::Layer {
public:
    // What onUndoChanged reports.
    enum UndoChange { kUndoCleared = 0, kUndoPushed = 1, kUndone = 2, kUndoPushedDroppingOldest = 3 };
    // Z-orders of the canvas's own children.
    enum { kZRender = 0, kZCopy = 1, kZStroke = 10, kZPenRender1 = 98, kZPenRender2 = 99, kZPen = 100 };

    static QZCanvas* create();
    bool init() override;

    // ---- size and picture
    void setCanvasSize(int w, int h);
    platform::Size getCanvasSize() const;
    platform::RenderTexture* getRender() const { return render_; }
    platform::Sprite* getCanvasSprite() const;
    platform::Image* getCanvasImageNew();  // first row at the top; the caller releases it; null on failure

    // ---- pen (a child; null removes it; a pen that belongs to another node is refused)
    void setPen(QZPen* pen);
    QZPen* getPen() const { return pen_; }

    // ---- drawing from code, between beginDraw() and endDraw(); nothing without a pen
    void beginDraw();
    void endDraw();
    void beginDrawWithClear(float r, float g, float b, float a);
    void drawLine(const platform::Point& a, const platform::Point& b);
    void drawPoint(const platform::Point& p);
    void drawBezier(const platform::Point& p0, const platform::Point& c1, const platform::Point& c2,
                    const platform::Point& p1);
    void drawSmoothLine(const QZPointList* points, float smoothness);
    void beginBatch();
    void endBatch();
    void beginRenderVisit();
    void endRenderVisit(bool unused = false);
    void drawSprite(platform::Sprite* sprite,
                    const platform::Point& point);  // the sprite must have no parent
    void clear(float r, float g, float b, float a);
    void setRandomCanvasColorArray(const platform::Color3B* colours, int n);
    void releaseRandomCanvasColorArray();
    void clearWithRandomColor();
    void cloneTo(QZCanvas* other);

    // ---- touch drawing
    void setTouchDrawEnabled(bool enabled, bool strokePreviewOnly, bool smoothStroke, bool tapOnly);
    bool isTouchDrawEnabled() const { return touchDrawEnabled_; }
    void setTouchDrawOutside(bool outside) { touchDrawOutside_ = outside; }
    void setTouchDrawFlipY(bool flip) { touchDrawFlipY_ = flip; }
    bool isTouchDrawFlipY() const { return touchDrawFlipY_; }
    void setTouchDrawOffset(const platform::Point& offset) { touchDrawOffset_ = offset; }
    const platform::Point& getTouchDrawOffset() const { return touchDrawOffset_; }
    void setCustomizeTouchRect(const platform::Rect& rect) { touchRect_ = rect; }
    const platform::Rect& getTouchRect() const { return touchRect_; }
    void setTouchDrawPriority(int priority) { touchDrawPriority_ = priority; }  // from the next onEnter
    void setOnTouchDrawBegan(platform::Ref* target, SEL_QZCanvasTouch function);
    void setOnTouchDrawBeganAfter(platform::Ref* target, SEL_QZCanvasTouch function);
    void setOnTouchDrawing(platform::Ref* target, SEL_QZCanvasTouch function);
    void setOnTouchDrawEnd(platform::Ref* target, SEL_QZCanvasTouch function);
    void setOnUndoChanged(platform::Ref* target, SEL_QZCanvasUndo function);
    bool isTouchDrawing() const { return touchDrawing_; }
    QZPointList* getTouchDrawPoints() { return &strokePoints_; }
    QZPointList* getTouchDrawSmoothPoints() { return &smoothPoints_; }
    void beginContinuousLine(bool fromTouch);
    void endContinuousLine(bool commit);
    // The corners a smoothed stroke is drawn through (dst is emptied first).
    static void computeBezierCurveKeyPoint(const QZPointList* src, QZPointList* dst);

    // Set before the canvas enters a scene.
    bool swallowsTouches = true;

    // ---- undo
    void enableUndo(bool enable, unsigned depth, QZCanvasUndoImages* array = nullptr);
    bool isEnableUndo() const { return undoImages_ != nullptr; }
    bool isUndoAble() const { return undoImages_ && !undoImages_->empty(); }
    size_t getUndoCount() const { return undoImages_ ? undoImages_->count() : 0; }
    unsigned getUndoDepth() const { return undoDepth_; }
    void pushUndo();
    bool undo();
    void clearUndo(bool notify);
    void releaseUndoTextures();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;
    // A cancelled stroke (the host took the finger away) ends like a lifted one.
    void onTouchCancelled(platform::Touch* touch) override;

protected:
    QZCanvas() = default;
    ~QZCanvas() override;

    virtual void doEventUndoChanged(int kind);
    void recreateRender(bool flip);
    platform::RenderTexture* createRender();
    void beginTarget(platform::RenderTexture* target);
    void drawTextureInto(platform::RenderTexture* target, platform::Texture2D* texture, bool flip,
                         platform::Node* parent);
    platform::Point touchPoint(platform::Touch* touch) const;
    void callTouch(SEL_QZCanvasTouch function, platform::Touch* touch);
    bool drawsDoubleLine() const;

    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    platform::RenderTexture* render_ = nullptr;        // child
    platform::RenderTexture* strokeRender_ = nullptr;  // child
    platform::RenderTexture* penRender1_ = nullptr;    // child
    platform::RenderTexture* penRender2_ = nullptr;    // child
    QZPen* pen_ = nullptr;                             // child
    std::vector<platform::RenderTexture*> begun_;      // what each open beginDraw() began

    bool touchDrawEnabled_ = false;
    bool strokePreviewOnly_ = false;
    bool smoothStroke_ = false;
    bool touchDrawTapOnly_ = false;
    bool touchDrawOutside_ = false;
    bool touchDrawFlipY_ = false;
    platform::Point touchDrawOffset_;
    platform::Rect touchRect_;
    int touchDrawPriority_ = 0;
    bool registered_ = false;

    bool touchDrawing_ = false;
    platform::Point lastTouchPoint_;
    QZPointList strokePoints_;
    QZPointList smoothPoints_;

    platform::Color3B** backgroundColours_ = nullptr;
    int backgroundColourCount_ = 0;

    platform::Ref* target_ = nullptr;  // not retained
    SEL_QZCanvasTouch onTouchDrawBegan_ = nullptr;
    SEL_QZCanvasTouch onTouchDrawBeganAfter_ = nullptr;
    SEL_QZCanvasTouch onTouchDrawing_ = nullptr;
    SEL_QZCanvasTouch onTouchDrawEnd_ = nullptr;
    SEL_QZCanvasUndo onUndoChanged_ = nullptr;

    QZCanvasUndoImages* undoImages_ = nullptr;  // retained
    unsigned undoDepth_ = 0;
};
