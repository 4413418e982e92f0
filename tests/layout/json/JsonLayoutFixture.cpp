/*
 * Builds small JSON layouts as text, writes them with their pictures into a temporary folder and
 * runs the resulting layer without a real frame loop. The folder is the search path, so the layout
 * code finds these files by name as it would find real resources. At most one loaded layer is
 * running at a time, held by a reference of the fixture until the next load or the tear-down. Time
 * moves only when a test steps the action manager.
 */
#include "JsonLayoutFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "layout/QZLayerJson.h"
#include "platform/action/ActionManager.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/runtime/Director.h"
#include "skeleton/QZSkeletonDataCache.h"

namespace fs = std::filesystem;

namespace jsontest {

std::string widget(const std::string& classname, const std::string& options,
                   std::initializer_list<std::string> children) {
    std::string out =
        "{\"classname\": \"" + classname + "\", \"options\": {\"classname\": \"" + classname + "\"";
    // The options are pasted in as raw JSON members, and the comma is added only when there are
    // some.
    if (!options.empty()) out += ", " + options;
    out += "}, \"children\": [";
    bool first = true;
    for (const std::string& child : children) {
        if (!first) out += ", ";
        out += child;
        first = false;
    }
    return out + "]}";
}

std::string layoutFile(const std::string& widgetTree, const std::string& animation,
                       const std::string& extraTopLevel) {
    std::string out = "{";
    // The extra members come first and bring their own comma, which is always valid because
    // "widgetTree" follows.
    if (!extraTopLevel.empty()) out += extraTopLevel + ", ";
    out += "\"widgetTree\": " + widgetTree;
    if (!animation.empty()) out += ", \"animation\": " + animation;
    return out + "}";
}

void JsonLayoutTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "velmora-json-layout-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    platform::FileUtils::getInstance()->setSearchPaths({dir_});
    platform::TextureCache::getInstance()->removeAllTextures();
    writePicture("base/none.png", 2, 2);
}

void JsonLayoutTest::TearDown() {
    // The layer leaves and is released first, then the pool is drained, and only then are the
    // caches emptied that its nodes may have used.
    if (running_) {
        running_->onExit();
        running_->release();
        running_ = nullptr;
    }
    pool_.drain();
    QZSkeletonDataCache::destroyInstance();
    platform::SpriteFrameCache::getInstance()->removeSpriteFrames();
    platform::TextureCache::getInstance()->removeAllTextures();
    platform::FileUtils::resetForTests();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void JsonLayoutTest::writePicture(const std::string& name, int w, int h, const platform::Color4B& color) {
    fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
    platform::Image* image = platform::Image::create();
    ASSERT_TRUE(image->initWithColor(w, h, color));
    ASSERT_TRUE(image->saveToPNG(dir_ + "/" + name));
}

std::string JsonLayoutTest::writeText(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(dir_ + "/" + name).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return name;
}

QZLayerJson* JsonLayoutTest::load(const std::string& text, const std::string& name) {
    writeText(name, text);
    QZLayerJson* layer = QZLayerJson::create(name);
    if (layer) {
        // The earlier layer is left only once the new one exists, so a failed load keeps it
        // running.
        if (running_) {
            running_->onExit();
            running_->release();
        }
        running_ = layer;
        running_->retain();
        running_->onEnter();
    }
    return layer;
}

void JsonLayoutTest::step(float seconds) {
    platform::ActionManager* actions = platform::Director::getInstance()->getActionManager();
    // Adding 0.5 rounds to the nearest frame: 0.5 seconds gives 30.5, cut to 30.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i)
        actions->update(1.0f / 60);
}

}  // namespace jsontest
