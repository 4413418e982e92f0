// Menu description plists come with the game's resources but are read like any outside file.
#include <cstddef>
#include <cstdint>

#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "ui/ZRMenuPListInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ValueDict dict;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, dict)) return 0;
    ZRMenuPListInfo info("menu/menu.plist", std::move(dict));
    const int count = info.getMenuCount();
    for (int i = -1; i <= count; ++i) {
        (void)info.getMenuItemPath(i);
        (void)info.getMenuItemCount(i);
        (void)info.haveSubMenuItems(i);
        (void)info.haveBackButton(i);
        (void)info.getMenuItemIndexByName(info.getMenuItemName(i).c_str());
    }
    return 0;
}
