// The two-bone, three-slot test skeleton from tests/fixtures/skeletal, loaded on a
// fake texture source so the model and animation tests need no GL context.
#pragma once

#include <memory>
#include <string>

#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "tests/platform/skeletal/FakeTextureSource.h"

namespace skeletal_test {

inline std::string fixturePath(const std::string& name) {
    return std::string(SKELETAL_FIXTURES) + "/" + name;
}

struct LoadedFixture {
    FakeTextureSource textures;
    std::unique_ptr<platform::Atlas> atlas;
    std::unique_ptr<platform::SkeletonData> data;

    explicit LoadedFixture(float scale = 1) {
        atlas = platform::Atlas::createFromFile(fixturePath("fixture.atlas"));
        if (!atlas) return;
        platform::SkeletonJson json(*atlas);
        json.setScale(scale);
        data = json.readSkeletonDataFile(fixturePath("fixture.json"));
    }
};

}  // namespace skeletal_test
