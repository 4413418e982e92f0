// Where atlas pages get their textures. The default source asks the slot-texture
// registry first (exact path), then the texture cache; tests and tools that parse
// atlases without a GL context install their own source.
#pragma once

#include <string>

namespace platform {

class Texture2D;

class AtlasTextureSource {
public:
    virtual ~AtlasTextureSource() = default;
    // Finds the texture of a page image. On success the texture (null is allowed for
    // sources with no GL behind them) is retained for the page and its pixel size given.
    virtual bool acquire(const std::string& path, Texture2D** texture, int* pixelWidth, int* pixelHeight) = 0;
    virtual void release(Texture2D* texture) = 0;  // undoes one acquire
};

// Not owned; null restores the default source.
void setAtlasTextureSource(AtlasTextureSource* source);
AtlasTextureSource* getAtlasTextureSource();

}  // namespace platform
