/*
 * Checks the conversion between design units and screen pixels, which depends on the view held by
 * the Director. Each test with a view sets its size and resolution policy first, then compares
 * positions, which include the viewport margin according to the alignment, and sizes, which only
 * scale. The Director is shared by the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "toolkit/QZUtils.h"

namespace {

using platform::Director;
using platform::GLView;
using platform::ResolutionPolicy;

class ScreenUnits : public ::testing::Test {
protected:
    // The last test relies on there being no view, so one set by an earlier test must not stay
    // behind.
    void TearDown() override { Director::resetForTests(); }
    void useView(float width, float height, ResolutionPolicy policy) {
        GLView* view = GLView::createWithoutSurface(width, height);
        view->setDesignResolutionSize(768, 1024, policy);
        Director::getInstance()->setOpenGLView(view);
    }
};

TEST_F(ScreenUnits, DesignToScreenWithAMargin) {
    // The scale is the smaller of 1616/768 and 2048/1024, so 2. The picture is then 1536 pixels
    // wide and leaves 80, half of them on each side.
    useView(1616, 2048, ResolutionPolicy::ShowAll);  // scale 2, margin 40 px left and right
    ASSERT_EQ(Director::getInstance()->getOpenGLView()->getScaleX(), 2);
    ASSERT_EQ(Director::getInstance()->getOpenGLView()->getViewPortRect().origin.x, 40);
    const struct {
        QZAlignment alignment;
        int x;
    } cases[] = {{QZAlignmentCenter, 240}, {QZAlignmentStart, 200}, {QZAlignmentEnd, 280}};
    // Start adds no margin, centre adds it once and end twice: 200, 200 + 40 and 200 + 80.
    for (const auto& c : cases) {
        EXPECT_EQ(QZUtils::design2RuntimeX(100, c.alignment), c.x) << c.alignment;
        EXPECT_EQ(QZUtils::design2RuntimeY(100, c.alignment), 200) << "no vertical margin";
    }
    EXPECT_EQ(QZUtils::design2RuntimeW(100), 200);
    EXPECT_EQ(QZUtils::design2RuntimeH(33), 66);
    EXPECT_FLOAT_EQ(QZUtils::runtime2DesignW(300), 150);
    EXPECT_FLOAT_EQ(QZUtils::runtime2DesignH(-5), -2.5f);
}

TEST_F(ScreenUnits, NoBorderMarginIsNegativeAndTruncatesTowardZero) {
    // The larger scale, about 1.302, makes the picture 1333.3 pixels high in a window of 1024, so
    // its origin lies at about -154.7.
    useView(1000, 1024, ResolutionPolicy::NoBorder);  // scale 1000/768, the height cropped
    GLView* view = Director::getInstance()->getOpenGLView();
    const float s = view->getScaleY();
    const float vy = view->getViewPortRect().origin.y;
    ASSERT_LT(vy, 0);
    const struct {
        QZAlignment alignment;
        float exact;
    } cases[] = {
        {QZAlignmentCenter, s * 10 + vy}, {QZAlignmentStart, s * 10}, {QZAlignmentEnd, s * 10 + 2 * vy}};
    for (const auto& c : cases)
        EXPECT_EQ(QZUtils::design2RuntimeY(10, c.alignment), static_cast<int>(c.exact));
    // 13.02 - 154.67 is -141.65. The cast to int gives -141, where rounding down would give -142.
    EXPECT_EQ(QZUtils::design2RuntimeY(10, QZAlignmentCenter), -141) << "toward zero, not down";
    EXPECT_EQ(QZUtils::design2RuntimeW(7), 9);
}

// Without a view the scale counts as 1 and the margin as 0, whatever the alignment.
TEST_F(ScreenUnits, WithoutAViewDesignUnitsPassThrough) {
    EXPECT_EQ(QZUtils::design2RuntimeX(100, QZAlignmentEnd), 100);
    EXPECT_EQ(QZUtils::design2RuntimeW(100), 100);
    EXPECT_FLOAT_EQ(QZUtils::runtime2DesignH(100), 100);
}

}  // namespace
