// The JSON UI layout builder on arbitrary file contents: whatever the bytes hold,
// building a layer answers a layer or null, never a crash; a built layer's
// look-ups stay inside its registrations, and its timelines can all be played,
// stepped and stopped, and its nodes removed, without touching freed memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/QZLayerJson.h"
#include "platform/action/ActionManager.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/runtime/Director.h"

namespace {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::temp_directory_path() / ("velmora-json-layout-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir / "ui");
        return dir.string();
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    platform::FileUtils::getInstance()->setSearchPaths({scratchFolder()});
    {
        std::ofstream out(scratchFolder() + "/ui/in.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::AutoreleasePool pool;
    QZLayerJson* layer = QZLayerJson::create("ui/in.json");
    if (!layer) return 0;
    layer->retain();
    const int count = layer->getSubNodeCount();
    for (int i = -1; i <= count; ++i) {
        const char* key = layer->getSubKeyByIndex(i);
        if ((i < 0 || i >= count) != (key == nullptr)) __builtin_trap();
        if (key && layer->getSubNodeIndexByKey(key) > i) __builtin_trap();
    }
    layer->onEnter();
    layer->playAllAnimation(true);
    platform::ActionManager* actions = platform::Director::getInstance()->getActionManager();
    for (int frame = 0; frame < 5; ++frame)
        actions->update(0.25f);
    // Removing nodes while their timelines run must leave everything valid.
    if (count > 0) layer->removeSubNode(layer->getSubKeyByIndex(0), true);
    actions->update(0.25f);
    layer->stopAllAnimation();
    layer->onExit();
    layer->release();
    return 0;
}
