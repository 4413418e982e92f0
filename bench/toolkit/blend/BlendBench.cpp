// Blend sprites on headless GL: one frame of 200 sprites of 64 × 64 points over a
// 512 × 512 target, plain (batched into one draw call) against each kind of blend
// sprite (one draw call and, for the mask kinds, one more texture read each); and
// the making of one blend sprite, whose program is compiled and linked.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/RenderHost.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/scene/Node.h"
#include "toolkit/QZSpriteShaders.h"

using namespace platform;

namespace {

constexpr int kSide = 512;
constexpr int kSprites = 200;
constexpr int kSpriteSide = 64;

RenderHost* surface() {
    static RenderHost* host = RenderHost::createHeadless(kSide, kSide).release();
    if (host) {
        host->getView()->makeCurrent();
        host->getRenderer()->makeCurrent();
    }
    return host;
}

Texture2D* picture(const Color4B& color) {
    Image* image = Image::create();
    image->initWithColor(kSpriteSide, kSpriteSide, color, false);
    Texture2D* texture = new Texture2D();
    texture->initWithImage(image);
    texture->autorelease();
    return texture;
}

using Make = std::function<Sprite*(Texture2D* picture, Texture2D* mask)>;

void drawFrame(benchmark::State& state, const Make& make) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    AutoreleasePool pool;
    Texture2D* texture = picture(Color4B(200, 60, 40, 255));
    Texture2D* mask = picture(Color4B(40, 80, 220, 255));
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = make(texture, mask);
        if (!s) {
            state.SkipWithError("no sprite");
            root->release();
            return;
        }
        s->setPosition(float((i * 37) % kSide), float((i * 53) % kSide));
        root->addChild(s);
    }
    RenderTexture* target = RenderTexture::create(kSide, kSide);
    if (!target) {
        state.SkipWithError("no render texture");
        root->release();
        return;
    }
    for (auto _ : state) {
        target->beginWithClear(0, 0, 0, 0);
        target->renderNode(root);
        target->end();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    root->release();
}

template <class T>
Sprite* masked(Texture2D* texture, Texture2D* mask) {
    T* s = T::createWithTexture(texture);
    if (s) s->setMaskTexture(mask);
    return s;
}

void BM_FramePlain(benchmark::State& state) {
    drawFrame(state, [](Texture2D* t, Texture2D*) { return Sprite::createWithTexture(t); });
}
void BM_FrameHue(benchmark::State& state) {
    drawFrame(state, masked<QZSpriteShaderHue>);
}
void BM_FrameOverlay(benchmark::State& state) {
    drawFrame(state, masked<QZSpriteShaderOverlay>);
}
void BM_FrameScreen(benchmark::State& state) {
    drawFrame(state, masked<QZSpriteShaderScreen>);
}
void BM_FrameColorHsl(benchmark::State& state) {
    drawFrame(state, [](Texture2D* t, Texture2D*) -> Sprite* {
        QZSpriteShaderColorHSL* s = QZSpriteShaderColorHSL::createWithTexture(t);
        if (s) s->setMaskColor(Color3B(0, 0, 255));
        return s;
    });
}

void BM_MakeHueSprite(benchmark::State& state) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    AutoreleasePool outer;
    Texture2D* texture = picture(Color4B(200, 60, 40, 255));
    for (auto _ : state) {
        AutoreleasePool pool;
        benchmark::DoNotOptimize(QZSpriteShaderHue::createWithTexture(texture));
    }
}

// The first frame of 200 sprites of a kind no sprite had used before: their making
// (the kind's one program compiled and linked) and drawing, once, as a scene does on
// entering. Luminosity is used by no other benchmark here, so its program is new.
void BM_FirstFrameOfANewKind(benchmark::State& state) {
    if (!surface()) {
        state.SkipWithError("no headless GL");
        return;
    }
    AutoreleasePool pool;
    Texture2D* texture = picture(Color4B(200, 60, 40, 255));
    Texture2D* mask = picture(Color4B(40, 80, 220, 255));
    RenderTexture* target = RenderTexture::create(kSide, kSide);
    for (auto _ : state) {
        Node* root = Node::create();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = masked<QZSpriteShaderLuminosity>(texture, mask);
            s->setPosition(float((i * 37) % kSide), float((i * 53) % kSide));
            root->addChild(s);
        }
        target->beginWithClear(0, 0, 0, 0);
        target->renderNode(root);
        target->end();
        glFinish();
    }
}

}  // namespace

BENCHMARK(BM_FirstFrameOfANewKind)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameHue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOverlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameColorHsl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeHueSprite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
