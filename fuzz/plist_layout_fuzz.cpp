// The plist layout reader on arbitrary plist bytes: a layer and a sprite layout are
// built from whatever dictionary the bytes hold, and every lookup of the result must
// stay inside the layout's slots. A broken layout must answer null, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/QZLayerPList.h"
#include "layout/QZSpritePList.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"

namespace {

class SilentSink : public platform::LogSink {
public:
    void write(const platform::LogLine&) override {}
};

void walk(QZNodePList* layout) {
    int count = layout->getSubNodeCount();
    for (int i = -1; i <= count; ++i) {
        std::string key = layout->getSubKeyByIndex(i);
        if (layout->getSubNodeByKey(key) && layout->getSubNodeIndexByKey(key) < 0) __builtin_trap();
        layout->getSubSpriteByIndex(i);
    }
    int rects = layout->getRectsCount();
    for (int i = -1; i <= rects; ++i) {
        const platform::Rect* rect = layout->getRectByIndex(i);
        if ((rect != nullptr) != (i >= 0 && i < rects)) __builtin_trap();
        layout->getRectByKey(layout->getRectKeyByIndex(i).c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentSink silent;
    platform::setLogSink(&silent);
    platform::ValueDict root;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, root)) return 0;
    platform::AutoreleasePool pool;
    // Lazy, so picture names from the input are remembered but never opened.
    if (QZLayerPList* layer = QZLayerPList::createFromDict(root, true)) walk(layer);
    if (QZSpritePList* sprite = QZSpritePList::createFromDict(root, true)) walk(sprite);
    return 0;
}
