// A scratch resource folder for the JSON layout tests: the placeholder picture,
// pictures of chosen sizes and layout text, all found through the search paths,
// small builders for widget objects, and frame stepping for the timelines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"

class QZLayerJson;

namespace jsontest {

// {"classname": c, "options": {"classname": c, <options>}, "children": [<children>]}
std::string widget(const std::string& classname, const std::string& options,
                   std::initializer_list<std::string> children = {});
// A whole file: the widget tree plus an optional "animation" object's text.
std::string layoutFile(const std::string& widgetTree, const std::string& animation = "",
                       const std::string& extraTopLevel = "");

class JsonLayoutTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void writePicture(const std::string& name, int w, int h,
                      const platform::Color4B& color = platform::Color4B(200, 100, 50, 255));
    std::string writeText(const std::string& name, const std::string& text);
    // Writes the text and reads it into a new layer that runs as if on screen (null on failure).
    QZLayerJson* load(const std::string& text, const std::string& name = "ui/layout.json");
    // Runs the actions for `seconds` in 1/60 s frames.
    void step(float seconds);
    const std::string& dir() const { return dir_; }

    platform::ScopedLogCapture log_;
    platform::AutoreleasePool pool_;

private:
    std::string dir_;
    QZLayerJson* running_ = nullptr;  // retained, entered; left again in TearDown
};

}  // namespace jsontest
