// Angles and rectangles in the toolkit's single-precision constants.
#include <cmath>

#include "toolkit/QZUtils.h"

float QZUtils::radianToDegree(float radian) {
    return radian * 57.2957763671875f;
}

float QZUtils::degreeToRadian(float degree) {
    return degree * 0.0174532924f;
}

// The slope angle of the line through both points, between −π/2 and π/2, so swapping a and b
// changes nothing. The level case is tested first, so two equal points give 0; the upright case
// avoids dividing by zero.
float QZUtils::twoPointRadian(const platform::Point* a, const platform::Point* b) {
    if (!a || !b) return 0;
    float dx = a->x - b->x;
    float dy = a->y - b->y;
    if (dy == 0) return 0;
    if (dx == 0) return 1.5707964f;
    return std::atan(dy / dx);
}

// Unfolds the slope angle into the direction from b to a, from 0 up to 2π. With a = (1,0) and b =
// (0,1) the slope is −0.785 and the result 5.498; with a = (0,0) and b = (1,1) it is 0.785 + π =
// 3.927.
float QZUtils::twoPointRadianNormal(const platform::Point* a, const platform::Point* b) {
    if (!a || !b) return 0;
    float t = twoPointRadian(a, b);
    if (a->x > b->x) {
        if (a->y <= b->y && t < 0) return t + 6.2831855f;
        return t;
    }
    if (a->y <= b->y || t < 0) return t + 3.1415927f;
    return t;
}

// The smaller angle between two directions, without sign: 10 and 350 give d = −340, folded to 20.
float QZUtils::subDegree(float a, float b) {
    float d = a - b;
    float difference;
    if (d < -180)
        difference = d + 360;
    else if (d < 0)
        difference = -d;
    else if (d > 180)
        difference = 360 - d;
    else
        difference = d;
    // Beyond a full turn apart the one-step fold goes negative; the angle is its size.
    return std::fabs(difference);
}

void QZUtils::ccpAdd(platform::Point& a, const platform::Point& b) {
    a += b;
}

// The origin moves first because it needs the old size: width 100 and factor 2 shift x by −50,
// then the width becomes 200 and the centre stays put.
void QZUtils::zoomRect(platform::Rect& rect, float factor) {
    rect.origin.x -= rect.size.width * (factor - 1) * 0.5f;
    rect.origin.y -= rect.size.height * (factor - 1) * 0.5f;
    rect.size.width *= factor;
    rect.size.height *= factor;
}
