// Scene changes that take time. A transition scene runs in place of the scene it
// replaces: when it starts, the outgoing scene is told its exit has begun and the
// incoming one enters; both are drawn while it lasts; at the end the outgoing one
// exits, the incoming one is told its entrance finished, and the director runs it.
// Touches are not dispatched while a transition plays.
#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Scene.h"

namespace platform {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* inScene);
    virtual bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    float getProgress() const;  // 0…1
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    std::string describe() const override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    // Each frame of the transition, progress 0…1 (1 on the last one).
    virtual void updateTransition(float progress);
    // Makes both scenes whole again and hands the incoming one to the director.
    void finish();

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool inSceneOnTop_ = true;
};

// Fades the outgoing scene to a colour (black unless given) during the first
// half, then the incoming scene from it during the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* inScene);
    static TransitionFade* create(float duration, Scene* inScene, const Color3B& color);
    bool initWithDuration(float duration, Scene* inScene, const Color3B& color);
    bool initWithDuration(float duration, Scene* inScene) override {
        return initWithDuration(duration, inScene, Color3B::black());
    }

    const Color3B& getFadeColor() const { return fadeColor_; }
    float getFadeAlpha() const { return fadeAlpha_; }  // 0…1, the overlay's opacity now

    // What draws the overlay when no subclass does: the rendering back end
    // installs one (a full-screen quad of the colour at that opacity).
    using OverlayDrawer = void (*)(Renderer* renderer, const Color3B& color, float alpha);
    static void setOverlayDrawer(OverlayDrawer drawer);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    TransitionFade() = default;
    void updateTransition(float progress) override;
    // Draws the overlay over the whole screen (through the installed drawer).
    virtual void drawFade(Renderer* renderer, float alpha);

    Color3B fadeColor_ = Color3B::black();
    float fadeAlpha_ = 0;
};

}  // namespace platform
