// An interactive sprite that plays a frame animation built from numbered picture
// files (prefix + zero-padded number + ".png"). The animation is held until it is
// replaced or the sprite goes; playing it stops the previous run first.
#pragma once

#include <string>

#include "toolkit/QZSprite.h"

namespace platform {
class Action;
class Animation;
}  // namespace platform

class QZSpriteAni : public QZSprite {
public:
    static constexpr int kAnimationActionTag = 1331;

    static QZSpriteAni* create(const char* fileName);  // autoreleased, or null
    static QZSpriteAni* create(const std::string& fileName) { return create(fileName.c_str()); }

    // Stops every action and builds `count` frames from prefix + (startIndex + i),
    // padded to `digits` places; pictures that cannot be loaded are left out.
    void initAni(const char* prefix, int count, float delayPerUnit, unsigned loops, bool restoreOriginalFrame,
                 int startIndex, int digits);
    platform::Animation* getAnimation() const { return animation_; }

    void restoreToOriginalFrame();  // the sprite's own picture again
    void stopAni(bool restore);
    void playAni(platform::Action* action, bool restore);  // any action, run as the animation
    void playAni(bool loop, bool restore, bool reverse);

protected:
    QZSpriteAni() = default;
    ~QZSpriteAni() override;

    platform::Animation* animation_ = nullptr;  // retained
};
