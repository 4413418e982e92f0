/*
 * Fits a design area to a frame by deriving a scale for each axis and a centred viewport
 * rectangle. Changing the frame, the design size or the policy recomputes both, and the visible
 * area and the window conversion are worked out from them on request.
 */
#include "platform/render/GLView.h"

#include <algorithm>

namespace platform {

GLView* GLView::createWithoutSurface(float frameWidth, float frameHeight) {
    GLView* view = new GLView();
    view->setFrameSize(frameWidth, frameHeight);
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Until a design size is set the design follows the frame, which keeps a non-empty frame at
    // scale 1.
    if (!hasDesign_) designSize_ = frameSize_;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (designSize_.width <= 0 || designSize_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewPortRect_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::FullHeight:
            // Cropping a narrower frame and fitting a wider one both come to the height's ratio.
            scaleX_ = scaleY_;
            break;
    }
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    // For a 1200 × 600 frame and an 800 × 600 design the ratios are 1.5 and 1. NoBorder takes 1.5
    // and gives 1200 × 900 at y = -150; ShowAll takes 1 and gives 800 × 600 at x = 200.
    viewPortRect_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

bool GLView::cropsDesign() const {
    if (policy_ == ResolutionPolicy::NoBorder) return true;
    // Full height crops only a frame narrower than the design (width over height).
    return policy_ == ResolutionPolicy::FullHeight &&
           frameSize_.width * designSize_.height < designSize_.width * frameSize_.height;
}

Size GLView::getVisibleSize() const {
    if (cropsDesign()) return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Point GLView::getVisibleOrigin() const {
    if (cropsDesign()) {
        Size visible = getVisibleSize();
        // In the NoBorder example the visible size is 800 × 400, so the origin is (0, 100).
        return Point((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Point();
}

Point GLView::windowToDesign(float pixelX, float pixelY) const {
    float x = (pixelX - viewPortRect_.origin.x) / scaleX_;
    // Window y runs downward, so it is flipped before the margin comes off. In that example the
    // top pixel row gives (600 - 0 + 150) / 1.5 = 500, the upper edge of the visible area.
    float y = (frameSize_.height - pixelY - viewPortRect_.origin.y) / scaleY_;
    return Point(x, y);
}

void GLView::setViewPortInPoints(float, float, float, float) {}
void GLView::setScissorInPoints(float, float, float, float) {}

}  // namespace platform
