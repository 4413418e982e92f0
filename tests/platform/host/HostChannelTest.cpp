/*
 * Checks how calls to the host are routed through whichever channel is current. A
 * ScopedHostChannel puts a channel in place for its lifetime, and the static send calls then reach
 * it; here that is a recorder that notes each call and supplies the answers. The current channel
 * is shared state, so scopes have to end in the reverse order of their start.
 */
#include <gtest/gtest.h>

#include "platform/host/HostChannel.h"

using platform::HostChannel;
using platform::RecordingHostChannel;
using platform::ScopedHostChannel;

TEST(HostChannel, WithoutChannelPlainCallsDoNothingAndStringCallsAnswerEmpty) {
    ScopedHostChannel none(nullptr);
    HostChannel::sendVoid(14, "");
    HostChannel::sendVoidCallback(3, 7, "question");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "");
}

TEST(HostChannel, RecordsEveryCallInOrderWithItsKind) {
    RecordingHostChannel host;
    ScopedHostChannel scope(&host);
    HostChannel::sendVoid(14, "");
    HostChannel::sendVoidCallback(3, 7, "Sure?");
    HostChannel::sendReturnString(40, "x");
    using K = RecordingHostChannel::Kind;
    // The fields are kind, action, tag and text. Only the callback call carries a tag, here 7; the
    // others are recorded with 0.
    std::vector<RecordingHostChannel::Call> expected = {
        {K::Void, 14, 0, ""}, {K::VoidCallback, 3, 7, "Sure?"}, {K::ReturnString, 40, 0, "x"}};
    EXPECT_EQ(host.calls(), expected);
    EXPECT_EQ(host.callsOf(3).size(), 1u);
    host.clear();
    EXPECT_EQ(host.count(), 0u);
}

TEST(HostChannel, QueuedAnswersComeFirstThenTheStandingAnswer) {
    RecordingHostChannel host;
    ScopedHostChannel scope(&host);
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "");
    host.setAnswer(33, "Android");
    // An empty string counts as a queued answer. The calls below therefore get "", then "iPhone5",
    // and once the queue is used up "Android" each time.
    host.queueAnswer(33, "");
    host.queueAnswer(33, "iPhone5");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "iPhone5");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "Android");
    EXPECT_EQ(HostChannel::sendReturnString(33, ""), "Android");
    EXPECT_EQ(HostChannel::sendReturnString(40, ""), "") << "answers belong to one action";
}

TEST(HostChannel, ScopeRestoresThePreviousChannel) {
    RecordingHostChannel outer, inner;
    ScopedHostChannel a(&outer);
    {
        ScopedHostChannel b(&inner);
        EXPECT_EQ(HostChannel::current(), &inner);
    }
    EXPECT_EQ(HostChannel::current(), &outer);
}
