// The picture decoders (PNG through libpng, JPEG through libjpeg) on arbitrary
// bytes: they answer false or a whole image, never crash. A decoded image must
// encode again and decode to the same size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink silent;
    platform::setLogSink(&silent);
    platform::Image* image = new platform::Image();
    if (image->initWithImageData(data, size, /*premultiply=*/(size & 1) != 0)) {
        if (!image->isValid() || image->getDataLen() != size_t(image->getWidth()) * image->getHeight() * 4)
            __builtin_trap();
        if (image->getDataLen() <= 64 * 64 * 4) {
            std::vector<uint8_t> png;
            if (!image->encodePNG(png, 1)) __builtin_trap();
            platform::Image* again = new platform::Image();
            if (!again->initWithImageData(png.data(), png.size(), false) ||
                again->getWidth() != image->getWidth() || again->getHeight() != image->getHeight())
                __builtin_trap();
            again->release();
        }
    }
    image->release();
    return 0;
}
