// A scratch resource folder for the tuft tests: every tuft picture of one pet in a
// size of its own per state (so a test sees which one a tuft shows), a hair info
// record, and a stand-in rider that records what the tuft asks of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairRider.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/nodes/Sprite.h"

namespace hairtest {

// Picture sizes by state, the same for every curl and colour.
constexpr int kLongWidth = 200, kLongHeight = 40;
constexpr int kShortWidth = 100, kShortHeight = 30;
constexpr int kRootWidth = 24, kRootHeight = 20;
constexpr int kNoneWidth = 8, kNoneHeight = 8;
constexpr int kColours = 3;  // 001 … 003 exist

class FakeRider : public platform::Sprite, public HairRider {
public:
    static FakeRider* create(bool bubble = false);

    platform::Node* riderNode() override { return this; }
    void setOwnerHair(Hair* hair) override { owner = hair; }
    Hair* getOwnerHair() const override { return owner; }
    platform::Point& getPositionInHair() override { return positionInHair; }
    void setPositionInHair(const platform::Point& point) override { positionInHair = point; }
    void setRotationInHair(float angle) override { rotationInHair = angle; }
    void removeMe(bool stopFollowing, float duration, float delay) override;
    bool isBubble() const override { return bubble_; }

    Hair* owner = nullptr;
    platform::Point positionInHair;
    float rotationInHair = 0;
    int removeCalls = 0;
    bool removeStopped = false;
    float removeDuration = 0;

    static int s_alive;  // instances not yet destroyed

protected:
    FakeRider() { ++s_alive; }
    ~FakeRider() override { --s_alive; }

private:
    bool bubble_ = false;
};

class HairTest : public ::testing::Test {
protected:
    // The pictures are written once for all tests of a suite.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A long, straight, colour-1 tuft of pet g_modelNo, as the salon creates it:
    // anchor normalAnchor, the given rotation through the tuft's own setRotation.
    Hair* makeTuft(float rotation = 90, bool topHair = true, int hairNo = 0);
    static const std::string& dir() { return dir_; }

    HairInfo info_;
    platform::ScopedLogCapture log_;
    platform::AutoreleasePool pool_;

private:
    static std::string dir_;
};

}  // namespace hairtest
