#include "platform/render/GLContextRestore.h"

#include <GLES2/gl2.h>

#include "platform/base/Log.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/TextureCache.h"

namespace platform {

void restoreGLResources() {
    if (!gl::hasCurrentContext()) {
        PLATFORM_LOG_WARN("restoreGLResources: no current GL context; nothing restored");
        return;
    }
    gl::invalidateStateCache();
    ShaderCache::getInstance()->reloadDefaultPrograms();
    size_t textures = TextureCache::getInstance()->reloadAllTextures();
    // The defaults every frame starts from: premultiplied blending, no depth test.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    PLATFORM_LOG_DEBUG("restoreGLResources: programs rebuilt, %zu textures reloaded", textures);
}

}  // namespace platform
