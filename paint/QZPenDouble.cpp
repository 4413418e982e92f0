/*
 * Sends each drawing call first to the base pen and then, with the same arguments, to a child pen,
 * so two brushes follow one path. The forwarding methods use secondPen_ without a null check, so
 * they depend on an init that returned true; create hands out a pen only in that case.
 */
#include "paint/QZPenDouble.h"

#include "platform/base/Log.h"

using platform::Point;

QZPenDouble* QZPenDouble::create(const char* file, unsigned char opacity, const char* secondFile) {
    QZPenDouble* pen = new QZPenDouble();
    // init can fail after the base pen has loaded, so the half-built pen is released here and the
    // caller gets null.
    if (!pen->init(file, opacity, secondFile)) {
        pen->release();
        return nullptr;
    }
    pen->autorelease();
    return pen;
}

bool QZPenDouble::init(const char* file, unsigned char opacity, const char* secondFile) {
    if (!QZPen::init(file)) return false;
    // Sets the first brush only; the second pen does not exist yet and keeps the opacity its own
    // create gives it.
    setPenOpacity(opacity, 0);
    secondPen_ = QZPen::create(secondFile);
    if (!secondPen_) {
        PLATFORM_LOG_ERROR("QZPenDouble: no second brush %s", secondFile ? secondFile : "(null)");
        return false;
    }
    // Being a child is what keeps the second pen alive, as secondPen_ takes no reference of its
    // own.
    addChild(secondPen_, 1);
    return true;
}

void QZPenDouble::beginDrawContinuousLine() {
    QZPen::beginDrawContinuousLine();
    secondPen_->beginDrawContinuousLine();
}

void QZPenDouble::endDrawContinuousLine() {
    QZPen::endDrawContinuousLine();
    secondPen_->endDrawContinuousLine();
}

void QZPenDouble::drawLine(const Point& a, const Point& b) {
    QZPen::drawLine(a, b);
    secondPen_->drawLine(a, b);
}

void QZPenDouble::drawBezier(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    QZPen::drawBezier(p0, c1, c2, p1);
    secondPen_->drawBezier(p0, c1, c2, p1);
}

void QZPenDouble::drawQuadraticBezier(const Point& p0, const Point& c, const Point& p1) {
    QZPen::drawQuadraticBezier(p0, c, p1);
    secondPen_->drawQuadraticBezier(p0, c, p1);
}

void QZPenDouble::setDrawStep(int step) {
    QZPen::setDrawStep(step);
    secondPen_->setDrawStep(step);
}

void QZPenDouble::beginBatchMode() {
    QZPen::beginBatchMode();
    secondPen_->beginBatchMode();
}

void QZPenDouble::endBatchMode() {
    QZPen::endBatchMode();
    secondPen_->endBatchMode();
}

void QZPenDouble::setPenSize(float scale) {
    QZPen::setPenSize(scale, 0);
    secondPen_->setPenSize(scale, 0);
}

float QZPenDouble::getPenSize() const {
    // A size set directly on the second pen does not show here.
    return QZPen::getPenSize(0);
}

void QZPenDouble::setPenRender(platform::RenderTexture* first, platform::RenderTexture* second) {
    setDrawContinuousLineRender(first);
    secondPen_->setDrawContinuousLineRender(second);
}
