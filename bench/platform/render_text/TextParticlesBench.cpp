// CPU cost of labels and particles: FreeType layout and rasterising (one line,
// a wrapped paragraph), parsing a full printable-ASCII .fnt, laying out a
// bitmap-font label, and one particle frame (simulation, then the quads the
// renderer gets) for 1 000 and 5 000 live particles. No GL is needed: textures
// keep their sizes without a context.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/Quad.h"
#include "platform/render/nodes/LabelBMFont.h"
#include "platform/render/nodes/ParticleSystem.h"
#include "platform/render/text/BMFontConfiguration.h"
#include "platform/render/text/FontLookup.h"
#include "platform/render/text/FreeTypeRasterizer.h"

using namespace platform;

namespace {

// At 20 points this text is far wider than the 300 given in the wrapping benchmark. The
// bitmap-font benchmark uses it too.
const char* kParagraph =
    "The salon opens at nine. Combs, driers and a shower wait on the shelf; the pet sits in the chair and "
    "looks at the mirror while the bubbles float away. Every tool has its own sound and its own sparkle.";

// The argument is the font size. The font path is resolved before the loop, so the lookup is not
// timed, and one TextBitmap serves all passes.
void BM_RasterizeLine(benchmark::State& state) {
    TextStyle style;
    style.fontPath = FontLookup::resolve("Arial");
    style.fontSize = float(state.range(0));
    TextBitmap out;
    for (auto _ : state) {
        FreeTypeRasterizer::getInstance()->render("Velmora salon", style, out);
        benchmark::DoNotOptimize(out.coverage.data());
    }
    state.counters["pixels"] = double(out.width) * out.height;
}
BENCHMARK(BM_RasterizeLine)->Arg(20)->Arg(64);

void BM_RasterizeWrappedParagraph(benchmark::State& state) {
    TextStyle style;
    style.fontPath = FontLookup::resolve("Arial");
    style.fontSize = 20;
    // The width of 300 is what makes the paragraph wrap; the "lines" counter shows into how many
    // lines.
    style.dimensions = Size(300, 0);
    style.hAlignment = TextHAlignment::Center;
    TextBitmap out;
    for (auto _ : state) {
        FreeTypeRasterizer::getInstance()->render(kParagraph, style, out);
        benchmark::DoNotOptimize(out.coverage.data());
    }
    state.counters["lines"] = out.lineCount;
}
BENCHMARK(BM_RasterizeWrappedParagraph);

// Builds a font description in memory: 95 glyphs, codes 32 to 126, on a grid of 32-pixel cells, 16
// to a row, then the kerning pairs. 'A' (65) lands at x = 65 % 16 * 32 = 32 and y = 65 / 16 * 32 =
// 128. The last row starts at y = 224, well inside the 512 page.
std::string asciiFont() {
    std::string fnt =
        "info face=\"Bench\" size=32\ncommon lineHeight=36 base=29 scaleW=512 scaleH=512 pages=1\n"
        "page id=0 file=\"bench.png\"\n";
    // The longest glyph line has about 90 characters. A longer format must still fit here, since
    // snprintf would cut off the newline and run two entries together.
    char line[160];
    for (int c = 32; c < 127; ++c) {
        std::snprintf(
            line, sizeof line,
            "char id=%d x=%d y=%d width=20 height=30 xoffset=1 yoffset=3 xadvance=22 page=0 chnl=15\n", c,
            (c % 16) * 32, (c / 16) * 32);
        fnt += line;
    }
    // Pairs each capital with every fifth small letter from 'a' to 'z' (a, f, k, p, u, z): 26 × 6
    // = 156 pairs.
    for (int a = 65; a < 91; ++a)
        for (int b = 97; b < 123; b += 5) {
            std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=-1\n", a, b);
            fnt += line;
        }
    return fnt;
}

void BM_ParseFnt(benchmark::State& state) {
    // The text is built once outside the loop, so only parsing is timed; its length also gives the
    // bytes per pass.
    const std::string text = asciiFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(BMFontConfiguration::parse(text, nullptr));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseFnt);

// Loads the font from real files. The .fnt names its page as plain "bench.png", so both files are
// written to the same directory before the label is created.
void BM_BMFontLayout(benchmark::State& state) {
    setStderrLogLevel(LogPriority::Error);
    const std::string dir = "/tmp/velmora-bench-fnt/";
    FileUtils::getInstance()->createDirectories(dir);
    FileUtils::getInstance()->writeFileAtomically(dir + "bench.fnt", asciiFont());
    {
        AutoreleasePool pool;
        Image* page = Image::create();
        // The size matches scaleW and scaleH in asciiFont; change them together.
        page->initWithColor(512, 512, Color4B(255, 255, 255, 255));
        page->saveToPNG(dir + "bench.png");
    }
    AutoreleasePool pool;
    // The label starts empty; its text is first set inside the timed loop.
    LabelBMFont* label = LabelBMFont::create("", dir + "bench.fnt", TextHAlignment::Center);
    if (!label) {
        state.SkipWithError("font not loaded");
        return;
    }
    label->retain();
    bool flip = false;
    for (auto _ : state) {
        // Two texts alternate, so no pass sets the string the label already holds and each one
        // brings a real change. Both branches yield a std::string, so each pass also pays for
        // building one.
        label->setString(flip ? kParagraph : std::string(kParagraph) + "\nAgain.");
        flip = !flip;
        benchmark::DoNotOptimize(label->getQuads().data());
    }
    label->release();
}
BENCHMARK(BM_BMFontLayout);

// Returns a system already in its steady state, so the timed frames do not include the initial
// build-up. It comes from a create call and the caller retains it.
ParticleSystem* steadySystem(unsigned count) {
    ParticleSystem* ps = ParticleSystem::createWithTotalParticles(count);
    // A fixed seed gives each run the same particles.
    ps->setRandomSeed(1);
    ps->setLife(2);
    ps->setLifeVar(0.5f);
    // Rate times mean life gives the population: for 1000 particles, 500 a second living 2
    // seconds. Change life and rate together.
    ps->setEmissionRate(float(count) / 2);
    ps->setAngle(90);
    ps->setAngleVar(30);
    ps->setSpeed(100);
    ps->setSpeedVar(20);
    ps->setGravity(Point(0, -50));
    ps->setRadialAccel(5);
    ps->setTangentialAccel(3);
    ps->setStartSize(12);
    ps->setEndSize(2);
    ps->setStartSpin(0);
    ps->setEndSpin(180);
    ps->setStartColor(Color4F(1, 0.8f, 0.2f, 1));
    ps->setEndColor(Color4F(1, 0.1f, 0, 0));
    // 240 steps of 1/60 s make 4 seconds, longer than the longest life of 2.5 s, so the first
    // particles have died and been replaced.
    for (int i = 0; i < 240; ++i)
        ps->update(1.f / 60);  // warm up to a steady population
    return ps;
}

void BM_ParticleFrame(benchmark::State& state) {
    AutoreleasePool pool;
    ParticleSystem* ps = steadySystem(unsigned(state.range(0)));
    ps->retain();
    // Declared outside the loop so that its storage can be reused from frame to frame.
    std::vector<Quad> quads;
    const AffineTransform world = AffineTransform::identity().translated(384, 200);
    for (auto _ : state) {
        // Simulation comes first, so the quads show the positions of this same frame.
        ps->update(1.f / 60);
        ps->buildQuads(world, quads);
        benchmark::DoNotOptimize(quads.data());
    }
    // Reports the population actually alive at the end, which need not equal the requested total.
    state.counters["live"] = ps->getParticleCount();
    ps->release();
}
BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
