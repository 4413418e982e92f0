// An ordinary sprite drawn with a chosen GL blend equation: add (the usual),
// subtract (what is behind minus the sprite) or reverse subtract (the sprite minus
// what is behind). It draws on its own, outside sprite batching, and puts the add
// equation back afterwards so that later sprites draw normally.
#pragma once

#include "platform/render/nodes/Sprite.h"

class QZSpriteBlendEquation : public platform::Sprite {
public:
    static QZSpriteBlendEquation* create(const char* file);  // autoreleased, or null with a log line
    static QZSpriteBlendEquation* createWithTexture(platform::Texture2D* texture);

    void setGL_FUNC_ADD() { blendEquationMode_ = 0; }
    void setGL_FUNC_SUBTRACT() { blendEquationMode_ = 1; }
    void setGL_FUNC_REVERSE_SUBTRACT() { blendEquationMode_ = 2; }
    int getBlendEquationMode() const { return blendEquationMode_; }

    void draw(platform::Renderer* renderer, const platform::AffineTransform& nodeToWorld) override;

protected:
    QZSpriteBlendEquation() = default;

    int blendEquationMode_ = 0;
};
