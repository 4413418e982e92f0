// The page dots under a scroll strip: a row of equal dots with one drawn in the
// selected picture instead. The strip sets the count to its page count and moves
// the selection whenever the page changes.
#pragma once

#include <string>

#include "toolkit/QZLayer.h"

namespace platform {
class Sprite;
}

class QZTrackBar : public QZLayer {
public:
    static QZTrackBar* create();  // autoreleased, or null
    bool init() override;

    // Stores the pictures and the layout, then rebuilds the dots.
    void setSpriteFile(const char* normalFile, const char* selectedFile, float scale, float spacing);
    // Ignored for n ≤ 0; otherwise rebuilds and selects dot 1 (the strip selects its page right after).
    void setCount(int count);
    int getCount() const { return count_; }
    // Ignored unless 0 ≤ index < count.
    void setSelectIndex(int index);
    int getSelectedIndex() const { return selectedIndex_; }
    float getDotScale() const { return scale_; }
    float getDotSpacing() const { return spacing_; }

    // A copy with the same pictures, layout, count and selection (autoreleased, or null).
    QZTrackBar* cloneTrackBar() const;
    QZBase* clone(bool withEvents, bool cloneSprites) override;

protected:
    QZTrackBar() = default;
    ~QZTrackBar() override = default;
    void recreateSprites();

    int count_ = 0;
    std::string normalFile_;
    std::string selectedFile_;
    float scale_ = 1.0f;
    float spacing_ = 0;
    int selectedIndex_ = -1;
    platform::Sprite* selectedSprite_ = nullptr;  // a child of this layer
};
