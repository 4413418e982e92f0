// What a grown-up (or a child) does at the parental gate, through real touches on
// the manual clock, for any fixture built on the shared ui set-up; and what the
// host has heard, leaving out the gate's own report that it was shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/QZSpritePList.h"
#include "platform/host/HostChannel.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZSpriteAni.h"
#include "ui/ZRExitGate.h"
#include "ui/ZRForParent.h"

namespace safetytest {

// How a visit to the gate ends.
enum class Outcome { Pass, OneTapTooMany, PauseTooLong, CloseButton };

inline const char* nameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Pass:
            return "Pass";
        case Outcome::OneTapTooMany:
            return "OneTapTooMany";
        case Outcome::PauseTooLong:
            return "PauseTooLong";
        default:
            return "CloseButton";
    }
}

template <class Fixture>
class GateSteps : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (this->IsSkipped()) return;
        ZRForParent::s_isShowing = -1;
        ZRExitGate::resetForTests();
        ZRExitGate::setOn(true);
    }
    void TearDown() override {
        Fixture::TearDown();
        ZRForParent::s_isShowing = -1;
        ZRExitGate::resetForTests();
    }

    // Every call the host heard but the gate's own "parentControl" reports.
    std::vector<platform::RecordingHostChannel::Call> heard() const {
        std::vector<platform::RecordingHostChannel::Call> out;
        for (const auto& call : this->host_.calls())
            if (!(call.action == 43 && call.argument.rfind("parentControl,", 0) == 0)) out.push_back(call);
        return out;
    }
    std::vector<std::string> gateReports() const {
        std::vector<std::string> out;
        for (const auto& call : this->host_.callsOf(43))
            if (call.argument.rfind("parentControl,", 0) == 0) out.push_back(call.argument);
        return out;
    }

    // The gate a tap opened, settled on screen (null with a failure when none is open).
    ZRForParent* openGate() {
        ZRForParent* gate = ZRForParent::current();
        EXPECT_NE(gate, nullptr) << "no gate opened";
        if (gate) this->run(0.5f);
        return gate;
    }

    // Ends the open gate the given way; taps come 0.8 s apart, well within the 2 s.
    void finish(Outcome outcome) {
        ZRForParent* gate = openGate();
        ASSERT_NE(gate, nullptr);
        const int n = gate->getRequiredTaps();
        switch (outcome) {
            case Outcome::Pass:
            case Outcome::OneTapTooMany: {
                const int taps = outcome == Outcome::Pass ? n : n + 1;
                for (int i = 0; i < taps; ++i) {
                    this->tapNode(gate->getBird());
                    if (i + 1 < taps) this->run(0.8f);
                }
                break;
            }
            case Outcome::PauseTooLong:
                for (int i = 0; i < n - 1; ++i) {
                    this->tapNode(gate->getBird());
                    this->run(0.8f);
                }
                this->run(1.5f);  // 2.3 s since the last tap
                EXPECT_EQ(ZRForParent::current(), nullptr) << "the pause closed the gate";
                break;
            case Outcome::CloseButton:
                this->tapNode(gate->getLayout()->getSubSpriteByKey("btnClose"));
                break;
        }
        this->run(2.0f);  // a pass comes 1.5 s after the last tap; a closed gate is gone after 1 s
        EXPECT_EQ(ZRForParent::current(), nullptr);
    }
};

}  // namespace safetytest
