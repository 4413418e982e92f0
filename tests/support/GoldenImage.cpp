/*
 * Decides whether a drawn picture still looks as it did, working through a chain of early exits.
 * In update mode the picture is stored as the golden and nothing is compared. Otherwise the golden
 * is loaded, the sizes must agree, and one pass over the pixels both counts the mismatches and
 * paints the diff. The paths are worked out first, because the later exits name them in their
 * messages.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/render/Image.h"

using platform::Color4B;
using platform::Image;

namespace goldentest {

namespace {
std::string outputName(std::string name, const char* suffix) {
    // With the slashes gone the name needs no folder in the working directory: "menu/main" with
    // ".diff.png" gives "menu_main.diff.png".
    std::replace(name.begin(), name.end(), '/', '_');
    return name + suffix;
}
}  // namespace

::testing::AssertionResult matchesGolden(Image* actual, const std::string& name, int tolerance) {
    if (!actual) return ::testing::AssertionFailure() << "no image rendered for " << name;
    // Without the variable the golden is looked up from the current directory.
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    const std::string goldenPath = std::string(source ? source : ".") + "/tests/golden/" + name + ".png";
    const std::string actualPath = outputName(name, ".actual.png");
    const std::string diffPath = outputName(name, ".diff.png");
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites goldens; "0" or an empty value still compares.
    if (update && std::string(update) == "1") {
        std::error_code error;
        // The error code overload keeps a failure from throwing; if the folder is missing, the
        // save below fails and reports it.
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), error);
        if (!actual->saveToPNG(goldenPath, 9, true))
            return ::testing::AssertionFailure() << "could not write the golden " << goldenPath;
        return ::testing::AssertionSuccess() << "golden written: " << goldenPath;
    }
    Image* golden = Image::create();
    if (!golden->initWithImageFile(goldenPath, /*premultiply=*/false)) {
        actual->saveToPNG(actualPath, 6, true);
        return ::testing::AssertionFailure() << "no golden " << goldenPath << " (wrote " << actualPath << ")";
    }
    // The loop below reads both pictures with the bounds of the actual one, so the sizes must be
    // equal before it runs.
    if (golden->getWidth() != actual->getWidth() || golden->getHeight() != actual->getHeight()) {
        actual->saveToPNG(actualPath, 6, true);
        return ::testing::AssertionFailure() << name << ": size " << actual->getWidth() << "x" << actual->getHeight()
                                             << " but the golden is " << golden->getWidth() << "x"
                                             << golden->getHeight();
    }
    Image* diff = Image::create();
    diff->initWithColor(actual->getWidth(), actual->getHeight(), Color4B(0, 0, 0, 255));
    int worst = 0, bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->getHeight(); ++y)
        for (int x = 0; x < actual->getWidth(); ++x) {
            Color4B a = actual->getPixel(x, y), g = golden->getPixel(x, y);
            int d[4] = {std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b), std::abs(a.a - g.a)};
            // The largest of the four channel differences decides, so a change in alpha alone can
            // fail a pixel.
            int m = std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
            worst = std::max(worst, m);
            if (m > tolerance) {
                // The first bad pixel in row order is kept for the message; bad is still 0 on that
                // one pass.
                if (bad++ == 0) firstX = x, firstY = y;
                // Green and blue differences are shown four times as strong: 10 becomes 40, and 64
                // or more is held at 255 so that the cast cannot wrap.
                diff->setPixel(x, y,
                               Color4B(255, static_cast<uint8_t>(std::min(255, d[1] * 4)),
                                       static_cast<uint8_t>(std::min(255, d[2] * 4)), 255));
            } else if (m > 0) {
                // Dark grey marks a difference that the tolerance allows; equal pixels stay black.
                diff->setPixel(x, y, Color4B(64, 64, 64, 255));
            }
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    actual->saveToPNG(actualPath, 6, true);
    diff->saveToPNG(diffPath, 6, true);
    Color4B a = actual->getPixel(firstX, firstY), g = golden->getPixel(firstX, firstY);
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels beyond tolerance " << tolerance
                                         << " (worst " << worst << "); first at (" << firstX << "," << firstY
                                         << ") actual " << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << " golden " << int(g.r) << "," << int(g.g) << ","
                                         << int(g.b) << "," << int(g.a) << "; wrote " << actualPath << " and "
                                         << diffPath;
}

}  // namespace goldentest
