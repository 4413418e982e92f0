// The one list of request kinds and what each needs; and the gate on screens of
// every shape: the card, its close button included, lies inside the visible area,
// above everything, and a grown-up can still count the bird on it.
#include "GateSteps.h"

#include "platform/render/GLView.h"
#include "platform/scene/Scene.h"
#include "tests/ui/menus/UiFixture.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

namespace safetytest {
namespace {

using GateListTest = GateSteps<uitest::UiFixture>;

// Sends every listed kind through the gate. A gated kind returns false and holds its action until
// the gate is passed; the other two policies run it at once and return true. With the setting off,
// no listed kind needs a gate.
TEST_F(GateListTest, EveryWayOutIsGatedAndWhatStaysInsideIsNot) {
    using P = ZRExitGate::Policy;
    // A new ZRExit kind is covered only once it has a row here.
    const struct {
        ZRExit kind;
        P policy;
    } cases[] = {
        {ZRExit::AwardPage, P::Gated},
        {ZRExit::SocialPage, P::Gated},
        {ZRExit::FeedbackMail, P::Gated},
        {ZRExit::RatingPrompt, P::Gated},
        {ZRExit::MoreGamesDialog, P::Gated},
        {ZRExit::ShareMail, P::Gated},
        {ZRExit::SocialUpload, P::Gated},
        {ZRExit::ContestDialog, P::Gated},
        {ZRExit::ContestMail, P::Gated},
        {ZRExit::StoreLink, P::Gated},
        {ZRExit::MoreGamesButton, P::HostShown},
        {ZRExit::RatingCheck, P::HostShown},
        {ZRExit::AlbumSave, P::Open},
        {ZRExit::MusicSwitch, P::Open},
        {ZRExit::StartOver, P::Open},
        {ZRExit::CameraOverlay, P::Open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(ZRExitGate::policyOf(c.kind), c.policy);
        EXPECT_EQ(ZRExitGate::needsGate(c.kind), c.policy == P::Gated);
        int runs = 0;
        EXPECT_EQ(ZRExitGate::request(c.kind, [&] { ++runs; }), c.policy != P::Gated);
        EXPECT_EQ(runs, c.policy != P::Gated ? 1 : 0);
        EXPECT_EQ(ZRForParent::current() != nullptr, c.policy == P::Gated);
        // The gate must be gone before the next round, because a request made while one is open is
        // dropped. The held action also refers to this round's counter.
        if (ZRForParent::current()) finish(Outcome::CloseButton);
        EXPECT_EQ(runs, c.policy != P::Gated ? 1 : 0) << "closing the gate ran nothing";
    }
    ZRExitGate::setOn(false);
    for (const auto& c : cases)
        EXPECT_FALSE(ZRExitGate::needsGate(c.kind));
}

// The first request keeps the gate and the second is lost for good. finish also expects no gate
// afterwards, so a queued rating request that opened its own would fail there.
TEST_F(GateListTest, ASecondWayOutWhileTheGateIsOpenIsDroppedNotQueued) {
    int award = 0, rating = 0;
    ZRExitGate::request(ZRExit::AwardPage, [&] { ++award; });
    ZRExitGate::request(ZRExit::RatingPrompt, [&] { ++rating; });
    finish(Outcome::Pass);
    EXPECT_EQ(award, 1);
    EXPECT_EQ(rating, 0);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Screen {
    const char* name;
    int width, height;  // pixels
};

// Uses WithParamInterface because the fixture already derives from the test base class, and
// TestWithParam would bring in a second one.
class GateScreenTest : public GateListTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        GateListTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // again here.
        if (IsSkipped()) return;
        GLView* view = GLView::createWithoutSurface(GetParam().width, GetParam().height);
        // NoBorder scales by the larger ratio and crops the other direction. At 2400 x 1080 the
        // ratios are 3.125 and 1.05, which leaves about 346 of the 1024 design units visible in
        // height.
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::NoBorder);
        director()->setOpenGLView(view);
    }
};

TEST_P(GateScreenTest, TheCardFitsTheVisibleAreaAboveEverythingAndStillCounts) {
    // Something already high up in the scene, as the photo layer is.
    scene()->addChild(Node::create(), 10010);
    int runs = 0;
    ZRExitGate::request(ZRExit::AwardPage, [&] { ++runs; });
    // openGate also lets half a second pass, so the card is measured once it has settled.
    ZRForParent* gate = openGate();
    ASSERT_NE(gate, nullptr);
    for (Node* child : scene()->getChildren())
        if (child != gate) {
            EXPECT_LT(child->getZOrder(), gate->getZOrder());
        }

    const Rect visible = director()->getVisibleRect();
    Node* card = gate->getLayout();
    Node* dialog = card->getParent();
    ASSERT_NE(dialog, nullptr);
    // A bounding box is in its parent's coordinates: the card's is converted through the dialog,
    // its children's through the card.
    Rect own = card->boundingBox();
    Point lo = dialog->convertToWorldSpace(own.origin);
    Point hi = dialog->convertToWorldSpace(Point(own.getMaxX(), own.getMaxY()));
    Rect extent(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    // Children such as the close button may stick out past the card's own box, so the area tested
    // is the union of them all.
    for (Node* child : card->getChildren()) {
        Rect box = child->boundingBox();
        Point a = card->convertToWorldSpace(box.origin);
        Point b = card->convertToWorldSpace(Point(box.getMaxX(), box.getMaxY()));
        extent = extent.unionWithRect(Rect(a.x, a.y, b.x - a.x, b.y - a.y));
    }
    EXPECT_GE(extent.getMinX(), visible.getMinX()) << GetParam().name;
    EXPECT_LE(extent.getMaxX(), visible.getMaxX()) << GetParam().name;
    EXPECT_GE(extent.getMinY(), visible.getMinY()) << GetParam().name;
    EXPECT_LE(extent.getMaxY(), visible.getMaxY()) << GetParam().name;
    EXPECT_NEAR(extent.getMidX(), visible.getMidX(), 12) << "centred, the close button aside";
    // Not shrunk where it fits.
    if (visible.size.width >= 600 && visible.size.height >= 440) {
        EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    }

    // The taps are aimed at the bird where it now lies, so passing shows that it can still be
    // reached on this shape.
    finish(Outcome::Pass);
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GateScreenTest,
                         ::testing::Values(Screen{"Tablet768x1024", 768, 1024},
                                           Screen{"Phone1080x1920", 1080, 1920},
                                           Screen{"TallPhone1080x2400", 1080, 2400},
                                           Screen{"Wide1920x1080", 1920, 1080},
                                           Screen{"Wide2400x1080", 2400, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace safetytest
