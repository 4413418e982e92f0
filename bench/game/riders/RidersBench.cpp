// Per-frame cost of riders: following a turning tuft through a scaled rider layer,
// and a water-drop emitter that checks its burst time and its pose every frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/Bubble.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairWaterParticle.h"
#include "game/Topper.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/ParticleSystem.h"

using namespace platform;

namespace {

// Creates the parent folders first, so nested names such as acc/bow.png work. The local pool
// drains on return, so the image does not pile up in a caller's pool.
void writePicture(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(w, h, Color4B(200, 100, 50, 255), false);
    image->saveToPNG(file.string());
}

// The static is filled on the first call, so the files are written once and shared by every Salon
// of the run. The process id in the name keeps simultaneous runs apart.
const std::string& folder() {
    static const std::string dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("velmora-riders-bench-" + std::to_string(::getpid()));
        writePicture(d / "tuft.png", 200, 40);
        writePicture(d / "acc/bow.png", 30, 30);
        writePicture(d / "haircut/bubble.png", 24, 24);
        writePicture(d / "particles/water.png", 8, 8);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the folder name is handed out. A burst of 0.4 s lasts 24 updates of 1/60 s.
        std::ofstream(d / "particles/water.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><real>6</real><key>duration</key><real>0.4</real>"
               "<key>particleLifespan</key><real>0.7</real>"
               "<key>textureFileName</key><string>water.png</string></dict></plist>";
        return d.string();
    }();
    return dir;
}

// A tuft and its riders in separate branches under root: the tuft hangs directly from it, the
// riders from a scaled and shifted layer. Only root is retained here, and releasing it lets go of
// the tree.
struct Salon {
    explicit Salon(int riders) {
        FileUtils::getInstance()->setSearchPaths({folder()});
        root = Node::create();
        root->retain();
        layer = Node::create();
        // Scale and offset make the layer's coordinates differ from the tuft's, so following the
        // tuft needs a real conversion between the two.
        layer->setScale(0.5f);
        layer->setPosition(Point(40, -30));
        root->addChild(layer);
        info.normalAnchor = Point(0, 0.5f);
        info.frontRiderLayer = layer;
        hair = Hair::create("tuft.png", &info, true, 0);
        hair->setAnchorPoint(info.normalAnchor);
        hair->setPosition(Point(384, 512));
        root->addChild(hair);
        for (int i = 0; i < riders; ++i) {
            // Odd riders are bubbles and even ones toppers. The cast gives both arms of the
            // conditional the common base type.
            TopperBase* rider = i % 2 ? static_cast<TopperBase*>(Bubble::create(hair))
                                      : Topper::create("acc/bow.png", nullptr);
            layer->addChild(rider);
            // Places run along the middle of the 200 by 40 picture in steps of 5: rider 39 sits at
            // x = 195 and rider 40 starts again at 0.
            hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(5.0f * (i % 40), 20)));
            all.push_back(rider);
        }
    }
    ~Salon() { root->release(); }
    AutoreleasePool pool;
    HairInfo info;
    Node* root = nullptr;
    Node* layer = nullptr;
    Hair* hair = nullptr;
    std::vector<TopperBase*> all;
};

void BM_RidersFollowTheirTuft(benchmark::State& state) {
    Salon salon(static_cast<int>(state.range(0)));
    float angle = 0;
    for (auto _ : state) {
        // The angle runs up to 360 before returning to 0, so the tuft moves on every frame but
        // that one.
        angle = angle > 350 ? 0 : angle + 10;
        salon.hair->setRotation(angle);
        for (TopperBase* rider : salon.all)
            rider->update(1.0f / 60);
        // back() needs at least one rider, which the registered counts of 1, 16 and 128 provide.
        benchmark::DoNotOptimize(salon.all.back()->getPosition());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RidersFollowTheirTuft)->Arg(1)->Arg(16)->Arg(128);

void BM_WaterDropsKeepUpright(benchmark::State& state) {
    // No riders, so the loop times only the turning tuft and its emitter.
    Salon salon(0);
    HairWaterParticle* water = HairWaterParticle::create();
    if (!water) {
        state.SkipWithError("no water emitter");
        return;
    }
    // As a child of the tuft, the emitter is carried round by each rotation set below, so every
    // update meets a changed pose.
    salon.hair->addChild(water, 0, Hair::kTagWaterDrops);
    float angle = 0;
    for (auto _ : state) {
        angle = angle > 350 ? 0 : angle + 10;
        salon.hair->setRotation(angle);
        water->update(1.0f / 60);
        benchmark::DoNotOptimize(water->getEmitter()->getRotation());
    }
}
BENCHMARK(BM_WaterDropsKeepUpright);

}  // namespace

BENCHMARK_MAIN();
