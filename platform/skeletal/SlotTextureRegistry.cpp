#include "platform/skeletal/SlotTextureRegistry.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/Log.h"

namespace {

// The game registers and unregisters on the rendering thread, but atlas pages look
// names up wherever skeleton data is loaded, the preloader's worker thread included.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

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
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().emplace(name, texture).second;
}

platform::Texture2D* _getSlotAttachmentTexture(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& map = registry();
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

void _removeSlotAttachmentTexture(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(name);
}

void _clearSlotAttachmentTexture() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().clear();
}
