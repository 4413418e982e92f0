/*
 * Turns lines and curves into evenly spaced dabs of a brush sprite. Curves are cut into short
 * lines and lines into steps; placeDab sets colour and rotation, then draws the sprite at once or
 * leaves it in the batch node until flushBatch. lastPoint_ and firstPoint_ carry the spacing from
 * segment to segment while drawNesting_ stays above zero, so each pass that is opened must be
 * closed. Batch mode moves penSprite_ from the pen into the batch node, and endBatchMode must run
 * to draw the last dabs and move it back.
 */
#include "paint/QZPen.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/render/nodes/SpriteBatchNode.h"

using platform::AffineTransform;
using platform::BlendFunc;
using platform::Color3B;
using platform::Point;
using platform::RenderTexture;
using platform::Sprite;
using platform::SpriteBatchNode;

namespace {

// Where a pass starts before its first dab: far from any picture.
const Point kNoPoint(-99999, -99999);

// The helper measures the vector from its second point to its first.
float directionDegrees(const Point& from, const Point& to) {
    return QZUtils::radianToDegree(QZUtils::twoPointRadianNormal(&to, &from));
}

// The fraction may lie outside 0 to 1, so the result is clamped before the cast; NaN fails the
// first test and gives 0. From 10 to 20 at 0.25, the value 12.5 becomes 12.
uint8_t channelBetween(uint8_t a, uint8_t b, float f) {
    float v = a + f * (static_cast<float>(b) - static_cast<float>(a));
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);  // truncated
}

}  // namespace

QZPen* QZPen::create(const char* file) {
    QZPen* pen = new QZPen();
    if (!pen->init(file)) {
        pen->release();
        return nullptr;
    }
    pen->autorelease();
    return pen;
}

bool QZPen::init(const char* file) {
    if (!Node::init()) return false;
    if (!file || !*file) {
        qzLog("QZPen::init", "no brush picture");
        return false;
    }
    batchNode_ = SpriteBatchNode::create(file, kBatchCapacity);
    penSprite_ = Sprite::create(file);
    if (!batchNode_ || !penSprite_) {
        qzLog("QZPen::init", "brush picture missing");
        PLATFORM_LOG_ERROR("QZPen: cannot load the brush %s", file);
        // Neither object has been added as a child yet, so the pen owns no reference to them and
        // must not keep the pointers.
        batchNode_ = nullptr;
        penSprite_ = nullptr;
        return false;
    }
    batchNode_->setVisible(false);
    penSprite_->setVisible(false);
    penSprite_->setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    addChild(batchNode_, 0);
    addChild(penSprite_, 0);
    // This keeps the brush out of ordinary scene drawing. drawDabs visits the sprites directly, so
    // dabs still appear while the pen itself is hidden.
    setVisible(false);
    penImageFileName_ = file;
    lastPoint_ = kNoPoint;
    return true;
}

QZPen::~QZPen() {
    QZUtils::deleteColorArray(colours_, colourCount_);
    // penSprite_ is in this list too once batch mode has been used, with a reference separate from
    // its parent's.
    for (Sprite* s : batchSprites_)
        s->release();
    if (lineRender_) lineRender_->release();
}

// Draw step, blend mode, colour list and rotation modes are not carried over; the copy starts with
// their defaults.
QZPen* QZPen::clone() const {
    QZPen* pen = QZPen::create(penImageFileName_.c_str());
    if (!pen) return nullptr;
    pen->setPenSize(getPenSize(0), 0);
    pen->setPenColor(getPenColor(0), 0);
    pen->setPenOpacity(getPenOpacity(0), 0);
    return pen;
}

// ---- appearance

Sprite* QZPen::dabSprite(int index) const {
    // Index 0 does not go through the batch node, so it works in both modes. Outside batch mode
    // the node has no children, so a higher index gives null and the setters do nothing.
    if (index == 0) return penSprite_;
    if (index < 0 || !batchNode_ || static_cast<size_t>(index) >= batchNode_->getChildrenCount())
        return nullptr;
    return static_cast<Sprite*>(batchNode_->getChildren()[static_cast<size_t>(index)]);
}

void QZPen::setPenSize(float scale, int index) {
    if (Sprite* s = dabSprite(index)) s->setScale(scale);
}

float QZPen::getPenSize(int index) const {
    Sprite* s = dabSprite(index);
    return s ? s->getScale() : 0;
}

void QZPen::setPenColor(const Color3B& colour, int index) {
    if (Sprite* s = dabSprite(index)) s->setColor(colour);
}

Color3B QZPen::getPenColor(int index) const {
    Sprite* s = dabSprite(index);
    return s ? s->getColor() : Color3B();
}

void QZPen::setPenOpacity(unsigned char opacity, int index) {
    if (Sprite* s = dabSprite(index)) s->setOpacity(opacity);
}

unsigned char QZPen::getPenOpacity(int index) const {
    Sprite* s = dabSprite(index);
    return s ? s->getOpacity() : 0;
}

void QZPen::setPenRotate(float degrees, int index) {
    if (Sprite* s = dabSprite(index)) s->setRotation(degrees);
}

int QZPen::getPenTextureSize() const {
    if (!penSprite_) return 0;
    const platform::Size& size = penSprite_->getContentSize();
    float scale = penSprite_->getScale();
    // The longer side after scaling, cut to a whole number: 50 by 81 at scale 0.5 gives 40.
    return static_cast<int>(std::max(size.width * scale, size.height * scale));
}

void QZPen::setPenBlendMode(const BlendFunc& blend) {
    if (batchNode_) batchNode_->setBlendFunc(blend);
    if (penSprite_) penSprite_->setBlendFunc(blend);
}

void QZPen::setPenEraserMode(bool eraser) {
    if (eraser) {
        // The brush colour is dropped and the target is multiplied by one minus the brush alpha:
        // at alpha 0.25 a value of 200 becomes 150, at full alpha 0.
        setPenBlendMode(BlendFunc{platform::kBlendZero, platform::kBlendOneMinusSrcAlpha});
    } else {
        // The brush colour is added unscaled, which suits colours already multiplied by their
        // alpha.
        setPenBlendMode(BlendFunc{platform::kBlendOne, platform::kBlendOneMinusSrcAlpha});
    }
}

void QZPen::setAntiAliasTexParameters() {
    if (penSprite_ && penSprite_->getTexture()) penSprite_->getTexture()->setAntiAliasTexParameters();
}

void QZPen::setDrawStep(int step) {
    if (step < 1) return;
    drawStep_ = step;
}

void QZPen::setRandomPenRotate(bool on, int range) {
    assert((!on || range > 0) && "a random rotation needs a positive range");
    randomRotate_ = on && range > 0;  // a range of 0 or less would divide by zero
    randomRotateRange_ = range;
}

// ---- colours

void QZPen::setPenColorArray(const Color3B* colours, int n) {
    releasePenColorArray();
    if (!colours || n <= 0) return;
    colours_ = QZUtils::cloneColorArray(colours, n);
    colourCount_ = colours_ ? n : 0;
    // The place in the gradient is kept when it still fits the new list.
    if (smoothIndex_ >= colourCount_) smoothIndex_ = 0;
}

void QZPen::releasePenColorArray() {
    QZUtils::deleteColorArray(colours_, colourCount_);
    colours_ = nullptr;
    colourCount_ = 0;
}

void QZPen::setSmoothPenColorEveryPoint(bool on, int steps) {
    smoothColorEveryPoint_ = on;
    smoothSteps_ = steps < 1 ? 1 : steps;  // the gradient divides by it
    if (on) randomSmoothPenColor();
}

// Callers must check that the list exists and holds the index. The last colour blends into the
// first: with 3 colours, index 2 runs towards index 0, and step 5 of 10 is halfway.
Color3B QZPen::smoothColourAt(int index, int step) const {
    const Color3B& c0 = *colours_[index];
    const Color3B& c1 = *colours_[(index + 1) % colourCount_];
    float f = static_cast<float>(step) / static_cast<float>(smoothSteps_);
    return Color3B(channelBetween(c0.r, c1.r, f), channelBetween(c0.g, c1.g, f),
                   channelBetween(c0.b, c1.b, f));
}

void QZPen::randomPenColor(int index) {
    // In gradient mode only the place in the gradient jumps; the sprite keeps its colour until
    // nextSmoothPenColor runs.
    if (smoothColorEveryPoint_) {
        randomSmoothPenColor();
        return;
    }
    Color3B colour;
    if (colours_ && colourCount_ > 0) {
        colour = *colours_[QZUtils::randomInt(colourCount_)];
    } else {
        colour.r = static_cast<uint8_t>(QZUtils::randomInt(256));
        colour.g = static_cast<uint8_t>(QZUtils::randomInt(256));
        colour.b = static_cast<uint8_t>(QZUtils::randomInt(256));
    }
    setPenColor(colour, index);
}

void QZPen::randomSmoothPenColor() {
    smoothIndex_ = QZUtils::randomInt(colourCount_);
    smoothStep_ = QZUtils::randomInt(smoothSteps_);
}

void QZPen::nextSmoothPenColor(int index) {
    if (!colours_ || colourCount_ <= 0) return;
    smoothStep_ += 1;
    // The step runs from 0 to smoothSteps_ inclusive, so the colour where two spans meet comes
    // twice: with 2 steps the fractions are 0, 0.5, 1 and then 0 of the next span.
    if (smoothStep_ > smoothSteps_) {
        smoothStep_ = 0;
        smoothIndex_ += 1;
        if (smoothIndex_ >= colourCount_) smoothIndex_ = 0;
    }
    if (smoothIndex_ < 0 || smoothIndex_ >= colourCount_) smoothIndex_ = 0;
    setPenColor(smoothColourAt(smoothIndex_, smoothStep_), index);
}

void QZPen::setSmoothPenColor(long long index, long long step) {
    if (!colours_ || colourCount_ <= 0) {
        qzLog("QZPen::setSmoothPenColor", "no colour list");
        return;
    }
    const long long steps = smoothSteps_;
    const long long count = colourCount_;
    int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(step)));
    if (std::llabs(static_cast<long long>(low)) > steps) {
        // Whole spans move into the index: with 10 steps, index 1 and step 25 become index 3 and
        // step 5.
        index = step / steps + index;
        step = step % steps;
        if (step <= 0) step += steps;
    }
    // An index outside the list wraps into it rather than reading past its end.
    index %= count;
    if (index < 0) index += count;
    if (step > steps) step = steps;
    if (step < -steps) step = -steps;
    smoothIndex_ = static_cast<int>(index);
    smoothStep_ = static_cast<int>(step);
    setPenColor(smoothColourAt(smoothIndex_, smoothStep_), 0);
}

// There is a single slot, so a second backup overwrites the first. The colour list and the colour
// modes are not saved.
void QZPen::backupPenColor() {
    backupColor_ = getPenColor(0);
    backupSmoothIndex_ = smoothIndex_;
    backupSmoothStep_ = smoothStep_;
}

void QZPen::restorePenColor() {
    setPenColor(backupColor_, 0);
    // If the list was shortened since the backup, this index may lie past its end;
    // nextSmoothPenColor sets it to 0 before reading a colour.
    smoothIndex_ = backupSmoothIndex_;
    smoothStep_ = backupSmoothStep_;
}

// ---- drawing passes

void QZPen::beginDrawStep() {
    // Only the outermost pass forgets the last dab. A nested pass carries on from it, which is how
    // separate drawLine calls inside one open pass join up.
    if (drawNesting_ <= 0) {
        drawNesting_ = 0;
        lastPoint_ = kNoPoint;
        firstPoint_ = true;
    }
    ++drawNesting_;
}

void QZPen::endDrawStep() {
    if (drawNesting_ > 0) --drawNesting_;
}

void QZPen::beginDraw() {
    // During a continuous line with its own render, each pass begins and ends that render itself.
    // Otherwise the caller must already have begun a target.
    if (lineRender_ && drawingContinuousLine_) lineRender_->begin();
    if (batchNode_) batchNode_->setVisible(true);
    if (penSprite_) penSprite_->setVisible(true);
    beginDrawStep();
}

void QZPen::endDraw() {
    if (lineRender_ && drawingContinuousLine_) lineRender_->end();
    if (batchNode_) batchNode_->setVisible(false);
    if (penSprite_) penSprite_->setVisible(false);
    endDrawStep();
}

void QZPen::setDrawContinuousLineRender(RenderTexture* render) {
    if (render == lineRender_) return;
    if (render) render->retain();
    if (lineRender_) lineRender_->release();
    lineRender_ = render;
}

void QZPen::beginDrawContinuousLine() {
    drawingContinuousLine_ = true;
    // With auto rotation the first dab waits until the line has a direction; drawLineSteps places
    // it, or endDrawContinuousLine if the line stayed too short.
    firstDabPending_ = penAutoRotate_;
    // Zeroing the count makes beginDrawStep reset the spacing even if a pass was left open. The
    // level it then adds lasts until endDrawContinuousLine.
    drawNesting_ = 0;
    beginDrawStep();
}

void QZPen::endDrawContinuousLine() {
    if (firstDabPending_) {
        // The line never moved far enough to have a direction: one dab, turned anyhow.
        beginDraw();
        // If no segment was drawn at all, lastPoint_ is still kNoPoint and this dab lands far
        // outside the picture.
        Point toward(lastPoint_.x + static_cast<float>(QZUtils::randomInt(10)), lastPoint_.y);
        toward.y += static_cast<float>(QZUtils::randomInt(10));
        placeDab(lastPoint_, lastPoint_, toward);
        endDraw();
        firstDabPending_ = false;
    }
    // Cleared only after the pending dab, because beginDraw uses lineRender_ only while this flag
    // is set.
    drawingContinuousLine_ = false;
    endDrawStep();
}

// ---- lines and curves

void QZPen::drawLine(const Point& a, const Point& b) {
    beginDraw();
    drawLineSteps(a, b);
    endDraw();
}

// `from` counts only for the first segment of a pass; later ones start at the last dab, so
// leftover distance carries over. With a step of 10, a first line from x 0 to 25 puts dabs at 0,
// 10 and 20, and a following line to 35 puts one at 30. False means that `to` was nearer than one
// step and nothing changed.
bool QZPen::drawLineSteps(const Point& from, const Point& to) {
    Point start = lastPoint_;
    if (firstPoint_) {
        start = from;
        lastPoint_ = from;
    }
    float d = start.distance(to);
    if (!(d >= static_cast<float>(drawStep_))) {
        // lastPoint_ stays where it is, so many short moves add up until one ends a full step away
        // from it.
        if (!firstPoint_) return false;
        // A first segment shorter than a step becomes a single dot. With auto rotation it has no
        // usable direction, so only the position is remembered.
        if (!penAutoRotate_) placeDab(to, to, to);
        lastPoint_ = to;
    } else {
        // With auto rotation the loop starts one step along, since a dab at the start would have
        // no direction. In a continuous line firstDabPending_ supplies that dab.
        float s = (firstPoint_ && !penAutoRotate_) ? 0.0f : static_cast<float>(drawStep_);
        for (; s <= d; s += static_cast<float>(drawStep_)) {
            Point q = start + (to - start) * (s / d);
            if (firstDabPending_) {
                placeDab(start, start, q);
                firstDabPending_ = false;
            }
            placeDab(q, lastPoint_, q);
            lastPoint_ = q;
        }
    }
    firstPoint_ = false;
    return true;
}

void QZPen::drawBezier(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    beginDraw();
    drawBezierSteps(p0, c1, c2, p1);
    endDraw();
}

void QZPen::drawBezierSteps(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    float length = p0.distance(c1) + c1.distance(c2) + c2.distance(p1);
    // A path longer than any picture is flattened no finer than a picture needs.
    if (!(length < 4.0f * 1000000.0f)) length = std::isfinite(length) ? 4.0f * 1000000.0f : 0.0f;
    // One sample for about every 4 units of the control polygon, which is never shorter than the
    // curve: a length of 100 gives 25. Below 4 there are none, and only the closing line is drawn.
    int n = static_cast<int>(length) / 4;
    Point a = p0;
    float t = 0;
    for (int i = 0; i < n; ++i) {
        float u = 1 - t;
        // The first sample, at t 0, is p0 itself, so without auto rotation a fresh pass gets its
        // first dab exactly there.
        Point b = p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
        if (drawLineSteps(a, b)) a = b;
        t += 1.0f / static_cast<float>(n);
    }
    // The loop stops one sample short of t 1, so the end point is handled here. It gets a dab only
    // if the spacing falls on it.
    drawLineSteps(a, p1);
}

void QZPen::drawQuadraticBezier(const Point& p0, const Point& c, const Point& p1) {
    // The quadratic is rewritten as the cubic with the same shape, so both kinds share one
    // stepping routine. For x values 0, 3 and 9 the cubic handles are 2 and 5.
    double c1x = p0.x + (static_cast<double>(c.x) - p0.x) * 2.0 / 3.0;
    double c1y = p0.y + (static_cast<double>(c.y) - p0.y) * 2.0 / 3.0;
    double c2x = c1x + (static_cast<double>(p1.x) - p0.x) / 3.0;
    double c2y = c1y + (static_cast<double>(p1.y) - p0.y) / 3.0;
    Point c1(static_cast<float>(c1x), static_cast<float>(c1y));
    Point c2(static_cast<float>(c2x), static_cast<float>(c2y));
    beginDraw();
    drawBezierSteps(p0, c1, c2, p1);
    endDraw();
}

void QZPen::computeControlPoint(const Point& p0, const Point& p1, const Point& p2, Point out[2],
                                float smoothness) {
    if (smoothness == 0) {
        // The corner is judged by the directions from p1 to its two neighbours. An angle of 60
        // gives (60 - 15) / 90 / 3, or 1/6; at 15 or less both handles sit on p1 and the corner
        // stays sharp.
        float angle = QZUtils::subDegree(directionDegrees(p1, p0), directionDegrees(p1, p2));
        if (angle <= 15) {
            smoothness = 0;
        } else if (angle >= 135) {
            smoothness = 1.0f / 3.0f;
        } else {
            smoothness = (angle - 15) / 90 * (1.0f / 3.0f);
        }
    }
    double d1 = std::hypot(static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y);
    double d2 = std::hypot(static_cast<double>(p2.x) - p1.x, static_cast<double>(p2.y) - p1.y);
    // Three equal points have no length to share out: both handles sit on p1.
    double t = d1 + d2 > 0 ? smoothness * d1 / (d1 + d2) : 0.0;
    Point across = p0 - p2;
    // Both handles lie on a line through p1 parallel to p0-p2 and share the smoothness by the
    // lengths of the two sides. For x values 0, 30 and 90 with smoothness 0.3, t is 0.1 and the
    // handles fall at 21 and 48.
    out[0] = p1 + across * static_cast<float>(t);
    out[1] = p1 - across * static_cast<float>(smoothness - t);
}

void QZPen::drawSmoothLine(const QZPointList* points, float smoothness) {
    if (!points) return;
    const size_t n = points->size();
    // The whole list is checked before anything is drawn, so a refused list leaves no partial
    // curve.
    for (const Point* p : *points) {
        if (!p) {
            qzLog("QZPen::drawSmoothLine", "null point in the list");
            return;
        }
    }
    const std::vector<Point*>& p = *points;
    if (n == 0) return;
    if (n == 1) {
        drawLine(*p[0], *p[0]);
        return;
    }
    if (n == 2) {
        drawLine(*p[0], *p[1]);
        return;
    }
    const bool closed = p[0]->x == p[n - 1]->x && p[0]->y == p[n - 1]->y;
    std::vector<Point> before(n), after(n);
    if (!closed) {
        for (size_t i = 1; i + 1 < n; ++i) {
            Point out[2];
            computeControlPoint(*p[i - 1], *p[i], *p[i + 1], out, smoothness);
            before[i] = out[0];
            after[i] = out[1];
        }
        // An end point has only one neighbour and so no handles; the first and last spans use just
        // the handle of the inner point. With three points these two spans are the whole curve.
        drawQuadraticBezier(*p[0], before[1], *p[1]);
        // Each span opens its own pass, so the dab spacing restarts at every listed point unless
        // the caller holds an outer pass open.
        for (size_t i = 1; i + 2 < n; ++i)
            drawBezier(*p[i], after[i], before[i + 1], *p[i + 1]);
        drawQuadraticBezier(*p[n - 2], after[n - 2], *p[n - 1]);
        return;
    }
    // Closed: the point before p[0] is p[n−2], so every listed point has two neighbours.
    const size_t m = n - 1;
    for (size_t i = 0; i < m; ++i) {
        const Point& prev = i == 0 ? *p[m - 1] : *p[i - 1];
        Point out[2];
        computeControlPoint(prev, *p[i], *p[i + 1], out, smoothness);
        before[i] = out[0];
        after[i] = out[1];
    }
    // The last span ends at p[m], which repeats p[0], so its incoming handle is before[0];
    // before[m] is never filled.
    for (size_t i = 0; i < m; ++i)
        drawBezier(*p[i], after[i], before[(i + 1) % m], *p[i + 1]);
}

// ---- dabs

void QZPen::drawDabs(platform::Node* dabs) {
    platform::GLRenderer* renderer = platform::GLRenderer::current();
    if (!renderer || !dabs) return;
    // With an identity parent transform, dab positions are coordinates in the begun target, and
    // the pen's own position and scale have no effect.
    dabs->visit(renderer, AffineTransform::identity());
}

void QZPen::placeDab(const Point& position, const Point& from, const Point& to) {
    Sprite* sprite = penSprite_;
    int index = 0;
    if (batchMode_) {
        // Indexes 0 to 99 make a full batch. The next dab draws them, and the flush leaves -1, so
        // counting resumes at 0.
        if (batchIndex_ >= kBatchCapacity - 1) flushBatch();
        ++batchIndex_;
        index = batchIndex_;
        size_t children = batchNode_->getChildrenCount();
        // The batch node gains children one by one, the first time each index is reached. A new
        // child copies the pen's look; one reused after a flush keeps what it had.
        if (static_cast<size_t>(batchIndex_) == children &&
            static_cast<size_t>(batchIndex_) < batchSprites_.size()) {
            sprite = batchSprites_[static_cast<size_t>(batchIndex_)];
            sprite->setScale(penSprite_->getScale());
            sprite->setOpacity(penSprite_->getOpacity());
            sprite->setColor(penSprite_->getColor());
            sprite->setRotation(penSprite_->getRotation());
            sprite->setVisible(true);
            batchNode_->addChild(sprite);
        } else {
            sprite = dabSprite(batchIndex_);
            // If fewer sprites than the capacity could be created, the dabs beyond them are
            // dropped until the next flush.
            if (!sprite) return;
            // A dab hidden by an earlier partial flush must show again.
            sprite->setVisible(true);
        }
    }
    sprite->setPosition(position);
    if (randomColorEveryPoint_) {
        randomPenColor(index);
    } else if (smoothColorEveryPoint_) {
        nextSmoothPenColor(index);
    }
    if (randomRotate_ && randomRotateRange_ > 0) {
        long r = lrand48();
        // lrand48 is never negative, so a range of 30 gives angles from 30 down to -29.
        sprite->setRotation(static_cast<float>(randomRotateRange_ - r % (2L * randomRotateRange_)));
    } else if (penAutoRotate_) {
        sprite->setRotation(-directionDegrees(from, to));
    }
    if (!batchMode_) drawDabs(sprite);
}

void QZPen::flushBatch() {
    if (!batchNode_ || batchIndex_ < 0) return;
    const std::vector<platform::Node*>& children = batchNode_->getChildren();
    // Children past the last used index still hold dabs from an earlier flush and would be stamped
    // a second time.
    for (size_t i = static_cast<size_t>(batchIndex_) + 1; i < children.size(); ++i)
        children[i]->setVisible(false);
    drawDabs(batchNode_);
    batchIndex_ = -1;
}

void QZPen::beginBatchMode() {
    if (batchMode_ || !batchNode_ || !penSprite_) return;
    // The sprites are made once and kept for the pen's lifetime. penSprite_ comes first, so index
    // 0 means the pen in both modes.
    if (batchSprites_.empty()) {
        penSprite_->retain();
        batchSprites_.push_back(penSprite_);
        for (int i = 1; i < kBatchCapacity; ++i) {
            Sprite* s = Sprite::createWithTexture(penSprite_->getTexture());
            if (!s) break;
            s->retain();
            s->setAnchorPoint(Point(0.5f, 0.5f));
            batchSprites_.push_back(s);
        }
    }
    // The extra reference guards the sprite while it passes from one parent to the other.
    penSprite_->retain();
    removeChild(penSprite_, false);
    batchNode_->addChild(penSprite_);
    penSprite_->release();
    batchIndex_ = -1;
    batchMode_ = true;
}

void QZPen::endBatchMode() {
    if (!batchMode_) return;
    // The pass makes the batch node visible and picks the line render if one is in use. Otherwise
    // the target must still be begun here, or the remaining dabs miss it.
    beginDraw();
    flushBatch();
    endDraw();
    batchMode_ = false;
    batchIndex_ = 0;
    penSprite_->retain();
    // The removed sprites survive through the references in batchSprites_, ready for the next
    // beginBatchMode.
    batchNode_->removeAllChildrenWithCleanup(false);
    addChild(penSprite_, 0);
    penSprite_->release();
}
