/*
 * Checks the copying and freeing helpers for lists of points and arrays of colours: copies must be
 * deep, and null or empty input must be harmless.
 */
#include <gtest/gtest.h>

#include "toolkit/QZUtils.h"

namespace {

using platform::Color3B;
using platform::Point;

// Ownership is checked by LeakSanitizer: every allocation here must be given back.
TEST(QZUtilsArrays, PointListsCopyTheirPoints) {
    auto* list = new QZPointList{new Point(1, 2), new Point(3, 4)};
    QZPointList* copy = QZUtils::cloneCcpArray(list);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->size(), 2u);
    EXPECT_NE((*copy)[0], (*list)[0]) << "each point is a new allocation";
    EXPECT_EQ(*(*copy)[1], Point(3, 4));
    (*list)[0]->x = 100;
    // The source point was just moved to x = 100; the copy keeps 1 because it owns its own point.
    EXPECT_EQ((*copy)[0]->x, 1);

    // clearCcpArray frees the points but leaves the empty list, which is deleted separately;
    // releaseCcpArray below takes the list as well.
    QZUtils::clearCcpArray(copy);
    EXPECT_TRUE(copy->empty());
    delete copy;
    QZUtils::releaseCcpArray(list);
    QZUtils::releaseCcpArray(nullptr);
    EXPECT_EQ(QZUtils::cloneCcpArray(nullptr), nullptr);
}

// The array holds one pointer per colour, each to an allocation of its own, so freeing it needs
// the count again. A count of 0 gives null and no empty array.
TEST(QZUtilsArrays, ColourArraysHoldSeparateCopies) {
    const Color3B colours[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    Color3B** array = QZUtils::cloneColorArray(colours, 3);
    ASSERT_NE(array, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*array[i], colours[i]);
        EXPECT_NE(array[i], &colours[i]);
    }
    QZUtils::deleteColorArray(array, 3);
    QZUtils::deleteColorArray(nullptr, 3);
    EXPECT_EQ(QZUtils::cloneColorArray(colours, 0), nullptr);
}

}  // namespace
