/*
 * Writes the files the layout tests load into the scratch folder that the picture fixture
 * provides. The writers answer the bare name they were given, not the full path, so a call can be
 * passed straight to a create.
 */
#include "LayoutFixture.h"

#include <fstream>

namespace layouttest {

platform::ValueDict dict(std::initializer_list<std::pair<std::string, platform::Value>> entries) {
    platform::ValueDict out;
    for (const auto& entry : entries)
        out.set(entry.first, entry.second);
    return out;
}

void LayoutTest::SetUp() {
    // A fatal failure in the base only leaves the base's function; this macro makes it stop here
    // too, before anything is written.
    ASSERT_NO_FATAL_FAILURE(PictureFolderTest::SetUp());
    writePicture("base/none.png", kPlaceholderWidth, kPlaceholderWidth);
}

void LayoutTest::writePicture(const std::string& name, int w, int h) {
    PictureFolderTest::writePicture(name, w, h, platform::Color4B(200, 100, 50, 255));
}

std::string LayoutTest::writeLayout(const std::string& name, const platform::ValueDict& root,
                                    platform::PlistWriter::Format format) {
    EXPECT_TRUE(platform::PlistWriter::writeToFile(platform::Value(root), dir_ + "/" + name, format));
    return name;
}

std::string LayoutTest::writeText(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // name is returned. Binary mode keeps the bytes as given.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return name;
}

}  // namespace layouttest
