/*
 * Builds a fresh salon on a fake host for each test and drives it by taps, timed frames and host
 * answers. SetUp resets the shared state, points the host at per-process folders and opens the
 * salon; the show is reached only by pressing through from there. Tests call enter() first and
 * work on the Controls it returns, then press() or pressShare() to act and answer() to reply as
 * the host.
 */
#include "ShowFixture.h"

#include <unistd.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "game/Show.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRExitGate.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace showtest {

Image* decodeFile(const std::string& path) {
    Image* image = Image::create();
    if (!image->initWithImageFile(path, false)) return nullptr;
    return image;
}

void ShowFixture::SetUp() {
    if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    uitest::UiFixture::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    TO_SCALE_WIDTH = 1.0f;
    g_modelNo = 1;
    Common::loadEffect();
    Common::resetForTests();
    QZUtils::resetHostState();
    // The flows as they are without the grown-up's gate (tests/safety has them with it).
    ZRExitGate::setOn(false);
    QZUtils::releaseLastScreenShot();
    auto root = std::filesystem::temp_directory_path() / ("velmora-show-" + std::to_string(::getpid()));
    // Tests in one process share this path, so whatever an earlier one left is cleared first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tmp");
    std::filesystem::create_directories(root / "album");
    // Ends in a slash because tests append file names directly; album_ has none.
    temporary_ = (root / "tmp").string() + "/";
    album_ = (root / "album").string();
    host_.setAnswer(40, temporary_);
    host_.setAnswer(5, album_);
    openSalon();
}

void ShowFixture::TearDown() {
    salon_ = nullptr;
    QZUtils::releaseLastScreenShot();
    g_modelNo = 1;
    Common::resetForTests();
    uitest::UiFixture::TearDown();
    // Empty when SetUp skipped early, as TearDown still runs then. The trailing slash makes two
    // steps necessary: "x/tmp/" gives "x/tmp", then "x", the root of both folders.
    if (!temporary_.empty())
        std::filesystem::remove_all(std::filesystem::path(temporary_).parent_path().parent_path());
}

void ShowFixture::openSalon() {
    // Cleared first, so a failed assertion below leaves null and not the previous scene's layer.
    salon_ = nullptr;
    Scene* next = Haircut::scene(nullptr);
    ASSERT_NE(next, nullptr);
    salon_ = dynamic_cast<Haircut*>(next->getChildren()[0]);
    ASSERT_NE(salon_, nullptr);
    director()->replaceScene(next);
    // The replacement takes effect on the next frame, so one is run before the check.
    step(1.0f / 60);
    ASSERT_EQ(director()->getRunningScene(), next);
}

Show* ShowFixture::goToShow() {
    press(salon_->getPopMenu(), 122);
    run(0.6f);  // the fade
    return dynamic_cast<Show*>(runningLayer());
}

const char* nameOf(Where where) {
    return where == Where::Salon ? "Salon" : "Show";
}

// Returns empty Controls if the show did not open, which is why tests assert c.menu first. The
// Show branch must start from the salon and leaves salon_ unchanged.
Controls ShowFixture::enter(Where where) {
    if (where == Where::Salon) return {salon_, salon_->getPopMenu(), salon_->getSnapshotLayer()};
    Show* show = goToShow();
    if (!show) return {};
    return {show, show->getPopMenu(), show->getSnapshotLayer()};
}

void ShowFixture::press(ZRPopupMenu* menu, int tag) {
    ASSERT_NE(menu, nullptr);
    Node* item = menu->getItemByTag(tag);
    ASSERT_NE(item, nullptr) << "no button " << tag;
    tapNode(item);
}

void ShowFixture::pressShare(ZRSnapshotLayer* snapshot, int tag) {
    ASSERT_NE(snapshot, nullptr);
    // The close button is kept apart from getButtons(), so its tag is handled separately.
    Node* button = tag == 3104 ? static_cast<Node*>(snapshot->getCloseButton()) : nullptr;
    for (QZSprite* b : snapshot->getButtons())
        if (b->getTag() == tag) button = b;
    ASSERT_NE(button, nullptr) << "no photo button " << tag;
    tapNode(button);
}

void ShowFixture::answer(int tag, int action, const std::string& value) {
    // The callback takes the value before the action, the reverse of this helper's order.
    QZUtils::cppcallback(tag, value.c_str(), action);
    step(1.0f / 60);  // delivered on the next frame
}

Node* ShowFixture::runningLayer() const {
    Scene* running = director()->getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return running->getChildren()[0];
}

Image* ShowFixture::quarterShot() {
    return rendertest::quarterShot(director()->getRunningScene());
}

std::vector<std::string> ShowFixture::musicPlayed() const {
    std::vector<std::string> tracks;
    for (const AudioCall& call : audio_.calls())
        if (call.name == "playBackgroundMusic" && !call.args.empty()) tracks.push_back(call.args[0]);
    return tracks;
}

}  // namespace showtest
