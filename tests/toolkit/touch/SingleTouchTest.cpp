#include "tests/toolkit/touch/QZTestNode.h"
using namespace qztest;
TEST_F(TouchFixture, Smoke) {
    TestNode* n = addNode();
    tap(1, 150, 150);
    EXPECT_EQ(listener_->log, (Events{"TouchAble", "Click", "TouchEnded"}));
    (void)n;
}
