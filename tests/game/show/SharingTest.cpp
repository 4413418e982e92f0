// The photo and its sharing in both scenes: the camera button captures the scene into
// the photo layer, each sharing button makes its host request and writes a picture
// that decodes, the contest dialog's answers, the camera overlay, and closing the photo.
#include "ShowFixture.h"

#include <filesystem>

#include "app/ServiceSettings.h"
#include "game/Haircut.h"
#include "game/SceneMenuRequests.h"
#include "game/Show.h"
#include "layout/QZLayerPList.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"

using namespace platform;

namespace showtest {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar; (bar = text.find(separator, start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    return parts;
}

class SharingTest : public ShowFixture, public ::testing::WithParamInterface<Where> {
protected:
    // The camera button of the opened menu, then the flash: the photo layer's buttons are out.
    Controls takePhoto() {
        Controls c = enter(GetParam());
        if (!c.menu) return c;
        press(c.menu, 3101);
        run(0.3f);
        press(c.menu, 109);
        run(0.6f);
        return c;
    }
    QZLayer* toolbar() const { return GetParam() == Where::Salon ? salon_->getToolbarLayer() : nullptr; }
    // A JPEG of the screen's size that decodes.
    void expectPhoto(const std::string& path) {
        Image* photo = decodeFile(path);
        ASSERT_NE(photo, nullptr) << path;
        EXPECT_EQ(photo->getWidth(), 768);
        EXPECT_EQ(photo->getHeight(), 1024);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(FileUtils::getInstance()->getFileData(path, bytes));
        EXPECT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::JPEG) << path;
    }
};

TEST_P(SharingTest, TheCameraButtonShowsThePhotoAndPutsTheControlsAway) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    press(c.menu, 3101);
    run(0.3f);
    audio_.clear();
    host_.clear();
    press(c.menu, 109);
    EXPECT_EQ(plays("camera"), 1u);
    EXPECT_EQ(audio_.count("stopAllEffects"), 1u);
    EXPECT_TRUE(c.snapshot->isVisible());
    EXPECT_FALSE(c.menu->isVisible());
    EXPECT_FALSE(c.menu->isOpened());
    EXPECT_FALSE(dynamic_cast<QZSprite*>(c.menu->getItemByTag(109))->isEnabled());
    if (QZLayer* bar = toolbar()) {
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(bar->isEnabled());
        EXPECT_EQ(host_.callsOf(13).size(), 1u);  // the banner goes too
    } else {
        EXPECT_TRUE(host_.callsOf(13).empty());
    }
    // The flash first; the sharing buttons come out after it.
    ASSERT_NE(c.snapshot->getFlashSprite(), nullptr);
    EXPECT_FALSE(c.snapshot->getCloseButton()->isVisible());
    run(0.6f);
    EXPECT_TRUE(c.snapshot->getCloseButton()->isVisible());
    for (QZSprite* b : c.snapshot->getButtons()) EXPECT_TRUE(b->isVisible() && b->isEnabled()) << b->getTag();
    // The title mark was only there for the photo.
    for (Node* child : c.layer->getChildren()) EXPECT_NE(child->getZOrder(), 5000);
    ASSERT_NE(QZUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(QZUtils::getLastScreenShotImage()->getWidth(), 768);
}

TEST_P(SharingTest, TheMailButtonSendsTheShareMailWithThePhoto) {
    Controls c = takePhoto();
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 102);
    auto mails = host_.callsOf(2);
    ASSERT_EQ(mails.size(), 1u);
    auto parts = split(mails[0].argument, '|');
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[1], "Velmora!");
    EXPECT_EQ(parts[2], std::string("Look at the best app for you!\n\nIt's the most fun Hair game.\n\n"
                                    "Here is a link to Velmora in the App Store: ") +
                            ServiceSettings::kShareMailStoreLink);
    EXPECT_EQ(parts[3], temporary_ + "screenshot.jpg");
    expectPhoto(parts[3]);
    EXPECT_TRUE(c.snapshot->isVisible());  // the photo stays for the next share
}

TEST_P(SharingTest, TheSocialButtonUploadsThePhotoWithTheApplicationId) {
    Controls c = takePhoto();
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 104);
    auto uploads = host_.callsOf(8);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].argument, std::string(ServiceSettings::kSocialAppId) + "|" + temporary_ + "screenshot.jpg|");
    expectPhoto(temporary_ + "screenshot.jpg");
}

TEST_P(SharingTest, TheAlbumButtonWritesThePhotoIntoTheAlbumAndTellsTheHost) {
    Controls c = takePhoto();
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 110);
    ASSERT_EQ(host_.callsOf(5).size(), 1u);
    EXPECT_EQ(host_.callsOf(5)[0].argument, "Velmora");
    auto saved = host_.callsOf(17);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].argument.rfind(album_ + "/Velmora", 0), 0u) << saved[0].argument;
    EXPECT_EQ(saved[0].argument.substr(saved[0].argument.size() - 4), ".jpg");
    expectPhoto(saved[0].argument);
    ASSERT_EQ(host_.callsOf(7).size(), 1u);  // the child hears it worked
}

TEST_P(SharingTest, TheContestDialogMailsThePhotoOnlyWhenGoIsPressed) {
    Controls c = takePhoto();
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 115);
    auto asked = host_.callsOf(27);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].tag, 115);
    EXPECT_EQ(asked[0].argument, SceneMenuRequests::kContestDialog);
    EXPECT_EQ(split(asked[0].argument, '|').size(), 4u);
    answer(115, 27, "1");  // Later
    EXPECT_TRUE(host_.callsOf(2).empty());
    answer(115, 27, "2");  // Go
    auto mails = host_.callsOf(2);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].argument, std::string(ServiceSettings::kContestMailAddress) +
                                     "|Submit for Pet Contest|Tell us your story about pet.|" + temporary_ +
                                     "screenshot.jpg");
    expectPhoto(temporary_ + "screenshot.jpg");
}

TEST_P(SharingTest, ClosingThePhotoBringsTheMenuAndTheToolBarBack) {
    Controls c = takePhoto();
    ASSERT_NE(c.snapshot, nullptr);
    pressShare(c.snapshot, 3104);
    EXPECT_FALSE(c.snapshot->isVisible());
    EXPECT_TRUE(c.menu->isVisible());
    EXPECT_TRUE(c.menu->isEnabled());
    EXPECT_TRUE(dynamic_cast<QZSprite*>(c.menu->getItemByTag(3101))->isEnabled());
    if (QZLayer* bar = toolbar()) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(bar->isEnabled());
    }
    // The menu answers again.
    press(c.menu, 3101);
    EXPECT_TRUE(c.menu->isOpened());
}

TEST_P(SharingTest, TheCameraOverlayHandsTheHostThePetAloneAndShowsTheHostsPhoto) {
    Controls c = enter(GetParam());
    ASSERT_NE(c.menu, nullptr);
    QZLayerPList* pet = GetParam() == Where::Salon ? salon_->getModelLayer()
                                                   : dynamic_cast<Show*>(c.layer)->getPetLayer();
    ASSERT_NE(pet, nullptr);
    const int z = pet->getZOrder();
    press(c.menu, 3101);
    run(0.3f);
    press(c.menu, 114);
    auto asked = host_.callsOf(30);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].tag, 112);
    const std::string extra = GetParam() == Where::Salon ? "true" : "";
    EXPECT_EQ(asked[0].argument, temporary_ + "screenshot.png|1|0|0|1|0|" + extra);
    // The pet is back where it was, sofa and all.
    EXPECT_EQ(pet->getParent(), c.layer);
    EXPECT_EQ(pet->getZOrder(), z);
    EXPECT_TRUE(pet->autoRegisterTouchDelegate);
    if (GetParam() == Where::Salon) {
        EXPECT_TRUE(pet->getSubNodeByKey("sofa")->isVisible());
    }

    // The overlay: the pet on transparent ground, nothing of the room or the backdrop.
    Image* overlay = decodeFile(temporary_ + "screenshot.png");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getPixel(4, 4).a, 0);
    int opaque = 0;
    for (int y = 0; y < overlay->getHeight(); y += 8)
        for (int x = 0; x < overlay->getWidth(); x += 8) opaque += overlay->getPixel(x, y).a == 255;
    EXPECT_GT(opaque, 200);

    // The host's photo comes back: shown at once, without the flash.
    answer(0, 30, "0");  // an answer for another tag
    EXPECT_FALSE(c.snapshot->isVisible());
    log_.sink().clear();
    answer(112, 30, "");  // the camera closed without a photo
    EXPECT_FALSE(c.snapshot->isVisible());
    EXPECT_TRUE(c.menu->isVisible());
    answer(112, 30, temporary_ + "nothing-here.jpg");  // a photo that is not there
    EXPECT_FALSE(c.snapshot->isVisible());
    EXPECT_TRUE(c.menu->isVisible());
    // The host's word, not a resource of ours gone missing: warned, never an error line.
    size_t warned = 0;
    for (const platform::LogLine& line : log_.sink().lines()) {
        EXPECT_NE(line.priority, platform::LogPriority::Error) << line.text;
        warned += line.priority == platform::LogPriority::Warn && line.text.find("no picture at") != std::string::npos;
    }
    EXPECT_GE(warned, 1u);  // the file that is not there (an empty answer may stop sooner)
    audio_.clear();
    answer(112, 30, temporary_ + "screenshot.png");
    EXPECT_TRUE(c.snapshot->isVisible());
    EXPECT_TRUE(c.snapshot->getCloseButton()->isVisible());
    EXPECT_EQ(c.snapshot->getFlashSprite(), nullptr);
    EXPECT_EQ(plays("camera"), 1u);
    EXPECT_FALSE(c.menu->isVisible());
}

using NoPhotoTest = ShowFixture;

TEST_F(NoPhotoTest, WithoutAPhotoNothingIsSharedAndTheReasonIsLogged) {
    // A sharing button pressed before any photo exists (the host delivered a late tap).
    QZUtils::releaseLastScreenShot();
    for (QZSprite* button : salon_->getSnapshotLayer()->getButtons())
        if (button->getTag() != 110 && button->getTag() != 115) salon_->onButtonClick(button);
    salon_->onDialogCallBack(115, "2");
    EXPECT_TRUE(host_.callsOf(2).empty());
    EXPECT_TRUE(host_.callsOf(8).empty());
    EXPECT_EQ(log_->countContaining("there is no photo to share"), 3u);
    // The album save says nothing either: no gallery entry, no success message.
    for (QZSprite* button : salon_->getSnapshotLayer()->getButtons())
        if (button->getTag() == 110) salon_->onButtonClick(button);
    EXPECT_TRUE(host_.callsOf(17).empty());
    EXPECT_TRUE(host_.callsOf(7).empty());
}

INSTANTIATE_TEST_SUITE_P(BothScenes, SharingTest, ::testing::Values(Where::Salon, Where::Show),
                         [](const ::testing::TestParamInfo<Where>& info) { return nameOf(info.param); });

}  // namespace
}  // namespace showtest
