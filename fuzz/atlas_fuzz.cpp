// Atlas text from outside: every page "exists" (64 x 64, no GL), so the parser and
// the region-attachment geometry built on its regions are what get exercised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/AttachmentLoader.h"

namespace {

class AnyPage : public platform::AtlasTextureSource {
public:
    bool acquire(const std::string& path, platform::Texture2D** texture, int* w, int* h) override {
        *texture = nullptr;
        *w = path.size() % 3 == 0 ? 0 : 64;  // now and then a page with no size of its own
        *h = 64;
        return true;
    }
    void release(platform::Texture2D*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnyPage pages;
    static platform::NullLogSink quiet;
    platform::setAtlasTextureSource(&pages);
    platform::setLogSink(&quiet);
    std::string text(reinterpret_cast<const char*>(data), size);
    auto atlas = platform::Atlas::createFromText(text, "pictures");
    if (atlas) {
        platform::AtlasAttachmentLoader loader(*atlas);
        for (const auto& region : atlas->getRegions()) {
            auto attachment = loader.newRegionAttachment(nullptr, region.name, region.name);
            if (attachment) attachment->updateOffset();
        }
    }
    return 0;
}
