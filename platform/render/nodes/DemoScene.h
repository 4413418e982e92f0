// The built-in demo scene (`velmora --scene demo`): a gradient sky, sprites made
// from pictures generated in code (some turning and bobbing), a sprite batch, and
// a render texture drawn once at start and shown like any node — so a newcomer
// sees the platform draw before the game exists. Other drawable nodes add
// themselves through addDemoContent.
#pragma once

#include <functional>

#include "platform/base/Geometry.h"

namespace platform {

class Scene;
class Texture2D;

// A scene of the design size; null with a log line when GL is not ready.
Scene* createDemoScene(const Size& designSize);

// Pictures the demo draws with, made in code: a soft disc, a star, a checker.
Texture2D* demoDiscTexture();
Texture2D* demoStarTexture();
Texture2D* demoCheckerTexture();

// Extra content (labels, emitters) added to every demo scene made afterwards.
using DemoContent = std::function<void(Scene* scene, const Size& designSize)>;
void addDemoContent(DemoContent content);

}  // namespace platform
