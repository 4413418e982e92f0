// Particle systems: the particle-designer keys, embedded pictures, refusal of
// malformed files, the simulation (emission rate, duration, gravity and radius
// emitters, colours and sizes over life, position types, auto-removal) with
// fixed seeds, and a golden picture of a seeded system after 30 frames.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistWriter.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/ParticleImageData.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// A pixel is filled when its centre lies within the radius, so the corners stay transparent. With
// side 4 the radius is 2: pixel (0, 0) has offsets of -1.5 each, and 4.5 exceeds 4, while pixel
// (1, 0) gives 2.5 and turns white. The local pool frees the image on return; the bytes live on in
// the plain vector.
std::vector<uint8_t> discPng(int side) {
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(side, side, Color4B(0, 0, 0, 0), false);
    float r = side / 2.f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) image->setPixel(x, y, Color4B(255, 255, 255, 255));
        }
    std::vector<uint8_t> png;
    image->encodePNG(png);
    return png;
}

// Packs the input with zlib in a single call, as a gzip stream or a zlib stream. The wrapper is
// chosen by the window bits: 15 gives a zlib header, and adding 16 asks for a gzip one.
std::vector<uint8_t> deflated(const std::vector<uint8_t>& in, bool gzip) {
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case for this stream's settings, so one deflate call with
    // Z_FINISH can take the whole input without a loop. The spare room is cut off again through
    // total_out, which has to be read before deflateEnd.
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Turns three bytes at a time into four characters of six bits each, highest bits first. An empty
// input gives an empty string.
std::string base64(const std::vector<uint8_t>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        for (int k = 3; k >= 0; --k)
            out += table[(v >> (6 * k)) & 63];
    }
    // One or two bytes may be left over; they are shifted to the top of the 24-bit group and
    // padded to four characters. The single byte 0x4D becomes 0x4D0000, whose top two six-bit
    // groups are 19 and 16, so the result is "TQ==".
    if (i + 1 == in.size()) {
        uint32_t v = in[i] << 16;
        out += table[(v >> 18) & 63], out += table[(v >> 12) & 63], out += "==";
    } else if (i + 2 == in.size()) {
        uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        out += table[(v >> 18) & 63], out += table[(v >> 12) & 63], out += table[(v >> 6) & 63], out += "=";
    }
    return out;
}

// The key set a particle designer writes, for a small gravity emitter.
ValueDict baseEmitter() {
    // With no speed, no gravity and zero variances, particles rest at the emitter and nothing
    // depends on the seed. Ten particles living 1 s give a rate of 10 a second. Tests override
    // single keys, so changing a value here shifts the numbers that many of them expect.
    ValueDict d;
    d.set("emitterType", 0);
    d.set("maxParticles", 10);
    d.set("duration", -1.0);
    d.set("particleLifespan", 1.0);
    d.set("particleLifespanVariance", 0.0);
    d.set("angle", 90.0);
    d.set("angleVariance", 0.0);
    d.set("speed", 0.0);
    d.set("speedVariance", 0.0);
    d.set("gravityx", 0.0);
    d.set("gravityy", 0.0);
    d.set("radialAcceleration", 0.0);
    d.set("tangentialAcceleration", 0.0);
    d.set("sourcePositionx", 0.0);
    d.set("sourcePositiony", 0.0);
    d.set("sourcePositionVariancex", 0.0);
    d.set("sourcePositionVariancey", 0.0);
    for (const char* c : {"Red", "Green", "Blue", "Alpha"}) {
        d.set(std::string("startColor") + c, 1.0);
        d.set(std::string("finishColor") + c, 1.0);
        d.set(std::string("startColorVariance") + c, 0.0);
        d.set(std::string("finishColorVariance") + c, 0.0);
    }
    d.set("startParticleSize", 8.0);
    d.set("finishParticleSize", -1.0);
    d.set("blendFuncSource", 770);
    d.set("blendFuncDestination", 771);
    d.set("textureFileName", "disc.png");
    return d;
}

// Gives the tests a scratch folder holding an 8-pixel disc.png, an empty texture cache, and
// helpers that build a seeded system and step it by hand. Most tests call update themselves, so
// their timing does not depend on a clock.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File lookup state is shared by the process, and one test adds a search path, so it is
        // reset before the next test starts. The texture cache is emptied for the same reason: a
        // picture left by an earlier test could otherwise satisfy a lookup.
        FileUtils::resetForTests();
        TextureCache::getInstance()->removeAllTextures();
        dir_ = texttest::scratchDir("particles");
        std::vector<uint8_t> png = discPng(8);
        texttest::writeFile(dir_ + "disc.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }

    std::string writePlist(const std::string& name, const ValueDict& d) {
        EXPECT_TRUE(PlistWriter::writeToFile(Value(d), dir_ + name));
        return dir_ + name;
    }
    // The seed is set before the first update, so the particles' random draws start from a known
    // state. A refused dictionary comes back as null, which the tests of malformed input rely on.
    ParticleSystem* make(const ValueDict& d, uint64_t seed = 7) {
        ParticleSystem* ps = ParticleSystem::createWithDictionary(d, dir_, dir_ + "test.plist");
        if (ps) ps->setRandomSeed(seed);
        return ps;
    }
    // The slack of 1e-4 absorbs rounding in the summed time. For 0.5 s at 1/60 the loop should
    // take 30 steps; if the float sum ended just below 0.5, a plain comparison would let a 31st
    // step through.
    static void run(ParticleSystem* ps, float seconds, float step = 1.f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step)
            ps->update(step);
    }

    std::string dir_;
    // Holds the objects autoreleased during a test until the fixture is destroyed, so the raw
    // pointers in the test bodies need no release of their own.
    AutoreleasePool pool_;
};

// The values set here differ from those in baseEmitter, so a key that was ignored would show up as
// a wrong getter result and not pass by way of the base value.
TEST_F(ParticleSystemTest, ReadsTheDesignerKeys) {
    ValueDict d = baseEmitter();
    d.set("emitterType", 1);
    d.set("maxParticles", 50);
    d.set("duration", 2.5);
    d.set("particleLifespan", 2.0);
    d.set("particleLifespanVariance", 0.5);
    d.set("angle", 45.0);
    d.set("angleVariance", 10.0);
    d.set("gravityx", 3.0);
    d.set("gravityy", -9.0);
    d.set("sourcePositionx", 100.0);
    d.set("sourcePositiony", 200.0);
    d.set("sourcePositionVariancex", 5.0);
    d.set("maxRadius", 80.0);
    d.set("minRadius", 10.0);
    d.set("rotatePerSecond", 90.0);
    d.set("rotationStart", 15.0);
    d.set("rotationEnd", 45.0);
    d.set("startColorRed", 0.25);
    d.set("finishColorAlpha", 0.0);
    d.set("blendFuncDestination", 1);
    ParticleSystem* ps = make(d);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::Radius);
    EXPECT_EQ(ps->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(ps->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(ps->getLife(), 2.0f);
    EXPECT_FLOAT_EQ(ps->getLifeVar(), 0.5f);
    // The rate is derived, not read from a key: 50 particles / 2.0 s = 25 a second. The life
    // variance of 0.5 plays no part in it.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 25.0f);  // maxParticles / life
    EXPECT_FLOAT_EQ(ps->getAngle(), 45.0f);
    EXPECT_FLOAT_EQ(ps->getAngleVar(), 10.0f);
    EXPECT_EQ(ps->getGravity(), Point(3, -9));
    EXPECT_EQ(ps->getPosition(), Point(100, 200));
    EXPECT_EQ(ps->getPosVar(), Point(5, 0));
    // A radius emitter moves from the outside in, so maxRadius becomes the start radius and
    // minRadius the end radius.
    EXPECT_FLOAT_EQ(ps->getStartRadius(), 80.0f);
    EXPECT_FLOAT_EQ(ps->getEndRadius(), 10.0f);
    EXPECT_FLOAT_EQ(ps->getRotatePerSecond(), 90.0f);
    EXPECT_FLOAT_EQ(ps->getStartSpin(), 15.0f);
    EXPECT_FLOAT_EQ(ps->getEndSpin(), 45.0f);
    EXPECT_FLOAT_EQ(ps->getStartColor().r, 0.25f);
    EXPECT_FLOAT_EQ(ps->getEndColor().a, 0.0f);
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::additive());
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticleSystemTest, LoadsFromAFileWithThePictureBesideIt) {
    std::string path = writePlist("fire.plist", baseEmitter());
    // The system is created from a bare file name, which resolves through this search path. The
    // texture is then expected under the full path of disc.png, which shows that the picture was
    // found relative to the plist's folder.
    FileUtils::getInstance()->addSearchPath(dir_);
    ParticleSystem* ps = ParticleSystem::create("fire.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_NE(TextureCache::getInstance()->textureForKey(dir_ + "disc.png"), nullptr);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, EmbeddedPicturesDecodeInEveryForm) {
    std::vector<uint8_t> png = discPng(4);
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"gzip", base64(deflated(png, true))},
        {"zlib", base64(deflated(png, false))},
        {"plain PNG", base64(png)},
    };
    for (const Case& c : cases) {
        ValueDict d = baseEmitter();
        // The name also differs from case to case, so a texture cached for one encoding cannot
        // stand in for the next. The 4-pixel side tells the embedded picture from the 8-pixel
        // disc.png.
        d.set("textureFileName", std::string("embedded-") + c.what + ".png");  // no such file
        d.set("textureImageData", c.data);
        ParticleSystem* ps = make(d);
        ASSERT_NE(ps, nullptr) << c.what;
        ASSERT_NE(ps->getTexture(), nullptr) << c.what;
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4) << c.what;
    }
}

// Both dictionaries name the same picture but come from different plist paths. If the cache key
// were the picture name alone, the second system would get the first one's 4-pixel texture. The
// factory is called directly because make passes one fixed plist path.
TEST_F(ParticleSystemTest, EmbeddedPicturesOfDifferentFilesStayApart) {
    ValueDict small = baseEmitter(), large = baseEmitter();
    small.set("textureFileName", "same-name.png");
    large.set("textureFileName", "same-name.png");
    small.set("textureImageData", base64(deflated(discPng(4), true)));
    large.set("textureImageData", base64(deflated(discPng(16), true)));
    ParticleSystem* a = ParticleSystem::createWithDictionary(small, dir_, dir_ + "a.plist");
    ParticleSystem* b = ParticleSystem::createWithDictionary(large, dir_, dir_ + "b.plist");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(b->getTexture()->getPixelsWide(), 16);
}

TEST_F(ParticleSystemTest, MalformedFilesAnswerNullWithOneLogLine) {
    auto with = [](const char* key, Value v) {
        ValueDict d = baseEmitter();
        d.set(key, std::move(v));
        return d;
    };
    auto without = [](const char* key) {
        ValueDict d = baseEmitter();
        d.erase(key);
        return d;
    };
    // Just over the inflate limit, so the size check has to trip. Zeros compress extremely well,
    // which keeps the embedded string small although its inflated size is too large.
    std::vector<uint8_t> zeros(kMaxInflatedBytes + 1024, 0);
    struct Case {
        const char* what;
        ValueDict dict;
        const char* logged;
    } cases[] = {
        {"no maxParticles", without("maxParticles"), "maxParticles"},
        {"zero particles", with("maxParticles", 0), "maxParticles"},
        {"too many particles", with("maxParticles", 1e9), "maxParticles"},
        {"unknown emitter", with("emitterType", 7), "emitterType"},
        {"not a number", with("speed", "nan"), "speed"},
        {"infinite", with("gravityy", "inf"), "gravityy"},
        {"bad blend", with("blendFuncSource", -5), "blend"},
        {"no picture at all", with("textureFileName", "missing.png"), "missing.png"},
        {"broken base64",
         [&] {
             // In this and the following embedded cases the named file does not exist, so the bad
             // data is the one possible source of a picture and the load cannot succeed by way of
             // disc.png.
             ValueDict d = with("textureFileName", "missing.png");
             d.set("textureImageData", "@@@@");
             return d;
         }(),
         "base64"},
        {"corrupt gzip",
         [&] {
             ValueDict d = with("textureFileName", "missing.png");
             std::vector<uint8_t> z = deflated(discPng(4), true);
             // Cutting the stream in half leaves the gzip header in place but ends the compressed
             // data early, so the failure comes while inflating and not from an unknown format.
             z.resize(z.size() / 2);
             d.set("textureImageData", base64(z));
             return d;
         }(),
         "inflate"},
        {"gzip bomb",
         [&] {
             ValueDict d = with("textureFileName", "missing.png");
             d.set("textureImageData", base64(deflated(zeros, true)));
             return d;
         }(),
         "16 MiB"},
        {"not a picture",
         [&] {
             ValueDict d = with("textureFileName", "missing.png");
             // This stream inflates without error to 100 letters, so the refusal has to come from
             // the later step that decodes the image.
             d.set("textureImageData", base64(deflated(std::vector<uint8_t>(100, 'x'), true)));
             return d;
         }(),
         "not a picture"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the error count separate. Exactly one error line is
        // required, so a failure reported again by an outer caller would fail the test too, and
        // the line has to name the cause.
        ScopedLogCapture log;
        EXPECT_EQ(make(c.dict), nullptr) << c.what;
        size_t errors = 0;
        for (const LogLine& line : log.sink().lines())
            errors += line.priority == LogPriority::Error;
        EXPECT_EQ(errors, 1u) << c.what;
        EXPECT_TRUE(log.sink().contains(c.logged)) << c.what;
    }
}

TEST_F(ParticleSystemTest, MissingOrNonDictionaryFilesAnswerNull) {
    // The four inputs fail at different points: a name that resolves to nothing, XML that breaks
    // off before its closing tags, a well-formed plist whose root is an array, and an empty name.
    texttest::writeFile(dir_ + "junk.plist", "<plist><dict><key>a</key>");
    PlistWriter::writeToFile(Value(ValueArray{Value(1)}), dir_ + "array.plist");
    for (const std::string& file :
         {std::string("nowhere.plist"), dir_ + "junk.plist", dir_ + "array.plist", std::string()}) {
        ScopedLogCapture log;
        EXPECT_EQ(ParticleSystem::create(file), nullptr) << file;
        EXPECT_GE(log.sink().count(), 1u) << file;
    }
}

TEST_F(ParticleSystemTest, EmitsAtMaxParticlesOverLifeAndNeverOverfills) {
    ParticleSystem* ps = make(baseEmitter());  // 10 particles, life 1 s: 10 a second
    ASSERT_NE(ps, nullptr);
    run(ps, 0.5f);
    // Half a second at 10 a second gives 5; the margin of one allows for where the emission falls
    // within a frame.
    EXPECT_NEAR(ps->getParticleCount(), 5, 1);
    run(ps, 3.0f);
    EXPECT_LE(ps->getParticleCount(), 10u);
    // With a life of 1 s the system settles at 10 live particles. It may show 9 when one has died
    // and its successor is not yet due.
    EXPECT_GE(ps->getParticleCount(), 9u);
    // A frame of 1000 s at 10 a second would owe 10,000 particles, far beyond the 10 that fit. The
    // NaN and negative steps that follow must leave the count within the limit as well.
    ps->update(1000);  // one enormous frame
    ps->update(std::nanf(""));
    ps->update(-1);
    EXPECT_LE(ps->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionAndLiveParticlesFinish) {
    ValueDict d = baseEmitter();
    d.set("duration", 0.5);
    ParticleSystem* ps = make(d);
    ASSERT_NE(ps, nullptr);
    // At 0.6 s emission has ended but the particles, which live 1 s, are still there. The last are
    // born by about 0.5 s and gone by about 1.5 s, so the further 1.1 s, reaching 1.7 s, sees all
    // of them out.
    run(ps, 0.6f);
    EXPECT_FALSE(ps->isActive());
    unsigned live = ps->getParticleCount();
    EXPECT_GT(live, 0u);
    run(ps, 1.1f);
    EXPECT_EQ(ps->getParticleCount(), 0u);

    ps->resetSystem();  // the water drops' next burst
    EXPECT_TRUE(ps->isActive());
    run(ps, 0.3f);
    EXPECT_GT(ps->getParticleCount(), 0u);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    unsigned atStop = ps->getParticleCount();
    ps->update(1.f / 60);
    EXPECT_LE(ps->getParticleCount(), atStop);  // none added after the stop

    ParticleSystem* endless = make(baseEmitter());
    // The base duration of -1 means no end, so the emitter must still be active after 50 coarse
    // steps.
    run(endless, 5.0f, 0.1f);
    EXPECT_TRUE(endless->isActive());
}

TEST_F(ParticleSystemTest, GravityAndRadiusEmittersMoveAsTheyShould) {
    ValueDict falling = baseEmitter();
    falling.set("maxParticles", 1);
    falling.set("particleLifespan", 10.0);
    falling.set("angle", 0.0);
    falling.set("speed", 30.0);       // to the right …
    falling.set("gravityy", -100.0);  // … while falling
    ParticleSystem* ps = make(falling);
    ASSERT_NE(ps, nullptr);
    // At its own rate of 1 particle / 10 s the first one would take 10 s to appear. A rate of 1e6
    // over a step of 1e-5 s owes 10 particles, which the limit of one cuts to a single particle
    // whose age is practically zero.
    ps->setEmissionRate(1e6f);  // the one particle at once
    ps->update(1e-5f);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    // Small steps keep the simulated path close to the exact one. A plain step-by-step sum is off
    // by about g · t · step / 2, which is 0.05 units here but over 0.8 at 1/60, nearly the whole
    // tolerance.
    run(ps, 1.0f, 0.001f);
    const Particle& p = ps->getParticles()[0];
    EXPECT_NEAR(p.pos.x, 30.0, 1.0);
    EXPECT_NEAR(p.pos.y, -50.0, 1.0);  // ½ g t²

    ValueDict spiral = baseEmitter();
    spiral.set("emitterType", 1);
    spiral.set("maxParticles", 1);
    spiral.set("particleLifespan", 2.0);
    spiral.set("angle", 0.0);
    spiral.set("maxRadius", 50.0);
    spiral.set("minRadius", 10.0);
    spiral.set("rotatePerSecond", 90.0);
    ParticleSystem* radius = make(spiral);
    ASSERT_NE(radius, nullptr);
    radius->setEmissionRate(1e6f);
    radius->update(1e-5f);
    ASSERT_EQ(radius->getParticleCount(), 1u);
    run(radius, 1.0f, 0.01f);  // half its life: radius 30, a quarter turn
    const Particle& q = radius->getParticles()[0];
    // The distance shrinks from 50 to 10 over 2 s, so it is 30 after one. Distance alone would
    // accept any direction; the two checks on x and y also fix the sense of the turn, with the
    // particle straight below the emitter after 90 degrees.
    EXPECT_NEAR(std::hypot(q.pos.x, q.pos.y), 30.0, 0.5);
    EXPECT_NEAR(q.pos.x, 0.0, 1.0);
    EXPECT_NEAR(q.pos.y, -30.0, 1.0);
}

TEST_F(ParticleSystemTest, ColoursSizesAndSpinsChangeOverLife) {
    ValueDict d = baseEmitter();
    d.set("maxParticles", 1);
    d.set("particleLifespan", 2.0);
    d.set("startColorGreen", 0.0);
    d.set("finishColorRed", 0.0);
    d.set("startParticleSize", 10.0);
    d.set("finishParticleSize", 30.0);
    d.set("rotationStart", 0.0);
    d.set("rotationEnd", 90.0);
    ParticleSystem* ps = make(d);
    ASSERT_NE(ps, nullptr);
    ps->setEmissionRate(1e6f);
    ps->update(1e-5f);
    // After 1 s of a 2 s life the values should be halfway: red falls from 1 to 0.5, green rises
    // from 0 to 0.5, size goes from 10 to 20 and rotation from 0 to 45. The tolerances leave room
    // for the summed steps.
    run(ps, 1.0f, 0.01f);
    const Particle& p = ps->getParticles()[0];
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.g, 0.5, 0.02);
    EXPECT_NEAR(p.size, 20, 0.3);
    EXPECT_NEAR(p.rotation, 45, 0.6);

    d.set("finishParticleSize", -1.0);  // −1: the size stays the start size
    ParticleSystem* same = make(d);
    same->setEmissionRate(1e6f);
    same->update(1e-5f);
    run(same, 1.0f, 0.01f);
    // Compared as equal floats, not with a wide margin, because a size that does not change must
    // not drift over the 100 steps.
    EXPECT_FLOAT_EQ(same->getParticles()[0].size, 10);
}

TEST_F(ParticleSystemTest, OneSeedGivesOneOutcome) {
    ValueDict d = baseEmitter();
    d.set("angleVariance", 180.0);
    d.set("speed", 40.0);
    d.set("speedVariance", 20.0);
    d.set("particleLifespanVariance", 0.5);
    ParticleSystem* a = make(d, 42);
    ParticleSystem* b = make(d, 42);
    ParticleSystem* c = make(d, 43);
    run(a, 0.8f), run(b, 0.8f), run(c, 0.8f);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    // Particles of the other seed may differ in number because their lives vary, so its index is
    // checked first. A single differing position is enough to show that the seed matters.
    bool differs = false;
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
        if (i < c->getParticleCount() && !(a->getParticles()[i].pos == c->getParticles()[i].pos))
            differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, AngleSetAtRunTimeAimsNewParticles) {
    ValueDict d = baseEmitter();
    d.set("maxParticles", 100);
    d.set("particleLifespan", 10.0);
    d.set("speed", 10.0);
    ParticleSystem* ps = make(d);
    ps->setAngle(180);  // to the left
    ps->setAngleVar(0);
    // 100 particles / 10 s gives 10 a second, so about five exist by now. They have moved left by
    // up to 5 units, and one just born may still sit at 0, hence the comparison with "or equal".
    run(ps, 0.5f);
    ASSERT_GT(ps->getParticleCount(), 0u);
    for (const Particle& p : ps->getParticles())
        EXPECT_LE(p.pos.x, 0.f);
    ps->setAngleVar(360);  // blow in every direction
    // About 30 more particles are emitted, while the earlier ones live on to the left without
    // disturbing the check. The threshold of 0.5 is a twentieth of a second of travel at speed 10,
    // well above rounding noise.
    run(ps, 3.0f);
    bool right = false;
    for (const Particle& p : ps->getParticles())
        right = right || p.pos.x > 0.5f;
    EXPECT_TRUE(right);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhoParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        float afterEmitterMove;  // x of the particle's centre after the emitter moves by 100
        float afterParentMove;   // … and then the parent by 50
    } cases[] = {
        {ParticleSystem::PositionType::Free, 10, 10},
        {ParticleSystem::PositionType::Relative, 10, 60},
        {ParticleSystem::PositionType::Grouped, 110, 160},
    };
    for (const Case& c : cases) {
        ValueDict d = baseEmitter();
        d.set("maxParticles", 1);
        d.set("particleLifespan", 100.0);
        Node* parent = Node::create();
        ParticleSystem* ps = make(d);
        ps->setPositionType(c.type);
        // The position has to be set before the first update, because the particle is born there
        // and the expected values count from x = 10.
        ps->setPosition(10, 0);
        parent->addChild(ps);
        ps->setEmissionRate(1e6f);
        ps->update(1e-5f);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        std::vector<Quad> quads;
        auto centreX = [&] {
            // The quads are rebuilt from the current transform without another update. With no
            // simulation step in between, a shift in x comes from moving the emitter or its parent
            // alone. Averaging two opposite corners cancels the particle's size.
            ps->buildQuads(ps->nodeToWorldTransform(), quads);
            return (quads[0].bl.x + quads[0].tr.x) / 2;
        };
        EXPECT_NEAR(centreX(), 10, 1e-3) << int(c.type);
        ps->setPosition(110, 0);
        EXPECT_NEAR(centreX(), c.afterEmitterMove, 1e-3) << int(c.type);
        parent->setPosition(50, 0);
        EXPECT_NEAR(centreX(), c.afterParentMove, 1e-3) << int(c.type);
    }
}

TEST_F(ParticleSystemTest, AutoRemovalWaitsForTheLastParticleOfAStoppedSystem) {
    ValueDict d = baseEmitter();
    d.set("maxParticles", 1);
    d.set("particleLifespan", 0.2);
    Node* parent = Node::create();
    ParticleSystem* endless = make(d);
    endless->setAutoRemoveOnFinish(true);
    parent->addChild(endless);
    // An endless emitter is empty between particles now and then; it must stay.
    for (int i = 0; i < 120; ++i)
        endless->update(1.f / 60);
    EXPECT_EQ(endless->getParent(), parent);

    endless->stopSystem();
    // 30 frames are 0.5 s, more than the 0.2 s the last particle can still live. The loop ends as
    // soon as the system has left its parent, so it is not updated after its removal.
    for (int i = 0; i < 30 && endless->getParent(); ++i)
        endless->update(1.f / 60);
    EXPECT_EQ(endless->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, TheDirectorsFramesDriveASystemInAScene) {
    // The director is shared by the whole process. It is reset here and again at the end, so that
    // neither an earlier scene nor this one leaks into another test.
    Director::resetForTests();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithoutSurface(768, 1024));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame(1.f / 60);

    ValueDict d = baseEmitter();
    d.set("duration", 0.3);
    d.set("particleLifespan", 0.2);
    ParticleSystem* burst = make(d);
    burst->setAutoRemoveOnFinish(true);
    ParticleSystem* stays = make(baseEmitter());
    scene->addChild(burst);
    scene->addChild(stays);
    // 12 frames are 0.2 s, inside the burst's 0.3 s of emission. Its last particles are gone at
    // about 0.5 s, and the later 60 frames carry the time to 1.2 s.
    for (int i = 0; i < 12; ++i)
        director->stepFrame(1.f / 60);
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_GT(stays->getParticleCount(), 0u);
    // The burst ends and takes itself out of the scene from inside its own update.
    for (int i = 0; i < 60; ++i)
        director->stepFrame(1.f / 60);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], stays);
    EXPECT_TRUE(stays->isActive());
    Director::resetForTests();
}

TEST_F(ParticleSystemTest, SeededSystemMatchesGoldenInOneDrawCall) {
    REQUIRE_GL();
    TextureCache::getInstance()->removeAllTextures();  // the disc, uploaded on this context
    ValueDict d = baseEmitter();
    d.set("maxParticles", 40);
    d.set("particleLifespan", 0.8);
    d.set("particleLifespanVariance", 0.2);
    d.set("angleVariance", 40.0);
    d.set("speed", 60.0);
    d.set("speedVariance", 20.0);
    d.set("gravityy", -60.0);
    d.set("startColorGreen", 0.6);
    d.set("startColorBlue", 0.1);
    d.set("finishColorRed", 0.9);
    d.set("finishColorGreen", 0.1);
    d.set("finishColorBlue", 0.0);
    d.set("finishColorAlpha", 0.2);
    d.set("startParticleSize", 8.0);
    d.set("finishParticleSize", 2.0);
    d.set("blendFuncDestination", 1);  // additive
    ParticleSystem* ps = make(d, 2024);
    ASSERT_NE(ps, nullptr);
    ps->setPosition(32, 12);
    for (int i = 0; i < 30; ++i)
        ps->update(1.f / 60);
    // 40 particles / 0.8 s is 50 a second, so 30 frames bring about 25. The shortest life is 0.6
    // s, so none has died yet at 0.5 s.
    ASSERT_GT(ps->getParticleCount(), 10u);
    Image* frame = texttest::renderNode(ps, 64, 64);
    ASSERT_NE(frame, nullptr);
    // The whole system must reach the renderer as one batch; a draw call per particle would give
    // about 25.
    EXPECT_EQ(rendertest::renderer()->getDrawCallCount(), 1u);
    // Positions are fixed by the seed; the tolerance covers edge sampling of rotated-free quads.
    EXPECT_TRUE(texttest::matchesGolden(frame, "particles_seeded", 6));
    // Independent of the golden: the fountain rises above the emitter and the corners stay dark.
    EXPECT_GT(texttest::channelSum(frame, 0, 16, 0, 48, 50), 5000);
    EXPECT_EQ(texttest::channelSum(frame, 0, 0, 0, 6, 6), 0);
}

}  // namespace
