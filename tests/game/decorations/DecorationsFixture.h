// A salon with the first pet on the real resource pack, as the player meets it (its
// entrance finished), on the shared ui test set-up: real touches through the
// dispatcher on the manual clock, recorded sound, and headless GL for the render
// textures the stickers are painted into (tests skip without GL or the pack). The
// pet's skeleton is held still, so that places on the pet stay where a test found them.
#pragma once

#include "tests/ui/menus/UiFixture.h"

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

class Hair;
class Haircut;
class QZLayerPList;
class QZSprite;
class Topper;

namespace decotest {

class DecorationsFixture : public uitest::UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The toolbar page with that index, shown; null when absent.
    QZLayerPList* showToolbarPage(int index);
    // The item with that key on the page with that index (the page is shown).
    QZSprite* toolbarItem(int pageIndex, const std::string& key);

    // Takes the item up out of the bar and carries it until the item itself is over
    // `world`, then lets go and lets one frame pass.
    void dragItemTo(QZSprite* item, const platform::Point& world);
    // Moves a finger from one world point to another over a few frames.
    void carry(platform::Touch* finger, const platform::Point& from, const platform::Point& to);

    // Every accessory in the front rider, back rider and body layers.
    std::vector<Topper*> accessories() const;
    // The accessory added by the last drop (not among `before`), or null.
    Topper* newAccessory(const std::vector<Topper*>& before) const;

    platform::Point worldOf(platform::Node* node) const;  // its position in world space
    // A point of the rectangle given in `space` (e.g. the hair rectangle in the front
    // rider layer), in world space.
    platform::Point worldIn(platform::Node* space, const platform::Point& point) const;
    // The first front (or back) tuft that a world point lies on, in list order; null when none.
    Hair* tuftAt(const platform::Point& world, bool front) const;

    Haircut* haircut_ = nullptr;
};

}  // namespace decotest
