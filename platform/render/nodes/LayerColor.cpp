/*
 * Draws solid and gradient rectangles as a single quad with one colour per corner. LayerColor's
 * draw asks the virtual cornerColors for those colours, so LayerGradient only overrides that step
 * and inherits the drawing. The full-screen fade overlay uses the same quad helper without being a
 * node. Colours are stored straight and multiplied by alpha just before drawing, as the default
 * blend function expects.
 */
#include "platform/render/nodes/LayerColor.h"

#include <cmath>
#include <cstdio>

#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/ShaderCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TransitionScene.h"

namespace platform {

namespace {

// Clamps before rounding to the nearest whole number, so 127.5 becomes 128 and values outside the
// byte range don't wrap.
uint8_t toByte(float v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

Color4B premultiply(float r, float g, float b, float a) {
    // r, g, b in 0…255, a in 0…1
    return Color4B(toByte(r * a), toByte(g * a), toByte(b * a), toByte(a * 255));
}

void drawColorQuad(GLRenderer* gl, const AffineTransform& t, float w, float h, const Color4B colors[4],
                   const BlendFunc& blend) {
    GLProgram* program = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionColor);
    if (!program) return;
    Quad q;
    // Each corner is transformed separately, so rotation, scale and skew carry over to the quad.
    // colors must be ordered bottom left, bottom right, top left, top right.
    Point bl = t.apply(Point(0, 0)), br = t.apply(Point(w, 0)), tl = t.apply(Point(0, h)),
          tr = t.apply(Point(w, h));
    q.bl.x = bl.x, q.bl.y = bl.y, q.bl.color = colors[0];
    q.br.x = br.x, q.br.y = br.y, q.br.color = colors[1];
    q.tl.x = tl.x, q.tl.y = tl.y, q.tl.color = colors[2];
    q.tr.x = tr.x, q.tr.y = tr.y, q.tr.color = colors[3];
    // The texture is 0 because this program takes its colour from the vertices alone.
    gl->drawQuad(q, 0, program, blend);
}

}  // namespace

void drawFadeOverlay(Renderer* renderer, const Color3B& color, float alpha) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || alpha <= 0) return;
    // The window size is only a fallback for when the renderer has no view; otherwise the view's
    // design resolution decides.
    Size size = Director::getInstance()->getWinSize();
    if (GLView* view = gl->getView()) size = view->getDesignResolutionSize();
    // Alpha above 1 is cut to 1, and values of zero or below have already returned without
    // drawing.
    Color4B c = premultiply(color.r, color.g, color.b, alpha > 1 ? 1 : alpha);
    Color4B colors[4] = {c, c, c, c};
    drawColorQuad(gl, AffineTransform::identity(), size.width, size.height, colors,
                  BlendFunc::premultiplied());
}

void installFadeOverlayDrawer() {
    // TransitionFade receives a plain function, so it reaches the overlay through this pointer.
    TransitionFade::setOverlayDrawer(drawFadeOverlay);
}

// ---- LayerColor

LayerColor* LayerColor::create() {
    LayerColor* layer = new LayerColor();
    layer->init();
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new LayerColor();
    layer->initWithColor(color);
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The size is read once, here. A later change of the window size doesn't resize the layer.
    Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Initialising again also discards a blend function set earlier.
    blendFunc_ = BlendFunc::premultiplied();
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha is kept as node opacity, so changing the opacity later fades the layer.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, contentSize_.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(contentSize_.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::cornerColors(Color4B out[4]) const {
    // Uses the displayed values instead of the layer's own, so whatever the node hierarchy
    // contributes to them shows in the corners.
    const Color3B& c = getDisplayedColor();
    Color4B color = premultiply(c.r, c.g, c.b, getDisplayedOpacity() / 255.0f);
    for (int i = 0; i < 4; ++i)
        out[i] = color;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = GLRenderer::from(renderer);
    // A layer with no width or height is skipped before any colour is worked out.
    if (!gl || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Color4B colors[4];
    cornerColors(colors);
    drawColorQuad(gl, nodeToWorld, contentSize_.width, contentSize_.height, colors, blendFunc_);
}

std::string LayerColor::describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "<LayerColor tag=%d %gx%g>", tag_, contentSize_.width,
                  contentSize_.height);
    return text;
}

// ---- LayerGradient

LayerGradient* LayerGradient::create() {
    LayerGradient* layer = new LayerGradient();
    layer->init();
    layer->autorelease();
    return layer;
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    LayerGradient* layer = new LayerGradient();
    layer->initWithColor(start, end);
    layer->autorelease();
    return layer;
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Point& vector) {
    LayerGradient* layer = new LayerGradient();
    layer->initWithColor(start, end, vector);
    layer->autorelease();
    return layer;
}

bool LayerGradient::init() {
    // Both ends are opaque black, unlike a plain LayerColor, which starts transparent.
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Point(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Point& vector) {
    startColor_ = Color3B(start.r, start.g, start.b);
    endColor_ = Color3B(end.r, end.g, end.b);
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    // Initialising again turns compression back on, even if it was switched off before.
    compressed_ = true;
    // Opacity starts at 255 because both alphas are stored separately and node opacity multiplies
    // them. Passing start.a here would apply it twice: 128 would show as about 64.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // A corner's share of the end colour is where it projects onto the vector,
    // measured in the centred square [-1, 1]²: -c … +c maps to 0 … 1.
    float length = vector_.length();
    const float c = std::sqrt(2.0f);
    // A zero vector has no direction, so it falls back to top to bottom instead of dividing by
    // zero.
    Point u = length > 0 ? Point(vector_.x / length, vector_.y / length) : Point(0, -1);
    if (compressed_) {
        // Stretches the vector until the outermost corners project to exactly -c and +c. For (0,
        // -1) the spread is 1 and u becomes (0, -1.414), so the top corners get t = 0 and the
        // bottom ones t = 1. Without it they would get 0.146 and 0.854. An exact diagonal has
        // spread 1.414 and stays as it is, with its two side corners at 0.5.
        float spread = std::fabs(u.x) + std::fabs(u.y);
        u = u * (c / spread);
    }
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Node opacity scales both ends equally, so fading the layer keeps the ratio between them.
    const float sa = startOpacity_ / 255.0f * opacity, ea = endOpacity_ / 255.0f * opacity;
    const Point corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};  // bl, br, tl, tr
    for (int i = 0; i < 4; ++i) {
        float t = (corners[i].dot(u) + c) / (2 * c);
        // Rounding can push a corner slightly outside 0…1, and the clamp keeps the blend between
        // the two colours.
        if (t < 0) t = 0;
        if (t > 1) t = 1;
        // Alpha and straight colour are blended separately and multiplied only at the end, so a
        // transparent end still contributes its hue to corners in between.
        float a = sa + (ea - sa) * t;
        float r = startColor_.r + (endColor_.r - startColor_.r) * t;
        float g = startColor_.g + (endColor_.g - startColor_.g) * t;
        float b = startColor_.b + (endColor_.b - startColor_.b) * t;
        out[i] = premultiply(r, g, b, a);
    }
}

std::string LayerGradient::describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "<LayerGradient tag=%d %gx%g vector=(%g,%g)>", tag_, contentSize_.width,
                  contentSize_.height, vector_.x, vector_.y);
    return text;
}

}  // namespace platform
