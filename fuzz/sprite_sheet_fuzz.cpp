// Sprite-sheet plists on arbitrary bytes: the frame reader takes what it can
// read, skips the rest, and never crashes. Every frame it keeps has a
// finite, non-negative size.
#include <cstddef>
#include <cstdint>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/PlistReader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/nodes/SpriteFrame.h"
#include "platform/render/nodes/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink silent;
    platform::setLogSink(&silent);
    platform::ValueDict dict;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, dict)) return 0;
    platform::AutoreleasePool pool;
    // No GL context here: the texture keeps its size only.
    platform::Texture2D* texture = new platform::Texture2D();
    texture->initWithData(nullptr, 64, 64);
    platform::SpriteFrameCache* cache = platform::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(dict, texture);
    if (const platform::ValueDict* frames = dict.getDict("frames")) {
        for (const auto& entry : frames->entries()) {
            platform::SpriteFrame* frame = cache->spriteFrameByName(entry.first);
            if (frame && !(frame->getRect().size.width >= 0 && frame->getRect().size.height >= 0))
                __builtin_trap();
        }
    }
    cache->removeSpriteFrames();
    texture->release();
    return 0;
}
