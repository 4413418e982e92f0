/*
 * Rebuilds GL objects in order of dependence once a new context is current: cached state is
 * dropped first, then come programs, renderer buffers, textures, render textures and default
 * state, and last the registered hooks, which can therefore use all of these.
 */
#include "platform/render/GLContextRestore.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/RenderTexture.h"

namespace platform {

namespace {
// Allocated once and never freed, so hooks can be added from static initialisers in other sources,
// whatever order those run in.
std::vector<GLRestoreHook>& restoreHooks() {
    static auto* hooks = new std::vector<GLRestoreHook>();
    return *hooks;
}
}  // namespace

void addGLRestoreHook(GLRestoreHook hook) {
    auto& hooks = restoreHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void restoreGLResources() {
    if (!gl::hasCurrentContext()) {
        PLATFORM_LOG_WARN("restoreGLResources: no current GL context; nothing restored");
        return;
    }
    // Must come first: a bind that the cache believed already done could otherwise be skipped in
    // the new context.
    gl::invalidateStateCache();
    ShaderCache::getInstance()->reloadDefaultPrograms();
    if (GLRenderer* renderer = GLRenderer::current()) renderer->contextRecreated();
    size_t textures = TextureCache::getInstance()->reloadAllTextures();
    // Before any hook: what the hooks draw again goes into the new render textures.
    RenderTexture::recreateAll();
    // The defaults every frame starts from: premultiplied blending, no depth test.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A hook must not add further hooks, since growing the vector would invalidate this loop.
    for (GLRestoreHook hook : restoreHooks())
        hook();
    PLATFORM_LOG_DEBUG("restoreGLResources: programs rebuilt, %zu textures reloaded", textures);
}

}  // namespace platform
