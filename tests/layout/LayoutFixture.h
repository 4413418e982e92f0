// A scratch resource folder for the layout tests: the placeholder picture,
// pictures of chosen sizes, and layout files written from value dictionaries
// (XML or binary) or from raw text, all found through the file search paths.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/PlistWriter.h"
#include "tests/support/PictureFolder.h"

namespace layouttest {

// {{"key", value}, …} in that order.
platform::ValueDict dict(std::initializer_list<std::pair<std::string, platform::Value>> entries);

class LayoutTest : public testsupport::PictureFolderTest {
protected:
    static constexpr int kPlaceholderWidth = 2;  // base/none.png is 2 × 2

    void SetUp() override;

    // A w × h opaque picture at dir/name.
    void writePicture(const std::string& name, int w, int h);
    // The layout root as a plist file; answers the name to load it by.
    std::string writeLayout(const std::string& name, const platform::ValueDict& root,
                            platform::PlistWriter::Format format = platform::PlistWriter::Format::Xml);
    std::string writeText(const std::string& name, const std::string& text);
    const std::string& dir() const { return dir_; }

    platform::ScopedLogCapture log_;
};

}  // namespace layouttest
