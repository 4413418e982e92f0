// Reading the bound framebuffer back: screenshots, the headless view's and the
// window's frames, render textures. Any backend with a current context uses it.
#include <GLES2/gl2.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/render/EGLHeadlessView.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Image.h"

namespace platform {

Image* readPixelsToImage(int x, int y, int width, int height, bool flipToTopFirst) {
    if (!gl::hasCurrentContext() || width <= 0 || height <= 0) {
        PLATFORM_LOG_ERROR("readPixelsToImage: nothing to read (%dx%d)", width, height);
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        PLATFORM_LOG_ERROR("readPixelsToImage: glReadPixels failed (0x%04x)", error);
        return nullptr;
    }
    Image* image = Image::create();
    if (!image->initWithRawData(pixels.data(), width, height, true)) return nullptr;
    if (flipToTopFirst) image->flipVertical();
    return image;
}

}  // namespace platform
