#include "platform/skeletal/AtlasTextureSource.h"

#include "platform/base/Log.h"
#include "platform/skeletal/SlotTextureRegistry.h"

namespace platform {

namespace {

// The registry first (exact path), then the texture cache.
class DefaultTextureSource : public AtlasTextureSource {
public:
    bool acquire(const std::string& path, Texture2D** texture, int* pixelWidth, int* pixelHeight) override {
        (void)texture;
        (void)pixelWidth;
        (void)pixelHeight;
        PLATFORM_LOG_ERROR("Atlas: no texture cache to load \"%s\" from", path.c_str());
        return false;
    }
    void release(Texture2D* texture) override { (void)texture; }
};

DefaultTextureSource& defaultSource() {
    static DefaultTextureSource source;
    return source;
}

AtlasTextureSource* g_source = nullptr;

}  // namespace

void setAtlasTextureSource(AtlasTextureSource* source) {
    g_source = source;
}

AtlasTextureSource* getAtlasTextureSource() {
    return g_source ? g_source : &defaultSource();
}

}  // namespace platform
