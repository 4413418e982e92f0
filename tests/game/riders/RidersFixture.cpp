/*
 * Builds the small world each rider test runs in and clears it away afterwards. SetUp resets the
 * director, stops real time, points file search at the scratch pictures and hangs three layers in
 * a running scene. makeTuft then adds tufts that share info_, and inLayer gives the place a rider
 * is expected to take. Director, clock, file search, texture cache and the QZBase touch fields are
 * shared by the whole process, so TearDown puts them back for the next test.
 */
#include "RidersFixture.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "tests/support/DesignView.h"
#include "toolkit/QZBase.h"

using namespace platform;

namespace riderstest {

namespace {

void writePicture(const std::filesystem::path& file, int w, int h, const Color4B& color) {
    std::filesystem::create_directories(file.parent_path());
    // A pool of its own frees the image on return instead of leaving it to the test's pool.
    AutoreleasePool pool;
    Image* image = Image::create();
    image->initWithColor(w, h, color, false);
    EXPECT_TRUE(image->saveToPNG(file.string())) << file;
}

// Few drops, bursting 0.4 s, each living about 0.7 s.
const char kWaterPlist[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>6</real>
<key>duration</key><real>0.4</real>
<key>angle</key><real>270</real>
<key>speed</key><real>20</real>
<key>gravityy</key><real>-600</real>
<key>particleLifespan</key><real>0.7</real>
<key>startParticleSize</key><real>18</real>
<key>finishParticleSize</key><real>14</real>
<key>startColorAlpha</key><real>1</real>
<key>startColorBlue</key><real>1</real>
<key>textureFileName</key><string>water.png</string>
</dict></plist>
)";

// The process id in the folder name keeps test processes running side by side out of each other's
// files.
std::string makeFolder() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmora-riders-" + std::to_string(::getpid()));
    writePicture(dir / "base/none.png", 2, 2, Color4B(0, 0, 0, 0));
    writePicture(dir / "tuft.png", int(kTuftWidth), int(kTuftHeight), Color4B(150, 90, 40, 255));
    writePicture(dir / "haircut/bubble.png", 24, 24, Color4B(200, 220, 255, 200));
    writePicture(dir / "acc/bow.png", int(kBowSize), int(kBowSize), Color4B(230, 40, 120, 255));
    writePicture(dir / "particles/water.png", 8, 8, Color4B(120, 160, 255, 255));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can read it.
    std::ofstream(dir / "particles/water.plist") << kWaterPlist;
    return dir.string() + "/";
}

}  // namespace

const std::string& pictureFolder() {
    static const std::string folder = makeFolder();
    return folder;
}

void RidersFixture::SetUp() {
    // The pool must be there before the first create(), since the nodes made below are handed to
    // it.
    pool_ = std::make_unique<AutoreleasePool>();
    Director::resetForTests();
    Clock::useManual(1000000);
    FileUtils::getInstance()->setSearchPaths({pictureFolder()});
    testsupport::useDesignView();
    scene_ = Scene::create();
    tufts_ = Node::create();
    front_ = Node::create();
    back_ = Node::create();
    // The rider layers do not share the tufts' space: the riders must be carried across.
    front_->setPosition(Point(40, -30));
    // To show at scene point (384, 512), a rider in this layer has to sit at ((384 - 40) / 0.5,
    // (512 + 30) / 0.5) = (688, 1084).
    front_->setScale(0.5f);
    scene_->addChild(tufts_);
    scene_->addChild(back_);
    scene_->addChild(front_);
    Director::getInstance()->runWithScene(scene_);
    // A frame of zero length runs the scene once without moving time on.
    Director::getInstance()->stepFrame(0);
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;

    info_.normalAnchor = Point(0, 0.5f);
    info_.frontRiderLayer = front_;
    info_.backRiderLayer = back_;
}

void RidersFixture::TearDown() {
    touches_.releaseTouches();
    Director::resetForTests();
    TextureCache::destroyInstance();
    FileUtils::resetForTests();
    Clock::useWall();
    QZBase::globalMovingTouchId = -1;
    QZBase::toggleSelectedObj = nullptr;
    // The pool goes last, so objects that it alone still holds outlive the resets above.
    pool_.reset();
}

Hair* RidersFixture::makeTuft(float rotation, const Point& root) {
    // The tuft is given the address of info_, so changes to info_ reach tufts already made if they
    // read it later.
    Hair* hair = Hair::create("tuft.png", &info_, true, 0);
    if (!hair) return nullptr;
    hair->setAnchorPoint(info_.normalAnchor);
    hair->setPosition(root);
    hair->setRotation(rotation);
    tufts_->addChild(hair);
    return hair;
}

Point RidersFixture::inLayer(Hair* hair, const Point& inHair) const {
    return front_->convertToNodeSpace(hair->convertToWorldSpace(inHair));
}

}  // namespace riderstest
