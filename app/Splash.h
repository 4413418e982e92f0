// The first scene: an empty layer that hands over to the next scene (the welcome
// scene) with a 0.5 s fade as soon as its own entrance has finished.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Layer.h"

namespace platform {
class Scene;
}

class Splash : public platform::Layer {
public:
    static Splash* create();
    static platform::Scene* scene();  // the splash layer as the scene's only child

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // What the splash hands over to (the start-up installs the welcome scene); without
    // one, an empty placeholder scene (with a log line).
    using SceneFactory = platform::Scene* (*)();
    static void setNextSceneFactory(SceneFactory factory);  // null = the placeholder
    static SceneFactory getNextSceneFactory();              // null while none is installed
    // The pictures the next scene opens with, decoded side by side before it is built
    // (null = none named: the scene decodes them itself, one after another).
    using PictureList = std::vector<std::string> (*)();
    static void setNextScenePictures(PictureList pictures);
    // Start-up, before there is GL: those pictures start decoding now, so the
    // hand-over only uploads them.
    static void prefetchNextScenePictures();

private:
    Splash() = default;
};
