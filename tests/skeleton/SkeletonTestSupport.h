// Shared pieces of the skeleton node tests: paths of the runtime's two-bone,
// three-slot fixture skeleton, pictures made in memory, a listener that writes
// every skeleton event it hears into a log, and skeletons read from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "skeleton/QZSkeletonData.h"

namespace skeltest {

inline std::string fixture(const std::string& name) {
    return std::string(SKELETAL_FIXTURES) + "/" + name;
}
inline std::string fixtureJson() {
    return fixture("fixture.json");
}
inline std::string fixtureAtlas() {
    return fixture("fixture.atlas");
}

// A w × h texture of one colour (not autoreleased: the caller releases it).
inline platform::Texture2D* newSolidTexture(int w, int h, const platform::Color4B& color) {
    platform::Image* image = platform::Image::create();
    if (!image->initWithColor(w, h, color)) return nullptr;
    auto* texture = new platform::Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

// A holder of skeleton data read from JSON text on the fixture atlas.
inline QZSkeletonData* holderFromJson(const std::string& json) {
    std::unique_ptr<platform::Atlas> atlas = platform::Atlas::createFromFile(fixtureAtlas());
    if (!atlas) return nullptr;
    platform::SkeletonJson reader(*atlas);
    std::unique_ptr<platform::SkeletonData> data = reader.readSkeletonData(json);
    if (!data) {
        ADD_FAILURE() << reader.getError();
        return nullptr;
    }
    return QZSkeletonData::create(std::move(data), std::move(atlas));
}

class SkeletonListener : public platform::Ref {
public:
    SkeletonListener() = default;
    void completed(platform::Node* node, int track) {
        log.push_back("complete " + std::to_string(track));
        lastNode = node;
    }
    void userEvent(platform::Node* node, const std::string& name, float floatValue, int intValue,
                   const std::string& stringValue, int track) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", floatValue);
        log.push_back("event " + name + " " + number + " " + std::to_string(intValue) + " '" + stringValue +
                      "' " + std::to_string(track));
        lastNode = node;
    }
    void click(platform::Node*, void*) { log.push_back("click"); }

    void listenTo(QZSkeletonAnimation* node) {
        node->setOnSkeletonCompleted(this, skeletoncompleted_selector(SkeletonListener::completed));
        node->setOnSkeletonEventsTrigger(this, skeletonevent_selector(SkeletonListener::userEvent));
    }

    std::vector<std::string> log;
    platform::Node* lastNode = nullptr;
};

}  // namespace skeltest
