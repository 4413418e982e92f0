// A host class that lacks methods: those calls do nothing and string queries answer "".
#include <gtest/gtest.h>

#include "JvmFixture.h"
#include "platform/base/Log.h"
#include "platform/host/HostChannel.h"

using platform::HostChannel;

TEST(JniMissingHost, MissingMethodsDoNothingAndStringsAnswerEmpty) {
    platform::ScopedLogCapture capture;
    HostChannel::sendVoidCallback(3, 1, "question");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "");
    EXPECT_TRUE(capture.sink().contains("cpp_action_retstring"));
    EXPECT_TRUE(capture.sink().contains("cpp_actionvoid_callback"));
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());
    HostChannel::sendVoid(14, "");  // the method the old host does have still works
    EXPECT_EQ(jvmtest::callStaticInt("plainCalls", "()I"), 1);
}
