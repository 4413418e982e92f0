// Reading a former manifest back: only paths that stay inside the pack's folder
// come out, so cleaning up after a run can never touch anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/generator/Manifest.h"

TEST(Manifest, KeepsOnlyPathsInsideThePack) {
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"sound/button.mp3", true},
        {"dotGray.png", true},
        {"a/b/c.plist", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"sound/../../x", false},
        {"sound/..", false},
        {"./sound/x.mp3", false},
        {"sound//x.mp3", false},
        {"sound/", false},
        {"a\\..\\b", false},
        {"a\tb", false},
        {"..hidden/x", true},
        {"x..y.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto paths = assets::parseManifest(std::string(c.line) + "\n");
        EXPECT_EQ(paths.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(assets::isSafeRelativePath(c.line), c.kept);
    }
}

TEST(Manifest, RoundTripsAndToleratesWindowsLineEnds) {
    const std::vector<std::string> paths = {"base/none.png", "sound/a.mp3", "z.png"};
    EXPECT_EQ(assets::parseManifest(assets::formatManifest(paths)), paths);
    EXPECT_EQ(assets::parseManifest("base/none.png\r\nsound/a.mp3\r\nz.png"), paths);
}
