// What a preloader test leaves behind, cleared in the order the worker needs: the
// preloader stopped, pictures still decoding waited for and handed over, then the
// autoreleased objects, the skeleton and texture caches and the search paths.
#pragma once

#include "layout/QZLayerJsonPreload.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/TextureCache.h"
#include "skeleton/QZSkeletonDataCache.h"

namespace preloadtest {

inline void clearPreloading(platform::AutoreleasePool& pool) {
    QZLayerJsonPreload::destroyInstance();
    platform::TextureCache::getInstance()->waitForAsyncDecoding();
    platform::TextureCache::getInstance()->processAsyncResults();
    pool.drain();
    QZSkeletonDataCache::destroyInstance();
    platform::TextureCache::getInstance()->removeAllTextures();
    platform::FileUtils::resetForTests();
}

}  // namespace preloadtest
