// Interval actions on a node's opacity and colour. Fade-in always runs from fully
// transparent to opaque, so a node just made or just shown appears gradually;
// fade-out, fade-to and the tints start from the current value (a half-faded node
// never jumps back to opaque before it goes).
#pragma once

#include <cstdint>

#include "platform/action/ActionInterval.h"
#include "platform/base/Color.h"

namespace platform {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t start_ = 255;
    uint8_t end_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
    void startWithTarget(Node* target) override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), end_(color) {}
    Color3B start_;
    Color3B end_;
};

// Adds to each channel of the colour the target has at the start (kept in 0…255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    TintBy(float duration, int16_t r, int16_t g, int16_t b)
        : ActionInterval(duration), dr_(r), dg_(g), db_(b) {}
    int16_t dr_, dg_, db_;
    Color3B start_;
};

}  // namespace platform
