// The salon with the first pet on the real resource pack, as the player meets it (its
// entrance finished, the scissors chosen), on the shared ui test set-up: real touches
// through the dispatcher on the manual clock, recorded sound, headless GL for the
// render textures. Helpers pick tools from the bar by tap and by drag-out, stroke
// across the hair, and take a snapshot of every tuft to compare.
#pragma once

#include "tests/ui/menus/UiFixture.h"

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

class Hair;
class Haircut;
class QZLayerPList;
class QZSprite;

namespace platform {
class Image;
class Touch;
}  // namespace platform

namespace toolstest {

// What a tool may change on one tuft.
struct TuftState {
    float rotation = 0;
    float scaleX = 0;
    int status = 0;  // 0 long, 1 short, 2 root, 3 shaved
    int curl = 0;
    int colorNo = 0;
    bool wet = false;
    int grey = 255;
    int bubbles = 0;
    bool operator==(const TuftState& o) const;
};

class ToolsFixture : public uitest::UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new salon for pet `pet` replaces the running scene; its entrance runs.
    void openSalon(int pet);

    QZLayerPList* page(int index) const;
    // The page with that index, shown at once; one frame.
    QZLayerPList* showPage(int index);
    QZSprite* item(int pageIndex, const std::string& key) const;
    // The tool's number on its page (tool 1 … 32) → (page index, key), or false.
    bool findTool(int number, int& pageIndex, std::string& key) const;

    platform::Point centreOf(platform::Node* node) const;  // of its content, in world space
    // Taps the item (its page shown first); one frame.
    void tapItem(QZSprite* item);
    // Puts a finger on the item, moves it by (dx, dy) in 3 steps and keeps it down.
    platform::Touch* dragFromItem(QZSprite* item, float dx, float dy);
    // Picks the tool with that number by a tap on its page.
    void selectTool(int number);

    // Points across the middle of the hair, in world space, `step` points apart.
    std::vector<platform::Point> acrossHair(float step, float yFraction = 0.5f) const;
    // A finger down at the first point, through the rest, then up; a frame between moves.
    void stroke(const std::vector<platform::Point>& points, bool lift = true);
    platform::Touch* held_ = nullptr;  // the finger of a stroke not lifted

    std::vector<TuftState> tufts() const;
    static int changed(const std::vector<TuftState>& before, const std::vector<TuftState>& after);

    size_t plays(const std::string& key) const;  // effects started with that key
    bool looped(const std::string& key) const;   // one of them looping
    bool stopped(unsigned soundId) const;
    std::string animation() const;  // the skeleton's animation on track 0

    platform::Image* shotOfPet();  // the background and the pet at a quarter size

    Haircut* salon_ = nullptr;
};

}  // namespace toolstest
