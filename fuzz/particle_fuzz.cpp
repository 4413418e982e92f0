// The particle-file reader on arbitrary bytes: a plist (XML or binary) becomes a
// particle system or null, never a crash. Embedded pictures go through base64,
// the bounded inflate and the picture decoder; a system that is made is run for a
// few frames and its quads built, so the numbers it accepted are also exercised.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/PlistReader.h"
#include "platform/render/Quad.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink silent;
    platform::setLogSink(&silent);
    platform::ValueDict dict;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, dict)) return 0;
    {
        platform::AutoreleasePool pool;
        // No folder: a textureFileName is looked up only on the search paths (none here).
        platform::ParticleSystem* system =
            platform::ParticleSystem::createWithDictionary(dict, "", "fuzz.plist");
        if (system) {
            system->setRandomSeed(1);
            std::vector<platform::Quad> quads;
            for (int frame = 0; frame < 8; ++frame)
                system->update(1.f / 30);
            system->buildQuads(platform::AffineTransform::identity(), quads);
            if (quads.size() != system->getParticleCount()) __builtin_trap();
            if (system->getParticleCount() > system->getTotalParticles()) __builtin_trap();
        }
    }
    // Each input decodes its own picture rather than finding the last one's.
    platform::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
