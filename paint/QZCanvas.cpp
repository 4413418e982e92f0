/*
 * Paints pen strokes, sprites and colour fills into an off-screen picture that the layer shows as
 * a child, driven by touches or by calling code. The picture exists from the first setCanvasSize
 * with positive sides; until then drawing has nowhere to go. A stroke runs beginContinuousLine,
 * then rounds of beginDraw, draw calls and endDraw, then endContinuousLine, and the touch handlers
 * follow the same path. beginDraw sends the dabs straight into the picture, into a separate stroke
 * layer, or into one layer for each brush of a double pen, and begun_ remembers the choice for
 * endDraw. endContinuousLine then merges, redraws or drops the stroke layer. A touch stroke pushes
 * a snapshot first when undo is on; drawing from code has to call pushUndo itself.
 */
#include "paint/QZCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "paint/QZPenDouble.h"
#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Touch.h"
#include "platform/runtime/TouchDispatcher.h"

using platform::AffineTransform;
using platform::Image;
using platform::Point;
using platform::RenderTexture;
using platform::Sprite;
using platform::Texture2D;
using platform::Touch;

namespace {

// The helper measures the vector from its second point to its first.
float directionDegrees(const Point* from, const Point* to) {
    return QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(to, from));
}

}  // namespace

// The canvas is handed back autoreleased, so the caller must retain it or add it to a parent to
// keep it. A failed init gives up the one reference from new, and the caller gets null.
QZCanvas* QZCanvas::create() {
    QZCanvas* canvas = new QZCanvas();
    if (!canvas->init()) {
        canvas->release();
        return nullptr;
    }
    canvas->autorelease();
    return canvas;
}

bool QZCanvas::init() {
    if (!Layer::init()) return false;
    QZUtils::randomize();
    setContentSize(platform::Size(0, 0));
    return true;
}

// Frees what the canvas owns outside the node tree: colours, its reference to the undo list, and
// the stroke points. The pen and the layers are children and go with the base class.
QZCanvas::~QZCanvas() {
    QZUtils::deleteColorArray(backgroundColours_, backgroundColourCount_);
    if (undoImages_) undoImages_->release();
    QZUtils::clearCcpArray(&strokePoints_);
    QZUtils::clearCcpArray(&smoothPoints_);
}

// ---- size and picture

RenderTexture* QZCanvas::createRender() {
    // The layer comes out transparent and centred on the canvas. The centre uses whole-number
    // division, so a width of 101 puts it at x 50, the same rounding drawTextureInto uses.
    RenderTexture* rt = RenderTexture::create(canvasWidth_, canvasHeight_);
    if (!rt) return nullptr;
    if (Texture2D* texture = rt->getTexture()) texture->setAntiAliasTexParameters();
    rt->clear(0, 0, 0, 0);
    rt->ignoreAnchorPointForPosition(false);
    rt->setAnchorPoint(Point(0.5f, 0.5f));
    rt->setPosition(Point(static_cast<float>(canvasWidth_ / 2), static_cast<float>(canvasHeight_ / 2)));
    return rt;
}

// An unchanged size returns early, which keeps the picture and any stroke in progress. Zero is
// accepted: recreateRender then drops the picture and makes no new one, so later code must cope
// with a null render_.
void QZCanvas::setCanvasSize(int w, int h) {
    if (w == canvasWidth_ && h == canvasHeight_) return;
    if (w < 0 || h < 0) {
        qzLog("QZCanvas::setCanvasSize", "negative size refused");
        return;
    }
    canvasWidth_ = w;
    canvasHeight_ = h;
    touchRect_ = platform::Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    setContentSize(platform::Size(static_cast<float>(w), static_cast<float>(h)));
    recreateRender(true);
}

platform::Size QZCanvas::getCanvasSize() const {
    return platform::Size(static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
}

// Draws a texture centred into target (already begun or not), through a
// temporary sprite that lives under parent while it is drawn.
void QZCanvas::drawTextureInto(RenderTexture* target, Texture2D* texture, bool flip, platform::Node* parent) {
    if (!target || !texture) return;
    Sprite* copy = Sprite::createWithTexture(texture);
    if (!copy) return;
    // Texture rows of a render target run bottom up, so its contents must be mirrored vertically
    // to land upright in another target.
    if (flip) copy->setScaleY(-1);
    copy->setPosition(Point(static_cast<float>(target->getPixelsWide() / 2),
                            static_cast<float>(target->getPixelsHigh() / 2)));
    parent->addChild(copy, kZCopy);
    target->begin();
    target->renderNode(copy);
    target->end();
    parent->removeChild(copy, true);
}

// Replaces the picture and stroke layers with ones of the current size. The old picture is copied
// over unscaled and centred: going from 100x100 to 200x100, it covers x 50 to 150. When shrinking,
// the edges are cut off. A stroke still in the stroke layer is not carried over.
void QZCanvas::recreateRender(bool flip) {
    Texture2D* old = nullptr;
    if (render_) {
        old = render_->getTexture();
        // Removing the old layer can free its texture, so an extra reference keeps the pixels
        // alive until they have been copied. It is given back after the copy, or straight away in
        // effect when there is no new picture.
        if (old) old->retain();
        removeChild(render_, true);
        render_ = nullptr;
    }
    // The entries point at layers that are being destroyed here, so an endDraw still to come must
    // not find them.
    begun_.clear();
    if (canvasWidth_ > 0 && canvasHeight_ > 0) {
        render_ = createRender();
        if (render_) addChild(render_, kZRender);
    }
    if (old) {
        if (render_) drawTextureInto(render_, old, flip, this);
        old->release();
    }
    if (strokeRender_) {
        removeChild(strokeRender_, true);
        strokeRender_ = nullptr;
    }
    if (canvasWidth_ > 0 && canvasHeight_ > 0) {
        strokeRender_ = createRender();
        if (strokeRender_) {
            strokeRender_->setVisible(false);
            addChild(strokeRender_, kZStroke);
        }
    }
}

Sprite* QZCanvas::getCanvasSprite() const {
    return render_ ? render_->getSprite() : nullptr;
}

// The caller owns the returned image and must release it.
Image* QZCanvas::getCanvasImageNew() {
    if (!render_) {
        qzLog("QZCanvas::getCanvasImageNew", "no picture");
        return nullptr;
    }
    return render_->newImage(true);
}

// ---- pen

void QZCanvas::setPen(QZPen* pen) {
    // The canvas holds its pen as a child, so replacing it drops that hold, and the old pen must
    // not be used afterwards unless someone else retained it. Null leaves the canvas without a
    // pen, which turns most drawing calls into no-ops.
    if (pen == pen_) return;
    if (pen && pen->getParent()) {
        // Taking it would leave its owner (another canvas) holding a pen it no longer keeps.
        qzLog("QZCanvas::setPen", "the pen already belongs to another node");
        return;
    }
    if (pen_) removeChild(pen_, true);
    pen_ = pen;
    if (pen_) addChild(pen_, kZPen);
}

// ---- drawing from code

bool QZCanvas::drawsDoubleLine() const {
    // True only while a double pen has a line open, so the answer changes once the pen's
    // endDrawContinuousLine has run.
    return pen_ && pen_->isDoublePen() && pen_->isDrawContinuousLine();
}

void QZCanvas::beginTarget(RenderTexture* target) {
    // A null target is pushed too, so that each beginDraw has an entry for its endDraw to pop.
    if (target) target->begin();
    begun_.push_back(target);
}

void QZCanvas::beginDraw() {
    if (!pen_) return;
    if (drawsDoubleLine() && penRender1_ && penRender2_) {
        penRender1_->setVisible(true);
        penRender2_->setVisible(true);
        begun_.push_back(nullptr);  // the pens begin their own layers
        return;
    }
    // Preview and smoothed lines must stay out of the picture until the stroke ends, because they
    // may be dropped or redrawn. Anything else, including draws outside a continuous line, goes
    // directly into the picture.
    bool toStroke = (strokePreviewOnly_ || smoothStroke_) && pen_->isDrawContinuousLine() && strokeRender_;
    beginTarget(toStroke ? strokeRender_ : render_);
}

void QZCanvas::endDraw() {
    // beginDraw pushes nothing without a pen, so nothing may be popped here either. The pairing
    // holds as long as the pen is not set or removed between the two calls.
    if (!pen_) return;
    if (begun_.empty()) {
        qzLog("QZCanvas::endDraw", "without beginDraw");
        return;
    }
    RenderTexture* target = begun_.back();
    begun_.pop_back();
    if (target) {
        target->end();
        return;
    }
    // The stroke layer is rebuilt from both brush layers on each endDraw. They hold the whole
    // stroke so far, so without clearing first, translucent parts would darken with each round.
    // The brush layers are shown just for the rendering and then hidden, leaving the combined
    // stroke as the one on screen.
    if (penRender1_ && penRender2_ && strokeRender_) {
        // The two brushes' layers, first under second, make the stroke.
        strokeRender_->clear(0, 0, 0, 0);
        strokeRender_->begin();
        penRender1_->setVisible(true);
        penRender2_->setVisible(true);
        strokeRender_->renderNode(penRender1_);
        strokeRender_->renderNode(penRender2_);
        strokeRender_->end();
        penRender1_->setVisible(false);
        penRender2_->setVisible(false);
    }
}

void QZCanvas::beginDrawWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    beginDraw();
}

void QZCanvas::drawLine(const Point& a, const Point& b) {
    if (pen_) pen_->drawLine(a, b);
}

void QZCanvas::drawPoint(const Point& p) {
    // A dab is a line of zero length, so it goes through the same pen code as a stroke.
    if (pen_) pen_->drawLine(p, p);
}

void QZCanvas::drawBezier(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    if (pen_) pen_->drawBezier(p0, c1, c2, p1);
}

void QZCanvas::drawSmoothLine(const QZPointList* points, float smoothness) {
    if (pen_) pen_->drawSmoothLine(points, smoothness);
}

void QZCanvas::beginBatch() {
    if (pen_) pen_->beginBatchMode();
}

void QZCanvas::endBatch() {
    if (pen_) pen_->endBatchMode();
}

void QZCanvas::beginRenderVisit() {
    if (render_) render_->begin();
}

void QZCanvas::endRenderVisit(bool) {
    if (render_) render_->end();
}

// The sprite is borrowed as a child while it is rendered and removed with cleanup, which stops its
// actions. A caller who wants to use it again must hold a reference of its own.
void QZCanvas::drawSprite(Sprite* sprite, const Point& point) {
    if (!sprite || !render_) return;
    if (sprite->getParent()) {
        qzLog("QZCanvas::drawSprite", "the sprite already has a parent");
        return;
    }
    sprite->setPosition(point);
    addChild(sprite);
    render_->begin();
    render_->renderNode(sprite);
    render_->end();
    removeChild(sprite, true);
}

void QZCanvas::clear(float r, float g, float b, float a) {
    if (render_) render_->clear(r, g, b, a);
}

void QZCanvas::setRandomCanvasColorArray(const platform::Color3B* colours, int n) {
    // The old colours go first, so passing null or a count of zero or less simply returns
    // clearWithRandomColor to free random colours.
    releaseRandomCanvasColorArray();
    if (!colours || n <= 0) return;
    backgroundColours_ = QZUtils::cloneColorArray(colours, n);
    backgroundColourCount_ = backgroundColours_ ? n : 0;
}

void QZCanvas::releaseRandomCanvasColorArray() {
    QZUtils::deleteColorArray(backgroundColours_, backgroundColourCount_);
    backgroundColours_ = nullptr;
    backgroundColourCount_ = 0;
}

void QZCanvas::clearWithRandomColor() {
    if (backgroundColours_ && backgroundColourCount_ > 0) {
        const platform::Color3B& c = *backgroundColours_[QZUtils::randomInt(backgroundColourCount_)];
        clear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        return;
    }
    const float scale = 1.0f / 2147483648.0f;  // lrand48 gives 31 bits
    // The factor is 2 to the power of -31, which maps the generator's range onto 0 to 1:
    // 1073741824 becomes 0.5. The largest values round up to exactly 1 as floats, which is still a
    // valid colour component.
    float r = static_cast<float>(lrand48()) * scale;
    float g = static_cast<float>(lrand48()) * scale;
    float b = static_cast<float>(lrand48()) * scale;
    clear(r, g, b, 1);
}

// Copies the picture and a clone of the pen, but not the size: a canvas of another size gets the
// picture centred and cut at its edges. The pen is replaced even when no picture could be copied.
// Cloning onto itself must return early, since the clear would wipe the source.
void QZCanvas::cloneTo(QZCanvas* other) {
    if (!other || other == this) return;
    if (render_ && other->render_) {
        other->render_->clear(0, 0, 0, 0);
        drawTextureInto(other->render_, render_->getTexture(), true, other);
    } else {
        qzLog("QZCanvas::cloneTo", "a canvas without a picture");
    }
    other->setPen(pen_ ? pen_->clone() : nullptr);
}

// ---- strokes

void QZCanvas::beginContinuousLine(bool fromTouch) {
    if (!pen_) return;
    auto* doublePen = pen_->isDoublePen() ? dynamic_cast<QZPenDouble*>(pen_) : nullptr;
    if (doublePen) {
        // The brush layers are made on the first double stroke and reused afterwards, hence the
        // clearing below. The pen borrows them until endContinuousLine takes them back.
        if (!penRender1_ && (penRender1_ = createRender())) {
            penRender1_->setVisible(false);
            addChild(penRender1_, kZPenRender1);
        }
        if (!penRender2_ && (penRender2_ = createRender())) {
            penRender2_->setVisible(false);
            addChild(penRender2_, kZPenRender2);
        }
        if (penRender1_) penRender1_->clear(0, 0, 0, 0);
        if (penRender2_) penRender2_->clear(0, 0, 0, 0);
        doublePen->setPenRender(penRender1_, penRender2_);
    }
    // A plain touch stroke is drawn straight into the picture and skips the stroke layer. For the
    // others, making the layer visible is also the mark by which endContinuousLine knows there is
    // something to merge.
    if (doublePen || !fromTouch || strokePreviewOnly_ || smoothStroke_) {
        if (!strokeRender_ && canvasWidth_ > 0 && canvasHeight_ > 0 && (strokeRender_ = createRender()))
            addChild(strokeRender_, kZStroke);
        if (strokeRender_) {
            strokeRender_->clear(0, 0, 0, 0);
            strokeRender_->setVisible(true);
        }
    }
    // Opening the line on the pen comes last, since from here on beginDraw picks its target by the
    // pen's state and expects the layers to be ready and empty.
    pen_->beginDrawContinuousLine();
}

// With commit set, a preview stroke is thrown away and a smoothed one is redrawn as a curve before
// merging. Without commit, the raw stroke is merged as it stands, even in preview mode.
void QZCanvas::endContinuousLine(bool commit) {
    if (!pen_) return;
    auto* doublePen = pen_->isDoublePen() ? dynamic_cast<QZPenDouble*>(pen_) : nullptr;
    if (strokeRender_ && strokeRender_->isVisible()) {
        if (commit && smoothStroke_ && !strokePreviewOnly_) {
            // The raw stroke gives way to a curve through its corners, in the colours it began with.
            pen_->restorePenColor();
            computeBezierCurveKeyPoint(&strokePoints_, &smoothPoints_);
            // Ending and reopening the line lets the curve start afresh instead of continuing from
            // the raw stroke's last dab. The line must be open again before beginDraw, or the
            // curve would go into the picture directly. The layers are emptied after the restart
            // so nothing of the raw stroke remains under the curve.
            pen_->endDrawContinuousLine();
            pen_->beginDrawContinuousLine();
            if (doublePen) {
                if (penRender1_) penRender1_->clear(0, 0, 0, 0);
                if (penRender2_) penRender2_->clear(0, 0, 0, 0);
            }
            strokeRender_->clear(0, 0, 0, 0);
            beginDraw();
            drawSmoothLine(&smoothPoints_, 0);
            endDraw();
        }
        if (!(commit && strokePreviewOnly_) && render_) {
            render_->begin();
            render_->renderNode(strokeRender_);
            render_->end();
        }
        strokeRender_->setVisible(false);
    }
    const bool keep = !(commit && strokePreviewOnly_);
    // The double-line test has to run before the pen ends its line, because it is false
    // afterwards.
    if (pen_->isPenAutoRotate() && drawsDoubleLine() && penRender1_ && penRender2_) {
        // The two brushes' last dabs go into their emptied layers, which then join the picture.
        penRender1_->clear(0, 0, 0, 0);
        penRender2_->clear(0, 0, 0, 0);
        pen_->endDrawContinuousLine();
        if (keep && render_) {
            penRender1_->setVisible(true);
            penRender2_->setVisible(true);
            render_->begin();
            render_->renderNode(penRender1_);
            render_->renderNode(penRender2_);
            render_->end();
        }
        penRender1_->setVisible(false);
        penRender2_->setVisible(false);
    } else if (pen_->isPenAutoRotate()) {
        // The last dab of a line that never moved lands where the stroke went: into the
        // picture, or nowhere for a preview (the stroke layer is already merged).
        RenderTexture* target = keep ? render_ : strokeRender_;
        // An auto-rotating pen may still draw while ending its line, so the target must be open
        // around that call.
        if (target) target->begin();
        pen_->endDrawContinuousLine();
        if (target) target->end();
        if (!keep && strokeRender_) strokeRender_->clear(0, 0, 0, 0);
    } else {
        pen_->endDrawContinuousLine();
    }
    if (doublePen) doublePen->setPenRender(nullptr, nullptr);
}

// Reduces a stroke to its first point, its main corners and its last point, as new points owned by
// dst. For (0,0), (10,0), (20,0), (20,10), (20,20), the fourth point lies about 27 degrees off the
// starting direction after a run of 30, so the sharpest corner so far, (20,0), is kept. The result
// is (0,0), (20,0), (20,20). A null point in the source leaves dst empty.
void QZCanvas::computeBezierCurveKeyPoint(const QZPointList* src, QZPointList* dst) {
    if (!dst) return;
    QZUtils::clearCcpArray(dst);
    if (!src) return;
    const size_t n = src->size();
    for (const Point* p : *src) {
        if (!p) {
            qzLog("QZCanvas::computeBezierCurveKeyPoint", "null point in the stroke");
            return;
        }
    }
    const QZPointList& s = *src;
    if (n < 3) {
        for (const Point* p : s)
            dst->push_back(new Point(*p));
        return;
    }
    dst->push_back(new Point(*s[0]));
    const Point* anchor = s[0];
    float run = 0;
    float reference = -1;
    bool referenceSet = false;
    size_t runStart = 0;
    for (size_t i = 1; i < n; ++i) {
        if (i == n - 1) {
            dst->push_back(new Point(*s[i]));
            break;
        }
        run += s[i]->distance(*s[i - 1]);
        float a = directionDegrees(anchor, s[i]);
        // The first point after an anchor fixes the direction the rest of the run is compared
        // with. Its distance already counts towards the run.
        if (!referenceSet) {
            reference = a;
            referenceSet = true;
            runStart = i;
            continue;
        }
        if (QZUtils::subDegree(a, reference) > 5 && run > 10) {
            // The run has turned: keep its sharpest corner.
            float sharpest = 999;
            // If the turn shows up on the second point of a run, there is no inner corner to
            // measure and the loop does not execute, so the current point is kept itself.
            size_t best = i;
            for (size_t j = runStart; j + 2 <= i; ++j) {
                // The angle at the middle of three neighbouring points: 180 degrees on a straight
                // line, smaller the sharper the bend. The starting value of 999 is above any such
                // angle, so the first corner measured is taken.
                float corner = QZUtils::subDegree(directionDegrees(s[j + 1], s[j]),
                                                  directionDegrees(s[j + 1], s[j + 2]));
                if (corner < sharpest) {
                    sharpest = corner;
                    best = j + 1;
                }
            }
            dst->push_back(new Point(*s[best]));
            anchor = s[i];
            run = 0;
            referenceSet = false;
        }
    }
    (void)reference;
}

// ---- undo

void QZCanvas::doEventUndoChanged(int kind) {
    if (target_ && onUndoChanged_) (target_->*onUndoChanged_)(this, kind);
}

// A passed list is shared, not copied, and keeps the snapshots it already has. Without one, an
// existing list is emptied silently and reused. Disabling drops the list, after which pushUndo and
// undo do nothing.
void QZCanvas::enableUndo(bool enable, unsigned depth, QZCanvasUndoImages* array) {
    if (!enable) {
        releaseUndoTextures();
        return;
    }
    if (array) {
        // Retaining before releasing keeps the list alive when the caller passes the one already
        // in use.
        array->retain();
        if (undoImages_) undoImages_->release();
        undoImages_ = array;
    } else if (undoImages_) {
        clearUndo(false);
    } else {
        undoImages_ = QZCanvasUndoImages::create();
        undoImages_->retain();
    }
    undoDepth_ = depth;
}

void QZCanvas::pushUndo() {
    if (!undoImages_) return;
    if (undoDepth_ == 0) {
        // A history of no snapshots keeps nothing (and never drops from an empty list).
        qzLog("pushUndo", "depth 0, nothing kept");
        return;
    }
    bool dropped = false;
    // A loop is needed because a shared list or a lowered depth can leave several snapshots too
    // many: with depth 3 and 5 stored, three are removed and the new one makes three again.
    while (undoImages_->count() >= undoDepth_) {
        undoImages_->removeFirst();
        dropped = true;
        qzLog("pushUndo", "pop first:", static_cast<int>(undoImages_->count()));
    }
    Image* image = render_ ? render_->newImage(false) : nullptr;
    if (!image) {
        qzLog("pushUndo", "get render image failed.");
        return;
    }
    undoImages_->append(image);
    // Gives up the reference from newImage; the list holds the snapshot from here on.
    image->release();
    doEventUndoChanged(dropped ? kUndoPushedDroppingOldest : kUndoPushed);
    qzLog("pushUndo", "push undo:", static_cast<int>(undoImages_->count()));
}

// Puts back the latest snapshot and removes it from the list. It is removed only after the restore
// worked, so a failed attempt returns false with the history unchanged. The undone picture is not
// stored, so there is no redo.
bool QZCanvas::undo() {
    if (!undoImages_ || undoImages_->empty() || !render_) return false;
    qzLog("undo", "undo:", static_cast<int>(undoImages_->count()));
    Image* image = undoImages_->last();
    Texture2D* texture = render_->getTexture();
    if (!texture) return false;
    if (image->getWidth() == render_->getPixelsWide() && image->getHeight() == render_->getPixelsHigh()) {
        // Same size: the pixels go back in place and the framebuffer follows the new name.
        if (!texture->replaceWithImage(image)) return false;
        texture->setAntiAliasTexParameters();
        render_->reattachTexture();
    } else {
        // A snapshot from before a resize is drawn centred, as a resize copies the picture.
        Texture2D* snapshot = new Texture2D();
        bool ok = snapshot->initWithImage(image);
        // The picture is cleared only once the snapshot has become a texture, so a failure leaves
        // the current picture on screen.
        if (ok) {
            render_->clear(0, 0, 0, 0);
            drawTextureInto(render_, snapshot, true, this);
        }
        snapshot->release();
        if (!ok) return false;
    }
    undoImages_->removeLast();
    doEventUndoChanged(kUndone);
    return true;
}

void QZCanvas::clearUndo(bool notify) {
    if (!undoImages_) return;
    undoImages_->removeAll();
    if (notify) doEventUndoChanged(kUndoCleared);
}

void QZCanvas::releaseUndoTextures() {
    if (!undoImages_) return;
    clearUndo(false);
    undoImages_->release();
    undoImages_ = nullptr;
}

// ---- touches

void QZCanvas::setTouchDrawEnabled(bool enabled, bool strokePreviewOnly, bool smoothStroke, bool tapOnly) {
    // The flags are read again at each step of a stroke, and beginDraw and endContinuousLine obey
    // them for strokes from code too. Change them between strokes.
    touchDrawEnabled_ = enabled;
    strokePreviewOnly_ = strokePreviewOnly;
    smoothStroke_ = smoothStroke;
    touchDrawTapOnly_ = tapOnly;
}

void QZCanvas::setOnTouchDrawBegan(platform::Ref* target, SEL_QZCanvasTouch function) {
    // All callbacks share one target, so the last non-null one passed to any of these setters
    // receives every event. A null target keeps the current one; a null function switches that
    // event off. No reference is taken here, so the target must outlive its use.
    if (target) target_ = target;
    onTouchDrawBegan_ = function;
}

void QZCanvas::setOnTouchDrawBeganAfter(platform::Ref* target, SEL_QZCanvasTouch function) {
    if (target) target_ = target;
    onTouchDrawBeganAfter_ = function;
}

void QZCanvas::setOnTouchDrawing(platform::Ref* target, SEL_QZCanvasTouch function) {
    if (target) target_ = target;
    onTouchDrawing_ = function;
}

void QZCanvas::setOnTouchDrawEnd(platform::Ref* target, SEL_QZCanvasTouch function) {
    if (target) target_ = target;
    onTouchDrawEnd_ = function;
}

void QZCanvas::setOnUndoChanged(platform::Ref* target, SEL_QZCanvasUndo function) {
    if (target) target_ = target;
    onUndoChanged_ = function;
}

void QZCanvas::callTouch(SEL_QZCanvasTouch function, Touch* touch) {
    if (target_ && function) (target_->*function)(this, touch);
}

void QZCanvas::onEnter() {
    Layer::onEnter();
    if (!registered_) {
        platform::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchDrawPriority_,
                                                                                     swallowsTouches);
        registered_ = true;
    }
}

void QZCanvas::onExit() {
    // Leaving the scene must end the registration, or touches would still reach a canvas that is
    // no longer shown. The flag keeps adding and removing in pairs.
    if (registered_) {
        platform::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        registered_ = false;
    }
    Layer::onExit();
}

Point QZCanvas::touchPoint(Touch* touch) const {
    // The offset is applied before the flip, so with flipping on, a positive y offset moves the
    // drawn point the other way: at height 200, y 50 with offset 10 becomes 60 and then 140.
    Point p = convertToNodeSpace(touch->getLocation()) + touchDrawOffset_;
    if (touchDrawFlipY_) p.y = static_cast<float>(canvasHeight_) - p.y;
    return p;
}

bool QZCanvas::onTouchBegan(Touch* touch) {
    if (!touch || !touchDrawEnabled_) return false;
    Point p = touchPoint(touch);
    if (!touchDrawOutside_ && !touchRect_.containsPoint(p)) return false;
    // Without a pen the touch is still claimed, but touchDrawing_ stays false, so its later events
    // draw nothing.
    if (!pen_) return true;
    touchDrawing_ = true;
    // This callback runs before the snapshot, so whatever the handler paints here survives an undo
    // of the stroke. The snapshot in turn must precede the first dab.
    callTouch(onTouchDrawBegan_, touch);
    if (isEnableUndo()) pushUndo();
    lastTouchPoint_ = p;
    if (smoothStroke_) {
        QZUtils::clearCcpArray(&strokePoints_);
        QZUtils::clearCcpArray(&smoothPoints_);
        strokePoints_.push_back(new Point(p));
        // endContinuousLine restores these colours before redrawing, so the smoothed curve starts
        // with the same ones as the raw stroke.
        pen_->backupPenColor();
    }
    beginContinuousLine(true);
    beginDraw();
    drawPoint(p);
    endDraw();
    callTouch(onTouchDrawBeganAfter_, touch);
    return true;
}

void QZCanvas::onTouchMoved(Touch* touch) {
    if (!touch || !touchDrawEnabled_ || !pen_ || touchDrawTapOnly_ || !touchDrawing_) return;
    Point p = touchPoint(touch);
    if (smoothStroke_) {
        // Short moves are skipped without updating lastTouchPoint_, so slow movement adds up: two
        // moves of 3 in one direction give a distance of 6, and the second is accepted.
        if (p.distance(lastTouchPoint_) < 5) return;
        strokePoints_.push_back(new Point(p));
    }
    beginDraw();
    drawLine(lastTouchPoint_, p);
    endDraw();
    lastTouchPoint_ = p;
    callTouch(onTouchDrawing_, touch);
}

void QZCanvas::onTouchEnded(Touch* touch) {
    if (!touch || !touchDrawEnabled_ || !pen_ || !touchDrawing_) return;
    // The stroke is finished before the callback, so the handler sees the final picture, while
    // touchDrawing_ is still true until it returns.
    endContinuousLine(true);
    callTouch(onTouchDrawEnd_, touch);
    touchDrawing_ = false;
}

void QZCanvas::onTouchCancelled(Touch* touch) {
    // Left open, the stroke layer would stay on screen and the canvas would go on
    // reporting a stroke in progress; keep what was drawn, as a lifted finger does.
    onTouchEnded(touch);
}
