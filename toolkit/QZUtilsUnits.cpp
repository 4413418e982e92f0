// Design points to screen pixels and back, for what the host places on screen
// (ads, buttons): the GL view's scale factors and its viewport's letterbox margin.
#include <cmath>
#include <limits>

#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

namespace {

// The defaults map one design unit to one pixel without a margin, which is what callers get when
// there is no view.
struct ScreenMapping {
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;
};

ScreenMapping mapping(const char* caller) {
    ScreenMapping m;
    platform::GLView* view = platform::Director::getInstance()->getOpenGLView();
    if (!view) {
        qzLog(caller, "no GL view, using design units");
        return m;
    }
    m.scaleX = view->getScaleX();
    m.scaleY = view->getScaleY();
    m.originX = view->getViewPortRect().origin.x;
    m.originY = view->getViewPortRect().origin.y;
    return m;
}

// Truncation toward zero, kept inside int for values no screen has.
int toInt(float v) {
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31. From there upward the limit is returned, because
    // converting a float outside the int range is undefined.
    if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Start counts no margin, End counts it twice and the remaining alignment once. With scale 2, x =
// 100 and a margin of 30, the results are 200, 260 and 230.
float withMargin(float scaled, float margin, QZAlignment alignment) {
    float v = scaled + margin;
    if (alignment == QZAlignmentEnd)
        v += margin;
    else if (alignment == QZAlignmentStart)
        v -= margin;
    return v;
}

// A zero scale gives 0, so that no infinite size reaches the callers.
float divided(int value, float scale, const char* caller) {
    if (scale == 0) {
        qzLog(caller, "zero scale");
        return 0;
    }
    return static_cast<float>(value) / scale;
}

}  // namespace

int QZUtils::design2RuntimeX(int x, QZAlignment alignment) {
    ScreenMapping m = mapping("design2RuntimeX");
    return toInt(withMargin(m.scaleX * static_cast<float>(x), m.originX, alignment));
}

int QZUtils::design2RuntimeY(int y, QZAlignment alignment) {
    ScreenMapping m = mapping("design2RuntimeY");
    return toInt(withMargin(m.scaleY * static_cast<float>(y), m.originY, alignment));
}

// A size has no place on the screen, so the width and height conversions apply the scale alone and
// leave the letterbox margin out.
int QZUtils::design2RuntimeW(int w) {
    return toInt(static_cast<float>(w) * mapping("design2RuntimeW").scaleX);
}

int QZUtils::design2RuntimeH(int h) {
    return toInt(static_cast<float>(h) * mapping("design2RuntimeH").scaleY);
}

float QZUtils::runtime2DesignW(int w) {
    return divided(w, mapping("runtime2DesignW").scaleX, "runtime2DesignW");
}

float QZUtils::runtime2DesignH(int h) {
    return divided(h, mapping("runtime2DesignH").scaleY, "runtime2DesignH");
}
