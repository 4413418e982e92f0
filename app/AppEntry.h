// The native entry the host calls when its render surface exists. The first time the
// application is made on the host's GL view and started; after a lost surface the
// engine's GL resources are restored instead. Either way the host hears action 14.
#pragma once

namespace platform {
class GLView;
}

// The view the host draws with (retained); without one a geometry-only view is made.
void setHostGLView(platform::GLView* view);
// What rebuilds a lost context (state cache, shaders, textures, GL defaults); run before
// the come-to-foreground notification. Without one the platform's own restore runs.
using SurfaceRestorer = void (*)();
void setSurfaceRestorer(SurfaceRestorer restorer);
// The notification posted after a surface was re-created.
constexpr const char* kComeToForegroundNotification = "event_come_to_foreground";
void resetAppEntryForTests();  // forgets the host's view and restorer

extern "C" {
// Before the first surface, while the host is still making it: starts what needs no
// GL (the opening scene's pictures are decoded on worker threads). Optional; once is enough.
void velmoraWarmUp();
// The surface size in pixels.
void velmoraRenderSurfaceCreated(int widthPixels, int heightPixels);
}
