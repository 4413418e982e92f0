// The salon on the shared ui test set-up and real GL: the resource pack on the search
// path, the manual clock, the chosen pet's salon as the running scene (entered, one
// frame run), and helpers to read where things sit in world space.
#pragma once

#include "tests/ui/menus/UiFixture.h"

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Log.h"
#include "tests/support/Near.h"

class Haircut;

namespace platform {
class Bone;
class Image;
class Node;
}  // namespace platform

namespace salontest {

class SalonFixture : public uitest::UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new salon for pet `pet` replaces the running scene; salon_ is its layer.
    void openSalon(int pet);
    // The salon drawn at a quarter of its size, without the tool bar and menu.
    platform::Image* shotOfPet();

    // A point of `node`'s own space in world space.
    static platform::Point world(platform::Node* node, const platform::Point& local);
    // Where a point with offset `offset` from the bone lies in world space, by the
    // bone's posed transform (the skeleton node's space is the skeleton's).
    platform::Point onBone(const platform::Bone& bone, const platform::Point& offset) const;

    // A scratch folder put first on the search path (for pets made up by a test).
    std::string scratchFolder();

    platform::ScopedLogCapture log_;
    Haircut* salon_ = nullptr;

private:
    std::string scratch_;
};

using testsupport::near;  // points compared to a tolerance

}  // namespace salontest
