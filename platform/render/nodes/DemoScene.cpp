/*
 * Builds a sample scene out of pictures computed pixel by pixel, so it needs no image files. Each
 * picture is made on first request, stored in the texture cache and shared by the sprites, the
 * batch and the particle emitter. createDemoScene fetches the pictures first, then stacks sky,
 * bubbles, a pre-rendered board, stars, title and fountain by z order. Callbacks registered
 * through addDemoContent run last, and only for scenes created after they were registered.
 */
#include "platform/render/nodes/DemoScene.h"

#include <cmath>
#include <vector>

#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/LabelTTF.h"
#include "platform/render/nodes/LayerColor.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/render/nodes/Sprite.h"
#include "platform/render/nodes/SpriteBatchNode.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Being local to the function, the list is constructed on first use, so addDemoContent also works
// when called from a static initialiser elsewhere.
std::vector<DemoContent>& extraContent() {
    static std::vector<DemoContent> content;
    return content;
}

// Generated pictures live in the texture cache under a key, made once.
Texture2D* generated(const char* key, int size, Color4B (*shade)(float x, float y)) {
    TextureCache* cache = TextureCache::getInstance();
    // A cached key wins over the size and shader passed in, so two different pictures must never
    // share a key.
    if (Texture2D* t = cache->textureForKey(key)) return t;
    Image* image = Image::create();
    if (!image->initWithColor(size, size, Color4B(0, 0, 0, 0), false)) return nullptr;
    // Samples pixel centres and maps them to -1…1. At size 64, x = 0 gives -0.984 and x = 63 gives
    // +0.984, so the picture is symmetric.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image->setPixel(x, y, shade((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1));
    return cache->addUIImage(image, key);  // straight alpha: premultiplied on upload
}

// Opaque up to radius 0.8, then a linear fade to nothing at 1: d = 0.9 gives alpha 0.5, stored as
// 127.
Color4B disc(float x, float y) {
    float d = std::sqrt(x * x + y * y);
    float a = d >= 1 ? 0 : (d < 0.8f ? 1 : (1 - d) / 0.2f);
    return Color4B(255, 255, 255, static_cast<uint8_t>(a * 255));
}

Color4B star(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float angle = std::atan2(y, x);
    // The outline swings between 0.15 and 0.95 five times per turn, which makes five points, the
    // first along +x. It stays below 1, so no tip is cut off by the picture's border.
    float edge = 0.55f + 0.4f * std::cos(5 * angle);
    if (r > edge) return Color4B(0, 0, 0, 0);
    // Green falls from 255 at the centre to about 203 at a tip, within byte range since r is at
    // most 0.95 here.
    return Color4B(255, static_cast<uint8_t>(200 + 55 * (1 - r)), 60, 255);
}

Color4B checker(float x, float y) {
    // Turns -1…1 into cell numbers 0 to 7, giving 8 by 8 cells. The parity of their sum alternates
    // the two colours.
    int cx = static_cast<int>((x + 1) * 4), cy = static_cast<int>((y + 1) * 4);
    return ((cx + cy) & 1) ? Color4B(250, 250, 250, 255) : Color4B(60, 90, 200, 255);
}

}  // namespace

Texture2D* demoDiscTexture() {
    return generated("_demo_disc", 64, disc);
}
Texture2D* demoStarTexture() {
    return generated("_demo_star", 96, star);
}
Texture2D* demoCheckerTexture() {
    return generated("_demo_checker", 64, checker);
}

void addDemoContent(DemoContent content) {
    // An empty function is dropped here because calling it in createDemoScene would throw.
    if (content) extraContent().push_back(std::move(content));
}

Scene* createDemoScene(const Size& design) {
    Texture2D* discTexture = demoDiscTexture();
    Texture2D* starTexture = demoStarTexture();
    Texture2D* checkerTexture = demoCheckerTexture();
    // Checked before any node is created, so a failure leaves no half-built scene behind.
    if (!discTexture || !starTexture || !checkerTexture) {
        PLATFORM_LOG_ERROR("createDemoScene: the demo pictures could not be made");
        return nullptr;
    }
    Scene* scene = Scene::create();
    const float w = design.width, h = design.height;

    LayerGradient* sky = LayerGradient::create(Color4B(40, 60, 160, 255), Color4B(250, 180, 120, 255));
    sky->changeWidthAndHeight(w, h);
    scene->addChild(sky, -10);

    // Bubbles in one batch: one draw call for all of them.
    SpriteBatchNode* bubbles = SpriteBatchNode::createWithTexture(discTexture, 24);
    // The multipliers and remainders scatter the bubbles while keeping each run identical. Bubble
    // 1 lands at 0.37 w and (0.1 + 0.8 * 0.53) = 0.524 h. Scale stays within 0.3 to 0.6 and
    // opacity within 90 to 209.
    for (int i = 0; i < 24; ++i) {
        Sprite* b = Sprite::createWithTexture(discTexture);
        float s = 0.3f + 0.05f * (i % 7);
        b->setScale(s);
        b->setPosition(w * ((i * 37) % 100) / 100.0f, h * (0.1f + 0.8f * ((i * 53) % 100) / 100.0f));
        b->setColor(Color3B(200, static_cast<uint8_t>(220 - i * 3), 255));
        b->setOpacity(static_cast<uint8_t>(90 + (i * 29) % 120));
        // Up and down are relative moves of equal length and duration, so each loop ends where it
        // began and the bubble doesn't drift. Durations from 2.0 to 3.2 seconds keep neighbours
        // out of step.
        if (ActionInterval* up = MoveBy::create(2.0f + (i % 5) * 0.3f, Point(0, 30)))
            b->runAction(RepeatForever::create(
                Sequence::create({up, MoveBy::create(up->getDuration(), Point(0, -30))})));
        bubbles->addChild(b);
    }
    scene->addChild(bubbles, 0);

    // A picture drawn once into a render texture: a ring of stars on the checker.
    const int canvas = static_cast<int>(std::min(w, h) * 0.45f);
    if (RenderTexture* rt = RenderTexture::create(canvas, canvas)) {
        Sprite* board = Sprite::createWithTexture(checkerTexture);
        // 64 repeats the size demoCheckerTexture asks for, so the two must change together or the
        // board no longer fills the canvas.
        board->setScale(canvas / 64.0f);
        board->setPosition(canvas / 2.0f, canvas / 2.0f);
        rt->beginWithClear(0, 0, 0, 0);
        rt->renderNode(board);
        // Eight stars, 45 degrees apart, on a circle of 0.32 canvas. On a 288 canvas, star 2 sits
        // at (144, 236).
        for (int i = 0; i < 8; ++i) {
            Sprite* s = Sprite::createWithTexture(starTexture);
            float a = i * kPi / 4;
            s->setScale(0.5f);
            s->setRotation(i * 45.0f);
            s->setPosition(canvas / 2.0f + std::cos(a) * canvas * 0.32f,
                           canvas / 2.0f + std::sin(a) * canvas * 0.32f);
            rt->renderNode(s);
        }
        // The board and stars are never added to the scene. From here on only the finished picture
        // is shown, and turning rt turns them all together.
        rt->end();
        rt->setPosition(w * 0.5f, h * 0.35f);
        if (ActionInterval* turn = RotateBy::create(12, 360)) rt->runAction(RepeatForever::create(turn));
        scene->addChild(rt, 1);
    }

    // A big star that turns, and one that breathes.
    Sprite* turning = Sprite::createWithTexture(starTexture);
    turning->setPosition(w * 0.25f, h * 0.75f);
    turning->setScale(1.5f);
    if (ActionInterval* turn = RotateBy::create(4, 360)) turning->runAction(RepeatForever::create(turn));
    scene->addChild(turning, 2);
    Sprite* breathing = Sprite::createWithTexture(starTexture);
    breathing->setPosition(w * 0.75f, h * 0.75f);
    breathing->setColor(Color3B(255, 120, 200));
    // Both targets are absolute scales, so the pulse runs between 1.0 and 1.8 without growing from
    // loop to loop.
    ActionInterval* grow = ScaleTo::create(1, 1.8f);
    ActionInterval* shrink = ScaleTo::create(1, 1.0f);
    if (grow && shrink) breathing->runAction(RepeatForever::create(Sequence::create({grow, shrink})));
    scene->addChild(breathing, 2);

    // A title on FreeType, and a fountain of soft discs from a particle emitter.
    if (LabelTTF* title = LabelTTF::create("Velmora", "Arial", h * 0.07f)) {
        title->setPosition(w * 0.5f, h * 0.92f);
        title->setColor(Color3B(255, 250, 235));
        scene->addChild(title, 3);
    }
    // The pool matches the flow: 80 particles a second living 2 seconds on average keep about 160
    // alive.
    if (ParticleSystem* fountain = ParticleSystem::createWithTotalParticles(160)) {
        fountain->setTexture(discTexture);
        fountain->setLife(2.0f);
        fountain->setLifeVar(0.5f);
        fountain->setEmissionRate(80);
        fountain->setAngle(90);
        fountain->setAngleVar(18);
        fountain->setSpeed(h * 0.3f);
        fountain->setSpeedVar(h * 0.05f);
        // Speed over gravity is 0.3 h / 0.25 h = 1.2, so a disc of mean speed starts to fall after
        // 1.2 of its 2 seconds.
        fountain->setGravity(Point(0, -h * 0.25f));
        fountain->setStartSize(28);
        fountain->setStartSizeVar(8);
        fountain->setEndSize(6);
        fountain->setStartColor(Color4F(0.6f, 0.85f, 1.0f, 0.9f));
        fountain->setEndColor(Color4F(1.0f, 1.0f, 1.0f, 0.0f));
        fountain->setBlendFunc(BlendFunc::additive());
        fountain->setPosition(w * 0.5f, h * 0.08f);
        scene->addChild(fountain, 3);
    }

    // Runs in registration order. A callback must not call addDemoContent itself, since growing
    // the vector would invalidate this loop.
    for (const DemoContent& content : extraContent())
        content(scene, design);
    return scene;
}

}  // namespace platform
