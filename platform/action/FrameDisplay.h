// What a frame animation needs of its target: a node that shows one sprite frame
// at a time. Sprites implement it. Frames travel as Ref* (a SpriteFrame in practice)
// so the action module does not depend on the rendering one.
#pragma once

namespace platform {

class Ref;

class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual void setDisplayFrameObject(Ref* spriteFrame) = 0;
    virtual Ref* getDisplayFrameObject() const = 0;  // the frame shown now, or null
};

}  // namespace platform
