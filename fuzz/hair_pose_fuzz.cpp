// Saved tuft poses from outside bytes: every dictionary of the plist (the root and
// each entry under "hairs") is restored onto a fresh tuft, front and back. Whatever
// the pose says, the tuft stays in one length state, one curl, a finite rotation and
// scale, and a root tuft points at 0 with drawing order 0.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"

namespace {

void restore(const platform::ValueDict& pose, bool topHair) {
    static HairInfo info;
    Hair* hair = Hair::create("haircut/model1/hairs/long/001.png", &info, topHair, 0);
    if (!hair) __builtin_trap();
    hair->restoreHairFromDict(pose);
    int states = hair->isShortHair() + hair->isRootMode() + hair->isNoneMode();
    if (states > 1 || (hair->isCurly() && hair->isCurly2())) __builtin_trap();
    if (!std::isfinite(hair->getRotation()) || !std::isfinite(hair->getScaleX()) ||
        !std::isfinite(hair->getScaleY()))
        __builtin_trap();
    if (hair->isRootMode() && (hair->getRotation() != 0 || hair->getZOrder() != 0)) __builtin_trap();
    hair->getCurrentStatusHairFileName(true);
    hair->restoreNormalHairStatus();
    if (!hair->isHairNormalMode()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    platform::ValueDict root;
    if (!platform::PlistReader::readDictionaryFromBytes(data, size, root)) return 0;
    platform::AutoreleasePool pool;
    restore(root, true);
    if (const platform::ValueDict* hairs = root.getDict("hairs")) {
        for (const auto& entry : hairs->entries()) {
            if (entry.second.isDict()) restore(entry.second.asDict(), entry.first.size() % 2 == 0);
        }
    }
    return 0;
}
