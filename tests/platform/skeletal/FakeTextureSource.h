// A texture source for tests that parse atlases without a GL context: every page
// image "exists" with a size taken from a table, and acquire/release are counted.
#pragma once

#include <map>
#include <string>

#include "platform/skeletal/AtlasTextureSource.h"

namespace skeletal_test {

class FakeTextureSource : public platform::AtlasTextureSource {
public:
    FakeTextureSource() {
        previous_ = platform::getAtlasTextureSource();
        platform::setAtlasTextureSource(this);
    }
    ~FakeTextureSource() override {
        platform::setAtlasTextureSource(previous_ == this ? nullptr : previous_);
    }

    void setSize(const std::string& path, int width, int height) { sizes_[path] = {width, height}; }
    void setMissing(const std::string& path) { sizes_[path] = {-1, -1}; }

    bool acquire(const std::string& path, platform::Texture2D** texture, int* w, int* h) override {
        auto it = sizes_.find(path);
        std::pair<int, int> size = it == sizes_.end() ? std::make_pair(64, 64) : it->second;
        if (size.first < 0) return false;
        *texture = nullptr;
        *w = size.first;
        *h = size.second;
        ++acquired;
        lastPath = path;
        return true;
    }
    void release(platform::Texture2D*) override { ++released; }

    int acquired = 0;
    int released = 0;
    std::string lastPath;

private:
    platform::AtlasTextureSource* previous_ = nullptr;
    std::map<std::string, std::pair<int, int>> sizes_;
};

}  // namespace skeletal_test
