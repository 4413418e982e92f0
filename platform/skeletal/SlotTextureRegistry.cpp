#include "platform/skeletal/SlotTextureRegistry.h"

#include <unordered_map>

#include "platform/base/Log.h"

namespace {

std::unordered_map<std::string, platform::Texture2D*>& registry() {
    static std::unordered_map<std::string, platform::Texture2D*> map;
    return map;
}

}  // namespace

bool _addSlotAttachmentTexture(const std::string& name, platform::Texture2D* texture) {
    if (!texture) {
        PLATFORM_LOG_WARN("_addSlotAttachmentTexture: null texture for \"%s\"", name.c_str());
        return false;
    }
    return registry().emplace(name, texture).second;
}

platform::Texture2D* _getSlotAttachmentTexture(const std::string& name) {
    auto& map = registry();
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

void _removeSlotAttachmentTexture(const std::string& name) {
    registry().erase(name);
}

void _clearSlotAttachmentTexture() {
    registry().clear();
}
