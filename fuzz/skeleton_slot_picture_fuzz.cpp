// Slot picture replacement with outside names: the input is split at zero bytes
// into a slot name, a picture name and a format. The picture is registered under
// its name (no GL, no files), so what gets exercised is the atlas text built from
// the names, its reading back and the attachment cut from it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "platform/skeletal/SlotTextureRegistry.h"
#include "skeleton/QZSkeletonAnimation.h"

namespace {

class AnyPage : public platform::AtlasTextureSource {
public:
    bool acquire(const std::string&, platform::Texture2D** texture, int* w, int* h) override {
        *texture = nullptr;
        *w = 16;
        *h = 16;
        return true;
    }
    void release(platform::Texture2D*) override {}
};

struct Skeleton {
    std::unique_ptr<platform::Atlas> atlas;
    std::unique_ptr<platform::SkeletonData> data;
    platform::Texture2D* picture = nullptr;
    Skeleton() {
        atlas = platform::Atlas::createFromText("\npage.png\nbody\n  xy: 0, 0\n  size: 16, 16\n", "");
        if (!atlas) return;
        platform::SkeletonJson reader(*atlas);
        data = reader.readSkeletonData(
            R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 3}],
            "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "hat", "bone": "arm"}],
            "skins": {"default": {"body": {"body": {"x": 2, "rotation": 30, "width": 10, "height": 12}}}}})");
        std::vector<uint8_t> pixels(6 * 4 * 4, 255);
        picture = new platform::Texture2D();
        picture->initWithData(pixels.data(), 6, 4);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static AnyPage pages;
    static platform::NullLogSink quiet;
    platform::setAtlasTextureSource(&pages);
    platform::setLogSink(&quiet);
    static Skeleton skeleton;
    if (!skeleton.data) return 0;

    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0 && parts.size() < 3)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(bytes[i]);
    }
    parts.resize(3);
    const std::string& slot = parts[0];
    const std::string& name = parts[1];
    const std::string& format = parts[2];

    platform::AutoreleasePool pool;
    QZSkeletonAnimation* node = QZSkeletonAnimation::createWithData(skeleton.data.get());
    if (!node) return 0;
    bool registered = _addSlotAttachmentTexture(name, skeleton.picture);
    node->setSlotTexture(slot, name, format);
    node->setSlotTexture(slot, name, format);  // replacing the replacement
    node->getSlotAnchorPoint(slot);
    node->clearSlotTexture(size % 2 ? slot : std::string("hat"));
    if (registered) _removeSlotAttachmentTexture(name);
    node->cleanup();  // the scheduler lets go, so the pool's drain destroys it
    return 0;
}
