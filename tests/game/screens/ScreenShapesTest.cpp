// Every control a player needs, on every screen shape: tablets and phones held upright
// (the design's sides cropped on the taller ones) and landscape screens (the design shown
// whole between bars). Each control's box must lie inside the visible area and a finger
// put down on its centre, in window pixels, must reach it: the title scene's corner
// buttons and its information dialog, the salon's menu, corner button and every tool bar
// page, the show's menu and corner buttons, the photo layer from the camera button and
// from the camera overlay, the player survey's three dialogs and the grown-up's gate.
#include "ScreenFixture.h"

#include <string>

#include "game/Haircut.h"
#include "game/Show.h"
#include "game/Welcome.h"
#include "layout/QZLayerJson.h"
#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/render/GLView.h"
#include "platform/scene/Scene.h"
#include "toolkit/QZBase.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZSpriteAni.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"
#include "ui/ZRExitGate.h"
#include "ui/ZRForParent.h"
#include "ui/ZRModalDialog.h"
#include "ui/ZRPlayerSurvey.h"
#include "ui/ZRPopupMenu.h"
#include "ui/ZRSnapshotLayer.h"
#include "ui/ZRToolbar.h"

using namespace platform;

namespace screentest {
namespace {

const Shape kShapes[] = {
    {"Tablet768x1024", 768, 1024},      {"Retina1536x2048", 1536, 2048},    {"Phone720x1280", 720, 1280},
    {"Phone1080x1920", 1080, 1920},     {"TallPhone1080x2400", 1080, 2400}, {"Landscape1024x768", 1024, 768},
    {"Landscape1920x1080", 1920, 1080}, {"Landscape2400x1080", 2400, 1080},
};

bool designFitsWhole(const Shape& shape) {
    return shape.width * 1024 >= 768 * shape.height;
}

// The survey's caller.
class SurveyParent : public Node {
public:
    static SurveyParent* create() {
        SurveyParent* node = new SurveyParent();
        node->init();
        node->autorelease();
        return node;
    }
    void onDone() { ++done; }
    int done = 0;
};

using ScreenShapesTest = ScreenTableFixture;

TEST_P(ScreenShapesTest, TitleSceneCornerButtonsAndInformationDialog) {
    Welcome* welcome = openTitleScene();
    ASSERT_NE(welcome, nullptr);

    expectReachable(welcome->getPlayButton(), "play");
    ZRToolbar* bar = welcome->getButtonBar();
    ASSERT_NE(bar, nullptr);
    for (int tag : {Welcome::kInfoTag, Welcome::kAwardTag, Welcome::kMusicTag})
        expectReachable(bar->getItemByTag(tag), "title button " + std::to_string(tag));

    tapPixels(bar->getItemByTag(Welcome::kInfoTag));
    run(0.5f);  // the pop settles
    ZRModalDialog* dialog = welcome->getInfoDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isShowing());
    Node* card = dialog->getContent()->nodeInstance();
    for (int tag : {Welcome::kDialogCloseTag, Welcome::kDialogLikeUsTag, Welcome::kDialogContactUsTag,
                    Welcome::kDialogRateTag})
        expectReachable(card->getChildByTag(tag), "information dialog button " + std::to_string(tag));
    if (GetParam().width * 1024 == 768 * GetParam().height) {
        EXPECT_FLOAT_EQ(card->getScale(), Welcome::kInfoDialogScale) << "the design's own size where it fits";
    }
    EXPECT_LE(card->getScale(), Welcome::kInfoDialogScale);

    tapPixels(card->getChildByTag(Welcome::kDialogCloseTag));
    run(0.7f);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_FALSE(dialog->isVisible());
}

// The menu's main button, its corner buttons, and every item once it has folded out.
void checkSceneMenu(ScreenFixture& f, ZRPopupMenu* menu, std::initializer_list<int> corners) {
    ASSERT_NE(menu, nullptr);
    f.expectReachable(menu->getItemByTag(3101), "menu button");
    for (int tag : corners)
        f.expectReachable(menu->getItemByTag(tag), "corner button " + std::to_string(tag));
    f.tapPixels(menu->getItemByTag(3101));
    touchtest::TouchDriver::run(0.4f);  // folded out
    ASSERT_TRUE(menu->isOpened());
    for (int tag : {107, 3102, 109, 114, 111})
        f.expectReachable(menu->getItemByTag(tag), "menu item " + std::to_string(tag));
    Node* moreGames = menu->getItemByTag(125);
    if (moreGames && moreGames->isVisible()) f.expectReachable(moreGames, "more games");
    f.tapPixels(menu->getItemByTag(3101));
    touchtest::TouchDriver::run(0.4f);
    EXPECT_FALSE(menu->isOpened());
}

TEST_P(ScreenShapesTest, SalonMenuCornerButtonAndEveryToolBarPage) {
    checkSceneMenu(*this, salon_->getPopMenu(), {122});
    QZHScrollLayer* strip = salon_->getToolbar();
    ASSERT_NE(strip, nullptr);
    // The bar shows its whole design width; the items sit on it as designed (the outer
    // ones bleed a little over its edges everywhere) and each takes a finger.
    Node* bottom = nullptr;
    for (Node* child : salon_->getToolbarLayer()->getChildren())
        if (child != strip && child != salon_->getToolbarDots()) bottom = child;
    ASSERT_NE(bottom, nullptr);
    expectInsideVisible(worldBox(bottom), "the tool bar");
    for (int page = 0; page < Haircut::kToolbarPages; ++page) {
        strip->showPage(static_cast<float>(page), true, false);
        step(1.0f / 60);
        QZLayerPList* layout = salon_->getToolbarPage(page);
        ASSERT_NE(layout, nullptr) << page;
        int items = 0;
        for (int i = 0; i < layout->getSubNodeCount(); ++i) {
            const std::string key = layout->getSubKeyByIndex(i);
            Node* node = layout->getSubNodeByIndex(i);
            if (QZUtils::endWith(key, "_shadow") || !QZBase::convertToQZBase(node)) continue;
            expectReachable(node, "page " + std::to_string(page + 1) + " " + key, false);
            ++items;
        }
        EXPECT_GT(items, 0) << "page " << page + 1;
    }
}

TEST_P(ScreenShapesTest, ShowMenuAndCornerButtons) {
    tapPixels(salon_->getPopMenu()->getItemByTag(122));
    run(0.6f);  // the fade
    Show* show = dynamic_cast<Show*>(runningLayer());
    ASSERT_NE(show, nullptr);
    checkSceneMenu(*this, show->getPopMenu(), {3103, 108});
    // The backdrop button really turns the backdrop.
    const int before = show->getBackdropNo();
    tapPixels(show->getPopMenu()->getItemByTag(108));
    EXPECT_NE(show->getBackdropNo(), before);
}

// The photo layer's close and sharing buttons, then the close button closes it.
void checkPhotoLayer(ScreenFixture& f, ZRSnapshotLayer* snapshot, ZRPopupMenu* menu, const std::string& how) {
    ASSERT_NE(snapshot, nullptr);
    ASSERT_TRUE(snapshot->isVisible()) << how;
    f.expectReachable(snapshot->getCloseButton(), how + ": close");
    ASSERT_EQ(snapshot->getButtons().size(), 4u);
    for (QZSprite* button : snapshot->getButtons())
        f.expectReachable(button, how + ": share button " + std::to_string(button->getTag()));
    f.tapPixels(snapshot->getCloseButton());
    EXPECT_FALSE(snapshot->isVisible()) << how;
    EXPECT_TRUE(menu->isVisible()) << how;
}

TEST_P(ScreenShapesTest, PhotoLayerFromTheCameraButtonAndFromTheCameraOverlay) {
    for (showtest::Where where : {showtest::Where::Salon, showtest::Where::Show}) {
        SCOPED_TRACE(showtest::nameOf(where));
        showtest::Controls c = enter(where);
        ASSERT_NE(c.menu, nullptr);
        tapPixels(c.menu->getItemByTag(3101));
        run(0.4f);
        tapPixels(c.menu->getItemByTag(109));
        run(0.7f);  // the flash, then the controls
        checkPhotoLayer(*this, c.snapshot, c.menu, "camera button");

        tapPixels(c.menu->getItemByTag(3101));
        run(0.4f);
        tapPixels(c.menu->getItemByTag(114));
        // The host's camera answers with a photo: the pet picture it was handed will do.
        answer(112, 30, temporary_ + "screenshot.png");
        checkPhotoLayer(*this, c.snapshot, c.menu, "camera overlay");
    }
}

TEST_P(ScreenShapesTest, PlayerSurveyDialogs) {
    SurveyParent* parent = SurveyParent::create();
    director()->getRunningScene()->addChild(parent, 20000);
    using Show = void (*)(Node*, int, SEL_CallFunc);
    const struct {
        const char* name;
        Show show;
        std::vector<std::string> keys;
    } dialogs[] = {
        {"gender", &ZRPlayerSurvey::showGenderDialog, {"btnGirl", "btnBoy"}},
        {"age pink",
         &ZRPlayerSurvey::showAgeDialogPink,
         {"btnOK", "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9"}},
        {"age green",
         &ZRPlayerSurvey::showAgeDialogGreen,
         {"btnOK", "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9"}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const size_t before = parent->getChildrenCount();
        d.show(parent, 3, callfunc_selector(SurveyParent::onDone));
        run(0.5f);  // the pop settles
        ASSERT_EQ(parent->getChildrenCount(), before + 1);
        ZRPlayerSurvey* survey = dynamic_cast<ZRPlayerSurvey*>(parent->getChildren().back());
        ASSERT_NE(survey, nullptr);
        QZLayerJson* layout = survey->getLayout();
        for (const std::string& key : d.keys)
            expectReachable(layout->getSubNodeByKey(key.c_str()), std::string(d.name) + " " + key);
        if (layout->getSubNodeByKey("btnCancel")) {
            tapPixels(layout->getSubNodeByKey("num1"));  // a digit shows the cancel button
            expectReachable(layout->getSubNodeByKey("btnCancel"), std::string(d.name) + " btnCancel");
        }
        if (designFitsWhole(GetParam())) {
            EXPECT_FLOAT_EQ(layout->getScale(), 1.0f) << "not shrunk where it fits";
        }
        survey->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(parent->done, 0);
}

TEST_P(ScreenShapesTest, GrownUpsGate) {
    ZRExitGate::setOn(true);
    int runs = 0;
    ZRExitGate::request(ZRExit::AwardPage, [&] { ++runs; });
    ZRForParent* gate = ZRForParent::current();
    ASSERT_NE(gate, nullptr);
    run(0.5f);
    expectReachable(gate->getLayout()->getChildByTag(ZRForParent::kCloseTag), "gate close");
    expectReachable(gate->getBird(), "gate bird");
    tapPixels(gate->getLayout()->getChildByTag(ZRForParent::kCloseTag));
    run(1.2f);
    EXPECT_EQ(ZRForParent::current(), nullptr);
    EXPECT_EQ(runs, 0);
}

TEST_P(ScreenShapesTest, TapsOnTheBarsBesideTheDesignReachNothing) {
    GLView* view = director()->getOpenGLView();
    const Rect viewport = view->getViewPortRect();
    if (viewport.origin.x <= 0) GTEST_SKIP() << "no bars on this shape";
    // Beside the bar, whose next pages lie off the design to the right, and beside the
    // menu and the pet.
    const float frameHeight = view->getFrameSize().height;
    const float leftBar = viewport.origin.x / 2, rightBar = viewport.getMaxX() + viewport.origin.x / 2;
    const Point pixels[] = {{rightBar, frameHeight - 60},
                            {leftBar, frameHeight - 60},
                            {rightBar, 40},
                            {leftBar, 40},
                            {rightBar, frameHeight / 2}};
    const int tool = salon_->getSelectedTool();
    const float page = salon_->getToolbar()->getCurrentPage();
    audio_.clear();
    for (const Point& p : pixels)
        tapWindowPixel(p);
    run(0.5f);
    EXPECT_EQ(salon_->getSelectedTool(), tool);
    EXPECT_FLOAT_EQ(salon_->getToolbar()->getCurrentPage(), page);
    EXPECT_FALSE(salon_->getPopMenu()->isOpened());
    EXPECT_EQ(plays("button"), 0u);
    for (const AudioCall& call : audio_.calls())
        EXPECT_NE(call.name, "playEffect") << call.args[0];
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
