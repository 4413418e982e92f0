#include "platform/skeletal/AtlasTextureSource.h"

#include <atomic>

#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/skeletal/SlotTextureRegistry.h"

namespace platform {

namespace {

// The registry first (exact path), then the texture cache. The texture's own filter
// and wrap parameters are left alone: it may be shared with sprites, and a replaced
// slot picture is the game's texture, not the atlas's.
class DefaultTextureSource : public AtlasTextureSource {
public:
    bool acquire(const std::string& path, Texture2D** texture, int* pixelWidth, int* pixelHeight) override {
        Texture2D* found = _getSlotAttachmentTexture(path);
        if (!found) found = TextureCache::getInstance()->addImage(path);  // logs a failure itself
        if (!found) return false;
        found->retain();
        *texture = found;
        *pixelWidth = found->getPixelsWide();
        *pixelHeight = found->getPixelsHigh();
        return true;
    }
    void release(Texture2D* texture) override {
        if (texture) texture->release();
    }
};

DefaultTextureSource& defaultSource() {
    static DefaultTextureSource source;
    return source;
}

std::atomic<AtlasTextureSource*> g_source{nullptr};  // atlases load on worker threads too

}  // namespace

void setAtlasTextureSource(AtlasTextureSource* source) {
    g_source = source;
}

AtlasTextureSource* getAtlasTextureSource() {
    AtlasTextureSource* source = g_source.load();
    return source ? source : &defaultSource();
}

}  // namespace platform
